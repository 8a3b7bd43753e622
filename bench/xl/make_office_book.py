"""Writes a workbook of office data straight as a package: 100,000 rows of ten cells (1,000,000
cells, blanks counted) of dates, Chinese texts, decimals and blanks, as a spreadsheet program
saves a ledger.

    make_office_book.py shared|inline ROWS FILE

'shared' keeps the texts in a shared strings table (cells of type "s"); 'inline' writes them into
the cells (type "inlineStr") and the package has no shared strings part.

Row r: A an order date (date format), B a customer (one of 400 names), C a quantity (decimal), D a
unit price (two places), E a blank with a fill in every third row and nothing in the others, F a
remark of its own ("订单备注第r号，加急&lt;…&gt;" in every seventh row), G an amount (decimal), H
a delivery date with a time, I a discount (a decimal in even rows, a formatted blank in odd ones),
J a city (one of 30).
"""
import sys

from make_book import SharedStrings, write_package

XFS = ('<numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy-mm-dd hh:mm"/></numFmts>'
       '<cellXfs count="4"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
       '<xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
       '<xf numFmtId="2" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
       '<xf numFmtId="164" fontId="0" fillId="1" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>')
SURNAMES = "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗"
GIVEN = ["伟", "芳", "娜", "秀英", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰", "娟", "涛", "明", "超", "秀兰", "霞"]
CITIES = ["北京", "上海", "广州", "深圳", "成都", "杭州", "重庆", "武汉", "西安", "苏州", "天津", "南京", "长沙", "郑州",
          "东莞", "青岛", "沈阳", "宁波", "昆明", "合肥", "佛山", "福州", "无锡", "厦门", "哈尔滨", "济南", "温州", "大连",
          "南宁", "长春"]


def office_rows(rows, text_cell):
    for r in range(1, rows + 1):
        customer = SURNAMES[r % 20] + GIVEN[r * 7 % 20] + ("公司" if r % 3 == 0 else "")
        remark = "订单备注第%d号" % r + ("，加急&lt;优先&gt;" if r % 7 == 0 else "")
        quantity = (r * 37 % 1000) / 4
        price = (r * 131 % 100000) / 100
        cells = [
            '<c r="A%d" s="1"><v>%d</v></c>' % (r, 43831 + r % 1500),
            text_cell("B%d" % r, customer),
            '<c r="C%d"><v>%r</v></c>' % (r, quantity),
            '<c r="D%d" s="2"><v>%.2f</v></c>' % (r, price),
            '<c r="E%d" s="3"/>' % r if r % 3 == 0 else "",
            text_cell("F%d" % r, remark),
            '<c r="G%d" s="2"><v>%r</v></c>' % (r, round(quantity * price, 2)),
            '<c r="H%d" s="3"><v>%r</v></c>' % (r, 43831 + r % 1500 + (r % 96) / 96),
            '<c r="I%d"><v>%r</v></c>' % (r, (r % 20) / 100) if r % 2 == 0 else '<c r="I%d" s="2"/>' % r,
            text_cell("J%d" % r, CITIES[r % 30]),
        ]
        yield '<row r="%d" spans="1:10">%s</row>' % (r, "".join(cells))


def main():
    kind, rows, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    if kind == "shared":
        strings = SharedStrings()
        write_package(path, office_rows(rows, lambda ref, text: '<c r="%s" t="s"><v>%d</v></c>' % (ref, strings(text))),
                      "J%d" % rows, strings, XFS)
    elif kind == "inline":
        write_package(path, office_rows(rows, lambda ref, text: '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, text)),
                      "J%d" % rows, None, XFS)
    else:
        sys.exit("usage: make_office_book.py shared|inline ROWS FILE")


if __name__ == "__main__":
    main()
