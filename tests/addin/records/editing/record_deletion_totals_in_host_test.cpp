// 删除 of a row of the address book in qorhost under a summary sheet placed before it: every total
// reading the list, directly or through another total standing later, shows and saves its new value.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/records/editing/address_book_in_host.h"
#include "tests/platform/xl/xlsx_test_support.h"

namespace {
namespace fs = std::filesystem;

using RecordDeletionTotalsTest = qortest::AddressBookInHostFixture;

TEST_F(RecordDeletionTotalsTest, TotalsOnASummarySheetPlacedFirstFollowTheDeletion) {
  ASSERT_TRUE(xltest::HaveOpenpyxl());
  const fs::path book = MakeWorkbook("totals.xlsx", [](xl::Workbook& wb) {
    xl::Worksheet& sheet = wb.WorksheetAt(1);
    qortest::FillAddressBook(sheet);
    sheet.Range("C8").SetFormula(vb::Variant("=SUM(A2:A6)"));
    xl::Worksheet& summary = wb.AddWorksheet(&sheet);  // before the list
    summary.SetName("汇总");
    summary.Range("A1").SetFormula(vb::Variant("=通讯录!C8"));
    summary.Range("A2").SetFormula(vb::Variant("=A4*2"));  // a total standing after it
    summary.Range("A4").SetFormula(vb::Variant("=SUM(通讯录!A2:A6)"));
    sheet.Range("C9").SetFormula(vb::Variant("=汇总!A2+1"));
    sheet.Activate();
  });
  const fs::path saved = m.Root() / "saved.xlsx";
  auto run = RunScript(
      qortest::kStoreAddressBook + "open " + book.string() + "\n"
      "select A2:D2\n"
      "choose rxddSelectSheet 删除\n"
      "answer yes\n"
      "click Button512\n"
      "dump 通讯录!C7:C8\n"
      "dump 汇总!A1:A4\n"
      "saveas " + saved.string() + "\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("数据已删除"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("14\n29\n14\n28\n\n14\n"), std::string::npos) << run.out;
  std::string values;
  ASSERT_TRUE(xltest::RunFixture("structure_oracle.py", "values", saved, values)) << values;
  EXPECT_EQ(values, "汇总!A1\t14\n汇总!A2\t28\n汇总!A4\t14\n通讯录!C7\t14\n通讯录!C8\t29\n");
}

}  // namespace
