// The template fill: field items, categories and their rows, the pair file, generation into
// category sheets and files, and the picture of each category.
#include <gtest/gtest.h>

#include <Magick++.h>

#include <filesystem>
#include <fstream>

#include "addin/frame/addin_state.h"
#include "addin/tools/frm_datamail_merges.h"
#include "addin/tools/pair_file.h"
#include "platform/forms/script_driver.h"
#include "platform/system/machine.h"
#include "platform/system/shell.h"
#include "platform/vb/convert.h"
#include "platform/vb/cp936.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// Drives the template fill dialog from end to end without a screen: the fixture builds a workbook
// with a source sheet and a template, a scripted driver answers the boxes, and the tests read back
// sheets, files and recorded prompts. Most tests call Prepare to load the dialog and choose its
// settings, then set Command6 to start the generation. The dialog reaches the workbook through the
// host pointer in the add-in's shared state, so that pointer must be set before Load and is
// cleared before the host is destroyed. Expected values throughout follow from the rows typed in
// the constructor.
class TemplateFillTest : public ::testing::Test {
 protected:
  TemplateFillTest() {
    qor::State().HostApplication = &host;
    // Folder openings are recorded instead of carried out, and earlier records are dropped so that
    // a test can count its own calls from zero.
    sys::SetShellRecording(true);
    sys::ClearRecordedShellCalls();
    // A pair file left behind would spoil the checks that nothing has been written yet.
    fs::remove(qor::tools::PairFilePath());
    book = &host.Workbooks().Add();
    data = &book->WorksheetAt(1);
    data->SetName("Data");
    // The used range starts in column C: 重量(kg) is field (A), 名称 (B), 类别 (C).
    Row(1, {"重量(kg)", "名称", "类别"});
    Row(2, {"1", "a", "X"});
    // This category is typed as a number and the next row's as text after an apostrophe. Both must
    // land in the one category "1", while the row after them has no category and must produce no
    // sheet.
    Row(3, {"2", "b", "1"});
    Row(4, {"3", "c", "'1"});
    Row(5, {"4", "d", ""});
    Row(6, {"5", "e", "Y"});
    // These seven rows bring X to eight, the first one standing apart in row 2. That is more rows
    // than the five-cell target range used later, and it proves that scattered rows are gathered.
    // The weight is r - 1, so row 7 holds 6 and row 13 holds 12.
    for (long r = 7; r <= 13; ++r) Row(r, {std::to_string(r - 1), "x" + std::to_string(r), "X"});
    templ = &book->AddWorksheet(nullptr, data);
    templ->SetName("模板");
    templ->Cells(1, 1).Type("标题", false);
    data->Activate();
  }
  ~TemplateFillTest() override {
    // The hook and the shared pointer outlive this body unless reset here; the host itself goes
    // afterwards, with the other members.
    host.SetInputBoxHook(nullptr);
    qor::State().HostApplication = nullptr;
  }
  // Cells go in from column C onwards, so index 0 is sheet column 3. An empty text leaves its cell
  // untouched instead of typing an empty value.
  void Row(long r, const Texts& cells) {
    for (std::size_t c = 0; c < cells.size(); ++c)
      if (!cells[c].empty()) data->Cells(r, long(c) + 3).Type(cells[c], false);
  }
  // Loads the dialog with the category field, the pairs and the result style.
  void Prepare(const Texts& pairs, bool sheetStyle = true, int categoryField = 2) {
    dialog.Load();
    // List positions count from 0, so the default 2 is 类别(C). Pairs go straight into the list
    // below, which keeps these tests independent of the pair file.
    dialog.Combo7.ListIndex = categoryField;
    dialog.Combo3.ListIndex = sheetStyle ? 1 : 0;
    for (const std::string& pair : pairs) dialog.List1.AddItem(pair);
  }
  Texts Column(const std::string& sheet, long col, long from, long to) {
    Texts out;
    for (long r = from; r <= to; ++r) out.push_back(book->WorksheetNamed(sheet).Cells(r, col).Text());
    return out;
  }
  Texts SheetNames() const {
    Texts out;
    for (const auto& s : book->Sheets()) out.push_back(s->Name());
    return out;
  }
  // Answers the host's range input boxes in turn; "" cancels.
  void AnswerRanges(Texts answers) {
    // The queue is shared so that the hook can shorten it from a const lambda and a copy of the
    // hook continues with the same answers. Once it runs out, further boxes count as cancelled.
    auto queue = std::make_shared<Texts>(std::move(answers));
    host.SetInputBoxHook([queue](const xl::InputBoxRequest&) -> std::optional<std::string> {
      if (queue->empty()) return std::nullopt;
      std::string next = queue->front();
      queue->erase(queue->begin());
      if (next.empty()) return std::nullopt;
      return next;
    });
  }

