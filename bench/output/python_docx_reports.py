"""The Word report benchmark's template and its peer, with python-docx.

template FILE: a document with ten letter placeholders (【A】 to 【E】, two each) in its paragraphs and
a table of 26 rows whose record column 【B】更多 starts in row 2.
fill TEMPLATE FOLDER GROUPS RECORDS: for each group, the template loaded, the placeholders replaced by
the group's first record, the record column filled with the group's records, the group's file saved.
picture-cells FILE CELLS PICTURE: a document whose table holds the picture placeholder 【C】 in CELLS
cells of 20 points high, and the record picture PICTURE (40 × 30, a JPEG).
fill-pictures TEMPLATE FOLDER PICTURE: the template loaded, each cell's placeholder replaced by the
picture at the cell's height, the file saved.
column FILE ROWS: a document whose table has a title row and ROWS rows, the record column 【B】更多 in
its second row.
fill-column TEMPLATE FOLDER RECORDS: one group of RECORDS records: the template loaded, its record
column filled, the file saved."""
import sys

from docx import Document

LETTERS = "ABCDE"


def template(path):
    d = Document()
    d.add_paragraph("检验报告")
    for letter in LETTERS:
        d.add_paragraph("项目【%s】：复核【%s】" % (letter, letter))
    t = d.add_table(rows=26, cols=2)
    t.cell(0, 0).text = "序"
    t.cell(0, 1).text = "长度"
    t.cell(1, 1).text = "【B】更多"
    d.save(path)


def column(path, rows):
    d = Document()
    d.add_paragraph("检验报告")
    t = d.add_table(rows=rows + 1, cols=2)
    t.cell(0, 0).text = "序"
    t.cell(0, 1).text = "长度"
    t.cell(1, 1).text = "【B】更多"
    d.save(path)


def fill_column(path, folder, records):
    # The cells are reached row by row: python-docx's own Row.cells lays out the whole table for every
    # call, which would make the peer's time grow with the square of the records.
    from docx.table import _Cell
    d = Document(path)
    table = d.tables[0]
    rows = table._tbl.tr_lst
    for r in range(records):
        _Cell(rows[1 + r].tc_lst[1], table).text = record(0, r)[1]
    d.save("%s/G0.docx" % folder)


def picture_cells(path, cells, picture):
    from docx.shared import Pt
    from PIL import Image
    Image.new("RGB", (40, 30), (200, 60, 30)).save(picture, quality=90)
    d = Document()
    d.add_paragraph("检验报告")
    t = d.add_table(rows=cells, cols=1)
    for r, row in enumerate(t.rows):
        row.height = Pt(20)
        row.cells[0].text = "【C】"
    d.save(path)


def fill_pictures(path, folder, picture):
    from docx.shared import Pt
    from docx.table import _Cell
    d = Document(path)
    table = d.tables[0]
    for tr in table._tbl.tr_lst:
        cell = _Cell(tr.tc_lst[0], table)
        if cell.text.strip() == "【C】":
            cell.text = ""
            cell.paragraphs[0].add_run().add_picture(picture, height=Pt(20))
    d.save("%s/G0.docx" % folder)


def record(g, r):
    return ["%d-%d" % (g, r), "%.1f" % (10 + (r % 7) * 0.1), "合格", "%d" % (50 + r % 3), "G%d" % g]


def fill(path, folder, groups, records):
    for g in range(groups):
        d = Document(path)
        first = record(g, 0)
        for p in d.paragraphs:
            for run in p.runs:
                text = run.text
                for i, letter in enumerate(LETTERS):
                    text = text.replace("【%s】" % letter, first[i])
                if text != run.text:
                    run.text = text
        table = d.tables[0]
        for r in range(records):
            table.cell(1 + r, 1).text = record(g, r)[1]
        d.save("%s/G%d.docx" % (folder, g))


if __name__ == "__main__":
    if sys.argv[1] == "template":
        template(sys.argv[2])
    elif sys.argv[1] == "picture-cells":
        picture_cells(sys.argv[2], int(sys.argv[3]), sys.argv[4])
    elif sys.argv[1] == "fill-pictures":
        fill_pictures(sys.argv[2], sys.argv[3], sys.argv[4])
    elif sys.argv[1] == "column":
        column(sys.argv[2], int(sys.argv[3]))
    elif sys.argv[1] == "fill-column":
        fill_column(sys.argv[2], sys.argv[3], int(sys.argv[4]))
    else:
        fill(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]))
