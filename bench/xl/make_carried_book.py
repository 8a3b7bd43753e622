"""Writes a workbook of 200,000 cells through openpyxl, with or without what the host only carries.

    make_carried_book.py plain|carried FILE

Sheet "Data" holds 40,000 rows of five cells; 'carried' adds 20 charts over its columns and five
tables, one on each of five small sheets beside it (the plain book has the same sheets and cells).
"""
import sys

import openpyxl
from openpyxl.chart import BarChart, LineChart, Reference
from openpyxl.worksheet.table import Table, TableStyleInfo


def main():
    kind, path = sys.argv[1], sys.argv[2]
    wb = openpyxl.Workbook(write_only=False)
    ws = wb.active
    ws.title = "Data"
    for r in range(1, 40001):
        ws.append([r + 0.25, "item%d" % r, r * 3, "note%d" % (r % 1000), r / 7])
    for t in range(5):
        sheet = wb.create_sheet("T%d" % t)
        sheet.append(["Key", "Value"])
        for r in range(2, 51):
            sheet.append(["k%d" % r, r * t])
        if kind == "carried":
            table = Table(displayName="Table%d" % t, ref="A1:B50")
            table.tableStyleInfo = TableStyleInfo(name="TableStyleMedium2", showRowStripes=True)
            sheet.add_table(table)
    if kind == "carried":
        for c in range(20):
            chart = BarChart() if c % 2 else LineChart()
            chart.add_data(Reference(ws, min_col=1 + c % 5 // 2 * 2, min_row=1, max_row=200))
            ws.add_chart(chart, "H%d" % (1 + c * 16))
    wb.save(path)


main()