  qortest::TempMachine machine{true};
  // The driver is declared before the scope that refers to it, so it is built first and destroyed
  // last.
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  xl::Application host;
  xl::Workbook* book = nullptr;
  xl::Worksheet* data = nullptr;
  xl::Worksheet* templ = nullptr;
  qor::Frm_DataMail_Merges dialog;
};

// The letter in brackets counts from the used range's first column: 重量(kg) stands in sheet column
// C but is (A), column 1. A heading may hold brackets itself, so the last pair decides. A letter
// beyond the three columns, or no brackets at all, gives 0.
TEST_F(TemplateFillTest, FieldItemsNameColumnsFromTheUsedRangesFirstColumn) {
  dialog.Load();
  EXPECT_EQ(dialog.Combo4.Items(), (Texts{"重量(kg)(A)", "名称(B)", "类别(C)"}));
  EXPECT_EQ(dialog.Combo7.Items(), dialog.Combo4.Items());
  EXPECT_EQ(dialog.Combo4.ListIndex(), 0);
  EXPECT_EQ(dialog.Combo7.ListIndex(), -1);
  EXPECT_EQ(dialog.Combo1.Text(), "Data");
  EXPECT_EQ(dialog.Combo2.Text(), "模板");
  EXPECT_EQ(dialog.Label4.Caption(), "生成多个工作薄，均有一个工作表");
  const qor::tools::SourceTable source = qor::tools::ReadSourceTable(*data);
  EXPECT_EQ(qor::tools::GetFieldColumn(source, "重量(kg)(A)"), 1);
  EXPECT_EQ(qor::tools::GetFieldColumn(source, "类别(C)"), 3);
  EXPECT_EQ(qor::tools::GetFieldColumn(source, "其他(D)"), 0);
  EXPECT_EQ(qor::tools::GetFieldColumn(source, "无括号"), 0);
  // The template sheet offers nothing from a single cell.
  dialog.Combo1.ListIndex = 1;
  EXPECT_TRUE(dialog.Combo4.Items().empty());
}

// Category "1" matches sheet rows 3 and 4, which become array rows 0 and 1. The columns count from
// 0 too, so (1, 1) is the name in the second match, "c". A category without rows gives Empty
// rather than an empty array, so callers must test for it before using bounds.
TEST_F(TemplateFillTest, CategoryRowsComeAsAnArrayFromZero) {
  dialog.Load();
  const qor::tools::SourceTable source = qor::tools::ReadSourceTable(*data);
  const vb::Variant rows = dialog.arr_sheet_data(source, "1", 2);
  ASSERT_TRUE(rows.IsArray());
  EXPECT_EQ(rows.AsArray().LBound(1), 0);
  EXPECT_EQ(rows.AsArray().UBound(1), 1);
  EXPECT_EQ(rows.AsArray().UBound(2), 2);
  EXPECT_EQ(vb::CStr(rows.AsArray()(1, 1)), "c");
  EXPECT_TRUE(dialog.arr_sheet_data(source, "Z", 2).IsEmpty());
}

