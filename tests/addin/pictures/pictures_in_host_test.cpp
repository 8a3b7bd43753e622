// The picture tools with the add-in loaded by qorhost: an import and a batch of picture comments
// over a list with files that cannot be read among good ones place every good picture and name the
// files they passed over; the comment list shows every comment and cell text as it is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/pictures/picture_files.h"
#include "tests/support/addin_in_host.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

class PicturesInHostTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    AddinInHostFixture::SetUp();
    folder = m.Root() / "pics";
    for (const char* name : {"1.png", "2.jpg", "4.gif", "6.bmp"}) qortest::DrawPicture(folder / name, 40, 30);
    std::ofstream(folder / "3.png", std::ios::binary);                                       // a failed copy
    std::ofstream(folder / "5.jpg", std::ios::binary) << "<html>404 Not Found</html>";    // no picture
    std::ofstream(folder / "7.png", std::ios::binary) << "\x89PNG\r\n\x1a\n" << std::string(40, 'x');  // damaged
  }
  std::string Pic(const std::string& name) const { return (folder / name).string(); }
  fs::path folder;
};

// Seven files listed, the 3rd empty, the 5th a web page and the 7th damaged: the good ones go into
// their cells, the cells of the bad ones stay empty, and the run names the three.
TEST_F(PicturesInHostTest, AnImportPlacesEveryReadablePictureAndNamesTheRest) {
  const fs::path book = MakeWorkbook("book.xlsx", [](xl::Workbook&) {});
  std::string files;
  for (const char* name : {"1.png", "2.jpg", "3.png", "4.gif", "5.jpg", "6.bmp", "7.png"}) files += " " + Pic(name);
  EXPECT_EQ(RunLines("open \"" + book.string() + "\"\nselect B2\nmenu file(0)\npick" + files +
                         "\ninput Sheet1!$B$2:$B$8\n"
                         "form Frm_Picture_Insert click Command4(0); click Command2; click Command3\n"
                         "click Button431\nshapes\n",
                     {"msgbox", "shape"}),
            "msgbox [Morvel工具箱] 以下图片文件无法读取，未导入：\\n" + Pic("3.png") + "\\n" + Pic("5.jpg") + "\\n" +
                Pic("7.png") + " -> ok (default)\n"
                "shape 图片 1 picture B2 47.75x13.5\n"
                "shape 图片 2 picture B3 47.75x13.5\n"
                "shape 图片 3 picture B5 47.75x13.5\n"
                "shape 图片 4 picture B7 47.75x13.5\n");
}

// Cells naming the same files get picture comments; the three files that cannot be read leave their
// cells' comments as they were and are named with their cells.
TEST_F(PicturesInHostTest, PictureCommentsAreAddedForEveryReadablePictureAndTheRestNamed) {
  const fs::path book = MakeWorkbook("book.xlsx", [](xl::Workbook& b) {
    xl::Worksheet& sheet = *b.Worksheets()[0];
    long row = 1;
    for (const char* name : {"1.png", "3.png", "2.jpg", "5.jpg", "7.png", "6.bmp"})
      sheet.Cells(row++, 1).SetValue(vb::Variant(name));
  });
  EXPECT_EQ(RunLines("open \"" + book.string() + "\"\nselect A1:A6\npick " + folder.string() +
                         "\nform Frm_Comment_set tick Check1(0); click Command6\n"
                         "form Frm_Comment_ADD click Text2; click Command3; click Command4\n"
                         "click Button439\ncomments\n",
                     {"msgbox", "comment"}),
            "msgbox [Morvel工具箱] 以下图片文件无法读取，未添加批注：\\nA2：3.png\\nA4：5.jpg\\nA5：7.png -> ok (default)\n"
            "comment A1 [Administrator]   | 150x150 fill png\n"
            "comment A3 [Administrator]   | 150x150 fill jpeg\n"
            "comment A6 [Administrator]   | 150x150 fill bmp\n");
}

// Files named like pictures that hold a web page, PostScript and a PDF, with helper programs on the
// path that note being run: the import names the three as unreadable, places nothing, and no helper
// was started.
TEST_F(PicturesInHostTest, AFileNamedLikeAPictureThatHoldsAPageOrPostScriptStartsNoProgram) {
  const fs::path bin = m.Root() / "bin", ran = m.Root() / "ran.log";
  fs::create_directories(bin);
  for (const char* helper : {"gs", "html2ps", "pdftoppm"}) {
    std::ofstream(bin / helper) << "#!/bin/sh\necho " << helper << " >> '" << ran.string() << "'\nexit 1\n";
    fs::permissions(bin / helper, fs::perms::owner_all);
  }
  std::ofstream(folder / "page.jpg", std::ios::binary) << "<HTML><BODY><IMG SRC=\"x.png\"></BODY></HTML>\n";
  std::ofstream(folder / "print.jpg", std::ios::binary) << "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 20 20\nshowpage\n";
  std::ofstream(folder / "doc.png", std::ios::binary) << "%PDF-1.4\n1 0 obj<</Type/Catalog>>endobj\n%%EOF\n";
  const fs::path book = MakeWorkbook("book.xlsx", [](xl::Workbook&) {});
  const std::string path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
  const std::string seen = RunLines("open \"" + book.string() + "\"\nselect B2\nmenu file(0)\npick " + Pic("page.jpg") +
                                        " " + Pic("print.jpg") + " " + Pic("doc.png") +
                                        "\ninput Sheet1!$B$2:$B$4\n"
                                        "form Frm_Picture_Insert click Command4(0); click Command2; click Command3\n"
                                        "click Button431\nshapes\n",
                                    {"msgbox", "shape"});
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(seen, "msgbox [Morvel工具箱] 以下图片文件无法读取，未导入：\\n" + Pic("page.jpg") + "\\n" + Pic("print.jpg") +
                      "\\n" + Pic("doc.png") + " -> ok (default)\n");
  EXPECT_FALSE(fs::exists(ran)) << qortest::FileBytes(ran);
}

