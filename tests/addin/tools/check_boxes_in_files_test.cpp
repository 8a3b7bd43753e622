// 添加/删除选择框 through qorhost on workbook files: the boxes it adds are saved with the workbook and
// are there when it is opened again; deleting boxes takes away only what they wrote into their
// cells; a box is not linked to a table's header cell, whose column keeps its name.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/xl/model/application.h"
#include "platform/xl/model/sheet_objects.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/frame/seen_in_host.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/addin_in_host.h"

namespace {

namespace fs = std::filesystem;

class CheckBoxesInFilesTest : public qortest::AddinInHostFixture {
 protected:
  std::string Run(const std::string& script) { return qortest::SeenInHost(m, script, "none"); }
  // A workbook of one sheet "Data": B2:B4 hold the texts given, and with table, A6:B8 are the table
  // 表1 of the columns 名称 and 数量 that D6 sums by name.
  fs::path Book(const std::string& name, const std::vector<std::string>& texts, bool table = false) {
    return MakeWorkbook(name, [&](xl::Workbook& book) {
      xl::Worksheet& sheet = book.WorksheetAt(1);
      sheet.SetName("Data");
      for (std::size_t i = 0; i < texts.size(); ++i) sheet.Cells(long(i) + 2, 2).Type(texts[i], false);
      if (!table) return;
      xl::ListObjectData t;
      t.name = "表1";
      t.range = xl::Area{6, 1, 8, 2};
      const char* heads[] = {"名称", "数量"};
      for (long c = 1; c <= 2; ++c) {
        sheet.Cells(6, c).Type(heads[c - 1], false);
        t.columns.push_back({c, heads[c - 1], ""});
      }
      sheet.ListObjectList().push_back(t);
      sheet.Range("A7:B8").Type("甲", false);
      sheet.Range("B7").Type("3", false);
      sheet.Range("B8").Type("4", false);
      sheet.Range("D6").Type("=SUM(表1[数量])", false);
    });
  }
  // 确定 of the tool over a selection, its text box answered with caption, after the dialog's actions.
  static std::string Apply(const std::string& selection, const std::string& actions, const std::string& caption = "x") {
    return "select " + selection + "\ninput " + caption + "\nform Frm_CheckTool " + actions + "click Command1\n";
  }
};

// Ticked boxes over B2:B3, saved: the workbook opened again has them where they were, linked and
// ticked, and deleting them there takes the TRUE they wrote.
TEST_F(CheckBoxesInFilesTest, BoxesAreSavedWithTheWorkbookAndOpenAgain) {
  const fs::path book = Book("boxes.xlsx", {}), saved = m.Root() / "saved.xlsx";
  const std::string first = Run("open " + book.string() + "\n" + Apply("B2:B3", "tick Check1(2); ", "同意") +
                                "click Button4508\nsaveas " + saved.string() + "\n");
  EXPECT_EQ(first.find("msgbox"), std::string::npos) << first;
  const std::string again = Run("open " + saved.string() + "\nshapes\ndump B2:B3\n" +
                                "form Frm_CheckTool click Option1(1); click Command1\nselect B2:B3\nclick Button4508\n"
                                "shapes\ndump B2:B3\n");
  EXPECT_EQ(again,
            "shape 复选框1 checkbox B2 39.75x13.5 [同意] link=$B$2 on\n"
            "shape 复选框2 checkbox B3 39.75x13.5 [同意] link=$B$3 on\n"
            "TRUE\nTRUE\n"
            "form Frm_CheckTool shown\n"
            "\n\n");
}

// Boxes added over a person's names and never ticked, then deleted: the names stay.
TEST_F(CheckBoxesInFilesTest, DeletingBoxesKeepsWhatThePersonPutUnderThem) {
  const fs::path book = Book("names.xlsx", {"张三", "李四", "王五"});
  const std::string seen = Run("open " + book.string() + "\n" + Apply("B2:B4", "") + "click Button4508\n" +
                               "form Frm_CheckTool click Option1(1); click Command1\nshapes\ndump B2:B4\n");
  EXPECT_EQ(seen,
            "form Frm_CheckTool shown\ninputbox [提示] 请输入复选框需要显示的文字： -> x\nform Frm_CheckTool shown\n"
            "张三\n李四\n王五\n");
}

// Linked boxes over a table's header are refused with a message: the header keeps its names, the
// saved table its columns; boxes without a link may lie there.
TEST_F(CheckBoxesInFilesTest, ABoxIsNotLinkedToATablesHeader) {
  const fs::path book = Book("table.xlsx", {}, true), saved = m.Root() / "saved-table.xlsx";
  const std::string seen =
      Run("open " + book.string() + "\n" + Apply("A6:B6", "tick Check1(2); ") + "click Button4508\nshapes\n" +
          "dump A6:D6\n" + Apply("A6:B6", "click Option2(0); ") + "shapes\n" +
          Apply("A6:B6", "click Option2(1); untick Check1(1); tick Check1(2); ") + "shapes\ndump A6:D6\nsaveas " + saved.string() + "\n");
  const std::string refused = "msgbox [提示] 选择框不能关联表格的标题行，请选择标题行以外的单元格！ -> ok (default)\n";
  const std::string prompt = "inputbox [提示] 请输入复选框需要显示的文字： -> x\n";
  const std::string singlePrompt = "inputbox [提示] 请输入单选框需要显示的文字： -> x\n";
  EXPECT_EQ(seen, "form Frm_CheckTool shown\n" + prompt + refused + "form Frm_CheckTool shown\n" +
                      "名称\t数量\t\t7\n" + singlePrompt + refused + "form Frm_CheckTool shown\n" + prompt +
                      "form Frm_CheckTool shown\n"
                      "shape 复选框1 checkbox A6 39.75x13.5 [x] on\nshape 复选框2 checkbox B6 39.75x13.5 [x] on\n"
                      "名称\t数量\t\t7\n");
  const std::string table = xltest::Part(saved, "xl/tables/table1.xml");
  EXPECT_NE(table.find("name=\"名称\""), std::string::npos) << table;
  EXPECT_NE(table.find("name=\"数量\""), std::string::npos) << table;
}

}  // namespace
