/*
 * Drives a dialog that groups the rows of a source sheet by the values of one column and fills,
 * for each such category, a sheet named after it, copied from a template sheet unless it already
 * exists. Text pairs of a source field and a cell address, held in List1, say which value goes
 * where, and a picture can be placed as well. Generate sorts out unusable categories, asks about
 * existing sheets, then copies and fills; in the workbook style SaveCategoryFiles afterwards
 * writes each sheet to its own file. The names of the sheets added by the run are handed along,
 * because only those may be deleted again. The other methods serve the settings: three pages
 * stacked at one place and switched by picture tabs.
 */
#include "addin/tools/frm_datamail_merges.h"

#include <algorithm>
#include <filesystem>

#include "addin/frame/addin_state.h"
#include "addin/tools/category_files.h"
#include "addin/tools/dialog_idioms.h"
#include "addin/tools/new_workbook_file.h"
#include "addin/tools/pair_file.h"
#include "addin/tools/split_categories.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "common/window_helpers.h"
#include "platform/forms/desktop.h"
#include "platform/forms/layout.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/pickers.h"
#include "platform/system/files.h"
#include "platform/system/machine.h"
#include "platform/system/shell.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using tools::Host;
using tools::kAppTitle;

namespace {

// Form_Load adds these two texts to Combo3 in this order, and Combo3_Click and Generate go by the
// index, not the text: 0 is the workbook style, 1 the sheet style.
constexpr const char* kWorkbookStyle = "工作薄样式";
constexpr const char* kSheetStyle = "工作表样式";
constexpr long kRed = 255;

std::string TabPicture(const char* name) { return (sys::ProgramFolder() / "picture" / name).string(); }

// The field item and the address of a pair; false for a pair without the arrow.
bool SplitPair(const std::string& pair, std::string& field, std::string& address) {
  // The first arrow in the text decides the split. Position and length both count bytes, so an
  // arrow of several bytes is skipped whole. Without an arrow, field and address stay as the
  // caller passed them.
  const std::size_t at = pair.find(tools::kPairArrow);
  if (at == std::string::npos) return false;
  field = pair.substr(0, at);
  address = pair.substr(at + std::string(tools::kPairArrow).size());
  return true;
}

// Names come in the order of the workbook's sheets and include sheets that are not worksheets,
// since those take up a name too.
std::vector<std::string> SheetNames(const xl::Workbook& book) {
  std::vector<std::string> names;
  for (const auto& sheet : book.Sheets()) names.push_back(sheet->Name());
  return names;
}

// The sheet named exactly text, or nullptr.
xl::Sheet* SheetNamedExactly(const xl::Workbook& book, const std::string& text) {
  // The comparison respects letter case. The pointer still belongs to the workbook, so it must not
  // be used after the sheet is deleted.
  for (const auto& sheet : book.Sheets())
    if (sheet->Name() == text) return sheet.get();
  return nullptr;
}

// Splits the categories of a run into those it fills and those it skips. A filled category names a
// sheet and a file; it is neither the data source nor the template (letter case ignored: the fill
// would overwrite them and the workbook style would delete them); and it differs only in letter
// case from no sheet of the workbook and no category filled before it in the same run.
void SortCategories(std::vector<std::string> all, const std::vector<std::string>& sheetNames,
                    const std::string& source, const std::string& templ, std::vector<std::string>& filled,
                    std::vector<std::string>& skipped) {
  // A copy that grows with each accepted category, so a later category is tested against the
  // earlier ones of the run as well as against the sheets.
  std::vector<std::string> taken = sheetNames;
  for (std::string& category : all) {
    const std::string lower = vb::LCase(category);
    const bool usable = lower != vb::LCase(source) && lower != vb::LCase(templ) &&
                        tools::UsableForTemplateCopy(category, taken);
    // The copy into taken has to come before the next line, which moves the text out of category.
    if (usable) taken.push_back(category);
    (usable ? filled : skipped).push_back(std::move(category));
  }
}

// The categories of a run that name a sheet the workbook already has. The fill would overwrite such
// a sheet (and the workbook style delete it after saving it), so the person is asked first: Yes fills
// them in place, No leaves them alone and out of the run.
void KeepSheetsOfTheSameName(const xl::Workbook& book, std::vector<std::string>& categories) {
  // Names are gathered first so that one question covers them all; with no clash, nothing is
  // asked.
  std::vector<std::string> existing;
  for (const std::string& category : categories)
    if (SheetNamedExactly(book, category) != nullptr) existing.push_back(category);
  if (existing.empty()) return;
  const std::string question = "工作簿中已有与以下分类同名的工作表：" + vb::Join(existing, "、") +
                               "\n是否用模板重新填充这些工作表？选“否”将保留它们不变，不生成这些分类。";
  if (forms::MsgBox(question, forms::vbYesNo + forms::vbQuestion, kAppTitle) == forms::vbYes) return;
  // Categories dropped here are not added to the refused ones, so the closing message of Generate
  // does not mention them: the person has just chosen to leave them out.
  std::erase_if(categories, [&](const std::string& c) { return SheetNamedExactly(book, c) != nullptr; });
}

xl::Worksheet& AsWorksheet(xl::Sheet& sheet) {
  // The test must precede the cast, because static_cast does not check what kind of sheet it is
  // given.
  if (!sheet.IsWorksheet()) throw xl::HostError("“" + sheet.Name() + "”不是工作表");
  return static_cast<xl::Worksheet&>(sheet);
}

}  // namespace

