/*
 * Lets the user choose the custom columns of the item detail table and create it, or, once it
 * exists, edit only the stored captions. The presence of the table's columns decides the mode, and
 * it is read afresh when the dialog loads and again when the confirm button is clicked. The rows,
 * boxes and frames are tied together by index: custom rows 12 to 14 own caption boxes 2 to 4. The
 * table goes into the system database, the captions into a settings file.
 */
#include "addin/records/templates/frm_title_name_set.h"

#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/table_from_field_list.h"
#include "common/data_files_reach.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/network_rights.h"
#include "common/settings_file.h"
#include "common/settings_save.h"
#include "common/timed_msgbox.h"
#include "common/window_helpers.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"

namespace qor {
namespace {

constexpr const char* kAppTitle = "Morvel工具箱";
// Colours are stored as blue, green, red from the high byte down, so the low byte FF is full red.
constexpr long kRed = 0x000000FF;
constexpr int kKeyRow = 2;
constexpr int kMultiRowRow = 16;
constexpr int kByGroupRow = 17;
constexpr int kFirstCustomRow = 12;
constexpr int kLastCustomRow = 14;
// Row k starts at 150 + k * 390 twips: row 16 at 6390 and the last row, 18, at 7170, which leaves
// room for the buttons at 7560. Changing either number moves all rows but not the buttons.
constexpr long kRowHeight = 390;
constexpr long kFirstRowTop = 150;

// The caption box of a custom row (自定义1-3 are Text1(2)-Text1(4)).
int CaptionBoxOfCustomRow(int row) { return row - 10; }

// The columns of 项目明细规则 in the current system database; Empty when it has none.
vb::Variant ItemDetailColumns(const std::string& systemDatabase) {
  return GetQueryColumns(systemDatabase, "", kItemDetailTable);
}

}  // namespace

Frm_Title_name_set::Frm_Title_name_set() : Form("Frm_Title_name_set") {
  Caption = "【项目明细规则】表结构设置";
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  SetClientSize(4410, 8115);
  StartUpPosition = forms::vbStartUpScreen;

  for (int k = 0; k <= 18; ++k) {
    const long top = kFirstRowTop + k * kRowHeight;
    Label1[k].Caption = std::string(kItemDetailColumns[static_cast<std::size_t>(k)]);
    Label1[k].Move(240, top + 30, 900, 255);
    Check1[k].Move(1200, top, 255, 255);
    // Only the custom rows can be ticked or unticked; the others are ticked and locked, so their
    // columns are part of any table created here.
    const bool custom = k >= kFirstCustomRow && k <= kLastCustomRow;
    Check1[k].Value = custom ? forms::vbUnchecked : forms::vbChecked;
    Check1[k].Enabled = custom;
  }
  Label1[kKeyRow].Font.Bold = true;
  Label1[kKeyRow].ForeColor = kRed;

  // The caption boxes beside 主键, 别名 and 自定义1-3; only the one of 主键 shows at first.
  const int rows[] = {kKeyRow, 11, 12, 13, 14};
  // Box n belongs to table row rows[n]; box 2, for instance, sits on row 12 at 150 + 12 * 390 =
  // 4830. The order must agree with CaptionBoxOfCustomRow, which maps row 12 to box 2.
  for (int n = 0; n <= 4; ++n) {
    Text1[n].Move(1680, kFirstRowTop + rows[n] * kRowHeight, 2280, 270);
    Text1[n].Visible = n == 0;
    Text1[n].Enabled = n == 0;
    Shape1[n].BorderColor = 0x00C0C0C0;
    Shape1[n].Visible = n == 0;
    PlaceFocusFrame(Shape1[n], Text1[n]);
  }
  Label2.Caption = "多行录入[True]";
  Label2.ForeColor = kRed;
  Label2.Move(1680, kFirstRowTop + kMultiRowRow * kRowHeight + 30, 1800, 255);
  Label3.Caption = "分组录入[True]";
  Label3.ForeColor = kRed;
  Label3.Move(1680, kFirstRowTop + kByGroupRow * kRowHeight + 30, 1800, 255);
  Command1[0].Caption = "确定";
  // The buttons below the last row.
  Command1[0].Move(720, 7560, 1095, 375);
  Command1[1].Caption = "关闭";
  Command1[1].Move(2400, 7560, 1095, 375);

  On(Check1, &forms::Control::Click, this, &Frm_Title_name_set::Check1_Click);
  On(Command1, &forms::Control::Click, this, &Frm_Title_name_set::Command1_Click);
}

std::string Frm_Title_name_set::CaptionsFile() const { return FieldCaptionsFile(); }

void Frm_Title_name_set::Form_Load() {
  const std::string settingsFile = CaptionsFile();
  const std::string systemDatabase = GetSystemDatabasePath();
  // Without a system database the dialog keeps the state the constructor gave it.
  if (systemDatabase.empty()) return;
  for (int n = 1; n <= 4; ++n) PlaceFocusFrame(Shape1[n], Text1[n]);

  const vb::Variant columns = ItemDetailColumns(systemDatabase);
  if (!columns.IsArray()) {
    // Create mode: the custom columns are offered ticked, with their caption boxes.
    for (int k = kFirstCustomRow; k <= kLastCustomRow; ++k) Check1[k].Value = forms::vbChecked;
    return;
  }
  // Caption mode: the structure stands; only the captions can change.
  const vb::Array& cols = columns.AsArray();
  // Row 0 of the column list holds the names. A custom box is ticked when its name occurs at or
  // after kFirstCustomColumn; the fixed columns before that are not searched.
  for (int k = kFirstCustomRow; k <= kLastCustomRow; ++k) {
    for (long i = kFirstCustomColumn; i <= cols.UBound(2); ++i)
      if (FieldText(cols(0, i)) == kItemDetailColumns[static_cast<std::size_t>(k)]) Check1[k].Value = forms::vbChecked;
  }
  // No settings file gives empty captions instead of an attempt to read one.
  auto caption = [&](std::string_view key) {
    return settingsFile.empty() ? std::string()
                                : vb::CStr(AccessIniFile("readpart", settingsFile, kFieldCaptionSection, key, ""));
  };
  Text1[0].Text = caption(kFieldCaptionKeys[0]);
  Text1[1].Text = caption(kFieldCaptionKeys[1]);
  for (int k = kFirstCustomRow; k <= kLastCustomRow; ++k) {
    const int box = CaptionBoxOfCustomRow(k);
    // This relies on the ticks set just above: a custom column the table lacks gets no caption.
    if (Check1[k].Value == forms::vbChecked) Text1[box].Text = caption(kFieldCaptionKeys[static_cast<std::size_t>(box)]);
  }
  // Comes after the ticks are set. Locking every box keeps the ticks equal to the table's real
  // columns, which WriteCaptions later goes by.
  for (int k = 0; k <= 18; ++k) Check1[k].Enabled = false;
}

void Frm_Title_name_set::Check1_Click(int index) {
  // Rows outside 12 to 14 have no caption box to switch, and the index arithmetic would point at
  // the wrong box or outside the array.
  if (index < kFirstCustomRow || index > kLastCustomRow) return;
  const int box = CaptionBoxOfCustomRow(index);
  const bool ticked = Check1[index].Value == forms::vbChecked;
  Text1[box].Enabled = ticked;
  Text1[box].Visible = ticked;
  Shape1[box].Visible = ticked;
}

bool Frm_Title_name_set::WriteCaptions(const std::string& settingsFile) {
  // With no settings file there is nothing to write, and this counts as success so that the caller
  // goes on to close the dialog.
  if (settingsFile.empty()) return true;
  std::vector<std::pair<std::string, std::string>> keys;
  auto add = [&](int box) {
    keys.emplace_back(kFieldCaptionKeys[static_cast<std::size_t>(box)], Text1[box].Text());
  };
  add(0);
  // Box 1 is hidden in this dialog, yet its text is written as well; in caption mode that is the
  // caption Form_Load read, so it goes back unchanged.
  add(1);
  for (int k = kFirstCustomRow; k <= kLastCustomRow; ++k)
    if (Check1[k].Value == forms::vbChecked) add(CaptionBoxOfCustomRow(k));
  return SaveSettingsKeys(settingsFile, kFieldCaptionSection, keys);
}

// The columns follow the row order, with the label text as the column name. Row 16 passes "8" as
// its second value and the other rows pass "100"; unticked rows are skipped.
bool Frm_Title_name_set::CreateItemDetailTable(const std::string& systemDatabase) {
  FieldList fields;
  for (int k = 0; k <= 18; ++k) {
    if (Check1[k].Value != forms::vbChecked) continue;
    const std::string name = Label1[k].Caption();
    fields.push_back({name, k == kMultiRowRow ? "8" : "100"});
  }
  return CreateTableFromFieldList(systemDatabase, fields, std::string(kItemDetailTable));
}

void Frm_Title_name_set::Command1_Click(int index) {
  if (index == 1) {
    Unload();
    return;
  }
  // All three rights are needed; lacking any one of them stops both creating the table and
  // changing captions.
  if (!HasNetworkRight(InputRight) || !HasNetworkRight(ModifyRight) || !HasNetworkRight(DeleteRight)) {
    TimedMsgBox("权限限制，联网电脑无操作权限", "提示", 0, 2000);
    return;
  }
  const std::string settingsFile = CaptionsFile();
  const std::string systemDatabase = GetSystemDatabasePath();
  if (systemDatabase.empty()) return;

  // The table is made before the captions are written. If the captions then fail, the dialog stays
  // open with the table in place, so the next click finds its columns and takes the caption path
  // below instead of creating it twice.
  if (!ItemDetailColumns(systemDatabase).IsArray()) {
    // A table that could not be made is not reported as set: the dialog stays open, nothing written.
    if (!CreateItemDetailTable(systemDatabase)) return;
    // Captions the settings file did not take are said so; the dialog stays with them.
    if (!WriteCaptions(settingsFile)) return;
    Unload();
    TimedMsgBox("【项目明细规则】表结构设置完成\r可执行[项目明细规则]打开", kAppTitle, 0, 2500);
    return;
  }
  if (!WriteCaptions(settingsFile)) return;
  // The dialog is closed before the timed message, so the message does not appear over a form that
  // is already done.
  Unload();
  TimedMsgBox("【项目明细规则】表结构修改完成\r 可执行【项目明细规则】打开", kAppTitle, 0, 2500);
}

void ShowTableStructureSetup() {
  // A table structure that cannot be read is no table structure not set up yet.
  if (!DataFilesReachable()) return;
  const std::string systemDatabase = GetSystemDatabasePath();
  if (systemDatabase.empty()) return;
  // The notice only informs; the dialog opens in either case and picks its mode in Form_Load.
  if (ItemDetailColumns(systemDatabase).IsArray())
    forms::MsgBox("【项目明细规则】表结构已设置完成\r\r    现可调整自定义字段名称\r\r重新设置，请初始化【项目明细规则】表",
                  forms::vbOKOnly, kAppTitle);
  forms::DefaultInstance<Frm_Title_name_set>().Show(forms::vbModal);
}

}  // namespace qor
