/*
 * Checks the spreadsheet application object as its callers see it: which host it claims to be, how
 * reference texts become ranges, and what windows, add-ins, custom lists and dialogs report. The
 * tests build on the fixture's app, its workbook wb and Sheet(), and order matters in several,
 * since the window and plain references go by what is active at that moment. Questions for the
 * user pass through hooks that a test installs; without a hook they count as cancelled. A failure
 * shows either as a HostError or as a quiet null, Nothing, false or empty text, and the tests pin
 * down which.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "platform/system/machine.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/custom_lists.h"
#include "platform/xl/model/host_error.h"
#include "tests/platform/xl/model_fixture.h"

namespace {

using xltest::HostTest;

using ApplicationTest = HostTest;

TEST_F(ApplicationTest, IdentityOfTheTwoHosts) {
  EXPECT_EQ(app.Version(), "16.0");
  EXPECT_EQ(app.ProgramPath().find("WPS"), std::string::npos);
  // rfind with start 0 can match only at the beginning, so this is a prefix test: the path must
  // lie under the machine folder.
  EXPECT_EQ(app.Path().rfind(sys::MachineFolder().string(), 0), 0u);
  xl::Application wps(xl::HostKind::Wps, 12);
  EXPECT_NE(wps.ProgramPath().find("WPS"), std::string::npos);
  EXPECT_EQ(wps.VersionNumber(), 12);
  // With no workbook open, the active workbook is null and the selection is Nothing, but asking
  // for the active cell throws.
  EXPECT_EQ(wps.ActiveWorkbook(), nullptr);
  EXPECT_TRUE(wps.Selection().IsNothing());
  EXPECT_THROW(wps.ActiveCell(), xl::HostError);
}

TEST_F(ApplicationTest, InputBoxOfARangeIsAnsweredByTheHook) {
  std::vector<xl::InputBoxRequest> asked;
  // One answer is used up per question, not per call: the first call takes one, the second takes
  // the bad text and then Sheet1!D1, the third takes nullopt, which is a cancel. A further
  // question would read past the end of the vector.
  std::vector<std::optional<std::string>> answers{"$B$2:$C$5", "no such place", "Sheet1!D1", std::nullopt};
  std::size_t next = 0;
  app.SetInputBoxHook([&](const xl::InputBoxRequest& r) {
    asked.push_back(r);
    return answers[next++];
  });
  xl::Range picked = app.InputBoxRange("选择单元格", "提示");
  EXPECT_EQ(picked.Address(), "$B$2:$C$5");
  EXPECT_EQ(asked[0].type, 8);
  EXPECT_EQ(app.InputBoxRange("again").Address(), "$D$1");  // a bad answer is asked again
  EXPECT_TRUE(app.InputBoxRange("cancel").IsNothing());
  // An application without a hook behaves as if the user cancelled: Nothing for a range, False for
  // a plain input box.
  xl::Application bare;
  EXPECT_TRUE(bare.InputBoxRange("no hook").IsNothing());
  EXPECT_FALSE(bare.InputBox("text?").AsBool());
}

TEST_F(ApplicationTest, PageCountOfTheActiveSheet) {
  EXPECT_EQ(app.ExecuteExcel4Macro("GET.DOCUMENT(50)").NumberOrZero(), 0);
  Sheet().Range("A1").SetValue(vb::Variant(1));
  EXPECT_EQ(app.ExecuteExcel4Macro("GET.DOCUMENT(50)").NumberOrZero(), 1);
  // The count has to grow in both directions: A200 adds pages down and T1 adds pages across,
  // taking the single page to 8.
  Sheet().Cells(200, 1).SetValue(vb::Variant(1));    // more rows than a page holds
  Sheet().Cells(1, 20).SetValue(vb::Variant(1));     // more columns than a page holds
  EXPECT_EQ(app.ExecuteExcel4Macro("GET.DOCUMENT(50)").NumberOrZero(), 8);
}

TEST_F(ApplicationTest, WindowSettingsFollowTheActiveSheet) {
  xl::Window w = app.ActiveWindow();
  EXPECT_EQ(w.Caption(), wb->Name());
  EXPECT_EQ(app.Windows(wb->Name()).Parent(), wb);
  EXPECT_THROW(app.Windows("nothing.xlsx"), xl::HostError);
  w.SetDisplayGridlines(false);
  // The cell must be selected before freezing, because the split is taken from it: C4 leaves 3
  // rows above and 2 columns to the left.
  Sheet().Range("C4").Select();
  w.SetFreezePanes(true);
  EXPECT_EQ(w.SplitRow(), 3);
  EXPECT_EQ(w.SplitColumn(), 2);
  wb->AddWorksheet();
  EXPECT_TRUE(w.DisplayGridlines());  // the new sheet has its own view
  // The added sheet went in front and became active, so the sheet set up above is now number 2.
  // The same window object reports its settings again once it is active.
  wb->SheetAt(2).Activate();
  EXPECT_FALSE(w.DisplayGridlines());
  EXPECT_TRUE(w.FreezePanes());
  EXPECT_THROW(w.SetZoom(5), xl::HostError);
}

TEST_F(ApplicationTest, RibbonToggleAndAddIns) {
  EXPECT_GT(app.CommandBarHeight("Ribbon"), 70);
  app.SendKeys("^{F1}", true);
  EXPECT_LT(app.CommandBarHeight("Ribbon"), 70);
  // An add-in that is no workbook cannot be installed.
  auto broken = machine.Root() / "Broken.xlam";
  // The temporary stream is closed at the end of this statement, so the byte is on disk before the
  // add-in is used.
  std::ofstream(broken) << "x";
  xl::AddIn& notBook = app.AddIns().Add(broken);
  EXPECT_THROW(notBook.SetInstalled(true), xl::HostError);
  EXPECT_FALSE(notBook.Installed());

  // An installed add-in's workbook is open by name, yet not counted, not active and in no window.
  auto file = machine.Root() / "Zedud.xlam";
  xl::Workbook& made = app.Workbooks().Add();
  made.WorksheetAt(1).Range("A1").SetValue(vb::Variant("helper"));
  made.SaveAs(machine.Root() / "made.xlsx");
  made.Close(false);
  // The add-in is an ordinary workbook saved as xlsx and copied under the xlam name, after it was
  // closed so that it does not count among the open ones below.
  std::filesystem::copy_file(machine.Root() / "made.xlsx", file);
  EXPECT_THROW(app.AddIns().Item("Zedud"), xl::HostError);
  const long open = app.Workbooks().Count();
  xl::Workbook* active = app.ActiveWorkbook();
  // With true the file is also copied into the library folder, which is checked after installing.
  xl::AddIn& addin = app.AddIns().Add(file, true);
  addin.SetInstalled(true);
  EXPECT_TRUE(std::filesystem::exists(app.AddIns().LibraryFolder() / "Zedud.xlam"));
  // The lookup goes by the name without its extension and ignores case.
  EXPECT_TRUE(app.AddIns().Item("zedud").Installed());
  xl::Workbook& helper = app.Workbooks().Item("Zedud.xlam");
  EXPECT_EQ(helper.WorksheetAt(1).Range("A1").Value().AsString(), "helper");
  EXPECT_EQ(app.Workbooks().Count(), open);
  EXPECT_EQ(app.ActiveWorkbook(), active);
  EXPECT_EQ(app.Windows().size(), static_cast<std::size_t>(open));
  for (const auto& wb : app.Workbooks().All()) EXPECT_NE(wb.get(), &helper);
  addin.SetInstalled(false);
  EXPECT_EQ(app.Workbooks().Find("Zedud.xlam"), nullptr);
}

TEST_F(ApplicationTest, UnionAndIntersect) {
  xl::Range a = Sheet().Range("A1:C3"), b = Sheet().Range("B2:D4");
  // The overlap runs from the later start to the earlier end: columns B to C, rows 2 to 3. Ranges
  // with no overlap give Nothing, not an error.
  EXPECT_EQ(app.Intersect(a, b).Address(false, false), "B2:C3");
  EXPECT_TRUE(app.Intersect(a, Sheet().Range("E5")).IsNothing());
  EXPECT_EQ(app.Union(a, Sheet().Range("E5")).Address(false, false), "A1:C3,E5");
  EXPECT_EQ(app.GetRange("A1:A2").Address(), "$A$1:$A$2");
}

TEST_F(ApplicationTest, ReferencesNameTheirSheetOnEveryPartOrOnTheFirst) {
  xl::Worksheet& other = wb->AddWorksheet();
  other.SetName("My data");
  Sheet().Range("A1").Select();
  struct Case {
    const char* text;
    const char* sheet;
    const char* address;
  } cases[] = {
      {"Sheet1!$B$2:$B$20,Sheet1!$D$2", "Sheet1", "$B$2:$B$20,$D$2"},
      {"Sheet1!B2,D2", "Sheet1", "$B$2,$D$2"},
      {"My data!A1,My data!C3", "My data", "$A$1,$C$3"},
      {"'My data'!A1,'my data'!C3:C4", "My data", "$A$1,$C$3:$C$4"},
  };
  for (const Case& c : cases) {
    const xl::Range r = app.GetRange(c.text);
    EXPECT_EQ(r.Parent().Name() + " " + r.Address(), std::string(c.sheet) + " " + c.address) << c.text;
  }
  // Refused are parts on two different sheets, a sheet named only on a later part, and an empty
  // last part.
  for (const char* bad : {"Sheet1!A1,My data!B2", "A1,Sheet1!B2", "Sheet1!A1,"})
    EXPECT_THROW(app.GetRange(bad), xl::HostError) << bad;
}

// A sheet name may hold a comma, "!", "|", blanks and apostrophes: the reference the host writes for
// it (SheetReference) reads back through the one parser, whole, with its areas; an apostrophe inside
// a name written unquoted, as texts were stored before, quotes nothing.
TEST_F(ApplicationTest, EverySheetNameTheHostAllowsReadsBackFromItsReference) {
  for (const std::string name : {"A,B", "A!B", "A|B", "Bob's data", "x's,y!z", "𠮷野家"}) {
    wb->AddWorksheet().SetName(name);
    const std::string text = xl::SheetReference(name, "$A$1:$H$3,$J$5");
    EXPECT_EQ(xl::ReferenceSheet(text), name) << text;
    // A comma inside the sheet name must not split the text; only the one between the two areas
    // does.
    EXPECT_EQ(xl::ReferenceParts(text).size(), 2u) << text;
    const xl::Range r = app.GetRange(text);
    EXPECT_EQ(r.Parent().Name() + " " + r.Address(), name + " $A$1:$H$3,$J$5") << text;
    // A part cut from the list still resolves by itself.
    EXPECT_EQ(app.GetRange(xl::ReferenceParts(text)[0]).Address(), "$A$1:$H$3") << text;
  }
  EXPECT_EQ(xl::SheetReference("A,B", "$A$1"), "'A,B'!$A$1");
  EXPECT_EQ(xl::SheetReference("Bob's data", "$A$1"), "'Bob''s data'!$A$1");
  EXPECT_EQ(xl::SheetReference("Sheet1", "$A$1"), "Sheet1!$A$1");
  // If the apostrophe in Bob's opened a quotation, the comma would fall inside it and one part
  // would come back instead of two.
  EXPECT_EQ(xl::ReferenceParts("Bob's data!$A$1,Bob's data!$C$3"),
            (std::vector<std::string>{"Bob's data!$A$1", "Bob's data!$C$3"}));
  EXPECT_EQ(app.GetRange("Bob's data!$A$1,Bob's data!$C$3").Address(), "$A$1,$C$3");
  EXPECT_EQ(xl::ReferenceSheet("no reference!"), "");
}

TEST_F(ApplicationTest, ReferencesMayNameASheetOfAnotherOpenWorkbook) {
  xl::Workbook& other = app.Workbooks().Add();
  other.SetName("Book 2.xlsx");
  other.WorksheetAt(1).SetName("Sheet 1");
  // Adding a workbook makes it the active one; wb has to be active again for the plain Sheet1!B2
  // to resolve there.
  wb->Activate();
  struct Case {
    std::string text;
    const xl::Workbook* book;
    const char* address;
  } cases[] = {
      {"'[Book 2.xlsx]Sheet 1'!$A$1:$B$2", &other, "$A$1:$B$2"},
      {"[book 2.xlsx]Sheet 1!A1,[Book 2.xlsx]Sheet 1!C3", &other, "$A$1,$C$3"},
      {"'[Book 2.xlsx]Sheet 1'!A1,B2", &other, "$A$1,$B$2"},
      {"[" + wb->Name() + "]Sheet1!B2", wb, "$B$2"},
      {"Sheet1!B2", wb, "$B$2"},
  };
  for (const Case& c : cases) {
    const xl::Range r = app.GetRange(c.text);
    EXPECT_EQ(r.Parent().Parent(), c.book) << c.text;
    EXPECT_EQ(r.Address(), c.address) << c.text;
  }
  // the picked range of a type-8 box is that workbook's too, whichever form the answer takes
  app.SetInputBoxHook([](const xl::InputBoxRequest&) { return std::optional<std::string>("='[Book 2.xlsx]Sheet 1'!$C$4"); });
  EXPECT_EQ(app.InputBoxRange("选择").Parent().Parent(), &other);
  // In order: a workbook that is not open, a sheet that workbook lacks, empty brackets, an
  // unclosed bracket, and parts on two sheets.
  const std::string bad[] = {"[Book 3.xlsx]Sheet 1!A1", "[Book 2.xlsx]Sheet1!A1", "[]Sheet1!A1", "[Book 2.xlsx!A1",
                             "'[Book 2.xlsx]Sheet 1'!A1,Sheet1!B2"};
  for (const std::string& text : bad) EXPECT_THROW(app.GetRange(text), xl::HostError) << text;
  EXPECT_THROW(Sheet().Range("'[Book 2.xlsx]Sheet1'!A1"), xl::HostError);
  EXPECT_EQ(Sheet().Range("[" + wb->Name() + "]Sheet1!C3").Address(), "$C$3");
}

TEST_F(ApplicationTest, CustomListsAreTheBuiltInOnesThenTheUsers) {
  const long builtIn = app.CustomListCount();
  ASSERT_EQ(builtIn, 11);
  EXPECT_EQ(app.GetCustomListContents(11).AsArray()(1).AsString(), "甲");
  EXPECT_EQ(app.GetCustomListContents(10).AsArray().UBound(), 12);
  {
    // The inner block closes the file before it is read. The space before 黄 is trimmed and the
    // empty line makes no list, so two lists follow the 11 built-in ones.
    std::ofstream out(xl::CustomListFile());
    out << "红, 黄,蓝\r\n\n小,中,大\n";
  }
  ASSERT_EQ(app.CustomListCount(), builtIn + 2);
  const vb::Array colours = app.GetCustomListContents(builtIn + 1).AsArray();
  EXPECT_EQ(colours.LBound(), 1);
  EXPECT_EQ(colours(2).AsString(), "黄");
  EXPECT_EQ(colours.UBound(), 3);
  EXPECT_THROW(app.GetCustomListContents(builtIn + 3), xl::HostError);
  EXPECT_THROW(app.GetCustomListContents(0), xl::HostError);
  // A host product that keeps none.
  app.SetCustomListsKept(false);
  // Turning the lists off hides the built-in ones as well as those in the file.
  EXPECT_EQ(app.CustomListCount(), 0);
  EXPECT_THROW(app.GetCustomListContents(1), xl::HostError);
}

TEST_F(ApplicationTest, TheCustomListPageIsShownThroughTheDialogHook) {
  EXPECT_FALSE(app.Dialogs(xl::xlDialogCustomLists).Show());  // no one to show it to: cancelled
  std::vector<int> shown;
  app.SetDialogHook([&](int index) {
    shown.push_back(index);
    return true;
  });
  EXPECT_TRUE(app.Dialogs(xl::xlDialogCustomLists).Show());
  EXPECT_FALSE(app.Dialogs(12345).Show());
  // The unknown index 12345 never reached the hook; only the custom list page, 458, did.
  EXPECT_EQ(shown, std::vector<int>{458});
}

}  // namespace
