/*
 * Turns the choice of a key, an item and a cell into rule rows on a worksheet. Choosing a key
 * fills the template box, opens the template and the rule sheet and lists the key's records. The
 * title list and the record list exclude each other: a click in one refills the other and so drops
 * its selection, which lets the later steps tell a title from a record by Combo1's index alone.
 * The three Text1 boxes carry template, address and folder from the pickers to WriteRuleRow, for a
 * single item as well as for the continuous walk.
 */
#include "addin/records/templates/rule_setup_dialog.h"

#include <cmath>
#include <exception>
#include <filesystem>

#include "addin/frame/addin_state.h"
#include "addin/frame/system_calls.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/rule_rows.h"
#include "addin/records/store/table_on_sheet.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/file_helpers.h"
#include "common/settings_file.h"
#include "common/timed_msgbox.h"
#include "common/window_helpers.h"
#include "platform/db/connection.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/pickers.h"
#include "platform/system/screen.h"
#include "platform/system/shell.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/addin_host.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "platform/system/files.h"

namespace qor {
namespace {

constexpr const char* kAppTitle = "Morvel工具箱";
constexpr const char* kRecordBlock = "记录更多";
constexpr const char* kSettingsSection = "DataInputSet";
// Stands for "no place kept" when the window place is read; PlaceWindow compares the number read
// with -100.
constexpr const char* kNotSaved = "-100";
constexpr long kGrey = 0x00C0C0C0;
// Field positions of a template-list row.
constexpr long kTemplateField = 1;
// The group and key fields serve Combo4_Click when a key was clicked without a group: both lists
// are then set from the template row.
constexpr long kTemplateGroupField = 2;
constexpr long kTemplateKeyField = 3;
// The alias of an item row, and its name when it has none.
constexpr long kAliasField = 11;
// Counted from zero in an item row, as FieldAt takes it; not to be confused with
// kTemplateKeyField, the same number in another table.
constexpr long kItemField = 3;
// 多行, 按分组 and 备注 close the item table; the title list leaves them out.
constexpr long kTrailingItemColumns = 3;
constexpr const char* kCr = "\r";

// Rows come as a two-dimensional array with the fields in the first dimension and the records in
// the second, so Count(1) is the number of fields. Anything else counts as no columns.
long ColumnCount(const vb::Variant& rows) {
  if (!rows.IsArray() || rows.AsArray().Dimensions() != 2) return 0;
  return rows.AsArray().Count(1);
}

// Selects the entry of a list that equals the text, which acts as a click on it; a text that is
// not listed is only shown.
void ChooseEntry(forms::ComboBox& list, const std::string& text) {
  // A negative index means not listed. Only the branch that sets ListIndex runs the list's click
  // handler, with all that it refills.
  const int index = list.FindItem(text);
  if (index >= 0)
    list.ListIndex = index;
  else
    list.Text = text;
}

}  // namespace

// The derived dialog differs only by kind and by the virtual hooks; the controls get their places
// later, from LayOut, and their lists from Form_Load.
RuleSetupDialog::RuleSetupDialog(std::string formName, RuleDialogKind kind)
    : Form(std::move(formName)), kind_(std::move(kind)) {
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  Left = kind_.designLeft;
  Top = kind_.designTop;
  Label0.Caption = "模板";
  Label3.Caption = "分组";
  Label4.Caption = "主键";
  Label1.Caption = "标题";
  Label2.Caption = "记录";
  Label5.Caption = "单元格";
  Label6.Caption = "图片路径";
  // The three boxes are locked, so their texts come from the key choice and the pickers and not
  // from typing.
  for (int i = 0; i <= 2; ++i) {
    Text1[i].Locked = true;
    Text1[i].BorderStyle = 0;  // Shape1(i) frames it
    Text1[i].BackColor = kGrey;
    Shape1[i].BorderColor = kGrey;
  }
  Text1[2].MultiLine = true;
  Check1.Caption = "连续录入";
  Command5.Caption = "添加";

  // Choosing an entry in code runs these handlers too, which Combo4_Click and RunContinuousWalk
  // depend on.
  On(Combo3, &forms::Control::Click, this, &RuleSetupDialog::Combo3_Click);
  On(Combo4, &forms::Control::Click, this, &RuleSetupDialog::Combo4_Click);
  On(Combo1, &forms::Control::Click, this, &RuleSetupDialog::Combo1_Click);
  On(Combo2, &forms::Control::Click, this, &RuleSetupDialog::Combo2_Click);
  On(Text1, &forms::Control::Click, this, &RuleSetupDialog::Text1_Click);
  On(Command5, &forms::Control::Click, this, &RuleSetupDialog::Command5_Click);
}

// Rows lie 480 twips apart and a label sits 30 twips below the top of its box: the seventh label
// is at 180 + 6 * 480 = 3060, its box at 3030. With labelLeft 120 the labels are 1080 - 60 - 120 =
// 900 wide.
void RuleSetupDialog::LayOut(long buttonTop, long labelLeft) {
  constexpr long kRowHeight = 480;
  constexpr long kListLeft = 1080;
  constexpr long kListWidth = 3375;
  // The labels end a little before the lists begin.
  const long labelWidth = kListLeft - 60 - labelLeft;
  forms::Label* labels[] = {&Label0, &Label3, &Label4, &Label1, &Label2, &Label5, &Label6};
  for (int row = 0; row < 7; ++row) labels[row]->Move(labelLeft, 180 + row * kRowHeight, labelWidth, 255);
  Text1[0].Move(kListLeft, 150, kListWidth, 300);
  Combo3.Move(kListLeft, 150 + kRowHeight, kListWidth);
  Combo4.Move(kListLeft, 150 + 2 * kRowHeight, kListWidth);
  Combo1.Move(kListLeft, 150 + 3 * kRowHeight, kListWidth);
  Combo2.Move(kListLeft, 150 + 4 * kRowHeight, kListWidth);
  Text1[1].Move(kListLeft, 150 + 5 * kRowHeight, kListWidth, 300);
  Text1[2].Move(kListLeft, 150 + 6 * kRowHeight, kListWidth, 600);
  // Has to follow the moves above, as each frame is placed by its text box.
  for (int i = 0; i <= 2; ++i) PlaceFocusFrame(Shape1[i], Text1[i]);
  Check1.Move(120, buttonTop, 1200, 375);
  Command5.Move(1680, buttonTop, 1095, 375);
}

// ---------------------------------------------------------------- loading

void RuleSetupDialog::Form_Load() {
  SetWindowTopmost(*this);
  const std::string settingsFile = GetSettingsFilePath();
  // Whether a missing settings file ends the load is left to the derived dialog; the one that goes
  // on still gets its lists.
  if (settingsFile.empty() && NeedsSettingsFileToLoad()) return;
  // Read before the title list is filled, because FillTitleList puts this caption in the place of
  // the key column.
  keyCaption_ = FieldCaption("主键");
  Label4.Caption = keyCaption_;
  const std::string systemDatabase = GetSystemDatabasePath();
  if (systemDatabase.empty()) return;
  FillGroupsAndKeys(systemDatabase);
  if (!FillTitleList(systemDatabase, true)) {
    TellNoItemColumns();
    return;
  }
  PlaceWindow();
}

// Filling the lists selects nothing, so no key is current until the user clicks one.
void RuleSetupDialog::FillGroupsAndKeys(const std::string& systemDatabase) {
  Combo3.Clear();
  const vb::Variant groups = QueryDistinctGroupsOrKeys(systemDatabase, "分组");
  for (long r = 0; r < RowCount(groups); ++r) Combo3.AddItem(FieldText(FieldAt(groups, 0, r)));
  Combo4.Clear();
  const vb::Variant keys = QueryDistinctGroupsOrKeys(systemDatabase, "目录清单");
  for (long r = 0; r < RowCount(keys); ++r) Combo4.AddItem(FieldText(FieldAt(keys, 0, r)));
}

// Entry i of the list is column i of the item table, whatever caption it shows. WriteRuleRow
// builds the rule tag from that position, so no column may be skipped or sorted here.
bool RuleSetupDialog::FillTitleList(const std::string& systemDatabase, bool withCaptions) {
  Combo1.Clear();
  const vb::Variant columns = GetQueryColumns(systemDatabase, "", kItemDetailTable);
  if (!columns.IsArray()) return false;
  const long count = RowCount(columns);
  bool customSeen[3] = {false, false, false};
  // With 20 columns i runs from 0 to 16. A table of three columns or fewer leaves the list empty
  // and still returns true; false is kept for columns that could not be read as an array.
  for (long i = 0; i < count - kTrailingItemColumns; ++i) {
    std::string name = FieldText(FieldAt(columns, 0, i));
    if (withCaptions) {
      if (i == kKeyColumn) {
        name = keyCaption_;
      } else if (i >= kFirstCustomColumn) {
        for (int c = 0; c < 3; ++c) {
          const std::string custom = "自定义" + std::to_string(c + 1);
          // Each of the three names is replaced once; a later column of the same name keeps its
          // own text.
          if (name == custom && !customSeen[c]) {
            customSeen[c] = true;
            name = FieldCaption(custom);
            // Leaving the loop matters: if the user's caption for 自定义1 were "自定义2", the next turn
            // would take it for a column name and replace it again.
            break;
          }
        }
      }
    }
    Combo1.AddItem(name);
  }
  return true;
}

void RuleSetupDialog::FillRecordList(const std::string& systemDatabase, const std::string& key) {
  Combo2.Clear();
  const vb::Variant rows = ReadItemRows(systemDatabase, key);
  // 多行 is the first of the three closing columns, so its position is counted from the end: with 20
  // columns it is field 17. Without rows the value is not used.
  const long multiRowField = ColumnCount(rows) - kTrailingItemColumns;
  bool anyMultiRow = false;
  for (long r = 0; r < RowCount(rows); ++r) {
    // A row without an alias is listed by its item name, so that the places stay those of the rows.
    std::string alias = FieldText(FieldAt(rows, kAliasField, r));
    if (alias.empty()) alias = FieldText(FieldAt(rows, kItemField, r));
    Combo2.AddItem(alias);
    if (FieldIsTrue(FieldAt(rows, multiRowField, r))) anyMultiRow = true;
  }
  // Goes last, so that the entries before it keep the positions of their item rows. One multi-row
  // item is enough, and the entry is added once.
  if (anyMultiRow) Combo2.AddItem(kRecordBlock);
}

// Works in twips: the client size in pixels is multiplied by the twips per pixel, so it can be
// compared with Left, Top, Width and Height.
void RuleSetupDialog::PlaceWindow() {
  const sys::ScreenMetrics screen = sys::Screen();
  const long w = static_cast<long>(screen.fullScreenClientWidth) * screen.twipsPerPixelX;
  const long h = static_cast<long>(screen.fullScreenClientHeight) * screen.twipsPerPixelY;
  const std::filesystem::path file = SettingsFile();
  // Val yields 0 for text that is no number; 0 fails the test for a positive place below and so
  // ends in the centre.
  long l = static_cast<long>(vb::Val(vb::CStr(AccessIniFile("readpart", file, kSettingsSection, kind_.leftKey, kNotSaved))));
  long t = static_cast<long>(vb::Val(vb::CStr(AccessIniFile("readpart", file, kSettingsSection, kind_.topKey, kNotSaved))));
  // Halves round to the even twip, as a whole-number property takes them.
  const long centredLeft = static_cast<long>(std::nearbyint((w - Width()) / 2.0));
  const long centredTop = static_cast<long>(std::nearbyint((h - Height()) / 2.0));
  // One missing coordinate is enough to centre both.
  if (l == -100 || t == -100) {
    l = centredLeft;
    t = centredTop;
  }
  // A kept place that would put the window off the screen gives way to the centre, each direction
  // by itself. With w 20000 and a width of 4800, a left of 15099 is kept, while 15100 becomes
  // (20000 - 4800) / 2 = 7600.
  Move(l > 0 && l < w - Width() - 100 ? l : centredLeft, t > 0 && t < h - Height() ? t : centredTop);
}

// Writes under the same section and keys that PlaceWindow reads, in twips.
void RuleSetupDialog::SaveWindowPlace() {
  const std::filesystem::path file = SettingsFile();
  AccessIniFile("write", file, kSettingsSection, kind_.leftKey, std::to_string(Left()));
  AccessIniFile("write", file, kSettingsSection, kind_.topKey, std::to_string(Top()));
}

// ---------------------------------------------------------------- groups and keys

void RuleSetupDialog::Combo3_Click() {
  // A disabled list ignores clicks, so code can set its entry without starting the handler.
  if (!Combo3.Enabled()) return;
  try {
    const std::string systemDatabase = GetSystemDatabasePath();
    if (systemDatabase.empty()) return;
    db::Connection cn(ConnectionString(systemDatabase));
    const std::string group = Combo3.Text();
    // An empty group lists the keys of all groups. The group goes in as a parameter, so quotes in
    // its name cannot break the statement.
    db::Recordset rs = group.empty()
                           ? cn.Open("select distinct 主键 from 项目明细规则")
                           : cn.Open("select distinct 主键 from 项目明细规则 where 分组=?", {group});
    // Tested before anything is cleared: a group without keys leaves the present lists as they
    // were.
    if (rs.Eof()) {
      forms::MsgBox("请执行【项目明细规则】先添加记录", forms::vbOKOnly, kAppTitle);
      return;
    }
    Combo4.Clear();
    // The records belong to the key chosen before, which goes with the old key list.
    Combo2.Clear();
    for (; !rs.Eof(); rs.MoveNext()) Combo4.AddItem(vb::CStr(rs.Value(0)));
  } catch (const std::exception&) {
    // A database or host error ends the choice quietly.
  }
}

void RuleSetupDialog::Combo4_Click() {
  // Keeps the handler from running again inside itself while it sets Combo4's entry further down.
  if (!Combo4.Enabled()) return;
  try {
    const std::string systemDatabase = GetSystemDatabasePath();
    if (systemDatabase.empty()) return;
    // A copy, since choosing the group below clears Combo4 and its text with it; the later steps
    // still need the clicked key.
    const std::string key = Combo4.Text();
    const vb::Variant items = ReadItemRows(systemDatabase, key);
    // The first item row decides for the whole key, here as in NameForRules.
    const bool byGroup = ItemEnteredByGroup(items, 0);
    const std::string group = byGroup ? ItemGroup(items, 0) : std::string();

    // Emptied before the lookup, so that a key without a template leaves no earlier template
    // behind and KeyAndTemplateChosen refuses its items.
    Text1[0].Text = "";
    const vb::Variant templateRows = QueryTableRows(systemDatabase, "", kind_.templateList, key);
    const std::string templateFile = FieldText(FieldAt(templateRows, kTemplateField, 0));
    if (templateFile.empty()) {
      TimedMsgBox("请在【" + kind_.templateList + "】先添加模板", kAppTitle, 0, 1500);
      return;
    }
    Text1[0].Text = templateFile;
    TemplateChosen(templateFile);
    // Reached when a key is picked from the full list without a group. Setting the group runs
    // Combo3_Click, which narrows Combo4 to that group's keys and loses the selection, so the key
    // has to be chosen again. Combo4 is disabled meanwhile, or that second choice would start this
    // handler anew.
    if (Combo3.Text().empty()) {
      ChooseEntry(Combo3, FieldText(FieldAt(templateRows, kTemplateGroupField, 0)));
      Combo4.Enabled = false;
      ChooseEntry(Combo4, FieldText(FieldAt(templateRows, kTemplateKeyField, 0)));
      Combo4.Enabled = true;
    }
    const std::string path = TemplatePath(templateFile);
    // The empty path that TemplatePath gives for a refused name is no regular file either, so both
    // cases end with the same message.
    if (!std::filesystem::is_regular_file(path)) {
      TellTemplateFileMissing();
      return;
    }
    pending::OpenListedFile(path);
    OpenTableOnSheet(kind_.ruleSheet);
    // The derived dialog's hook runs once the template and the rule sheet have been opened, and
    // before the record list is filled.
    RuleSheetOpened(key, group, byGroup);
    FillRecordList(systemDatabase, key);
    // Set before the ribbon control is invalidated, so that a callback which asks for the key
    // finds the new one.
    State().CurrentKey = key;
    if (State().RibbonUi != nullptr) State().RibbonUi->InvalidateControl("Combo511");
  } catch (const std::exception&) {
    // A database or host error ends the choice where it stands.
  }
}

std::string RuleSetupDialog::TemplatePath(const std::string& templateFile) const {
  // A listed name that would leave the template folder names no file there.
  if (!sys::NamesFileInFolder(templateFile)) return "";
  return WithSeparator(WithSeparator(GetDataFolder()) + kind_.templateFolder) + templateFile;
}

// Reads the item rows afresh from Combo4's text. For a key entered by group the result is the text
// of Combo3, which therefore has to hold the group by then.
std::string RuleSetupDialog::NameForRules(const std::string& systemDatabase) {
  const vb::Variant items = ReadItemRows(systemDatabase, Combo4.Text());
  return ItemEnteredByGroup(items, 0) ? Combo3.Text() : Combo4.Text();
}

// ---------------------------------------------------------------- items

bool RuleSetupDialog::KeyAndTemplateChosen() {
  if (Combo4.Text().empty()) {
    forms::MsgBox("请先选择【" + keyCaption_ + "】", forms::vbOKOnly, kAppTitle);
    return false;
  }
  if (Text1[0].Text().empty()) {
    TellNoTemplateChosen();
    return false;
  }
  return true;
}

// Refilling the record list clears its selection, so the clicked title becomes the only chosen
// item. Without a database path the record list stays empty.
void RuleSetupDialog::Combo1_Click() {
  try {
    if (!KeyAndTemplateChosen()) return;
    Combo2.Clear();
    const std::string systemDatabase = GetSystemDatabasePath();
    if (!systemDatabase.empty()) FillRecordList(systemDatabase, Combo4.Text());
  } catch (const std::exception&) {
  }
}

// The counterpart of Combo1_Click: Combo1 loses its selection, and its index of -1 is what marks
// the item as a record in PickCell and WriteRuleRow.
void RuleSetupDialog::Combo2_Click() {
  try {
    if (!KeyAndTemplateChosen()) return;
    Combo1.Clear();
    const std::string systemDatabase = GetSystemDatabasePath();
    if (systemDatabase.empty()) return;
    // The caption is read again, so the refilled title list and later messages follow a changed
    // setting.
    keyCaption_ = FieldCaption("主键");
    if (!FillTitleList(systemDatabase, true)) TellNoItemColumns();
  } catch (const std::exception&) {
  }
}

// ---------------------------------------------------------------- cells and folders

void RuleSetupDialog::Text1_Click(int index) {
  try {
    if (index == 1) PickCell();
    if (index == 2) PickPictureFolder();
  } catch (const std::exception& e) {
    // PickCell and PickPictureFolder hide the dialog first; after an exception it would stay
    // hidden without this call.
    ShowAgain();
    forms::MsgBox(std::string("操作未完成：") + e.what(), forms::vbOKOnly + forms::vbCritical, kAppTitle);
  }
}

void RuleSetupDialog::ShowAgain() { Show(forms::vbModeless); }

// Returning true does not mean that a cell was picked: without a host or after a cancelled box the
// address is empty, and callers have to test it. False is kept for a range of the wrong shape.
bool RuleSetupDialog::AskItemRange(const std::string& prompt, const std::string& title, bool block,
                                   bool anyShape, std::string* address) {
  address->clear();
  xl::Application* host = State().HostApplication;
  if (host == nullptr) return true;
  const xl::Range range = host->InputBoxRange(prompt, title);
  if (range.IsNothing()) return true;
  if (range.AreasCount() > 1) {
    TimedMsgBox("该功能不支持对多区域进行操作", kAppTitle, forms::vbCritical, 2000);
    return false;
  }
  // B2:D5 has four rows and three columns, so it suits a block and is refused for a single item.
  // B2:D2 is one row, which suits a single item and is refused for a block. With anyShape true an
  // item that is no block takes either.
  const bool severalRows = range.Rows().Count() >= 2;
  const bool severalColumns = range.Columns().Count() >= 2;
  if (block && !(severalRows && severalColumns)) {
    TimedMsgBox("请选择多行多列区域录入数据", kAppTitle, forms::vbCritical, 2000);
    return false;
  }
  if (!block && !anyShape && severalRows && severalColumns) {
    TimedMsgBox("请选择单个单元格/一行/一列", "录入提示", forms::vbCritical, 2000);
    return false;
  }
  *address = range.Address();
  return true;
}

void RuleSetupDialog::PickCell() {
  Text1[1].Text = "";
  // The window is topmost and would cover the sheet while the user picks, so each way out of this
  // method has to show it again.
  Hide();
  if (Text1[0].Text().empty() || Combo4.Text().empty()) {
    TimedMsgBox("请选择【" + keyCaption_ + "】项后再进行设置", kAppTitle, 0, 2000);
    ShowAgain();
    return;
  }
  // The walk takes every item in turn, so it comes before the test for a chosen title or record.
  if (Check1.Value() == forms::vbChecked) {
    RunContinuousWalk();
    return;
  }
  // A chosen title goes before a chosen record, the same order as in WriteRuleRow.
  const bool titleChosen = Combo1.ListIndex() >= 0;
  if (!titleChosen && Combo2.ListIndex() < 0) {
    TimedMsgBox("请选择【标题】或【记录】项后再进行设置", kAppTitle, 0, 2000);
    ShowAgain();
    return;
  }
  const std::string item = titleChosen ? Combo1.Text() : Combo2.Text();
  const std::string kind = titleChosen ? "标题" : "记录";
  std::string address;
  // Only the closing entry 记录更多 asks for a block of several rows and columns; a title that happens
  // to bear that text does not.
  if (AskItemRange("请选择" + kind + "【" + item + "】录入单元格" + kCr + kCr + "以便录入数据和进行核校",
                   "确定【" + item + "】的位置", !titleChosen && item == kRecordBlock, false, &address))
    Text1[1].Text = address;
  ShowAgain();
}

void RuleSetupDialog::RunContinuousWalk() {
  const std::string systemDatabase = GetSystemDatabasePath();
  // Taken once before the walk, since the clicks below change the title and record lists but
  // neither the key nor the group.
  const std::string nameForRules = NameForRules(systemDatabase);
  // One pass over a list: each entry is chosen (which refills the other list), asked for and
  // written at once. False when the walk has to end.
  auto walk = [&](forms::ComboBox& list, const std::string& kind, bool records) {
    // The count is read when a pass begins. The record pass thus sees the list as the title pass
    // left it, refilled by each title click.
    const int count = list.ListCount();
    for (int i = 0; i < count; ++i) {
      list.ListIndex = i;
      const std::string item = list.List(i);
      std::string address;
      // A refused shape ends the whole walk, and rows already written stay. In the record pass an
      // ordinary record may take any shape, unlike in PickCell.
      if (!AskItemRange("请选择" + kind + "【" + item + "】对应单元格" + kCr + kCr + "以便录入数据和进行核校",
                        "确定【" + item + "】的位置", records && item == kRecordBlock, records, &address))
        return false;
      // A cancelled box skips this one item and the walk goes on.
      if (address.empty()) continue;
      Text1[1].Text = address;
      if (!WriteRuleRow(nameForRules, false)) return false;
      // Both boxes are emptied after each row, so a folder picked beforehand goes only into the
      // first row written.
      Text1[1].Text = "";
      Text1[2].Text = "";
    }
    return true;
  };
  // Records are asked for only when the title pass ran to its end.
  if (walk(Combo1, "标题", false)) walk(Combo2, "记录", true);
  ShowAgain();
}

void RuleSetupDialog::PickPictureFolder() {
  Hide();
  forms::FolderDialogRequest request;
  request.title = "选择图片";
  const std::string folder = forms::PickFolder(request);
  // An empty result leaves the folder chosen before in place.
  if (!folder.empty()) Text1[2].Text = folder;
  ShowAgain();
}

// ---------------------------------------------------------------- adding

bool RuleSetupDialog::WriteRuleRow(const std::string& nameForRules, bool overwrite) {
  const bool titleChosen = Combo1.ListIndex() >= 0;
  RuleRowValues values;
  values.templateFile = Text1[0].Text();
  values.key = nameForRules;
  values.item = titleChosen ? Combo1.Text() : Combo2.Text();
  values.address = Text1[1].Text();
  values.folder = Text1[2].Text();
  // List positions start at zero and the tags at one: the third title has index 2 and passes 3.
  // The tag is built from the position because a title's text is the user's own caption.
  values.tag = titleChosen ? TitleRuleTag(Combo1.ListIndex() + 1)
                           : RecordRuleTag(Combo2.Text(), Combo2.ListIndex() + 1);
  const bool written = overwrite ? OverwriteRuleRow(kind_.ruleSheet, values) : AppendRuleRow(kind_.ruleSheet, values);
  if (!written) {
    // Without the rule sheet in the active workbook the row has nowhere to go: say so rather than
    // let the user believe it was kept.
    Hide();
    forms::MsgBox(overwrite ? "请先选择【" + kind_.ruleSheet + "】中要修改的行"
                            : "当前工作簿中没有工作表【" + kind_.ruleSheet + "】，规则未写入",
                  forms::vbOKOnly + forms::vbExclamation, kAppTitle);
    ShowAgain();
  }
  return written;
}

void RuleSetupDialog::Command5_Click() {
  try {
    if (Text1[0].Text().empty()) {
      TimedMsgBox("请先选择【" + keyCaption_ + "】", kAppTitle, 0, 2000);
      Text1[0].SetFocus();
      return;
    }
    if (Text1[1].Text().empty()) {
      TimedMsgBox("请设置录入对应单元格", kAppTitle, 0, 2000);
      Text1[1].SetFocus();
      return;
    }
    if (Combo1.ListIndex() < 0 && Combo2.ListIndex() < 0) {
      Hide();
      TimedMsgBox("请选择【标题】或【记录】项后再进行设置", kAppTitle, 0, 2000);
      ShowAgain();
      Combo1.SetFocus();
      return;
    }
    const std::string systemDatabase = GetSystemDatabasePath();
    if (systemDatabase.empty()) return;
    const std::string nameForRules = NameForRules(systemDatabase);
    const std::string& operation = State().RecordOperation;
    // Asked after the checks above, so a missing template, cell or item is told first.
    if (RefuseAdding()) {
      // Refused under this operation: nothing is written, the boxes are emptied as after a write.
    } else if (operation == "保存") {
      if (!WriteRuleRow(nameForRules, false)) return;
    } else if (operation == "修改") {
      xl::Application* host = State().HostApplication;
      const xl::Range selection = host != nullptr ? host->Selection() : xl::Range();
      // Only a rule row below the header can be rewritten; row 1 holds the column names.
      if (selection.IsNothing() || selection.Parent().Name() != kind_.ruleSheet || selection.Row() < 2) return;
      if (!WriteRuleRow(nameForRules, true)) return;
    }
    // The template and the chosen item stay, so that the next cell can be set for the same key.
    Text1[1].Text = "";
    Text1[2].Text = "";
  } catch (const std::exception& e) {
    forms::MsgBox(std::string("规则未写入：") + e.what(), forms::vbOKOnly + forms::vbCritical, kAppTitle);
  }
}

}  // namespace qor