// Y is a sheet the workbook had: the run asks before it fills it (the default answer, Yes, lets it),
// and a second run asks again for every category sheet it would refill.
TEST_F(TemplateFillTest, GenerationFillsOneSheetPerCategoryAndRefillsOnASecondRunWhenAllowed) {
  book->AddWorksheet(nullptr, templ).SetName("Y");
  data->Activate();
  // The last three pairs are unusable: a field the source lacks, a text without an arrow and a
  // pair without a target. They must be passed over without stopping the two good ones.
  Prepare({"名称(B)→$B$2", "重量(kg)(A)→$A$5:$A$9", "其他(D)→$C$2", "无箭头$D$2", "名称(B)→"});
  dialog.Command6.Value = true;
  // Y keeps its place because it is filled where it stands; the new sheets follow the last one in
  // the order their categories first appear.
  EXPECT_EQ(SheetNames(), (Texts{"Data", "模板", "Y", "X", "1"}));
  EXPECT_EQ(Column("X", 2, 2, 2), (Texts{"a"}));
  // The target range has five cells but X has eight rows, so the values run on past A9: 1 in A5,
  // then 6 to 12 in A6 to A12. A13 stays empty, and the template's title survives in A1.
  EXPECT_EQ(Column("X", 1, 1, 13), (Texts{"标题", "", "", "", "1", "6", "7", "8", "9", "10", "11", "12", ""}));
  EXPECT_EQ(Column("1", 1, 5, 7), (Texts{"2", "3", ""}));
  EXPECT_EQ(Column("1", 2, 2, 2), (Texts{"b"}));
  EXPECT_EQ(Column("Y", 2, 2, 2), (Texts{"e"}));
  EXPECT_EQ(Column("X", 3, 2, 2), (Texts{""}));
  EXPECT_FALSE(qor::State().EventsSuspended);
  EXPECT_TRUE(dialog.Loaded());
  // A second run refills the same sheets.
  data->Cells(2, 4).Type("A2", false);
  dialog.Command6.Value = true;
  EXPECT_EQ(SheetNames(), (Texts{"Data", "模板", "Y", "X", "1"}));
  EXPECT_EQ(Column("X", 2, 2, 2), (Texts{"A2"}));
  // One question per run, not one per sheet: the first names Y alone, the second all three.
  ASSERT_EQ(driver.MessageBoxes().size(), 2u);
  const std::string asked = "工作簿中已有与以下分类同名的工作表：";
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt.rfind(asked + "Y\n", 0), 0u) << driver.MessageBoxes()[0].request.prompt;
  EXPECT_EQ(driver.MessageBoxes()[1].request.prompt.find(asked), 0u);
  for (const char* name : {"X", "1", "Y"})
    EXPECT_NE(driver.MessageBoxes()[1].request.prompt.find(name), std::string::npos) << name;
}

// With two title rows, sheet row 2 is no longer data. X therefore first appears at row 7, after 1
// and Y, which changes both the sheet order and the value in its single cell from "a" to "x7".
TEST_F(TemplateFillTest, TwoTitleRowsStartTheDataAtTheThirdRow) {
  Prepare({"名称(B)→$B$2"});
  dialog.Combo6.ListIndex = 1;
  dialog.Command6.Value = true;
  EXPECT_EQ(SheetNames(), (Texts{"Data", "模板", "1", "Y", "X"}));
  EXPECT_EQ(Column("X", 2, 2, 2), (Texts{"x7"}));
}

TEST_F(TemplateFillTest, ASourceErrorValueIsWrittenAsThatError) {
  data->Cells(2, 4).Type("=1/0", false);
  Prepare({"名称(B)→$B$2"});
  dialog.Command6.Value = true;
  EXPECT_EQ(Column("X", 2, 2, 2), (Texts{"#DIV/0!"}));
}

// Both ways out before success, a refusal at the start and a failure halfway, must restore the
// host's state; otherwise events or screen updating would stay off for the whole session.
TEST_F(TemplateFillTest, RefusalsAndFailuresEndWithEventsOn) {
  // No category field: nothing is made.
  dialog.Load();
  dialog.Command6.Value = true;
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0], (forms::TimedBoxRequest{"请先进行[设置→分类字段]设定", "Morvel工具箱", 0, 2000}));
  EXPECT_EQ(book->SheetCount(), 2);
  EXPECT_FALSE(qor::State().EventsSuspended);
  // A protected template: the copy refuses the write.
  templ->Protect();
  dialog.Combo7.ListIndex = 2;
  dialog.Combo3.ListIndex = 1;
  dialog.List1.AddItem("名称(B)→$B$2");
  dialog.Command6.Value = true;
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt.rfind("生成失败：", 0), 0u) << driver.MessageBoxes()[0].request.prompt;
  EXPECT_FALSE(qor::State().EventsSuspended);
  EXPECT_TRUE(host.ScreenUpdating());
  EXPECT_TRUE(dialog.Loaded());
}

