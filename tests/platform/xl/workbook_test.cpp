#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/xl/model/host_error.h"
#include "platform/xl/model/structure_protection.h"
#include "tests/platform/xl/model_fixture.h"

namespace {

using xltest::HostTest;
using xltest::Recorder;

std::vector<std::string> Names(const xl::Workbook& wb) {
  std::vector<std::string> out;
  for (const auto& s : wb.Sheets()) out.push_back(s->Name());
  return out;
}

using WorkbookTest = HostTest;

TEST_F(WorkbookTest, SheetsAreAddedBeforeTheActiveOneAndCopiesNumbered) {
  EXPECT_EQ(Names(*wb), (std::vector<std::string>{"Sheet1"}));
  wb->AddWorksheet();
  EXPECT_EQ(Names(*wb), (std::vector<std::string>{"Sheet2", "Sheet1"}));
  EXPECT_EQ(app.ActiveSheet()->Name(), "Sheet2");
  xl::Worksheet& s1 = wb->WorksheetNamed("sheet1");  // names ignore case
  s1.Range("A1").SetValue(vb::Variant("kept"));
  s1.Copy(nullptr, &s1);
  s1.Copy(nullptr, &s1);
  EXPECT_EQ(Names(*wb), (std::vector<std::string>{"Sheet2", "Sheet1", "Sheet1 (3)", "Sheet1 (2)"}));
  EXPECT_EQ(app.ActiveSheet()->Name(), "Sheet1 (3)");
  EXPECT_EQ(wb->WorksheetNamed("Sheet1 (2)").Range("A1").Value().AsString(), "kept");
  wb->WorksheetNamed("Sheet1 (2)").Copy(&s1);
  EXPECT_EQ(wb->SheetAt(2).Name(), "Sheet1 (4)");
  // The copy is independent of its source.
  wb->WorksheetNamed("Sheet1 (4)").Range("A1").SetValue(vb::Variant("changed"));
  EXPECT_EQ(s1.Range("A1").Value().AsString(), "kept");
  wb->SheetAt(1).Delete();
  wb->AddWorksheet(nullptr, &wb->SheetAt(wb->SheetCount()));
  EXPECT_EQ(wb->SheetAt(wb->SheetCount()).Name(), "Sheet3");
}

TEST_F(WorkbookTest, SheetNamesFollowTheHostsRules) {
  xl::Worksheet& ws = Sheet();
  for (const char* bad : {"", "a/b", "a[1]", "x:y", "q?", "*", "'quoted'", "这是一个超过三十一个字符的很长很长很长很长很长很长很长的工作表名称"})
    EXPECT_THROW(ws.SetName(bad), xl::HostError) << bad;
  wb->AddWorksheet();
  EXPECT_THROW(ws.SetName("SHEET2"), xl::HostError);
  ws.SetName("数据 2025");
  EXPECT_EQ(app.Sheets("数据 2025").Index(), 2);
  EXPECT_THROW(app.Sheets("missing"), xl::HostError);
}

TEST_F(WorkbookTest, TheLastVisibleSheetStays) {
  EXPECT_THROW(Sheet().Delete(), xl::HostError);
  EXPECT_THROW(Sheet().SetVisible(xl::xlSheetHidden), xl::HostError);
  xl::Worksheet& added = wb->AddWorksheet();
  added.SetVisible(xl::xlSheetHidden);
  EXPECT_EQ(app.ActiveSheet()->Name(), "Sheet1");
}

TEST_F(WorkbookTest, SaveAsAsksBeforeReplacingAndOpenRaisesItsEvent) {
  Recorder rec;
  app.AddEventSink(&rec);
  Sheet().Range("A1").SetValue(vb::Variant("saved"));
  auto file = machine.Root() / "book.xlsx";
  wb->SaveAs(file);
  EXPECT_TRUE(wb->Saved());
  EXPECT_EQ(wb->Name(), "book.xlsx");
  std::vector<std::string> questions;
  app.SetQuestionHook([&](const std::string& q) {
    questions.push_back(q);
    return false;
  });
  xl::Workbook& other = app.Workbooks().Add();
  EXPECT_THROW(other.SaveAs(file), xl::HostError);
  EXPECT_EQ(questions.size(), 1u);
  app.SetDisplayAlerts(false);
  other.SaveAs(machine.Root() / "template", xl::xlOpenXMLTemplate);
  EXPECT_EQ(other.Name(), "template.xltx");
  ASSERT_TRUE(wb->Close());
  rec.log.clear();
  xl::Workbook& opened = app.Workbooks().Open(file);
  EXPECT_EQ(opened.WorksheetAt(1).Range("A1").Value().AsString(), "saved");
  EXPECT_EQ(rec.log, (std::vector<std::string>{"open book.xlsx"}));
  rec.cancelClose = true;
  EXPECT_FALSE(opened.Close());
  EXPECT_EQ(app.Workbooks().Count(), 2);
  EXPECT_THROW(app.Workbooks().Open(machine.Root() / "missing.xlsx"), xl::HostError);
  app.RemoveEventSink(&rec);
}

TEST_F(WorkbookTest, TemplateSheetsAreInsertedBeforeTheActiveSheet) {
  Sheet().Range("B2").SetValue(vb::Variant(7));
  auto file = machine.Root() / "t.xltx";
  wb->SaveAs(file);
  xl::Workbook& target = app.Workbooks().Add();
  target.AddWorksheet();
  target.AddSheetsFromFile(file);
  EXPECT_EQ(Names(target), (std::vector<std::string>{"Sheet1 (2)", "Sheet2", "Sheet1"}));
  EXPECT_EQ(app.ActiveSheet()->Name(), "Sheet1 (2)");
  EXPECT_EQ(app.GetRange("B2").Value().AsDouble(), 7);
}

TEST_F(WorkbookTest, SheetsMoveWithinAndBetweenWorkbooks) {
  wb->AddWorksheet();
  wb->AddWorksheet();  // Sheet3, Sheet2, Sheet1
  wb->WorksheetNamed("Sheet3").Move(nullptr, &wb->SheetAt(3));
  EXPECT_EQ(Names(*wb), (std::vector<std::string>{"Sheet2", "Sheet1", "Sheet3"}));
  xl::Workbook& other = app.Workbooks().Add();
  wb->WorksheetNamed("Sheet1").Range("A1").SetValue(vb::Variant("moved"));
  wb->WorksheetNamed("Sheet1").Move(&other.SheetAt(1));
  EXPECT_EQ(Names(*wb), (std::vector<std::string>{"Sheet2", "Sheet3"}));
  EXPECT_EQ(Names(other), (std::vector<std::string>{"Sheet1 (2)", "Sheet1"}));
  EXPECT_EQ(app.ActiveWorkbook(), &other);
  EXPECT_EQ(app.Range("A1").Value().AsString(), "moved");
  other.WorksheetAt(1).Copy();  // no place given: a new workbook holds the copy
  EXPECT_EQ(app.Workbooks().Count(), 3);
  EXPECT_EQ(Names(*app.ActiveWorkbook()), (std::vector<std::string>{"Sheet1 (2)"}));
}

TEST_F(WorkbookTest, AProtectedStructureRefusesEveryChangeOfItsSheets) {
  auto file = machine.Root() / "t.xltx";
  wb->SaveAs(file);
  xl::Workbook& other = app.Workbooks().Add();
  wb->AddWorksheet();  // Sheet2, Sheet1
  wb->SetProtectStructure(true);
  xl::Worksheet& first = wb->WorksheetAt(1);
  xl::Worksheet& outside = other.WorksheetAt(1);
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"add", [&] { wb->AddWorksheet(); }},
      {"add chart", [&] { wb->AddChartSheet(); }},
      {"add from template", [&] { wb->AddSheetsFromFile(file); }},
      {"copy within", [&] { first.Copy(nullptr, &first); }},
      {"copy in", [&] { outside.Copy(&first); }},
      {"move within", [&] { first.Move(nullptr, &wb->SheetAt(2)); }},
      {"move out", [&] { first.Move(&outside); }},
      {"move in", [&] { outside.Move(&first); }},
      {"delete", [&] { first.Delete(); }},
  };
  for (const auto& [what, change] : changes) {
    try {
      change();
      ADD_FAILURE() << what << " was not refused";
    } catch (const xl::HostError& e) {
      EXPECT_STREQ(e.what(), xl::kProtectedStructureText) << what;
    }
  }
  EXPECT_EQ(Names(*wb), (std::vector<std::string>{"Sheet2", "Sheet1"}));
  EXPECT_EQ(Names(other), (std::vector<std::string>{"Sheet1"}));
  // Unprotected, the same changes go through.
  wb->SetProtectStructure(false);
  first.Copy(nullptr, &first);
  wb->WorksheetAt(2).Delete();
  EXPECT_EQ(Names(*wb), (std::vector<std::string>{"Sheet2", "Sheet1"}));
}

TEST_F(WorkbookTest, AWorkbookFromATemplateIsNewAndUnsaved) {
  Sheet().Range("A1").SetValue(vb::Variant("form"));
  wb->SaveAs(machine.Root() / "form.xltx");
  xl::Workbook& made = app.Workbooks().Add(machine.Root() / "form.xltx");
  EXPECT_EQ(made.Name(), "form1");
  EXPECT_TRUE(made.Path().empty());
  EXPECT_EQ(made.WorksheetAt(1).Range("A1").Value().AsString(), "form");
}

}  // namespace
