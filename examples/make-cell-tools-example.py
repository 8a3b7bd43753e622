"""Lays the workbook of the colour statistics example: the sheet 销售 with amounts whose cells are
filled yellow or red, or not filled."""
import os
import sys

import openpyxl
from openpyxl.styles import PatternFill

examples = sys.argv[1]
os.makedirs(examples, exist_ok=True)
book = openpyxl.Workbook()
sheet = book.active
sheet.title = "销售"
sheet["A1"] = "金额"
fills = {"黄": "FFFFFF00", "红": "FFFF0000"}
for row, (amount, colour) in enumerate([(10, "黄"), (20, "红"), (30, "黄"), (40, None), (5, "红")], start=2):
    sheet.cell(row=row, column=1, value=amount)
    if colour:
        sheet.cell(row=row, column=1).fill = PatternFill("solid", fgColor=fills[colour])
book.save(os.path.join(examples, "颜色.xlsx"))
