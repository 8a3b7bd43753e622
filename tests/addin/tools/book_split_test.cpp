// The workbook split: chosen sheets saved as workbooks of their own, and the failures that end a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "addin/frame/addin_state.h"
#include "addin/tools/frm_book_split.h"
#include "platform/forms/script_driver.h"
#include "platform/system/shell.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

class BookSplitTest : public ::testing::Test {

 public:
  BookSplitTest() {
    qor::State().HostApplication = &host;
    sys::SetShellRecording(true);
    sys::ClearRecordedShellCalls();
    book = &host.Workbooks().Add();
    xl::Worksheet& s1 = book->WorksheetAt(1);
    s1.SetName("S1");
    s1.Cells(1, 1).Type("5", false);
    s1.Cells(2, 1).Type("=A1*2", false);
    xl::Worksheet& s2 = book->AddWorksheet(nullptr, &s1);
    s2.SetName("S2");
    s2.Cells(1, 1).Type("二", false);
    s2.Cells(1, 1).SetNumberFormat("@");
    book->AddWorksheet(nullptr, &s2).SetName("Empty");
    fs::create_directories(machine.Root() / "src");
    book->SaveAs(machine.Root() / "src" / "source.xlsx");
    s1.Activate();
  }
  ~BookSplitTest() override { qor::State().HostApplication = nullptr; }

  void Choose(const std::vector<std::string>& sheets) {
    for (const std::string& name : sheets) {
      const int at = dialog.List1.FindItem(name);
      ASSERT_GE(at, 0) << name;
      dialog.List1.SetSelected(at, true);
    }
    dialog.Command2[0].Value = true;
  }
  fs::path Out() const { return machine.Root() / "out" / "new"; }

  qortest::TempMachine machine{true};
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  xl::Application host;
  xl::Workbook* book = nullptr;
  qor::Frm_book_split dialog;
};

TEST_F(BookSplitTest, SplitButtonFollowsTheChosenListAndFolderStartsAtTheWorkbooksOwn) {
  dialog.Load();
  EXPECT_EQ(dialog.List1.Items(), (std::vector<std::string>{"S1", "S2", "Empty"}));
  EXPECT_EQ(dialog.Text1.Text(), (machine.Root() / "src").string() + "/");
  EXPECT_FALSE(dialog.Command1[0].Enabled());
  Choose({"S2"});
  EXPECT_TRUE(dialog.Command1[0].Enabled());
  dialog.Command2[3].Value = true;
  EXPECT_FALSE(dialog.Command1[0].Enabled());
}

TEST_F(BookSplitTest, EachChosenSheetBecomesItsOwnWorkbookAndAnEmptyOneWritesNothing) {
  dialog.Load();
  dialog.Text1.Text = Out().string();
  Choose({"S1", "S2", "Empty"});
  dialog.Check1.Value = forms::vbUnchecked;
  dialog.Command1[0].Value = true;
  EXPECT_FALSE(dialog.Loaded());
  EXPECT_FALSE(fs::exists(Out() / "Empty.xlsx"));
  xl::Application reader;
  xl::Workbook& s1 = reader.Workbooks().Open(Out() / "S1.xlsx");
  ASSERT_EQ(s1.SheetCount(), 1);
  EXPECT_EQ(s1.SheetAt(1).Name(), "S1");
  EXPECT_FALSE(s1.WorksheetAt(1).Cells(2, 1).HasFormula());
  EXPECT_EQ(s1.WorksheetAt(1).Cells(2, 1).Text(), "10");
  xl::Workbook& s2 = reader.Workbooks().Open(Out() / "S2.xlsx");
  ASSERT_EQ(s2.SheetCount(), 1);
  EXPECT_EQ(s2.WorksheetAt(1).Cells(1, 1).NumberFormat(), "@");
  // The source keeps its formulas and is the active workbook again; only it stays open.
  EXPECT_TRUE(book->WorksheetNamed("S1").Cells(2, 1).HasFormula());
  EXPECT_EQ(host.ActiveWorkbook(), book);
  EXPECT_EQ(host.Workbooks().Count(), 1);
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0], (forms::TimedBoxRequest{"工作薄拆分完毕！", "Morvel工具箱", 0, 2000}));
  const auto calls = sys::RecordedShellCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].target, Out().string() + "/");
  EXPECT_TRUE(host.ScreenUpdating());
}