// 创建批注列表 enters every comment and cell text as the text it is: a comment that looks like a
// formula, a number with leading zeros, a day or a long number, and a cell holding the text 001, are
// listed as written; the row and column stay numbers.
TEST_F(PicturesInHostTest, TheCommentListShowsEveryCommentAndCellTextAsWritten) {
  const fs::path book = MakeWorkbook("notes.xlsx", [](xl::Workbook& b) {
    xl::Worksheet& sheet = *b.Worksheets()[0];
    const char* comments[] = {"=HYPERLINK(\"http://example.invalid/x\",\"点我\")", "=1+2", "00123", "1-2",
                              "123456789012345678"};
    for (long r = 1; r <= 5; ++r) sheet.Cells(r, 1).AddComment(comments[r - 1]);
    sheet.Cells(1, 1).Type("'001", false);
    sheet.Cells(2, 1).SetValue(vb::Variant(12.5));
  });
  EXPECT_EQ(RunLines("open \"" + book.string() + "\"\nform Frm_Comment_set click Lab_Tab(0); click Command5\nclick Button439\n" +
                         Mark("list") + "dump A1:F6\n",
                     {"list", "Sheet1\t"}),
            "list\n"
            "Sheet1\tA1\t1\t1\t001\t=HYPERLINK(\"http://example.invalid/x\",\"点我\")\n"
            "Sheet1\tA2\t2\t1\t12.5\t=1+2\n"
            "Sheet1\tA3\t3\t1\t\t00123\n"
            "Sheet1\tA4\t4\t1\t\t1-2\n"
            "Sheet1\tA5\t5\t1\t\t123456789012345678\n");
}

// The comment tools with their ranges picked on sheet 名单 while Sheet1, naming the same files in the
// same cells, is active: picture comments, text comments (texts of 名单!A1:A2 onto 名单!C1:C2) and
// the range delete work on 名单 alone; a protected 名单 keeps its cells and the refusal is said.
TEST_F(PicturesInHostTest, CommentToolsWorkOnThePickedSheetAndSayItsRefusal) {
  const std::string kHostRefusal =
      "msgbox [Microsoft Excel] 您试图更改的单元格或图表位于受保护的工作表中。若要进行更改，请取消工作表保护。"
      "您可能需要输入密码。 -> ok (default)\n";
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "protected" : "unprotected");
    const fs::path book = MakeWorkbook(locked ? "locked.xlsx" : "open.xlsx", [locked](xl::Workbook& b) {
      xl::Worksheet& active = *b.Worksheets()[0];
      xl::Worksheet& names = b.AddWorksheet(nullptr, &active);
      names.SetName("名单");
      for (xl::Worksheet* sheet : {&active, &names}) {
        sheet->Cells(1, 1).SetValue(vb::Variant("1.png"));
        sheet->Cells(2, 1).SetValue(vb::Variant("2.jpg"));
      }
      names.Cells(3, 2).AddComment("旧批注");
      active.Cells(1, 4).AddComment("说明");  // the manager deletes only where its sheet has comments
      if (locked) names.Protect();
      active.Activate();
    });
    const std::string seen = RunLines(
        "open \"" + book.string() + "\"\ninput 名单!$A$1:$A$2\npick " + folder.string() +
            "\nform Frm_Comment_set tick Check1(0); click Command6\n"
            "form Frm_Comment_ADD click Text1; click Text2; click Command3; click Command4\n"
            "click Button439\n"
            "input 名单!$C$1:$C$2\ninput 名单!$A$1:$A$2\ninput 名单!$B$3\n"
            "form Frm_Comment_set click Command6; click Command2; click Command3\nclick Button439\n"
            "comments\nsheet 名单\ncomments\n",
        {"msgbox", "comment"});
    if (locked) {
      EXPECT_EQ(seen,
                "msgbox [Morvel工具箱] 批注未能全部添加：单元格或图表受保护 -> ok (default)\n" + kHostRefusal +
                    kHostRefusal + "comment D1 [Administrator] 说明 | 108x59.25\n"
                "comment B3 [Administrator] 旧批注 | 108x59.25\n");
    } else {
      EXPECT_EQ(seen,
                "comment D1 [Administrator] 说明 | 108x59.25\n"  // Sheet1's own, then 名单's
                "comment A1 [Administrator]   | 150x150 fill png\n"
                "comment C1 [Administrator] 1.png | 108x59.25\n"
                "comment A2 [Administrator]   | 150x150 fill jpeg\n"
                "comment C2 [Administrator] 2.jpg | 108x59.25\n");
    }
  }
}

}  // namespace