Frm_DataMail_Merges::Frm_DataMail_Merges() : Form("Frm_DataMail_Merges") {
  tools::SetUpToolWindow(*this, "手动合并");
  const char* tabs[] = {"设置", "关系", "图片"};
  // Image3 is a hidden store of the three looks of a tab: 1 normal, 2 under the pointer, 3
  // selected. Which of them an Image1 element shows is the only record of that tab's state, so the
  // three pictures must differ.
  Image3[1].Picture = TabPicture("tab_normal.bmp");
  Image3[2].Picture = TabPicture("tab_hover.bmp");
  Image3[3].Picture = TabPicture("tab_selected.bmp");
  for (int i = 1; i <= 3; ++i) Image3[i].Visible = false;
  for (int i = 0; i <= 2; ++i) {
    Lab_Tab[i].Caption = tabs[i];
    // Transparent, so that the tab picture behind the label shows through.
    Lab_Tab[i].BackStyle = 0;
    // The label covers part of its tab picture, so both need the same pointer or it would change
    // while crossing the tab.
    for (forms::Control* c : {static_cast<forms::Control*>(&Image1[i]), static_cast<forms::Control*>(&Lab_Tab[i])}) {
      c->MousePointer = 99;  // vbCustom: the MouseIcon
      c->MouseIcon = TabPicture("tab_pointer.cur");
    }
  }
  // With this style a person can pick an item but not type one, so the texts read later come from
  // the lists filled by the code.
  for (forms::ComboBox* box : {&Combo1, &Combo2, &Combo3, &Combo7, &Combo6, &Combo4, &Combo5})
    box->Style = forms::vbComboDropdownList;
  // Locked boxes take no typing; their contents come from the folder and cell pickers that a click
  // on them opens.
  Text1[0].Locked = true;
  Text2[0].Locked = true;
  Text2[1].Locked = true;
  // The picture settings start disabled, matching an unticked Check1; Check1_Click switches the
  // same three controls.
  Text2[1].Enabled = false;
  Combo5.Enabled = false;
  Text1[1].Enabled = false;
  Command5.Caption = "添加";
  Command4.Caption = "删除";
  Command1.Caption = "加载";
  Check2.Caption = "连续录入";
  Check1.Caption = "开启(选中开启图片功能)";
  Command6.Caption = "生成";
  Command8.Caption = "关闭";
  const char* labels[] = {"数据源",     "模板",       "最终样式", "分类字段", "标题行数", "保存路径",
                          "数据源字段", "模板单元格", "模板单元格", "图片字段", "图片路径"};
  for (int i = 0; i <= 10; ++i) Label1[i].Caption = labels[i];
  Label4.AutoSize = true;  // it explains the style chosen
  LayOut();
  On(Combo1, &forms::Control::Click, this, &Frm_DataMail_Merges::Combo1_Click);
  On(Combo3, &forms::Control::Click, this, &Frm_DataMail_Merges::Combo3_Click);
  On(Combo6, &forms::Control::KeyPress, this, &Frm_DataMail_Merges::Combo6_KeyPress);
  On(Check1, &forms::Control::Click, this, &Frm_DataMail_Merges::Check1_Click);
  // For a control array one handler serves all elements and receives the index of the one clicked:
  // Text1[0] is the save folder, Text1[1] the picture folder.
  On(Text1, &forms::Control::Click, this, &Frm_DataMail_Merges::Text1_Click);
  On(Text2, &forms::Control::Click, this, &Frm_DataMail_Merges::Text2_Click);
  On(Command5, &forms::Control::Click, this, &Frm_DataMail_Merges::Command5_Click);
  On(Command4, &forms::Control::Click, this, &Frm_DataMail_Merges::Command4_Click);
  On(Command1, &forms::Control::Click, this, &Frm_DataMail_Merges::Command1_Click);
  On(Command6, &forms::Control::Click, this, &Frm_DataMail_Merges::Command6_Click);
  On(Command8, &forms::Control::Click, this, &Frm_DataMail_Merges::Command8_Click);
  On(Image1, &forms::Control::Click, this, &Frm_DataMail_Merges::Tab_Click);
  On(Lab_Tab, &forms::Control::Click, this, &Frm_DataMail_Merges::Tab_Click);
  On(Image1, &forms::Control::MouseMove, this, &Frm_DataMail_Merges::Image1_MouseMove);
  On(Picture1, &forms::Control::MouseMove, this, &Frm_DataMail_Merges::Page_MouseMove);
}

