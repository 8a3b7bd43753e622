// Sheets renamed, deleted and added through qorhost's script lines: the formulas and names of the
// workbook follow, and the saved file, read back by openpyxl, says so.
#include <gtest/gtest.h>

#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

void AddName(xl::Workbook& wb, const std::string& name, const std::string& refersTo, long local) {
  xl::DefinedName n;
  n.name = name;
  n.refersTo = refersTo;
  n.localSheet = local;
  wb.Names().push_back(n);
}

// Sheets A, C and D; D reads C and A, directly and through names. Rate is a name of the workbook
// and one of C and of D each.
fs::path MakeBook(const qortest::TempMachine& m) {
  const fs::path file = m.Root() / "sheets.xlsx";
  xl::Application app;
  xl::Workbook& wb = app.Workbooks().Add();
  xl::Worksheet& a = wb.WorksheetAt(1);
  a.SetName("A");
  xl::Worksheet& c = wb.AddWorksheet(nullptr, &a);
  c.SetName("C");
  xl::Worksheet& d = wb.AddWorksheet(nullptr, &c);
  d.SetName("D");
  a.Range("A1").SetValue(vb::Variant(7));
  c.Range("A1").SetValue(vb::Variant(3));
  c.Range("B1").SetFormula(vb::Variant("=A1*2"));
  c.Range("B2").SetFormula(vb::Variant("=Rate"));
  d.Range("A1").SetFormula(vb::Variant("=C!A1+1"));
  d.Range("A2").SetFormula(vb::Variant("=A!A1"));
  d.Range("A3").SetFormula(vb::Variant("=Rate"));
  d.Range("A4").SetFormula(vb::Variant("=SUM(C!A1:B1)"));
  d.Range("A5").SetFormula(vb::Variant("=Side*10"));
  AddName(wb, "Rate", "=0.5", 0);
  AddName(wb, "Rate", "=C!$A$1", 2);
  AddName(wb, "Rate", "=0.25", 3);
  AddName(wb, "Base", "=A!$A$1", 0);
  AddName(wb, "Side", "=C!$A$1", 0);
  wb.SaveAs(file);
  return file;
}

TEST(QorhostSheetReferencesTest, RenamedDeletedAndAddedSheetsKeepFormulasAndNamesTrue) {
  ASSERT_TRUE(xltest::HaveOpenpyxl());
  qortest::TempMachine m;
  const fs::path book = MakeBook(m), saved = m.Root() / "saved.xlsx";
  const auto run = qortest::RunHostScript("open \"" + book.string() +
                                              "\"\nrename C Cnew\nanswer yes\ndelsheet A\naddsheet\n"
                                              "dump D!A1:A5\ndump Cnew!B1:B2\nsaveas \"" + saved.string() + "\"\n",
                                          m.Machine(), m.Program());
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(run.out, "msgbox [Microsoft Excel] 要删除此工作表吗? 工作表中可能存在数据。若要永久删除数据，请单击\"删除\"。 -> yes\n"
                     "4\n#REF!\n0.25\n9\n30\n6\n3\n");
  std::string seen;
  ASSERT_TRUE(xltest::RunFixture("structure_oracle.py", "formulas", saved, seen)) << seen;
  // A reference to the deleted sheet reads #REF! (the oracle script prints it so, whatever cells
  // followed it).
  EXPECT_EQ(seen,
            "Cnew!B1\t=A1*2\nCnew!B2\t=Rate\n"
            "D!A1\t=Cnew!A1+1\nD!A2\t=#REF!\nD!A3\t=Rate\nD!A4\t=SUM(Cnew!A1:B1)\nD!A5\t=Side*10\n"
            "name Base\t*\t#REF!\nname Rate\t*\t0.5\nname Rate\tCnew\tCnew!$A$1\nname Rate\tD\t0.25\n"
            "name Side\t*\tCnew!$A$1\n");
}

}  // namespace
