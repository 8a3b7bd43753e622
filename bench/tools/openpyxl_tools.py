"""openpyxl doing what the sheet split and the workbook merge do, on the same files.

    openpyxl_tools.py split SOURCE.xlsx OUTFOLDER     one workbook per category of column B
    openpyxl_tools.py merge INFOLDER OUT.xlsx          every workbook's rows stacked on one sheet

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


def main():
    start = time.perf_counter()
    if sys.argv[1] == "split":
        split(sys.argv[2], sys.argv[3])
    else:
        merge(sys.argv[2], sys.argv[3])
    print("seconds=%.3f" % (time.perf_counter() - start))


if __name__ == "__main__":
    main()
