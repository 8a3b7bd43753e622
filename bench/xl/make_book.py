"""Writes the benchmark workbook straight as a package, as a spreadsheet program saves one.

    make_book.py ROWS FILE

Row r holds five cells: the numbers r + 0.25 (A), r * 3 (C) and r / 7 (E), the text "项目" + r (B,
one shared string per row) and the text "备注" + (r mod 1000) (D, a thousand shared strings in
turn). The first row holds the same kinds of cells as the others.

write_package() is shared with make_office_book.py.
"""
import sys
import zipfile

NS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"

PLAIN_XFS = '<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>'


class SharedStrings:
    """The shared strings table as it grows: the index of a text, adding it the first time."""

    def __init__(self):
        self.strings, self.index, self.count = [], {}, 0

    def __call__(self, text):
        self.count += 1
        if text not in self.index:
            self.index[text] = len(self.strings)
            self.strings.append(text)
        return self.index[text]


def write_package(path, rows_xml, last_cell, strings=None, cell_xfs=PLAIN_XFS):
    """Writes a one-sheet package. rows_xml yields the <row> elements (as text), last_cell is the
    bottom right cell ("E40000"), strings (a SharedStrings, filled while the rows are made) gives
    the sharedStrings part; without it the package has none."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=6) as z:
        sst_type = ('<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-'
                    'officedocument.spreadsheetml.sharedStrings+xml"/>' if strings is not None else "")
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
                   '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
                   '%s'
                   '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
                   '</Types>' % sst_type)
        z.writestr("_rels/.rels",
                   '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" '
                   'Target="xl/workbook.xml"/></Relationships>' % (PKG, REL))
        z.writestr("xl/workbook.xml",
                   '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/>'
                   '</sheets></workbook>' % (NS, REL))
        sst_rel = ('<Relationship Id="rId2" Type="%s/sharedStrings" Target="sharedStrings.xml"/>' % REL
                   if strings is not None else "")
        z.writestr("xl/_rels/workbook.xml.rels",
                   '<Relationships xmlns="%s">'
                   '<Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/>'
                   '%s'
                   '<Relationship Id="rId3" Type="%s/styles" Target="styles.xml"/>'
                   '</Relationships>' % (PKG, REL, sst_rel, REL))
        z.writestr("xl/styles.xml",
                   '<styleSheet xmlns="%s"><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
                   '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
                   '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
                   '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
                   '%s</styleSheet>' % (NS, cell_xfs))
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as out:
            out.write(('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                       '<worksheet xmlns="%s" xmlns:r="%s"><dimension ref="A1:%s"/><sheetData>'
                       % (NS, REL, last_cell)).encode())
            batch = []
            for row in rows_xml:
                batch.append(row)
                if len(batch) == 10000:
                    out.write("".join(batch).encode())
                    batch = []
            out.write(("".join(batch) + "</sheetData></worksheet>").encode())
        if strings is not None:
            z.writestr("xl/sharedStrings.xml",
                       '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<sst xmlns="%s" count="%d" uniqueCount="%d">%s</sst>'
                       % (NS, strings.count, len(strings.strings),
                          "".join("<si><t>%s</t></si>" % s for s in strings.strings)))


def sheet_rows(rows, string_index):
    for r in range(1, rows + 1):
        b = string_index("项目%d" % r)
        d = string_index("备注%d" % (r % 1000))
        yield ('<row r="%d" spans="1:5"><c r="A%d"><v>%r</v></c><c r="B%d" t="s"><v>%d</v></c>'
               '<c r="C%d"><v>%d</v></c><c r="D%d" t="s"><v>%d</v></c><c r="E%d"><v>%r</v></c></row>'
               % (r, r, r + 0.25, r, b, r, r * 3, r, d, r, r / 7))


def main():
    rows, path = int(sys.argv[1]), sys.argv[2]
    strings = SharedStrings()
    write_package(path, sheet_rows(rows, strings), "E%d" % rows, strings)


if __name__ == "__main__":
    main()