TEST_F(BookSplitTest, WithoutKeepFormatsTheNewWorkbookLosesItsFormatsOnly) {
  dialog.Load();
  dialog.Text1.Text = Out().string() + "/";
  Choose({"S2"});
  dialog.Check2.Value = forms::vbUnchecked;
  dialog.Command1[0].Value = true;
  xl::Application reader;
  xl::Workbook& s2 = reader.Workbooks().Open(Out() / "S2.xlsx");
  EXPECT_EQ(s2.WorksheetAt(1).Cells(1, 1).NumberFormat(), "General");
  EXPECT_EQ(book->WorksheetNamed("S2").Cells(1, 1).NumberFormat(), "@");
}

TEST_F(BookSplitTest, AnEmptyFolderIsRefusedWithItsOwnMessage) {
  dialog.Load();
  dialog.Text1.Text = "";
  Choose({"S1"});
  dialog.Command1[0].Value = true;
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "请选择保存路径！");
  EXPECT_EQ(driver.MessageBoxes()[0].request.title, "提示");
  EXPECT_EQ(driver.MessageBoxes()[0].request.buttons, forms::vbInformation);
  EXPECT_TRUE(dialog.Loaded());
}

// A folder that cannot be made (a file stands where a level should be) is named in the system's
// words; nothing is split and the dialog stays.
TEST_F(BookSplitTest, AFolderThatCannotBeMadeIsNamedAndNothingIsSplit) {
  const fs::path file = machine.Root() / "plain";
  std::ofstream(file) << "x";
  dialog.Load();
  dialog.Text1.Text = (file / "sub").string();
  Choose({"S1"});
  dialog.Command1[0].Value = true;
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "无法创建文件夹【" + (file / "sub").string() + "】，请检查保存路径");
  EXPECT_EQ(driver.MessageBoxes()[0].request.title, "Morvel工具箱");
  EXPECT_TRUE(driver.TimedBoxes().empty());
  EXPECT_TRUE(dialog.Loaded());
  EXPECT_EQ(host.Workbooks().Count(), 1);
  EXPECT_TRUE(sys::RecordedShellCalls().empty());
}

