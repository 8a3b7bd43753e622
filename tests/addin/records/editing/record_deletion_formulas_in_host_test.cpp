// 删除 of a row of the address book in qorhost, on a sheet with formulas below the list, beside it
// and on another sheet: every formula reads the same people it read before.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/records/editing/address_book_in_host.h"
#include "tests/platform/xl/xlsx_test_support.h"

namespace {
namespace fs = std::filesystem;

using RecordDeletionFormulasTest = qortest::AddressBookInHostFixture;

TEST_F(RecordDeletionFormulasTest, FormulasBelowBesideAndOnAnotherSheetFollowTheDeletedRow) {
  ASSERT_TRUE(xltest::HaveOpenpyxl());
  const fs::path book = MakeWorkbook("mail.xlsx", [](xl::Workbook& wb) {
    xl::Worksheet& sheet = wb.WorksheetAt(1);
    qortest::FillAddressBook(sheet);
    sheet.Range("F4").SetFormula(vb::Variant("=C4&\"!\""));             // beside 人3
    sheet.Range("C9").SetFormula(vb::Variant("=COUNTA(C2:C6)"));         // below the list
    sheet.Range("C10").SetFormula(vb::Variant("=C6"));                   // 人5
    xl::Worksheet& other = wb.AddWorksheet(nullptr, &sheet);
    other.SetName("汇总");
    other.Range("A1").SetFormula(vb::Variant("=通讯录!C4"));            // 人3
    other.Range("A2").SetFormula(vb::Variant("=SUM(通讯录!A2:A6)"));
    other.Range("A3").SetFormula(vb::Variant("=通讯录!C3"));            // 人2, deleted
    sheet.Activate();
  });
  const fs::path saved = m.Root() / "saved.xlsx";
  auto run = RunScript(
      qortest::kStoreAddressBook + "open " + book.string() + "\n"
      "select A3:D3\n"
      "choose rxddSelectSheet 删除\n"
      "answer yes\n"
      "click Button512\n"
      "dump 通讯录!C3:F3\n"
      "dump 通讯录!C8:C9\n"
      "dump 汇总!A1:A3\n"
      "saveas " + saved.string() + "\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("数据已删除"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("人3\tm\t\t人3!\n4\n人5\n人3\n13\n#REF!\n"), std::string::npos) << run.out;
  std::string seen;
  ASSERT_TRUE(xltest::RunFixture("structure_oracle.py", "formulas", saved, seen)) << seen;
  EXPECT_EQ(seen,
            "通讯录!F3\t=C3&\"!\"\n通讯录!C8\t=COUNTA(C2:C5)\n通讯录!C9\t=C5\n"
            "汇总!A1\t=通讯录!C3\n汇总!A2\t=SUM(通讯录!A2:A5)\n汇总!A3\t=#REF!\n");
}

}  // namespace