void Frm_DataMail_Merges::Form_Load() {
  for (int i = 0; i <= 2; ++i) Image1[i].Picture = Image3[1].Picture();
  // Each block runs under its own ResumeNext, so a failure in one still lets the later ones fill
  // their controls.
  ResumeNext([this] {
    const xl::Workbook& book = *Host().ActiveWorkbook();
    for (const std::string& name : SheetNames(book)) {
      Combo1.AddItem(name);
      Combo2.AddItem(name);
    }
    Combo1.ListIndex = 0;
    // The first sheet is proposed as the data source and the second as the template. A workbook
    // with a single sheet has no item 1; as the last statement of the block, a failure here costs
    // nothing else.
    Combo2.ListIndex = 1;
  });
  ResumeNext([this] {
    Combo3.AddItem(kWorkbookStyle);
    Combo3.AddItem(kSheetStyle);
    Combo3.ListIndex = 0;
  });
  ResumeNext([this] {
    for (int i = 1; i <= 8; ++i) Combo6.AddItem(std::to_string(i));
    Combo6.ListIndex = 0;
  });
  // Has to follow the filling of Combo1, whose text names the sheet the fields are read from.
  ResumeNext([this] { FillFieldLists(); });
  ResumeNext([this] { SelectPage(0); });
}

// Val reads the leading number of the text and gives 0 for an empty one; the items on offer run
// from 1 to 8.
long Frm_DataMail_Merges::TitleRows() const { return static_cast<long>(vb::Val(Combo6.Text())); }

void Frm_DataMail_Merges::FillFieldLists() {
  // The lists are emptied outside the ResumeNext, so a source that cannot be read leaves them
  // empty instead of showing the fields of the previous sheet.
  Combo4.Clear();
  Combo5.Clear();
  Combo7.Clear();
  ResumeNext([this] {
    const xl::Workbook& book = *Host().ActiveWorkbook();
    const tools::SourceTable source = tools::ReadSourceTable(book.SheetNamed(Combo1.Text()));
    // The order of the items matters: Generate takes the index of Combo7 plus one as the column
    // number, so the third item, index 2, means column 3. Filtering or sorting Combo7 would break
    // that.
    for (const std::string& item : tools::FieldItems(source)) {
      Combo4.AddItem(item);
      Combo5.AddItem(item);
      Combo7.AddItem(item);
    }
    // Combo5 and Combo7 get no preselection; Generate relies on this to notice that no category
    // field was chosen.
    if (Combo4.ListCount() > 0) Combo4.ListIndex = 0;
  });
}

void Frm_DataMail_Merges::Combo1_Click() { FillFieldLists(); }