// Each failure ends the run with the sheet named; the dialog stays, files saved before stay, the
// screen updates again.
TEST_F(BookSplitTest, AChartSheetAHiddenSheetOrADeclinedReplaceEndTheRun) {
  struct Case {
    const char* name;
    std::function<void(BookSplitTest&)> arrange;
    const char* failing;
    const char* cause;  // what the end of the run names
  };
  const Case cases[] = {
      {"chart", [](BookSplitTest& t) { t.book->AddChartSheet(nullptr, &t.book->SheetAt(3)).SetName("Chart"); },
       "Chart", "是图表工作表，没有可拆分的单元格"},
      {"hidden", [](BookSplitTest& t) { t.book->WorksheetNamed("S2").SetVisible(xl::xlSheetHidden); }, "S2",
       "是隐藏的工作表，无法选定"},
      {"declined",
       [](BookSplitTest& t) {
         t.book->WorksheetNamed("S2").SetVisible(xl::xlSheetVisible);  // hidden by the case before
         fs::create_directories(t.Out());
         std::ofstream(t.Out() / "S2.xlsx") << "old";
         t.host.SetQuestionHook([](const std::string&) { return false; });
       },
       "S2", "同名文件未替换"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BookSplitTest& t = *this;
    fs::remove_all(Out());
    c.arrange(t);
    dialog.Load();
    dialog.Text1.Text = Out().string();
    dialog.List1.Clear();
    for (const auto& sheet : book->Sheets()) dialog.List1.AddItem(sheet->Name());
    dialog.List2.Clear();
    dialog.List2.AddItem("S1");
    dialog.List2.AddItem(c.failing);
    dialog.Command1[0].Enabled = true;
    dialog.Command1[0].Value = true;
    EXPECT_TRUE(dialog.Loaded());
    EXPECT_TRUE(fs::exists(Out() / "S1.xlsx"));
    ASSERT_FALSE(driver.TimedBoxes().empty());
    EXPECT_EQ(driver.TimedBoxes().back().text, std::string("【") + c.failing + "】" + c.cause + "，本次工作簿拆分取消");
    EXPECT_EQ(driver.TimedBoxes().back(), (forms::TimedBoxRequest{driver.TimedBoxes().back().text, "提示", 0, 3500}));
    EXPECT_TRUE(host.ScreenUpdating());
    EXPECT_FALSE(qor::State().EventsSuspended);
    EXPECT_EQ(host.ActiveWorkbook(), book);  // what the person saves next is the person's workbook
    if (std::string(c.name) == "declined") {
      EXPECT_EQ(qortest::FileBytes(Out() / "S2.xlsx"), "old");
    }
    dialog.Unload();
    // The new, unsaved copy of a failed save stays open in the host, as a person would find it.
    while (host.Workbooks().Count() > 1) host.Workbooks().Item(2).Close(false);
    book->Activate();
  }
}

// A folder that takes no file (its mode lets no one write, whoever runs the program) is named as the
// cause: nothing is written, the dialog stays, and no success is told nor the folder opened.
TEST_F(BookSplitTest, AFolderThatTakesNoFileIsNamedAndTheRunIsNotTakenForDone) {
  fs::create_directories(Out());
  fs::permissions(Out(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  dialog.Load();
  dialog.Text1.Text = Out().string();
  Choose({"S1"});
  dialog.Command1[0].Value = true;
  fs::permissions(Out(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(dialog.Loaded());
  EXPECT_TRUE(fs::is_empty(Out()));
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0].text, "文件夹 " + Out().string() + "/ 不能写入，本次工作簿拆分取消");
  EXPECT_TRUE(sys::RecordedShellCalls().empty());
  EXPECT_TRUE(host.ScreenUpdating());
  EXPECT_EQ(host.ActiveWorkbook(), book);
}

TEST_F(BookSplitTest, AWorkbookOfTheOutputNameOpenInTheHostEndsTheRun) {
  fs::create_directories(machine.Root() / "elsewhere");
  host.Workbooks().Add().SaveAs(machine.Root() / "elsewhere" / "S1.xlsx");
  book->Activate();
  dialog.Load();
  dialog.Text1.Text = Out().string();
  Choose({"S1"});
  dialog.Command1[0].Value = true;
  EXPECT_TRUE(dialog.Loaded());
  EXPECT_FALSE(fs::exists(Out() / "S1.xlsx"));
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0].text, "【S1】工作簿已打开，本次工作簿拆分取消");
}

// A protected sheet split to values only into a folder that holds the person's file of its name: the
// person agrees to replace it, the values-only step is refused on the protected copy, and the
// person's file stays as it was; the run names the refusal, not an open workbook.
TEST_F(BookSplitTest, AStepRefusedOnTheCopyLeavesThePersonsFileAndIsNamed) {
  xl::Worksheet& locked = book->AddWorksheet(nullptr, &book->SheetAt(3));
  locked.SetName("锁定");
  locked.Cells(1, 1).Type("4", false);
  locked.Cells(2, 1).Type("=A1*3", false);
  locked.Protect();
  fs::create_directories(Out());
  std::ofstream(Out() / "锁定.xlsx") << "the person's own";
  int asked = 0;
  host.SetQuestionHook([&](const std::string&) { return ++asked, true; });
  dialog.Load();
  dialog.Text1.Text = Out().string();
  Choose({"锁定"});
  dialog.Check1.Value = forms::vbUnchecked;  // 保留公式 cleared
  dialog.Command1[0].Value = true;
  EXPECT_TRUE(dialog.Loaded());
  EXPECT_EQ(qortest::FileBytes(Out() / "锁定.xlsx"), "the person's own");
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  const std::string told = driver.TimedBoxes()[0].text;
  EXPECT_EQ(told.rfind("【锁定】", 0), 0u) << told;
  EXPECT_EQ(told.find("工作簿已打开"), std::string::npos) << told;
  EXPECT_NE(told.find("受保护"), std::string::npos) << told;
  EXPECT_EQ(host.ActiveWorkbook(), book);
  EXPECT_EQ(vb::CStr(locked.Cells(2, 1).Formula()), "=A1*3");
}

}  // namespace
