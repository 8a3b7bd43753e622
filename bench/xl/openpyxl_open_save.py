"""openpyxl opening a workbook and, given a second file, saving it there: for compare_peers.py.

    openpyxl_open_save.py BOOK [SAVED]
"""
import sys

import openpyxl

wb = openpyxl.load_workbook(sys.argv[1])
if len(sys.argv) > 2:
    wb.save(sys.argv[2])
