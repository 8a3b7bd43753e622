// Groups and drawn shapes of a workbook another program wrote, with the add-in loaded by qorhost:
// a group holding a picture and a group of another picture is exported by 导出图形 whole, and a
// text box beside it is a shape of the sheet that moves with its rows and goes when the shapes are
// cleared, in the saved file too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/addin_in_host.h"
#include "tests/support/command_output.h"
#include "tests/support/png_pixels.h"

namespace {

namespace fs = std::filesystem;

// A red and a blue picture put in by openpyxl, whose drawing is then written as another program
// writes groups: 外组 (100 × 50 points at B2, its child units twice its size) holds the red picture
// on its left half and the group 内组 (its child units twice its size again) holding the blue one on
// its right half. A text box 说明 stands beside it over F6:G8.
constexpr const char* kNestedGroupMaker = R"PY(
import re, sys, zipfile
from openpyxl import Workbook
from openpyxl.drawing.image import Image
from PIL import Image as Picture
target = sys.argv[1]; folder = sys.argv[2]
for name, colour in (("red", (255, 0, 0)), ("blue", (0, 0, 255))):
    Picture.new("RGB", (40, 40), colour).save(folder + "/" + name + ".png")
wb = Workbook(); ws = wb.active; ws.title = "图"
ws["A1"] = "x"
ws.add_image(Image(folder + "/red.png"), "B2")
ws.add_image(Image(folder + "/blue.png"), "D2")
wb.save(target + ".tmp")
def pic(name, rid, x, y, size):
    return ('<xdr:pic><xdr:nvPicPr><xdr:cNvPr id="%d" name="%s"/><xdr:cNvPicPr/></xdr:nvPicPr>'
            '<xdr:blipFill><a:blip r:embed="%s"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill>'
            '<xdr:spPr><a:xfrm><a:off x="%d" y="%d"/><a:ext cx="%d" cy="%d"/></a:xfrm>'
            '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>') % (hash(name) % 1000 + 10, name, rid, x, y, size, size)
def frame(x, y, cx, cy, chx, chy):
    return ('<a:xfrm><a:off x="%d" y="%d"/><a:ext cx="%d" cy="%d"/><a:chOff x="0" y="0"/>'
            '<a:chExt cx="%d" cy="%d"/></a:xfrm>') % (x, y, cx, cy, chx, chy)
zin = zipfile.ZipFile(target + ".tmp"); zout = zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED)
for item in zin.infolist():
    data = zin.read(item.filename)
    if item.filename == "xl/drawings/drawing1.xml":
        red, blue = re.findall(r'r:embed="(rId\d+)"', data.decode())
        data = ('<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" '
                'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
                'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
                '<xdr:oneCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row>'
                '<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx="1270000" cy="635000"/>'
                '<xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id="2" name="外组"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr>'
                '<xdr:grpSpPr>' + frame(0, 0, 1270000, 635000, 2540000, 1270000) + '</xdr:grpSpPr>'
                + pic("红图", red, 0, 0, 1270000) +
                '<xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id="3" name="内组"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr>'
                '<xdr:grpSpPr>' + frame(1270000, 0, 1270000, 1270000, 635000, 635000) + '</xdr:grpSpPr>'
                + pic("蓝图", blue, 0, 0, 635000) + '</xdr:grpSp>'
                '</xdr:grpSp><xdr:clientData/></xdr:oneCellAnchor>'
                '<xdr:twoCellAnchor><xdr:from><xdr:col>5</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>5</xdr:row>'
                '<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>7</xdr:col><xdr:colOff>0</xdr:colOff>'
                '<xdr:row>8</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>'
                '<xdr:sp macro="" textlink=""><xdr:nvSpPr><xdr:cNvPr id="5" name="说明"/><xdr:cNvSpPr txBox="1"/></xdr:nvSpPr>'
                '<xdr:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="1219200" cy="571500"/></a:xfrm>'
                '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></xdr:spPr>'
                '<xdr:txBody><a:bodyPr/><a:p><a:r><a:t>检验说明</a:t></a:r></a:p></xdr:txBody></xdr:sp>'
                '<xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>').encode()
    zout.writestr(item, data)
zout.close()
)PY";