TEST_F(TemplateFillTest, WorkbookStyleWritesOneFilePerCategoryInsideTheFolder) {
  const fs::path out = machine.Root() / "out";
  fs::create_directories(out);
  std::ofstream(out / "Y.xlsx") << "old";
  // Four names that cannot serve: a slash, 40 characters against the sheet name limit of 31, the
  // source sheet's name in another letter case, and a path to the parent folder.
  Row(14, {"20", "slash", "a/b"});
  Row(15, {"21", "long", std::string(40, 'L')});
  Row(16, {"22", "case", "data"});
  Row(17, {"23", "dots", ".."});
  Prepare({"名称(B)→$B$2"}, false);
  dialog.Text1[0].Text = out.string();
  driver.QueueAnswer(forms::vbYes);  // Y.xlsx, a file of the person's, is replaced when they say so
  dialog.Command6.Value = true;
  // The sheets built on the way to the files are gone again from the workbook.
  EXPECT_EQ(SheetNames(), (Texts{"Data", "模板"}));
  xl::Application reader;
  EXPECT_EQ(reader.Workbooks().Open(out / "X.xlsx").WorksheetAt(1).Cells(2, 2).Text(), "a");
  EXPECT_EQ(reader.Workbooks().Open(out / "Y.xlsx").WorksheetAt(1).Cells(2, 2).Text(), "e");
  EXPECT_TRUE(fs::exists(out / "1.xlsx"));
  std::size_t files = 0;
  // The walk is recursive so that a folder "a" made from the category a/b would be counted too.
  // The three entries are X, 1 and the replaced Y.
  for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(machine.Root() / "out")) ++files;
  EXPECT_EQ(files, 3u);
  ASSERT_EQ(driver.MessageBoxes().size(), 2u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt,
            "保存路径中已有以下同名文件：\rY.xlsx\r\r是否替换这些文件？\r选“否”跳过这些分类，原文件保留。");
  EXPECT_EQ(driver.MessageBoxes()[1].request.prompt,
            "以下分类不能用作工作表或文件名，未生成：a/b、" + std::string(40, 'L') + "、data、..");
  const auto calls = sys::RecordedShellCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].target, out.string() + "/");
  EXPECT_TRUE(host.DisplayAlerts());
}

// Categories naming the data source or the template (in any letter case), and a second category
// differing from one made in the same run only in letter case, are skipped and named.
TEST_F(TemplateFillTest, TheSourceAndTheTemplateAreNeverFilledAndALetterCaseClashIsSkipped) {
  Row(14, {"20", "p", "Data"});
  Row(15, {"21", "q", "模板"});
  Row(16, {"22", "r", "A"});
  Row(17, {"23", "s", "a"});
  Row(18, {"24", "t", "DATA"});
  Prepare({"名称(B)→$B$2"});
  dialog.Command6.Value = true;
  EXPECT_EQ(SheetNames(), (Texts{"Data", "模板", "X", "1", "Y", "A"}));
  // The table starts in column C, so B2 of the source is empty and would show a name if the sheet
  // had been filled by mistake.
  EXPECT_EQ(Column("Data", 2, 2, 2), (Texts{""}));
  EXPECT_EQ(Column("模板", 2, 2, 2), (Texts{""}));
  EXPECT_EQ(Column("A", 2, 2, 2), (Texts{"r"}));
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "以下分类不能用作工作表或文件名，未生成：Data、模板、a、DATA");
  EXPECT_FALSE(qor::State().EventsSuspended);
}