void Frm_DataMail_Merges::Combo3_Click() {
  Label4.Caption = Combo3.ListIndex() == 1 ? "只有一个工作薄，生成多个工作表" : "生成多个工作薄，均有一个工作表";
}

void Frm_DataMail_Merges::Combo6_KeyPress(int& keyAscii) { tools::KeepDigitKeys(keyAscii); }

void Frm_DataMail_Merges::Check1_Click() {
  const bool on = Check1.Value() == forms::vbChecked;
  Text2[1].Enabled = on;
  Combo5.Enabled = on;
  Text1[1].Enabled = on;
}

// ---------- pages and tabs ----------

// The window's client area, the page area right of the tab strip and the tabs, in twips.
constexpr long kClientWidth = 7305, kClientHeight = 4185;
// The page area ends at 1200 + 5865 = 7065, which leaves a margin of 240 to the client width of
// 7305.
constexpr long kPageLeft = 1200, kPageTop = 240, kPageWidth = 5865, kPageHeight = 3300;
// A tab reaches from -50 to 2950, but the pages begin at 1200, so its right part lies beneath them
// and its left edge outside the window.
constexpr long kTabLeft = -50, kTabWidth = 3000, kTabHeight = 400;

void Frm_DataMail_Merges::LayOut() {
  SetClientSize(kClientWidth, kClientHeight);
  constexpr long kBox = 2400;
  for (int i = 1; i <= 3; ++i) Picture1[i].BorderStyle = 0;  // Shape1 frames the page area
  // Each page's fields by the layout rule within the page; the pages lie at one place.
  forms::Layout(Picture1[1])
      .Field(Label1[0], forms::Cell(Combo1).Width(kBox))
      .Field(Label1[1], forms::Cell(Combo2).Width(kBox))
      .Field(Label1[2], forms::Cell(Combo3).Width(kBox))
      .Row({Label4})
      .Field(Label1[3], forms::Cell(Combo7).Width(kBox))
      .Field(Label1[4], forms::Cell(Combo6).Width(900))
      .Field(Label1[5], forms::Cell(Text1[0]).Width(kBox))
      .Apply();
  forms::Layout(Picture1[2])
      .Field(Label1[6], forms::Cell(Combo4).Width(kBox))
      .Field(Label1[7], forms::Cell(Text2[0]).Width(kBox))
      .Row({Command5, Command4, Command1})
      .Row({forms::Cell(List1).Width(3600).Height(1200), Check2})
      .Apply();
  forms::Layout(Picture1[3])
      .Row({Check1})
      .Field(Label1[8], forms::Cell(Text2[1]).Width(kBox))
      .Field(Label1[9], forms::Cell(Combo5).Width(kBox))
      .Field(Label1[10], forms::Cell(Text1[1]).Width(kBox))
      .Apply();
  // All pages get the same rectangle, so visibility alone decides which one is seen.
  for (int i = 1; i <= 3; ++i) Picture1[i].Move(kPageLeft, kPageTop, kPageWidth, kPageHeight);
  // The frame round the page area starts 5 twips inside the tab strip's right edge.
  Shape1.Move(kPageLeft - 5, kPageTop - 5, kPageWidth + 10, kPageHeight + 10);
  // Must run before the labels are placed, since they take their height from the tops of the tabs.
  PlaceTabs();
  for (int i = 0; i <= 2; ++i) {
    // Each tab's label over the part of the tab the pages leave in view.
    const long line = forms::LineHeightTwips(Lab_Tab[i].Font);
    Lab_Tab[i].Alignment = 2;
    // Centres the line in the height of the tab: a line of 200 twips on the tab at 380 starts at
    // 380 + (400 - 200) / 2 = 480.
    Lab_Tab[i].Move(0, Image1[i].Top() + (kTabHeight - line) / 2, kPageLeft, line);
  }
  // The buttons start at 240 + 3300 + 120 = 3660 and end at 4035, 150 above the bottom of the
  // client area. The right one ends at 7065, level with the page area.
  const long buttonTop = kPageTop + kPageHeight + 120;
  Command6.Move(kClientWidth - 240 - 2 * 1095 - 150, buttonTop, 1095, 375);
  Command8.Move(kClientWidth - 240 - 1095, buttonTop, 1095, 375);
}

