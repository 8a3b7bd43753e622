#!/usr/bin/python3
"""Workbooks of pictures for the benchmark of opening them: one sheet whose drawing shows images.

    make_picture_book.py KIND FILE

KIND is ANCHORS-RELATIONSHIPS-IMAGES: ANCHORS pictures on the sheet, anchor i naming relationship
i mod RELATIONSHIPS, relationship j the image j mod IMAGES. "hostile" images are bitmaps of some
6 MB of black that deflate to a few kilobytes (200-1-1, 200-200-1 and 2000-2000-1 are files of
15 to 400 KB that name one such image 200 or 2,000 times); "catalogue" ones are honest pictures of
some 20 KB of noise each, as a product catalogue holds them (200-200-200-catalogue; 2000-1-1-catalogue
shows one of them on 2,000 anchors, for the benchmark of saving it).
"""
import os
import random
import struct
import sys
import zipfile
import zlib

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"


def black_bitmap(width, height):
    row = (width * 3 + 3) // 4 * 4
    header = b"BM" + struct.pack("<IHHI", 54 + row * height, 0, 0, 54)
    header += struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, row * height, 2835, 2835, 0, 0)
    return header + bytes(row * height)


def noise_png(seed, side=80):
    rng = random.Random(seed)
    raw = b"".join(b"\0" + bytes(rng.getrandbits(8) for _ in range(side * 3)) for _ in range(side))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def main(kind, path):
    parts = kind.split("-")
    anchors, relationships, images = (int(p) for p in parts[:3])
    catalogue = len(parts) > 3 and parts[3] == "catalogue"
    ext = "png" if catalogue else "bmp"
    anchor = ('<xdr:oneCellAnchor><xdr:from><xdr:col>%d</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>%d</xdr:row>'
              '<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx="952500" cy="952500"/><xdr:pic><xdr:nvPicPr>'
              '<xdr:cNvPr id="%d" name="Picture %d"/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill>'
              '<a:blip r:embed="rId%d"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr>'
              '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic><xdr:clientData/>'
              '</xdr:oneCellAnchor>')
    drawing = ('<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" '
               'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="%s">' % REL
               + "".join(anchor % (i % 50, i // 50 * 3, i + 2, i + 1, i % relationships) for i in range(anchors))
               + "</xdr:wsDr>")
    rels = ('<Relationships xmlns="%s">' % PKG
            + "".join('<Relationship Id="rId%d" Type="%s/image" Target="../media/image%d.%s"/>' % (j, REL, j % images, ext)
                      for j in range(relationships)) + "</Relationships>")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Default Extension="%s" ContentType="image/%s"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
                   '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
                   '<Override PartName="/xl/drawings/drawing1.xml" ContentType="application/vnd.openxmlformats-officedocument.drawing+xml"/>'
                   '</Types>' % (ext, ext))
        z.writestr("_rels/.rels", '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" '
                   'Target="xl/workbook.xml"/></Relationships>' % (PKG, REL))
        z.writestr("xl/workbook.xml", '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Sheet1" sheetId="1" '
                   'r:id="rId1"/></sheets></workbook>' % (MAIN, REL))
        z.writestr("xl/_rels/workbook.xml.rels", '<Relationships xmlns="%s"><Relationship Id="rId1" '
                   'Type="%s/worksheet" Target="worksheets/sheet1.xml"/></Relationships>' % (PKG, REL))
        z.writestr("xl/worksheets/sheet1.xml", '<worksheet xmlns="%s" xmlns:r="%s"><sheetData/><drawing r:id="rId1"/>'
                   '</worksheet>' % (MAIN, REL))
        z.writestr("xl/worksheets/_rels/sheet1.xml.rels", '<Relationships xmlns="%s"><Relationship Id="rId1" '
                   'Type="%s/drawing" Target="../drawings/drawing1.xml"/></Relationships>' % (PKG, REL))
        z.writestr("xl/drawings/drawing1.xml", drawing)
        z.writestr("xl/drawings/_rels/drawing1.xml.rels", rels)
        for k in range(images):
            z.writestr("xl/media/image%d.%s" % (k, ext), noise_png(k) if catalogue else black_bitmap(1400 + k, 1400))


if __name__ == "__main__":
    main(*sys.argv[1:3])
