"""Word templates for the report tests, and reports read back as other programs read them.

template KIND PATH   writes a template made with python-docx:
    values    body "备注：【D】", a table whose row 2 holds the record columns 【A】更多 and 【D】更多, and
              a second table with 【A】更多 in its first row
    controls  "班组：" with 【C】 in an inline plain-text content control, "单位：" with a fixed text in
              one, and a table cell holding "长度：【B】" in a block content control
    long      "备注：【D】" then "结束标记"; a table of a header row (repeated on every page) and the
              record columns 【A】更多 / 【D】更多
    wrapped   "原处：" with 【D】 moved away (w:moveFrom) and "新处：" with 【D】 moved there (w:moveTo),
              "删去：" with 【C】 deleted (w:del); a table whose second row stands in a repeating-section
              content control (w:tbl/w:sdt/w:sdtContent/w:tr) holding 【A】更多 and, in a cell-level
              control (w:tr/w:sdt/w:tc), "长度：【B】"
    picture   "照片" and a table row 72 points high whose cell holds 【E】
    floating  "备注：【D】"; a floating logo (an anchored drawing, placed from the page's edge at 400, 30
              points, 60 × 40) in the header and a floating stamp (a VML shape placed absolutely at
              300, 400 points, 80 × 80) in the body
    frame     "照片" and a text box (drawing markup with its VML fallback) holding 【E】
    layout    what a document's layout holds beyond paragraphs, in faces every machine has: a footnote,
              a table nested in a cell holding "长度：【B】", a row that skips its first grid column
              (w:gridBefore), hidden text, a chart, negative top and bottom margins, "页眉：【D】" in the
              header of the first section, which the second section inherits
    places    "编号：【A】" in the body; 【B】 in the second section's own footer, 【C】 in a footnote, 【D】
              in a text box given only as VML in the first section's header
    document2 "备注：【D】" and a table with 【A】更多, the main part saved as word/document2.xml (as the
              web edition of the word processor saves it)
pictures FOLDER      writes cmyk.jpg (40 × 20, pure red as CMYK, as "save for print" writes it, the
                     inverted Adobe form) and upright.jpg (stored 40 × 20, a red left quarter, with EXIF
                     orientation 6: seen upright, 20 × 40) into FOLDER
shown PATH           the body's paragraphs and table rows as the word processor shows them (tracked
                     deletions and moves away left out), cells separated by "|"
extents PATH         the width and height in points of each inline picture of the body and the pixel
                     width and height of the picture stored for it, one a line
pdfimages PDF        each picture of the PDF: its page, pixel width and height and the colour of its
                     middle pixel (r,g,b)
colour PDF X Y       the colour (r,g,b) of the first page, drawn at 72 DPI, at the point (X, Y)
read PATH            parses every XML part of the package with a strict parser (expat) and opens it
                     with python-docx; prints "ok" and then the body's paragraphs, one a line (line breaks as
                     "|", page breaks as "<page>"), or the first part that is not well-formed
controls PATH        the texts inside the content controls of word/document.xml, one a line
same PDF DOCX PROFILE the report's PDF against LibreOffice's own PDF of the report's document
                     (soffice, its profile in the folder PROFILE): "same" when both show the same
                     characters (blanks aside) on as many pages, else both pages counts and texts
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
    if kind in ("wrapped", "picture", "floating", "frame"):
        return more_templates(kind, path, d)
    if kind in ("layout", "places", "document2"):
        return layout_templates(kind, path, d)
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


def more_templates(kind, path, d):
    from docx.oxml import parse_xml
    from docx.oxml.ns import nsdecls
    from docx.shared import Pt

    def run(tag, text):
        return parse_xml('<w:%s %s w:id="%d" w:author="质检" w:date="2026-01-01T00:00:00Z"><w:r><w:%s>%s</w:%s></w:r></w:%s>'
                         % (tag, nsdecls("w"), {"moveFrom": 11, "moveTo": 12, "del": 13}[tag], "delText" if tag == "del" else "t", text,
                            "delText" if tag == "del" else "t", tag))

    if kind == "wrapped":
        d.add_paragraph("原处：")._p.append(run("moveFrom", "【D】"))
        d.add_paragraph("新处：")._p.append(run("moveTo", "【D】"))
        d.add_paragraph("删去：")._p.append(run("del", "【C】"))
        t = d.add_table(rows=4, cols=2)
        t.style = "Table Grid"
        t.cell(0, 0).text, t.cell(0, 1).text = "编号", "长度"
        t.cell(1, 0).text, t.cell(1, 1).text = "【A】更多", "长度：【B】"
        tr = t.rows[1]._tr
        tc = tr.tc_lst[1]
        cell_control = parse_xml('<w:sdt %s><w:sdtPr><w:id w:val="7"/></w:sdtPr><w:sdtContent/></w:sdt>' % nsdecls("w"))
        tc.addprevious(cell_control)
        cell_control[1].append(tc)
        section = parse_xml('<w:sdt %s><w:sdtPr><w:id w:val="8"/></w:sdtPr><w:sdtContent/></w:sdt>' % nsdecls("w"))
        tr.addprevious(section)
        section[1].append(tr)
    elif kind == "picture":
        d.add_paragraph("照片")
        t = d.add_table(rows=1, cols=1)
        t.cell(0, 0).text = "【E】"
        t.rows[0].height = Pt(72)
    elif kind == "floating":
        import tempfile
        folder = tempfile.mkdtemp()
        pictures = {}
        from PIL import Image
        for name, colour in (("logo", (0, 0, 255)), ("stamp", (0, 160, 0))):
            pictures[name] = "%s/%s.png" % (folder, name)
            Image.new("RGB", (30, 20) if name == "logo" else (40, 40), colour).save(pictures[name])
        header = d.sections[0].header
        rid, _ = header.part.get_or_add_image(pictures["logo"])
        anchor = ('<wp:anchor %s distT="0" distB="0" distL="0" distR="0" simplePos="0" relativeHeight="2" behindDoc="0" '
                  'locked="0" layoutInCell="1" allowOverlap="1"><wp:simplePos x="0" y="0"/>'
                  '<wp:positionH relativeFrom="page"><wp:posOffset>%d</wp:posOffset></wp:positionH>'
                  '<wp:positionV relativeFrom="page"><wp:posOffset>%d</wp:posOffset></wp:positionV>'
                  '<wp:extent cx="%d" cy="%d"/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapNone/>'
                  '<wp:docPr id="91" name="标志"/><wp:cNvGraphicFramePr/><a:graphic><a:graphicData '
                  'uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic><pic:nvPicPr><pic:cNvPr id="0" '
                  'name="logo.png"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed="%s"/><a:stretch><a:fillRect/>'
                  '</a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="%d" cy="%d"/></a:xfrm>'
                  '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:anchor>'
                  % (nsdecls("wp", "a", "pic", "r"), 400 * 12700, 30 * 12700, 60 * 12700, 40 * 12700, rid, 60 * 12700,
                     40 * 12700))
        r = header.paragraphs[0].add_run()._r
        r.append(parse_xml('<w:drawing %s>%s</w:drawing>' % (nsdecls("w"), anchor)))
        d.add_paragraph("备注：【D】")
        rid, _ = d.part.get_or_add_image(pictures["stamp"])
        r = d.add_paragraph("检验章").add_run()._r
        r.append(parse_xml(
            '<w:pict %s xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office">'
            '<v:shape id="stamp" type="#_x0000_t75" style="position:absolute;margin-left:300pt;margin-top:400pt;'
            'width:80pt;height:80pt;z-index:1;mso-position-horizontal-relative:page;mso-position-vertical-relative:page">'
            '<v:imagedata r:id="%s" o:title=""/></v:shape></w:pict>' % (nsdecls("w", "r"), rid)))
    elif kind == "frame":
        box = '<w:txbxContent><w:p><w:r><w:t>【E】</w:t></w:r></w:p></w:txbxContent>'
        r = d.add_paragraph("照片").add_run()._r
        r.append(parse_xml(
            '<mc:AlternateContent %s xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" '
            'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" '
            'xmlns:v="urn:schemas-microsoft-com:vml"><mc:Choice Requires="wps"><w:drawing><wp:anchor '
            'distT="0" distB="0" distL="0" distR="0" simplePos="0" relativeHeight="2" behindDoc="0" locked="0" '
            'layoutInCell="1" allowOverlap="1"><wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="column">'
            '<wp:posOffset>0</wp:posOffset></wp:positionH><wp:positionV relativeFrom="paragraph"><wp:posOffset>0'
            '</wp:posOffset></wp:positionV><wp:extent cx="1270000" cy="635000"/><wp:wrapNone/><wp:docPr id="5" '
            'name="框"/><a:graphic><a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape">'
            '<wps:wsp><wps:txbx>%s</wps:txbx><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing>'
            '</mc:Choice><mc:Fallback><w:pict><v:shape style="width:100pt;height:50pt"><v:textbox>%s</v:textbox>'
            '</v:shape></w:pict></mc:Fallback></mc:AlternateContent>' % (nsdecls("w", "wp", "a"), box, box)))
    d.save(path)


def add_part(d, name, content_type, relationship, xml):
    from docx.opc.packuri import PackURI
    from docx.opc.part import Part
    part = Part(PackURI(name), content_type, xml.encode("utf-8"), d.part.package)
    return d.part.relate_to(part, relationship)


def footnote(d, paragraph, text):
    """A footnote of text referenced at the end of paragraph."""
    from docx.oxml import parse_xml
    from docx.oxml.ns import nsdecls
    w = nsdecls("w")
    notes = ('<w:footnotes %s><w:footnote w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p>'
             '</w:footnote><w:footnote w:type="continuationSeparator" w:id="0"><w:p><w:r><w:continuationSeparator/>'
             '</w:r></w:p></w:footnote><w:footnote w:id="1"><w:p><w:r><w:rPr><w:vertAlign w:val="superscript"/>'
             '</w:rPr><w:footnoteRef/></w:r><w:r><w:t xml:space="preserve"> %s</w:t></w:r></w:p></w:footnote>'
             '</w:footnotes>' % (w, text))
    add_part(d, "/word/footnotes.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml",
             "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes", notes)
    paragraph._p.append(parse_xml('<w:r %s><w:rPr><w:vertAlign w:val="superscript"/></w:rPr>'
                                  '<w:footnoteReference w:id="1"/></w:r>' % w))


def chart(d, paragraph):
    """A column chart of two groups, titled 图表标题, inline in paragraph."""
    from docx.oxml import parse_xml
    from docx.oxml.ns import nsdecls
    c = 'xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart"'
    space = ('<c:chartSpace %s %s><c:chart><c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>图表标题</a:t></a:r>'
             '</a:p></c:rich></c:tx><c:overlay val="0"/></c:title><c:autoTitleDeleted val="0"/><c:plotArea><c:layout/>'
             '<c:barChart><c:barDir val="col"/><c:grouping val="clustered"/><c:varyColors val="0"/><c:ser>'
             '<c:idx val="0"/><c:order val="0"/><c:tx><c:v>数量</c:v></c:tx><c:cat><c:strLit><c:ptCount val="2"/>'
             '<c:pt idx="0"><c:v>甲组</c:v></c:pt><c:pt idx="1"><c:v>乙组</c:v></c:pt></c:strLit></c:cat><c:val>'
             '<c:numLit><c:ptCount val="2"/><c:pt idx="0"><c:v>3</c:v></c:pt><c:pt idx="1"><c:v>5</c:v></c:pt>'
             '</c:numLit></c:val></c:ser><c:axId val="1"/><c:axId val="2"/></c:barChart><c:catAx><c:axId val="1"/>'
             '<c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/><c:axPos val="b"/>'
             '<c:crossAx val="2"/></c:catAx><c:valAx><c:axId val="2"/><c:scaling><c:orientation val="minMax"/>'
             '</c:scaling><c:delete val="0"/><c:axPos val="l"/><c:crossAx val="1"/></c:valAx></c:plotArea>'
             '<c:plotVisOnly val="1"/></c:chart></c:chartSpace>' % (c, nsdecls("a", "r")))
    rid = add_part(d, "/word/charts/chart1.xml", "application/vnd.openxmlformats-officedocument.drawingml.chart+xml",
                   "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart", space)
    paragraph.add_run()._r.append(parse_xml(
        '<w:drawing %s><wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx="3600000" cy="2000000"/>'
        '<wp:docPr id="81" name="图表 1"/><a:graphic><a:graphicData '
        'uri="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:chart %s r:id="%s"/></a:graphicData>'
        '</a:graphic></wp:inline></w:drawing>' % (nsdecls("w", "wp", "a", "r"), c, rid)))


def layout_templates(kind, path, d):
    from docx.enum.section import WD_SECTION
    from docx.oxml import parse_xml
    from docx.oxml.ns import nsdecls, qn
    w = nsdecls("w")
    if kind == "layout":
        fonts = d.styles["Normal"].element.get_or_add_rPr().get_or_add_rFonts()
        for attribute, face in (("w:ascii", "Liberation Serif"), ("w:hAnsi", "Liberation Serif"),
                                ("w:eastAsia", "Noto Serif CJK SC"), ("w:cs", "Liberation Serif")):
            fonts.set(qn(attribute), face)
        first = d.sections[0]
        first.header.paragraphs[0].text = "页眉：【D】"
        margins = first._sectPr.find(qn("w:pgMar"))
        margins.set(qn("w:top"), "-1440")
        margins.set(qn("w:bottom"), "-1440")
        p = d.add_paragraph("正文开头，注释在此")
        footnote(d, p, "脚注的文字")
        outer = d.add_table(rows=1, cols=2)
        outer.style = "Table Grid"
        outer.cell(0, 0).text = "外层表格"
        inner = outer.cell(0, 1).add_table(rows=1, cols=1)
        inner.style = "Table Grid"
        inner.cell(0, 0).text = "长度：【B】"
        outer.cell(0, 1).add_paragraph()
        d.add_paragraph()
        skipping = d.add_table(rows=2, cols=3)
        skipping.style = "Table Grid"
        for i in range(3):
            skipping.cell(0, i).text = "第%d列" % (i + 1)
        tr = skipping.rows[1]._tr
        tr.remove(tr.tc_lst[0])
        tr.insert(0, parse_xml('<w:trPr %s><w:gridBefore w:val="1"/></w:trPr>' % w))
        tr.tc_lst[0].get_or_add_tcPr()
        skipping.rows[1].cells[0].text = "跳过首列的这一行写着较长的一段文字，看它排在第二列和第三列里"
        skipping.rows[1].cells[1].text = "末列"
        shown = d.add_paragraph("看得见的文字")
        shown._p.append(parse_xml('<w:r %s><w:rPr><w:vanish/></w:rPr><w:t>藏起来的字</w:t></w:r>' % w))
        chart(d, d.add_paragraph())
        for i in range(30):
            d.add_paragraph("第一节的第%d段正文，用来把这一节排满一页以上。" % (i + 1))
        second = d.add_section(WD_SECTION.NEW_PAGE)
        second.header.is_linked_to_previous = True
        d.add_paragraph("第二节的正文，页眉承自第一节")
    elif kind == "places":
        d.add_paragraph("编号：【A】")
        footnote(d, d.add_paragraph("注释在此"), "脚注【C】")
        header = d.sections[0].header.paragraphs[0]
        header.text = "页眉"
        header.add_run()._r.append(parse_xml(
            '<w:pict %s xmlns:v="urn:schemas-microsoft-com:vml"><v:shape style="position:absolute;width:100pt;'
            'height:30pt"><v:textbox><w:txbxContent><w:p><w:r><w:t>框【D】</w:t></w:r></w:p></w:txbxContent>'
            '</v:textbox></v:shape></w:pict>' % w))
        second = d.add_section(WD_SECTION.NEW_PAGE)
        second.footer.is_linked_to_previous = False
        second.footer.paragraphs[0].text = "页脚【B】"
        d.add_paragraph("第二节")
    else:
        d.add_paragraph("备注：【D】")
        t = d.add_table(rows=3, cols=1)
        t.cell(0, 0).text = "编号"
        t.cell(1, 0).text = "【A】更多"
        d.save(path)
        # the main part renamed, with its relationships, where the package names them
        with zipfile.ZipFile(path) as package:
            parts = {name: package.read(name) for name in package.namelist()}
        parts["word/document2.xml"] = parts.pop("word/document.xml")
        parts["word/_rels/document2.xml.rels"] = parts.pop("word/_rels/document.xml.rels")
        for name in ("_rels/.rels", "[Content_Types].xml"):
            parts[name] = parts[name].replace(b"/document.xml", b"/document2.xml").replace(b'"word/document.xml"',
                                                                                            b'"word/document2.xml"')
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
            for name, data in parts.items():
                package.writestr(name, data)
        return
    d.save(path)


def same(pdf, docx, profile):
    """The report's PDF against LibreOffice's own PDF of its document."""
    import os
    import subprocess
    import tempfile
    folder = tempfile.mkdtemp()
    subprocess.run(["soffice", "-env:UserInstallation=file://" + os.path.abspath(profile), "--headless", "--norestore",
                    "--nolockcheck", "--convert-to", "pdf", "--outdir", folder, docx],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
    theirs = os.path.join(folder, os.path.splitext(os.path.basename(docx))[0] + ".pdf")

    def shown(path):
        text = subprocess.run(["pdftotext", path, "-"], capture_output=True, text=True).stdout
        info = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
        pages = [line.split()[-1] for line in info.splitlines() if line.startswith("Pages:")]
        return (pages[0] if pages else "none"), text

    mine, reference = shown(pdf), shown(theirs)
    if mine[0] == reference[0] and sorted("".join(mine[1].split())) == sorted("".join(reference[1].split())):
        print("same")
    else:
        print("report: %s pages\n%s\nLibreOffice: %s pages\n%s" % (mine[0], mine[1], reference[0], reference[1]))


def pictures(folder):
    from PIL import Image
    Image.new("CMYK", (40, 20), (0, 255, 255, 0)).save(folder + "/cmyk.jpg", quality=95)
    photo = Image.new("RGB", (40, 20), (255, 255, 255))
    photo.paste((255, 0, 0), (0, 0, 10, 20))
    exif = Image.Exif()
    exif[0x0112] = 6
    photo.save(folder + "/upright.jpg", exif=exif.tobytes(), quality=95)


def shown(path):
    with zipfile.ZipFile(path) as package:
        body = ET.fromstring(package.read("word/document.xml")).find(W + "body")
    hidden = (W + "del", W + "moveFrom")

    def text(node):
        if node.tag in hidden:
            return ""
        if node.tag == W + "t":
            return node.text or ""
        return "".join(text(c) for c in node)

    def blocks(node):
        for c in node:
            if c.tag == W + "p":
                print(text(c))
            elif c.tag == W + "tbl":
                for tr in c.iter(W + "tr"):
                    print("|".join(text(tc) for tc in tr.iter(W + "tc")))
            elif c.tag == W + "sdt":
                blocks(c.find(W + "sdtContent"))
    blocks(body)


def extents(path):
    from docx import Document
    from io import BytesIO
    from PIL import Image
    document = Document(path)
    for shape in document.inline_shapes:
        stored = document.part.related_parts[shape._inline.graphic.graphicData.pic.blipFill.blip.embed].blob
        image = Image.open(BytesIO(stored))
        print("%.1f %.1f %d %d" % (shape.width / 12700, shape.height / 12700, image.width, image.height))


def pdfimages(path):
    import glob
    import os
    import subprocess
    import tempfile
    from PIL import Image
    listing = subprocess.run(["pdfimages", "-list", path], capture_output=True, text=True).stdout.splitlines()[2:]
    folder = tempfile.mkdtemp()
    subprocess.run(["pdfimages", "-png", path, folder + "/i"], check=True)
    for line, file in zip(listing, sorted(glob.glob(folder + "/i-*.png"))):
        image = Image.open(file).convert("RGB")
        page = line.split()[0]
        print("%s %d %d %d,%d,%d" % ((page, image.width, image.height) + image.getpixel((image.width // 2, image.height // 2))))
        os.remove(file)


def colour(path, x, y):
    import subprocess
    import tempfile
    from PIL import Image
    prefix = tempfile.mkdtemp() + "/page"
    subprocess.run(["pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-png", path, prefix], check=True)
    import glob
    image = Image.open(glob.glob(prefix + "*.png")[0]).convert("RGB")
    print("%d,%d,%d" % image.getpixel((int(x), int(y))))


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
     "controls": lambda: controls(sys.argv[2]), "margins": lambda: margins(sys.argv[2]),
     "pictures": lambda: pictures(sys.argv[2]), "shown": lambda: shown(sys.argv[2]),
     "extents": lambda: extents(sys.argv[2]), "pdfimages": lambda: pdfimages(sys.argv[2]),
     "colour": lambda: colour(sys.argv[2], sys.argv[3], sys.argv[4]),
     "same": lambda: same(sys.argv[2], sys.argv[3], sys.argv[4])}[sys.argv[1]]()
