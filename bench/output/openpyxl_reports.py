"""The same work as the workbook report run, done with openpyxl: for each group, the template is
loaded, a title column, a record column and a record block are filled, and the group's file saved."""
import sys

import openpyxl


def main(template, folder, groups, records):
    titles = ["外观", "硬度"]
    for g in range(groups):
        wb = openpyxl.load_workbook(template)
        ws = wb.worksheets[0]
        ws.title = "G%d" % g
        for j, t in enumerate(titles):
            ws.cell(row=3 + j, column=1, value=t)
        for r in range(records):
            ws.cell(row=10 + r, column=2, value="%d-%d" % (g, r))
            ws.cell(row=10 + r, column=3, value="%.1f" % (10 + (r % 7) * 0.1))
            ws.cell(row=3, column=5 + r, value="合格")
            ws.cell(row=4, column=5 + r, value="%d" % (50 + r % 3))
        wb.save("%s/G%d.xlsx" % (folder, g))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