// The sheets are built before the folder is needed. Without one the run stops with a notice and
// leaves them in the workbook, unlike a run that goes on to write files.
TEST_F(TemplateFillTest, WorkbookStyleWithoutAFolderKeepsTheBuiltSheets) {
  Prepare({"名称(B)→$B$2"}, false);
  dialog.Command6.Value = true;
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "请选择保存路径！");
  EXPECT_EQ(driver.MessageBoxes()[0].request.title, "提示");
  EXPECT_EQ(driver.MessageBoxes()[0].request.buttons, forms::vbInformation);
  EXPECT_EQ(SheetNames(), (Texts{"Data", "模板", "X", "1", "Y"}));
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(TemplateFillTest, PairFileHoldsTheListInCodePage936WithCrLf) {
  // 添加 with an empty cell turns the box red; nothing is written.
  dialog.Load();
  dialog.Command5.Value = true;
  EXPECT_EQ(dialog.Text2[0].BackColor(), 255);
  EXPECT_FALSE(fs::exists(qor::tools::PairFilePath()));
  // A picked cell, then 添加.
  dialog.Combo4.ListIndex = 1;
  AnswerRanges({"$B$2"});
  dialog.Text2[0].Click.Raise();
  EXPECT_EQ(dialog.Text2[0].Text(), "$B$2");
  dialog.Command5.Value = true;
  const std::string expected = vb::ToCp936("名称(B)→$B$2\r\n");
  // The expected text comes from the same conversion as the file, so a lost arrow would go
  // unnoticed in the comparison; its two bytes are therefore checked by themselves.
  EXPECT_NE(expected.find("\xA1\xFA"), std::string::npos);
  EXPECT_EQ(qortest::FileBytes(qor::tools::PairFilePath()), expected);
  EXPECT_EQ(dialog.Text2[0].Text(), "");
  // 删除 and closing leave the file.
  dialog.List1.ListIndex = 0;
  dialog.Command4.Value = true;
  EXPECT_EQ(dialog.List1.ListCount(), 0);
  dialog.Command8.Value = true;
  // Deleting an entry and closing change the list alone; the file still holds the pair that adding
  // wrote.
  EXPECT_EQ(qortest::FileBytes(qor::tools::PairFilePath()), expected);
  // 加载 reads it back; an empty or missing file gives an empty list.
  dialog.Load();
  dialog.Command1.Value = true;
  EXPECT_EQ(dialog.List1.Items(), (Texts{"名称(B)→$B$2"}));
  std::ofstream(qor::tools::PairFilePath(), std::ios::trunc).close();
  dialog.Command1.Value = true;
  EXPECT_EQ(dialog.List1.ListCount(), 0);
  fs::remove(qor::tools::PairFilePath());
  dialog.Command1.Value = true;
  EXPECT_EQ(dialog.List1.ListCount(), 0);
  EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(TemplateFillTest, ContinuousPickingSkipsACancelAndAMultiAreaEndsIt) {
  dialog.Load();
  dialog.Check2.Value = forms::vbChecked;
  // The cancel passes over the first field, $B$3 goes to the second, and the two-area answer for
  // the third stops the run. Stopping early keeps the one pair in the list but writes no file and
  // leaves the box ticked.
  AnswerRanges({"", "$B$3", "$A$1,$C$3"});
  dialog.Text2[0].Click.Raise();
  EXPECT_EQ(dialog.List1.Items(), (Texts{"名称(B)→$B$3"}));
  EXPECT_FALSE(fs::exists(qor::tools::PairFilePath()));
  EXPECT_EQ(dialog.Check2.Value(), forms::vbChecked);
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0].style, 16);
  // A run through every field writes the list and unticks the box.
  AnswerRanges({"$A$2", "$B$2", "$C$2"});
  dialog.Text2[0].Click.Raise();
  // The pair from the stopped run stays, and the three new ones join it, so 名称 now appears twice:
  // 1 + 3 = 4.
  EXPECT_EQ(dialog.List1.ListCount(), 4);
  EXPECT_EQ(qor::tools::LoadPairs().size(), 4u);
  EXPECT_EQ(dialog.Check2.Value(), forms::vbUnchecked);
}

