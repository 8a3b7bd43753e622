"""Writes the benchmark workbook straight as a package, as a spreadsheet program saves one.

    make_book.py ROWS FILE

Row r holds five cells: the numbers r + 0.25 (A), r * 3 (C) and r / 7 (E), the text "项目" + r (B,
one shared string per row) and the text "备注" + (r mod 1000) (D, a thousand shared strings in
turn). The first row holds the same kinds of cells as the others.
"""
import sys
import zipfile

NS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"


def sheet_rows(rows, string_index):
    for r in range(1, rows + 1):
        b = string_index("项目%d" % r)
        d = string_index("备注%d" % (r % 1000))
        yield ('<row r="%d" spans="1:5"><c r="A%d"><v>%r</v></c><c r="B%d" t="s"><v>%d</v></c>'
               '<c r="C%d"><v>%d</v></c><c r="D%d" t="s"><v>%d</v></c><c r="E%d"><v>%r</v></c></row>'
               % (r, r, r + 0.25, r, b, r, r * 3, r, d, r, r / 7))


def main():
    rows, path = int(sys.argv[1]), sys.argv[2]
    strings, index = [], {}

    def string_index(text):
        if text not in index:
            index[text] = len(strings)
            strings.append(text)
        return index[text]

    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=6) as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
                   '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
                   '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
                   '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
                   '</Types>')
        z.writestr("_rels/.rels",
                   '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" '
                   'Target="xl/workbook.xml"/></Relationships>' % (PKG, REL))
        z.writestr("xl/workbook.xml",
                   '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/>'
                   '</sheets></workbook>' % (NS, REL))
        z.writestr("xl/_rels/workbook.xml.rels",
                   '<Relationships xmlns="%s">'
                   '<Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/>'
                   '<Relationship Id="rId2" Type="%s/sharedStrings" Target="sharedStrings.xml"/>'
                   '<Relationship Id="rId3" Type="%s/styles" Target="styles.xml"/>'
                   '</Relationships>' % (PKG, REL, REL, REL))
        z.writestr("xl/styles.xml",
                   '<styleSheet xmlns="%s"><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
                   '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
                   '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
                   '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
                   '<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>'
                   '</styleSheet>' % NS)
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as out:
            out.write(('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                       '<worksheet xmlns="%s" xmlns:r="%s"><dimension ref="A1:E%d"/><sheetData>'
                       % (NS, REL, rows)).encode())
            batch = []
            for row in sheet_rows(rows, string_index):
                batch.append(row)
                if len(batch) == 10000:
                    out.write("".join(batch).encode())
                    batch = []
            out.write(("".join(batch) + "</sheetData></worksheet>").encode())
        z.writestr("xl/sharedStrings.xml",
                   '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<sst xmlns="%s" count="%d" uniqueCount="%d">%s</sst>'
                   % (NS, rows * 2, len(strings), "".join("<si><t>%s</t></si>" % s for s in strings)))


if __name__ == "__main__":
    main()
