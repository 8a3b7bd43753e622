"""The photos and the scan of the picture import benchmark, and openpyxl placing the same pictures.

    openpyxl_pictures.py photos FOLDER N   N photos of 4000 x 3000 pixels (12 megapixels), JPEG
    openpyxl_pictures.py scan FILE         a scanned page of 12000 x 9000 pixels, grey JPEG
    openpyxl_pictures.py add OUT.xlsx FILE...
        one picture per cell of column B from B2 on, each sized to its cell, saved to OUT.xlsx

Photos are made from eight distinct pictures of smooth noise, each copied under further names.
"""
import os
import shutil
import sys

from PIL import Image, ImageDraw


def photos(folder, count):
    os.makedirs(folder, exist_ok=True)
    distinct = []
    for k in range(min(8, count)):
        noise = Image.effect_noise((1000, 750), 40 + 5 * k).resize((4000, 3000), Image.BICUBIC)
        tint = Image.linear_gradient("L").resize((4000, 3000))
        photo = Image.merge("RGB", (noise, tint, noise.transpose(Image.FLIP_LEFT_RIGHT)))
        path = os.path.join(folder, "photo%03d.jpg" % k)
        photo.save(path, quality=90)
        distinct.append(path)
    for k in range(len(distinct), count):
        shutil.copyfile(distinct[k % len(distinct)], os.path.join(folder, "photo%03d.jpg" % k))


def scan(path):
    page = Image.new("L", (12000, 9000), 255)
    draw = ImageDraw.Draw(page)
    for line in range(60):
        top = 600 + line * 130
        draw.rectangle((800, top, 800 + 9000 - (line * 97) % 4000, top + 40), fill=30)
    page.save(path, quality=60)


def add(out, files):
    from openpyxl import Workbook
    from openpyxl.drawing.image import Image as SheetImage
    book = Workbook()
    sheet = book.active
    for row, file in enumerate(files, start=2):
        picture = SheetImage(file)
        picture.width, picture.height = 72, 19  # a cell of the default size, in pixels
        sheet.add_image(picture, "B%d" % row)
    book.save(out)


if __name__ == "__main__":
    if sys.argv[1] == "photos":
        photos(sys.argv[2], int(sys.argv[3]))
    elif sys.argv[1] == "scan":
        scan(sys.argv[2])
    else:
        add(sys.argv[2], sys.argv[3:])