// The tabs at their places: each under the one before it, overlapping it by 20 twips times its
// index (tops 0, 380 and 740).
void Frm_DataMail_Merges::PlaceTabs() {
  long top = 0;
  for (int i = 0; i <= 2; ++i) {
    // Each top is read back from the tab before it, so the loop must run upwards: 0 + 400 - 20 =
    // 380, then 380 + 400 - 40 = 740.
    if (i > 0) top = Image1[i - 1].Top() + kTabHeight - 20 * i;
    Image1[i].Stretch = true;
    Image1[i].Move(kTabLeft, top, kTabWidth, kTabHeight);
  }
}

// The index is that of the tab, 0 to 2, while the pages are numbered 1 to 3, hence the index + 1.
// All tabs and pages are reset first, so no earlier selection has to be remembered.
void Frm_DataMail_Merges::SelectPage(int index) {
  PlaceTabs();
  for (int i = 0; i <= 2; ++i) Image1[i].Picture = Image3[1].Picture();
  Image1[index].Picture = Image3[3].Picture();
  for (int i = 1; i <= 3; ++i) Picture1[i].Visible = false;
  Picture1[index + 1].Move(kPageLeft, kPageTop);
  Picture1[index + 1].Visible = true;
}

void Frm_DataMail_Merges::Tab_Click(int index) { SelectPage(index); }

void Frm_DataMail_Merges::TabsToNormal() {
  // A tab showing the selected picture is left alone; resetting it would lose the mark of the open
  // page.
  for (int i = 0; i <= 2; ++i)
    if (Image1[i].Picture() != Image3[3].Picture()) Image1[i].Picture = Image3[1].Picture();
}

void Frm_DataMail_Merges::Image1_MouseMove(int index, int, int, float, float) {
  // Clearing the other tabs first keeps the hover picture on one tab at most; the test that
  // follows spares the selected tab.
  TabsToNormal();
  if (Image1[index].Picture() == Image3[1].Picture()) Image1[index].Picture = Image3[2].Picture();
}

// No handler here is told when the pointer leaves a tab, so movement over a page or over the bare
// form takes the hover picture away.
void Frm_DataMail_Merges::Page_MouseMove(int, int, int, float, float) { TabsToNormal(); }

void Frm_DataMail_Merges::Form_MouseMove(int, int, float, float) { TabsToNormal(); }

// ---------- folder boxes and template cells ----------

void Frm_DataMail_Merges::Text1_Click(int index) {
  // The window is hidden while the folder is picked. ShowAgain stands outside the ResumeNext
  // block, and the return on an empty choice leaves only the lambda, so the window comes back
  // after a cancel or a failure too.
  Hide();
  ResumeNext([&] {
    std::string folder = forms::PickFolder({"请选择一个目录", ""});
    if (folder.empty()) return;
    // The closing slash is needed because PlacePicture puts the file name directly behind this
    // text.
    if (folder.back() != '/') folder += '/';
    Text1[index].Text = folder;
  });
  tools::ShowAgain(*this);
}

void Frm_DataMail_Merges::Text2_Click(int index) {
  forms::TextBox& box = Text2[index];
  box.Text = "";
  if (Check2.Value() == forms::vbChecked)
    PickCellsContinuously(box);
  else
    PickSingleCell(box);
}

void Frm_DataMail_Merges::PickSingleCell(forms::TextBox& box) {
  Hide();
  // The prompt names the chosen field, so there must be one. The window is already hidden, hence
  // the ShowAgain before the return.
  if (Combo4.ListIndex() < 0) {
    TimedMsgBox("请先选择数据标题", kAppTitle, 0, 2000);
    tools::ShowAgain(*this);
    return;
  }
  const std::string item = Combo4.Text();
  const xl::Range picked = Host().InputBoxRange("请选择标题【" + item + "】所对应单元格\r\r以便录入数据和进行核校",
                                                "确定【" + item + "】的位置", "");
  if (!picked.IsNothing()) {
    box.Text = picked.Address();
    // Takes back the red that Command5_Click sets when the box is empty.
    box.BackColor = forms::vbWindowBackground;
    // A pick such as A1,C3 has two areas, but a pair stands for one cell or one column running
    // down from a first cell, so the address is discarded.
    if (picked.AreasCount() > 1) {
      box.Text = "";
      TimedMsgBox("该功能不支持对多区域进行操作", kAppTitle, forms::vbCritical, 2000);
    }
  }
  tools::ShowAgain(*this);
}

