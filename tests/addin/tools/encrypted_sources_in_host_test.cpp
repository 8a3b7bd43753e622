// A workbook with an open password in qorhost, with the add-in loaded: saved again it keeps its
// password; a tool that writes its sheets into new workbook files says first that the new files carry
// no password, and writes them only after a yes.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/xl/files/package/encrypted_package.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/frame/seen_in_host.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/addin_in_host.h"
#include "tests/support/encrypted_workbook.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPassword = "机密 Pass1";

class EncryptedSourcesInHostTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    qortest::AddinInHostFixture::SetUp();
    ASSERT_TRUE(xltest::HaveOpenpyxl());
    // src/secret.xlsx: sheet Data, a heading row over a category and a formula, behind the open
    // password.
    const fs::path plain = m.Root() / "plain.xlsx";
    {
      xl::Application app;
      xl::Workbook& book = app.Workbooks().Add();
      xl::Worksheet& data = book.WorksheetAt(1);
      data.SetName("Data");
      data.Cells(1, 1).Type("类别", false);
      data.Cells(1, 2).Type("值", false);
      data.Cells(2, 1).Type("机密", false);
      data.Cells(2, 2).Type("=A2&\"!\"", false);
      book.SaveAs(plain);
    }
    fs::create_directories(m.Root() / "src");
    ASSERT_TRUE(qortest::EncryptWorkbook(plain, Source(), kPassword));
  }
  fs::path Source() const { return m.Root() / "src" / "secret.xlsx"; }
  std::string Run(const std::string& script) {
    return qortest::SeenInHost(m, std::string("input ") + kPassword + "\nopen " + Source().string() + "\n" + script, "none");
  }
};

// The host's own save and saveas write the workbook encrypted with the password it was opened with.
TEST_F(EncryptedSourcesInHostTest, SaveAndSaveAsKeepThePassword) {
  const fs::path other = m.Root() / "other.xlsx";
  Run("type Data!A1 改过\nsave\ntype Data!A1 另存\nsaveas " + other.string() + "\n");
  for (const auto& [file, text] : {std::pair{Source(), "改过"}, std::pair{other, "另存"}}) {
    ASSERT_TRUE(xl::IsCompoundFile(file)) << file;
    std::string out;
    ASSERT_TRUE(xltest::RunFixture("encrypted_kinds.py", {"read", file.string(), kPassword}, out)) << out;
    EXPECT_EQ(out, std::string("agile data spaces ") + text + "\n") << file;
  }
}

// Each tool that writes sheets into new files: a No writes nothing and leaves the dialog as it was; a
// Yes writes the files, which carry no password and hold what the sheet showed.
TEST_F(EncryptedSourcesInHostTest, ToolsWritingNewFilesAskFirst) {
  const fs::path out = m.Root() / "out";
  struct Case {
    const char* name;
    std::string script;  // the dialog's actions and the ribbon click; the answer goes before them
    fs::path file;
  };
  const Case cases[] = {
      {"split into workbooks",
       "form Frm_sheet_split choose Combo1 A; choose Combo4 工作薄; click Command3; pick List1 机密; "
       "click Command2(0); click Command1(0)\npick " + (out / "split").string() + "\nclick Button421\n",
       out / "split" / "机密.xlsx"},
      {"workbook split",
       "form Frm_book_split pick List1 Data; click Command2(0); click Command3; click Command1(0)\n"
       "pick " + (out / "book").string() + "\nclick Button422\n",
       out / "book" / "Data.xlsx"},
      {"range to a file",
       "select Data!A1:B2\nform Frm_celltofile tick Check2; tick Check3; click Text2; click Command1(0)\n"
       "pick " + (out / "range").string() + "\ninput export\nclick Button428\n",
       out / "range" / "Data!export.xlsx"},
  };
  const std::string question = "msgbox [Morvel工具箱] 工作簿\"secret.xlsx\"有打开密码，生成的新文件将不带密码，任何人都能打开。是否继续？";
  for (const Case& c : cases) {
    fs::create_directories(out / "range");
    const std::string declined = Run("answer no 有打开密码\n" + c.script);
    EXPECT_NE(declined.find(question + " -> no\n"), std::string::npos) << c.name << "\n" << declined;
    EXPECT_FALSE(fs::exists(c.file)) << c.name;

    const std::string agreed = Run("answer yes 有打开密码\n" + c.script);
    EXPECT_NE(agreed.find(question + " -> yes\n"), std::string::npos) << c.name << "\n" << agreed;
    ASSERT_TRUE(fs::exists(c.file)) << c.name << "\n" << agreed;
    EXPECT_FALSE(xl::IsCompoundFile(c.file)) << c.name;
    std::string read;
    ASSERT_TRUE(xltest::RunOpenpyxl("read", c.file, read)) << read;
    EXPECT_NE(read.find("\tA2\ts\t机密\t"), std::string::npos) << c.name << "\n" << read;
  }
}

// Split into sheets of the workbook itself, no file is written: nothing is asked, and the sheets are
// made.
TEST_F(EncryptedSourcesInHostTest, SplitIntoSheetsOfTheWorkbookAsksNothing) {
  const std::string seen = Run(
      "form Frm_sheet_split choose Combo1 A; pick List1 机密; click Command2(0); click Command1(0)\n"
      "click Button421\ndump 机密!A1:B2\n");
  EXPECT_EQ(seen.find("有打开密码"), std::string::npos) << seen;
  EXPECT_NE(seen.find("类别\t值\n机密\t机密!\n"), std::string::npos) << seen;
}

}  // namespace
