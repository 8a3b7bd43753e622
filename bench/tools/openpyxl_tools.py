"""openpyxl doing what the sheet split and the workbook merge do, on the same files.

    openpyxl_tools.py split SOURCE.xlsx OUTFOLDER     one workbook per category of column B
    openpyxl_tools.py merge INFOLDER OUT.xlsx          every workbook's rows stacked on one sheet
    openpyxl_tools.py booksplit SOURCE.xlsx OUTFOLDER  one workbook per sheet
    openpyxl_tools.py fill SOURCE.xlsx OUTFOLDER       one filled template copy per category of column A

Each prints "seconds=SECONDS".
"""
import os
import sys
import time

import openpyxl


def split(source, folder):
    os.makedirs(folder, exist_ok=True)
    ws = openpyxl.load_workbook(source).active
    rows = list(ws.iter_rows(values_only=True))
    header, data = rows[0], rows[1:]
    groups = {}
    for row in data:
        groups.setdefault(str(row[1]).lower(), []).append(row)
    for key, members in groups.items():
        wb = openpyxl.Workbook()
        sheet = wb.create_sheet(members[0][1])
        sheet.append(header)
        for row in members:
            sheet.append(row)
        wb.save(os.path.join(folder, str(members[0][1]) + ".xlsx"))


def merge(folder, out):
    wb = openpyxl.Workbook()
    target = wb.active
    first = True
    for name in sorted(os.listdir(folder), key=str.lower):
        source = openpyxl.load_workbook(os.path.join(folder, name))
        for ws in source.worksheets:
            rows = list(ws.iter_rows(values_only=True))
            block = rows if first else rows[1:]
            label = name + "/" + ws.title
            for row in block:
                target.append(list(row) + [None, None, None, label])
            first = False
    wb.save(out)


def booksplit(source, folder):
    os.makedirs(folder, exist_ok=True)
    book = openpyxl.load_workbook(source)
    for ws in book.worksheets:
        wb = openpyxl.Workbook()
        target = wb.active
        target.title = ws.title
        for row in ws.iter_rows(values_only=True):
            target.append(row)
        wb.save(os.path.join(folder, ws.title + ".xlsx"))


def fill(source, folder):
    os.makedirs(folder, exist_ok=True)
    book = openpyxl.load_workbook(source)
    data = book["Data"]
    template = book["模板"]
    rows = list(data.iter_rows(values_only=True))[1:]
    groups = {}
    for row in rows:
        if row[0] is not None:
            groups.setdefault(str(row[0]), []).append(row)
    for category, members in groups.items():
        wb = openpyxl.Workbook()
        target = wb.active
        target.title = category
        for row in template.iter_rows():
            for cell in row:
                target.cell(cell.row, cell.column, cell.value)
        for c in range(1, 11):
            if c <= 5:
                target.cell(2, c, members[0][c - 1])
            else:
                for k, member in enumerate(members):
                    target.cell(4 + k, c, member[c - 1])
        wb.save(os.path.join(folder, category + ".xlsx"))


def main():
    start = time.perf_counter()
    {"split": split, "merge": merge, "booksplit": booksplit, "fill": fill}[sys.argv[1]](sys.argv[2], sys.argv[3])
    print("seconds=%.3f" % (time.perf_counter() - start))


if __name__ == "__main__":
    main()