void Frm_DataMail_Merges::PickCellsContinuously(forms::TextBox& box) {
  Hide();
  // Walks through all the fields in list order, asking for a cell for each, and adds the pairs
  // directly without the add button.
  for (int i = 0; i < Combo4.ListCount(); ++i) {
    Combo4.ListIndex = i;
    const std::string item = Combo4.Text();
    const xl::Range picked =
        Host().InputBoxRange("请选择标题【" + item + "】所对应单元格", "确定【" + item + "】的位置", "");
    // Cancelling skips this field only; the walk goes on with the next one.
    if (picked.IsNothing()) continue;
    // A pick of several areas ends the whole walk, unlike a cancelled one. Pairs added before it
    // stay in the list.
    if (picked.AreasCount() > 1) {
      box.Text = "";
      TimedMsgBox("该功能不支持对多区域进行操作", kAppTitle, forms::vbCritical, 2000);
      tools::ShowAgain(*this);
      return;
    }
    List1.AddItem(item + tools::kPairArrow + picked.Address());
    box.Text = "";
  }
  tools::SavePairs(Pairs());
  // The continuous mode holds for one walk; the next click on the box picks a single cell again.
  Check2.Value = forms::vbUnchecked;
  tools::ShowAgain(*this);
}

// ---------- the pair list ----------

std::vector<std::string> Frm_DataMail_Merges::Pairs() const { return List1.Items(); }

void Frm_DataMail_Merges::Command5_Click() {
  if (Text2[0].Text().empty()) {
    Text2[0].BackColor = kRed;
    return;
  }
  // The text has the form SplitPair takes apart again, the same as in PickCellsContinuously.
  // Duplicates are not checked, so one field can be paired with several cells and each of them is
  // filled.
  List1.AddItem(Combo4.Text() + tools::kPairArrow + Text2[0].Text());
  Text2[0].Text = "";
  tools::SavePairs(Pairs());
}

void Frm_DataMail_Merges::Command4_Click() {
  // The index is negative when no item is selected. Only the list changes here; SavePairs is not
  // called.
  if (List1.ListIndex() >= 0) List1.RemoveItem(List1.ListIndex());
}

void Frm_DataMail_Merges::Command8_Click() { Unload(); }

void Frm_DataMail_Merges::Command1_Click() {
  // Loading replaces the pairs in the list; it does not add to them.
  List1.Clear();
  for (const std::string& pair : tools::LoadPairs()) List1.AddItem(pair);
}

// ---------- generation ----------

vb::Variant Frm_DataMail_Merges::arr_sheet_data(const tools::SourceTable& arrlist, const std::string& iname,
                                                long Sort_col) {
  // Sort_col counts from 0 and CategoryRows from 1, hence the + 1. The result is an array with
  // both bounds from 0: three rows of five columns give 0 to 2 and 0 to 4. A category without rows
  // gives an empty Variant, as an array needs at least one row.
  const auto rows = tools::CategoryRows(arrlist, Sort_col + 1, TitleRows(), iname);
  if (rows.empty()) return {};
  vb::Array out(0, static_cast<long>(rows.size()) - 1, 0, arrlist.columns - 1);
  for (std::size_t k = 0; k < rows.size(); ++k)
    for (long c = 0; c < arrlist.columns; ++c) out(static_cast<long>(k), c) = rows[k][c];
  return vb::Variant(std::move(out));
}

void Frm_DataMail_Merges::Command6_Click() { Generate(); }

