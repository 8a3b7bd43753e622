"""Word templates for the report tests, and reports read back as other programs read them.

template KIND PATH   writes a template made with python-docx:
    values    body "备注：【D】", a table whose row 2 holds the record columns 【A】更多 and 【D】更多, and
              a second table with 【A】更多 in its first row
    controls  "班组：" with 【C】 in an inline plain-text content control, "单位：" with a fixed text in
              one, and a table cell holding "长度：【B】" in a block content control
    long      "备注：【D】" then "结束标记"; a table of a header row (repeated on every page) and the
              record columns 【A】更多 / 【D】更多
read PATH            parses every XML part of the package with a strict parser (expat) and opens it
                     with python-docx; prints "ok" and then the body's paragraphs, one a line (line breaks as
                     "|", page breaks as "<page>"), or the first part that is not well-formed
controls PATH        the texts inside the content controls of word/document.xml, one a line
margins PDF          the highest top and the lowest bottom of any word of the PDF, and the lowest bottom
                     a page allows (its height less the template's bottom margin of 72 points)
"""
import sys
import zipfile
import xml.etree.ElementTree as ET

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"


def template(kind, path):
    from docx import Document
    from docx.oxml import parse_xml
    from docx.oxml.ns import nsdecls

    def inline_control(paragraph, text):
        paragraph._p.append(parse_xml(
            '<w:sdt %s><w:sdtPr><w:text/></w:sdtPr><w:sdtContent><w:r><w:t>%s</w:t></w:r></w:sdtContent></w:sdt>'
            % (nsdecls("w"), text)))

    d = Document()
    if kind == "values":
        d.add_paragraph("备注：【D】")
        t = d.add_table(rows=4, cols=2)
        t.cell(0, 0).text, t.cell(0, 1).text = "编号", "备注"
        t.cell(1, 0).text, t.cell(1, 1).text = "【A】更多", "【D】更多"
        d.add_table(rows=3, cols=1).cell(0, 0).text = "【A】更多"
    elif kind == "controls":
        inline_control(d.add_paragraph("班组："), "【C】")
        inline_control(d.add_paragraph("单位："), "质检部第三检验室")
        t = d.add_table(rows=1, cols=1)
        cell = t.cell(0, 0)._tc
        cell.remove(cell.p_lst[0])
        cell.append(parse_xml(
            '<w:sdt %s><w:sdtPr><w:text/></w:sdtPr><w:sdtContent><w:p><w:r><w:t>长度：【B】</w:t></w:r></w:p>'
            '</w:sdtContent></w:sdt>' % nsdecls("w")))
        cell.append(parse_xml('<w:p %s/>' % nsdecls("w")))
    elif kind == "long":
        d.add_paragraph("备注：【D】")
        d.add_paragraph("结束标记")
        t = d.add_table(rows=4, cols=2)
        t.style = "Table Grid"
        t.cell(0, 0).text, t.cell(0, 1).text = "编号", "备注"
        t.rows[0]._tr.get_or_add_trPr().append(parse_xml('<w:tblHeader %s/>' % nsdecls("w")))
        t.cell(1, 0).text, t.cell(1, 1).text = "【A】更多", "【D】更多"
    d.save(path)


def read(path):
    with zipfile.ZipFile(path) as package:
        for name in package.namelist():
            if name.endswith(".xml") or name.endswith(".rels"):
                try:
                    ET.fromstring(package.read(name))
                except ET.ParseError as e:
                    print("not well-formed: %s: %s" % (name, e))
                    return
    from docx import Document
    d = Document(path)
    print("ok")
    for p in d.element.body.iter(W + "p"):
        text = ""
        for node in p.iter():
            if node.tag == W + "t":
                text += node.text or ""
            elif node.tag == W + "br":
                text += "<page>" if node.get(W + "type") == "page" else "|"
            elif node.tag == W + "tab":
                text += "\t"
        print(text)


def controls(path):
    with zipfile.ZipFile(path) as package:
        root = ET.fromstring(package.read("word/document.xml"))
    for sdt in root.iter(W + "sdt"):
        print("".join(t.text or "" for t in sdt.iter(W + "t")))


def margins(path):
    import re
    import subprocess
    html = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True, text=True).stdout
    highest, lowest, allowed = None, 0.0, None
    for page in re.finditer(r'<page width="([\d.]+)" height="([\d.]+)">(.*?)</page>', html, re.S):
        allowed = float(page.group(2)) - 72
        for word in re.finditer(r'yMin="([\d.]+)"[^>]*yMax="([\d.]+)"', page.group(3)):
            top = float(word.group(1))
            highest = top if highest is None else min(highest, top)
            lowest = max(lowest, float(word.group(2)))
    print("%.1f %.1f %.1f" % (highest or 0, lowest, allowed or 0))


if __name__ == "__main__":
    {"template": lambda: template(sys.argv[2], sys.argv[3]), "read": lambda: read(sys.argv[2]),
     "controls": lambda: controls(sys.argv[2]), "margins": lambda: margins(sys.argv[2])}[sys.argv[1]]()
