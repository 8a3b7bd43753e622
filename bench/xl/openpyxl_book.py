"""openpyxl writing and reading the benchmark workbook, for comparison with the xlsx layer.

    openpyxl_book.py ROWS COLS FILE   prints "write=SECONDS read=SECONDS"

Row r, column c holds r * c + 0.5 in even columns and the text "文本" + r in odd ones, as the
layer's benchmark writes it.
"""
import sys
import time

import openpyxl


def main():
    rows, cols, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    start = time.perf_counter()
    wb = openpyxl.Workbook()
    ws = wb.active
    for r in range(1, rows + 1):
        ws.append([r * c + 0.5 if c % 2 == 0 else "文本" + str(r) for c in range(1, cols + 1)])
    wb.save(path)
    written = time.perf_counter() - start

    start = time.perf_counter()
    wb = openpyxl.load_workbook(path)
    count = sum(1 for row in wb.active.iter_rows(values_only=True) for v in row if v is not None)
    read = time.perf_counter() - start
    if count != rows * cols:
        sys.exit("read %d cells, expected %d" % (count, rows * cols))
    print("write=%.3f read=%.3f" % (written, read))


if __name__ == "__main__":
    main()
