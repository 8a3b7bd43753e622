"""Lays the files of the record-output example: the record workbook (the key's sheet 零件 and its
record sheet 零件记录 with records of North, East and North) and the two output templates of the key,
a workbook and a Word document, in the template folder of the program's data folder."""
import os
import sys

import openpyxl
from docx import Document

examples, templates = sys.argv[1], sys.argv[2]
os.makedirs(examples, exist_ok=True)
os.makedirs(templates, exist_ok=True)
os.makedirs(os.path.join(examples, "报告"), exist_ok=True)

book = openpyxl.Workbook()
book.active.title = "零件"
records = book.create_sheet("零件记录")
for row in [["编号", "长度", "分类"], ["", "mm", ""], ["n1", 10.1, "North"], ["e1", 10.2, "East"], ["n2", 10.3, "North"]]:
    records.append(row)
book.active = 1
book.save(os.path.join(examples, "零件记录.xlsx"))

template = openpyxl.Workbook()
template.active["A1"] = "零件检验报告"
template.active["A2"] = "编号"
template.active["B2"] = "长度"
template.save(os.path.join(templates, "零件报告.xlsx"))

document = Document()
document.add_paragraph("零件检验报告")
table = document.add_table(rows=3, cols=2)
table.cell(0, 0).text = "【A】更多"
table.cell(0, 1).text = "【B】更多"
document.save(os.path.join(templates, "零件报告.docx"))