void Frm_DataMail_Merges::Generate() {
  xl::Application& host = Host();
  // The suspended flag lives in the shared add-in state, not in the dialog, so the early return,
  // the catch and the normal end each have to call this, or events would stay suspended after the
  // run.
  const auto end = [&host] {
    State().EventsSuspended = false;
    host.SetScreenUpdating(true);
  };
  State().EventsSuspended = true;
  std::vector<std::string> refused;
  try {
    xl::Workbook& book = *host.ActiveWorkbook();
    const tools::SourceTable source = tools::ReadSourceTable(book.SheetNamed(Combo1.Text()));
    if (Combo7.ListIndex() < 0) {
      Hide();
      TimedMsgBox("请先进行[设置→分类字段]设定", kAppTitle, 0, 2000);
      tools::ShowAgain(*this);
      end();
      return;
    }
    std::vector<std::string> categories;
    // Unusable categories go out before the question about existing sheets, so the person is asked
    // only about those that could be filled.
    SortCategories(tools::CollectCategories(source, Combo7.ListIndex() + 1, TitleRows()), SheetNames(book),
                   Combo1.Text(), Combo2.Text(), categories, refused);
    KeepSheetsOfTheSameName(book, categories);
    std::string folder = Text1[0].Text();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    // Saved as workbooks, the files the run would replace are settled before anything is filled.
    if (Combo3.ListIndex() == 0 && !folder.empty()) tools::SettleCategoryFiles(folder, categories);
    // Column and title rows must be the same as for CollectCategories above; then each category
    // has its entry here. A category without one would make the at call throw and end the run.
    const auto rowsOf = tools::RowsByCategory(source, Combo7.ListIndex() + 1, TitleRows());
    std::vector<std::string> made;  // the sheets this run adds, the only ones it may delete again
    for (const std::string& category : categories) {
      xl::Sheet* found = SheetNamedExactly(book, category);
      if (found != nullptr) {
        // PlacePicture selects a cell, which the host allows only on the active sheet.
        found->Activate();
      } else {
        // With no sheet to go before and the last one to go after, the copy becomes the last sheet
        // itself, which is why the next lines reach it through back().
        AsWorksheet(book.SheetNamed(Combo2.Text())).Copy(nullptr, book.Sheets().back().get());
        book.Sheets().back()->SetName(category);
        found = book.Sheets().back().get();
        made.push_back(category);
      }
      FillCategorySheet(AsWorksheet(*found), source, rowsOf.at(category));
    }
    // In the sheet style the filled sheets in the workbook are the result, so nothing follows. In
    // the workbook style without a folder they stay as well, and a message asks for the path.
    if (Combo3.ListIndex() == 0) {
      if (folder.empty()) forms::MsgBox("请选择保存路径！", forms::vbOKOnly + forms::vbInformation, "提示");
      else SaveCategoryFiles(categories, made, folder);
    }
  } catch (const std::exception& e) {
    // SaveCategoryFiles switches the alerts off and passes a failure on without restoring them, so
    // they are switched on again here.
    host.SetDisplayAlerts(true);
    end();
    forms::MsgBox(std::string("生成失败：") + e.what(), forms::vbOKOnly, kAppTitle);
    return;
  }
  end();
  if (!refused.empty())
    forms::MsgBox("以下分类不能用作工作表或文件名，未生成：" + vb::Join(refused, "、"), forms::vbOKOnly, kAppTitle);
}

void Frm_DataMail_Merges::FillCategorySheet(xl::Worksheet& sheet, const tools::SourceTable& source,
                                            const tools::TableRows& rows) {
  // The single-cell fill and PlacePicture read the first row, so a category without rows must go
  // no further.
  if (rows.empty()) return;
  for (const std::string& pair : Pairs()) {
    std::string field, address;
    if (!SplitPair(pair, field, address) || address.empty()) continue;
    xl::Range target = sheet.Range(address);
    // The position counts from 1, with 0 for a field the source does not have; such a pair is
    // passed over. Position 3 therefore reads element 2 of a row.
    const long position = tools::GetFieldColumn(source, field);
    if (position == 0) continue;
    // Each value as the source holds it: a text such as 0012 or 1-2 is filled in as that text.
    if (target.Count() == 1) {
      // A single target cell takes the value of the category's first row, however many rows there
      // are.
      xl::PutValues(target, rows.front()[position - 1]);
      continue;
    }
    // The column written has as many cells as the category has rows and starts at the target's
    // first cell, whatever size was picked. With four rows and the target B5:B10, B5 to B8 are
    // written, and B9 and B10 keep what they held.
    vb::Array column(1, static_cast<long>(rows.size()), 1, 1);
    for (std::size_t k = 0; k < rows.size(); ++k) column(static_cast<long>(k) + 1, 1) = rows[k][position - 1];
    xl::PutValues(target.Cells(1, 1).Resize(static_cast<long>(rows.size()), 1), vb::Variant(std::move(column)));
  }
  if (Check1.Value() == forms::vbChecked) PlacePicture(sheet, source, rows);
}

