// 删除 of an address-book row that an array formula beside the list covers in part: the host refuses
// to cut the array, so the command reports its failure and deletes nothing, neither the stored row
// nor the sheet's.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/records/editing/address_book_in_host.h"

namespace {
namespace fs = std::filesystem;

using RecordDeletionArrayTest = qortest::AddressBookInHostFixture;

TEST_F(RecordDeletionArrayTest, ARowThatWouldCutAnArrayFormulaIsNotDeleted) {
  const fs::path book = MakeWorkbook("mail.xlsx", [](xl::Workbook& wb) {
    xl::Worksheet& sheet = wb.WorksheetAt(1);
    qortest::FillAddressBook(sheet);
    sheet.Range("F2").SetFormula(vb::Variant("=C2:C4&\"!\""));
    sheet.ArrayFormulas().push_back({xl::Area{2, 6, 4, 6}, "", false, {}});
  });
  auto run = RunScript(
      qortest::kStoreAddressBook + "open " + book.string() + "\n"
      "select A3:D3\n"
      "choose rxddSelectSheet 删除\n"
      "answer yes\n"
      "click Button512\n"
      "dump 通讯录!C2:C6\n"
      "sql QORBase.db \"SELECT 收件人 FROM 通讯录 ORDER BY 序号\"\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("操作未完成，请先查询，再删除数据"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("数据已删除"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("人1\n人2\n人3\n人4\n人5\n人1\n人2\n人3\n人4\n人5\n"), std::string::npos) << run.out;
}

}  // namespace