TEST_F(TemplateFillTest, PictureSitsOnePointInsideItsCellAndSurvivesTheFile) {
  const fs::path pictures = machine.Root() / "pics";
  fs::create_directories(pictures);
  Magick::InitializeMagick(nullptr);
  Magick::Image image(Magick::Geometry(40, 20), Magick::Color("blue"));
  // The format is set by hand because the file name is the bare field value "a", with no extension
  // to tell it from.
  image.magick("PNG");
  image.write((pictures / "a").string());
  // The template carries a picture of its own. A filled sheet must not keep it: X ends with one
  // shape, and 1, whose picture file is missing, ends with none.
  xl::AddPicture(*templ, (pictures / "a").string(), 0, -1, 200, 200, -1, -1);
  templ->Columns(3).SetColumnWidth(20);
  Prepare({}, true);
  dialog.Check1.Value = forms::vbChecked;
  dialog.Combo5.ListIndex = 1;  // 名称: "a" for X, "b" (missing) for 1
  dialog.Text2[1].Text = "$C$4";
  dialog.Text1[1].Text = pictures.string() + "/";
  dialog.Command6.Value = true;
  xl::Worksheet& x = book->WorksheetNamed("X");
  ASSERT_EQ(x.Shapes().size(), 1u);
  const xl::Shape& shape = *x.Shapes()[0];
  const xl::Range cell = x.Range("C4");
  EXPECT_DOUBLE_EQ(shape.left, cell.Left() + 1);
  EXPECT_DOUBLE_EQ(shape.top, cell.Top() + 1);
  // One point is left free on both sides, so the width is the distance to the next column less 2;
  // the height follows the same rule by rows.
  EXPECT_DOUBLE_EQ(shape.width, x.Range("D4").Left() - cell.Left() - 2);
  EXPECT_DOUBLE_EQ(shape.height, x.Range("C5").Top() - cell.Top() - 2);
  EXPECT_TRUE(book->WorksheetNamed("1").Shapes().empty());
  EXPECT_TRUE(driver.MessageBoxes().empty());
  book->SaveAs(machine.Root() / "filled.xlsx");
  xl::Application reader;
  xl::Worksheet& back = reader.Workbooks().Open(machine.Root() / "filled.xlsx").WorksheetNamed("X");
  ASSERT_EQ(back.Shapes().size(), 1u);
  // Positions may be rounded in the saved file, hence a tolerance of half a point in place of
  // exact equality.
  EXPECT_NEAR(back.Shapes()[0]->left, shape.left, 0.5);
  EXPECT_NEAR(back.Shapes()[0]->top, shape.top, 0.5);
  EXPECT_NEAR(back.Shapes()[0]->width, shape.width, 0.5);
  EXPECT_NEAR(back.Shapes()[0]->height, shape.height, 0.5);
}

// Image3 holds the pictures by state: 1 for a resting tab, 2 under the mouse, 3 selected. Moving
// to another tab must put the previous one back to rest, and selecting one must release the tab
// selected before. Tab k shows page k + 1.
TEST_F(TemplateFillTest, TabsShowHoverAndSelectedPictures) {
  dialog.Load();
  EXPECT_EQ(dialog.Image1[0].Picture(), dialog.Image3[3].Picture());
  // The tabs stand one below the other, each over the one above it by 20 twips times its index; the
  // page area lies over their right-hand parts.
  for (int k : {1, 2})
    EXPECT_EQ(dialog.Image1[k].Top(), dialog.Image1[k - 1].Top() + dialog.Image1[k - 1].Height() - 20 * k);
  EXPECT_GT(dialog.Picture1[1].Left(), dialog.Image1[0].Left());
  EXPECT_LT(dialog.Picture1[1].Left(), dialog.Image1[0].Left() + dialog.Image1[0].Width());
  EXPECT_TRUE(dialog.Picture1[1].Visible());
  dialog.Image1[2].MouseMove.Raise(0, 0, 1, 1);
  EXPECT_EQ(dialog.Image1[2].Picture(), dialog.Image3[2].Picture());
  dialog.Image1[1].MouseMove.Raise(0, 0, 1, 1);
  EXPECT_EQ(dialog.Image1[2].Picture(), dialog.Image3[1].Picture());
  EXPECT_EQ(dialog.Image1[1].Picture(), dialog.Image3[2].Picture());
  dialog.Lab_Tab[1].Click.Raise();
  EXPECT_EQ(dialog.Image1[1].Picture(), dialog.Image3[3].Picture());
  EXPECT_EQ(dialog.Image1[0].Picture(), dialog.Image3[1].Picture());
  EXPECT_FALSE(dialog.Picture1[1].Visible());
  EXPECT_TRUE(dialog.Picture1[2].Visible());
  EXPECT_EQ(dialog.Picture1[2].Left(), dialog.Picture1[1].Left());  // the page shown takes the page area
  EXPECT_EQ(dialog.Picture1[2].Top(), dialog.Picture1[1].Top());
  EXPECT_TRUE(fs::exists(dialog.Image3[2].Picture()));
  // The handler receives the key by reference and sets it to 0 to swallow it, so a letter is
  // refused while a digit passes unchanged.
  int key = 'a';
  dialog.Combo6.KeyPress.Raise(key);
  EXPECT_EQ(key, 0);
  key = '7';
  dialog.Combo6.KeyPress.Raise(key);
  EXPECT_EQ(key, '7');
}

}  // namespace
