# Hides rows of a sheet in a saved workbook as a person does in the spreadsheet program: with an
# autofilter (its range, the values it keeps in one of its columns, and the rows that hides), or by
# hand (no range given).
#   set_filter.py BOOK SHEET RANGE COLUMN VALUES HIDDEN
# COLUMN counts from 0 within RANGE; VALUES and HIDDEN are lists separated by ",".
import sys

import openpyxl

book, sheet, ref, column, values, hidden = sys.argv[1:7]
wb = openpyxl.load_workbook(book)
ws = wb[sheet]
if ref:
    ws.auto_filter.ref = ref
    ws.auto_filter.add_filter_column(int(column), values.split(","))
for row in hidden.split(","):
    ws.row_dimensions[int(row)].hidden = True
wb.save(book)
