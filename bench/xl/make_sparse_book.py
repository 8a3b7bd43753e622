"""Writes a workbook whose rows list every cell of the sheet's width and hold one value: ROWS rows
of 16,384 <c> elements each, the first holding the row's number and the others empty <c/> (1,500
rows make a package of about 130 KB), as a program writes that lists a row's whole span without
looking at what its cells hold.

    make_sparse_book.py ROWS FILE
"""
import sys

from make_book import write_package

EMPTY_CELLS = "<c/>" * 16383


def sheet_rows(rows):
    for r in range(1, rows + 1):
        yield '<row r="%d"><c><v>%d</v></c>%s</row>' % (r, r, EMPTY_CELLS)


def main():
    rows, path = int(sys.argv[1]), sys.argv[2]
    write_package(path, sheet_rows(rows), "XFD%d" % rows)


if __name__ == "__main__":
    main()