class DrawnGroupsInHostTest : public qortest::AddinInHostFixture {
 protected:
  fs::path Book() {
    const fs::path maker = m.Root() / "make.py", book = m.Root() / "组合.xlsx";
    std::ofstream(maker) << kNestedGroupMaker;
    EXPECT_EQ(std::system(("/usr/bin/python3 " + maker.string() + " " + book.string() + " " + m.Root().string()).c_str()), 0);
    return book;
  }
  // 导出图形 of the sheet's groups (the kind 形状) as PNG into out, after the script's lines.
  std::string Export(const fs::path& book, const std::string& lines, const fs::path& out) {
    fs::create_directories(out);
    return RunLines("open \"" + book.string() + "\"\n" + lines + "pick " + out.string() +
                        "\nform Frm_PicturetoPicture choose Combo1 形状; click List1 外组; click Text1; choose Combo2 PNG; click Command1\n"
                        "click Button437\nshapes\n",
                    {"timedbox", "shape"});
  }
  // The picture of 外组: its left half all red, its right half all blue (the nested group's
  // picture), nothing white.
  static void ExpectRedAndBlue(const fs::path& file) {
    const qortest::Png png(file);
    ASSERT_TRUE(png.Ok()) << file;
    ASSERT_EQ(png.Width(), 133);
    ASSERT_EQ(png.Height(), 67);
    const long half = png.Width() / 2, inner = png.Height() - 4;
    EXPECT_EQ(png.CountOf(0xFF0000, 2, 2, half - 4, inner), (half - 4) * inner);
    EXPECT_EQ(png.CountOf(0x0000FF, half + 3, 2, png.Width() - half - 5, inner), (png.Width() - half - 5) * inner);
    EXPECT_EQ(png.CountOf(0xFFFFFF, 0, 0, png.Width(), png.Height()), 0);
  }
};

// 导出图形 of 外组: the picture shows the red picture and the nested group's blue one. The kind 形状
// lists the group alone; the text box is a shape of the sheet too.
TEST_F(DrawnGroupsInHostTest, ANestedGroupIsExportedWhole) {
  const fs::path out = m.Root() / "out";
  EXPECT_EQ(Export(Book(), "", out),
            "timedbox [导出提示] 共导出1张照片\n"
            "shape 外组 shape B2 100x50\n"
            "shape 说明 shape F6 96x45\n");
  ExpectRedAndBlue(out / "外组.PNG");
}

// Two rows inserted above the group and the text box move both down two rows, the nested group's
// picture with its group, in the saved file too; the one-click clearing of the sheet's shapes takes
// both away, and they are gone from the saved drawing.
TEST_F(DrawnGroupsInHostTest, GroupsAndDrawnShapesMoveWithTheirRowsAndGoWhenTheShapesAreCleared) {
  const fs::path book = Book(), out = m.Root() / "out", moved = m.Root() / "moved.xlsx",
                 cleared = m.Root() / "cleared.xlsx";
  EXPECT_EQ(Export(book, "insertrows 1:2\n", out),
            "timedbox [导出提示] 共导出1张照片\n"
            "shape 外组 shape B4 100x50\n"
            "shape 说明 shape F8 96x45\n");
  ExpectRedAndBlue(out / "外组.PNG");
  RunLines("open \"" + book.string() + "\"\ninsertrows 1:2\nsaveas \"" + moved.string() + "\"\n", {});
  const std::string drawing = qortest::CommandOutput("unzip -p '" + moved.string() + "' xl/drawings/drawing1.xml");
  EXPECT_NE(drawing.find("<xdr:row>3</xdr:row>"), std::string::npos) << drawing;
  EXPECT_NE(drawing.find("<xdr:row>7</xdr:row>"), std::string::npos) << drawing;
  EXPECT_NE(drawing.find("检验说明"), std::string::npos);
  EXPECT_EQ(RunLines("open \"" + moved.string() + "\"\nshapes\nanswer yes\nclick Button438\nshapes\nsaveas \"" +
                         cleared.string() + "\"\n",
                     {"shape"}),
            "shape 外组 shape B4 100x50\n"
            "shape 说明 shape F8 96x45\n");
  const std::string left = qortest::CommandOutput("unzip -p '" + cleared.string() + "' xl/drawings/drawing1.xml");
  EXPECT_EQ(left.find("说明"), std::string::npos) << left;
  EXPECT_EQ(left.find("外组"), std::string::npos) << left;
}

}  // namespace
