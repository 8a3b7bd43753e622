"""The same work as a merged workbook report run, done with openpyxl: each group's workbook is filled
from the template and saved as in the per-group run, then the further groups' sheets are gathered
into the first group's workbook (cell by cell, as openpyxl cannot copy a sheet between workbooks),
their files deleted, and the merged workbook saved."""
import os
import sys

import openpyxl

from openpyxl_reports import main as fill_groups


def gather(folder, groups):
    first = "%s/G0.xlsx" % folder
    merged = openpyxl.load_workbook(first)
    for g in range(1, groups):
        path = "%s/G%d.xlsx" % (folder, g)
        source = openpyxl.load_workbook(path).worksheets[0]
        target = merged.create_sheet(source.title)
        for row in source.iter_rows():
            for cell in row:
                if cell.value is not None:
                    target.cell(row=cell.row, column=cell.column, value=cell.value)
        os.remove(path)
    merged.save(first)


if __name__ == "__main__":
    fill_groups(sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    gather(sys.argv[2], int(sys.argv[3]))
