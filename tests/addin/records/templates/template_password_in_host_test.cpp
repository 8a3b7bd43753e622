// 保存为输出模板 and 保存为录入模板 of a sheet of a workbook opened with its password, with the add-in
// in qorhost: the template would be a file without a password in the data folder, so the person is
// asked first, as by every tool that writes such a workbook's sheets into files of their own; No
// writes nothing, Yes writes the template.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/addin_in_host.h"
#include "tests/support/encrypted_workbook.h"

namespace {

namespace fs = std::filesystem;

using TemplatePasswordInHostTest = qortest::AddinInHostFixture;

TEST_F(TemplatePasswordInHostTest, TemplatesOfAPasswordWorkbookAreWrittenOnlyWhenThePersonAgrees) {
  const fs::path plain = MakeWorkbook("plain.xlsx", [](xl::Workbook& book) {
    book.WorksheetAt(1).SetName("规格");
    book.WorksheetAt(1).Range("A1").SetValue(vb::Variant("机密"));
  });
  const fs::path secret = m.Root() / "secret.xlsx";
  ASSERT_TRUE(qortest::EncryptWorkbook(plain, secret, "pw"));
  const std::string question =
      "msgbox [Morvel工具箱] 工作簿\"secret.xlsx\"有打开密码，生成的新文件将不带密码，任何人都能打开。是否继续？";
  struct Case {
    std::string button, folder, extension;
  };
  for (const Case& c : {Case{"Button5621", "输出模板", ".xlsx"}, Case{"Button531", "录入模板", ".xltx"}}) {
    SCOPED_TRACE(c.button);
    const fs::path file = m.Program() / c.folder / ("规格" + c.extension);
    for (const std::string answer : {"no", "yes"}) {
      SCOPED_TRACE(answer);
      const std::string seen = RunLines("input pw\nopen " + secret.string() + "\nanswer " + answer + " 有打开密码\nclick " +
                                            c.button + "\n",
                                        {"msgbox", "file written"});
      EXPECT_NE(seen.find(question + " -> " + answer + "\n"), std::string::npos) << seen;
      EXPECT_EQ(fs::exists(file), answer == "yes") << seen;
    }
  }
}

}  // namespace