void Frm_DataMail_Merges::PlacePicture(xl::Worksheet& sheet, const tools::SourceTable& source,
                                       const tools::TableRows& rows) {
  const long position = tools::GetFieldColumn(source, Combo5.Text());
  const std::string address = Text2[1].Text();
  if (position == 0 || address.empty()) return;
  // Drawings go first, including those copied with the template, so filling an existing sheet
  // again does not pile up pictures. It happens before the file is looked for, so a missing
  // picture leaves the sheet without any.
  xl::DeleteDrawingObjects(sheet);
  const xl::Range cell = sheet.Range(address);
  cell.Select();
  // The picture comes from the first row of the category. No extension is added, so the cell must
  // hold the full file name.
  const std::string file = Text1[1].Text() + tools::CategoryText(rows.front()[position - 1]);
  std::error_code ec;
  // An empty cell leaves just the folder, which is not a regular file, and so ends here like a
  // missing picture. With the error code passed, a failed lookup does not throw.
  if (!std::filesystem::is_regular_file(file, ec)) return;
  xl::Picture& picture = xl::InsertPicture(sheet, file);
  // With the ratio locked, setting width and height separately could not fit the picture to the
  // cell.
  picture.lockAspectRatio = false;
  // The size comes from where the next column and row begin, less a margin of 1 on each side. If
  // the cell starts at 100 and the next column at 160, the picture starts at 101, is 58 wide and
  // ends at 159.
  const double left = cell.Left(), top = cell.Top();
  xl::PlaceShape(sheet, picture, left + 1, top + 1, cell.Offset(0, 1).Left() - left - 2,
                 cell.Offset(1, 0).Top() - top - 2);
}

void Frm_DataMail_Merges::SaveCategoryFiles(const std::vector<std::string>& categories,
                                            const std::vector<std::string>& made, const std::string& folder) {
  xl::Application& host = Host();
  // Held by reference because copying a sheet out makes the new workbook the active one.
  xl::Workbook& remembered = *host.ActiveWorkbook();
  // Otherwise the host would ask for confirmation at each deleted sheet.
  host.SetDisplayAlerts(false);
  // Declared outside the try, because the catch needs to know how far the run came.
  std::size_t saved = 0;
  try {
    for (; saved < categories.size(); ++saved) {
      const std::string& category = categories[saved];
      xl::Sheet* sheet = SheetNamedExactly(remembered, category);
      if (sheet == nullptr) continue;
      // Copy without a position puts the sheet into a new workbook, which becomes active; that is
      // how the save and the close below reach it.
      AsWorksheet(*sheet).Copy();
      const std::filesystem::path file = tools::CategoryFilePath(folder, category);
      tools::SaveAsNewFile(*host.ActiveWorkbook(), file);
      sys::NoteFileWritten(file);
      host.ActiveWindow().Close();
      remembered.Activate();
      // A sheet the workbook had before the run stays: only the run's own copies go again.
      if (std::find(made.begin(), made.end(), category) != made.end()) sheet->Delete();
    }
  } catch (...) {
    // A file that cannot be saved ends the run with the person's workbook as it was and active
    // again, the run's own sheets that are left taken out; the copy of the failed save stays open,
    // as the host leaves it.
    ResumeNext([&] { remembered.Activate(); });
    // Starts with the category that failed, as its sheet has not been deleted yet; those before it
    // are done. If the third of five fails, saved is 2 and the indexes 2 to 4 are cleaned up.
    for (std::size_t i = saved; i < categories.size(); ++i)
      if (std::find(made.begin(), made.end(), categories[i]) != made.end())
        if (xl::Sheet* sheet = SheetNamedExactly(remembered, categories[i])) ResumeNext([sheet] { sheet->Delete(); });
    // Passed on so that Generate shows the message and restores the host's settings.
    throw;
  }
  host.SetDisplayAlerts(true);
  // By now all files are written, so a folder window that does not open must not make the run
  // count as failed.
  ResumeNext([&] { sys::ShellExecute("open", folder); });
}

}  // namespace qor
