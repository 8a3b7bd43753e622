#include "addin/records/editing/frm_colour.h"

#include <exception>
#include <optional>

#include "addin/records/store/item_detail_table.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/registry_access.h"
#include "common/runtime_state.h"
#include "common/settings_file.h"
#include "common/settings_rows.h"
#include "common/timed_msgbox.h"
#include "common/window_helpers.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/pickers.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

constexpr int kToleranceSwatches = 4;  // swatches 0 to 3; swatch 4 is the mismatch colour
constexpr int kMismatchSwatch = 4;
constexpr int kFlagBoxes = 4;
constexpr long kEqualColoursMilliseconds = 3000;
constexpr const char* kColourSection = "Colorset";
constexpr const char* kAlertFlagsValue = "inputColourcheck";

// A stored colour as a whole number; nullopt when the field holds no number.
std::optional<long> ColourOf(const vb::Variant& field) {
  if (field.IsEmpty() || field.IsNull()) return std::nullopt;
  if (!vb::IsNumeric(field)) return std::nullopt;
  return vb::CLng(field);
}

// A [Colorset] value; a text that is no number gives the key's default.
long SettingsFileColour(const ColourSetting& setting) {
  const std::string fallback = std::to_string(setting.fallback);
  const vb::Variant v = AccessIniFile("readpart", SettingsFile(), kColourSection, setting.key, fallback);
  return ColourOf(v).value_or(setting.fallback);
}

}  // namespace

Frm_colour::Frm_colour() : Form("Frm_colour") {
  Caption = "超差提示设置";
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::vbStartUpScreen;
  SetClientSize(5550, 5475);
  const char* boxCaptions[] = {"提示窗提醒", "批注显示要求值", "单元格背景色填充", "文字提醒"};
  for (int p = 1; p <= kFlagBoxes; ++p) {
    Check1[p].Caption = boxCaptions[p - 1];
    Check1[p].Move(360, 240 + (p - 1) * 360, 2400, 300);
  }
  Check1[4].Visible = false;
  const char* labels[] = {"超上偏差颜色", "超上内控颜色", "超下内控颜色", "超下偏差颜色", "数据不符颜色"};
  for (int i = 0; i <= kMismatchSwatch; ++i) {
    const long top = 1440 + i * 540;
    Label1[i].Caption = labels[i];
    Label1[i].Move(360, top, 1800, 300);
    Text1[i].Locked = true;
    Text1[i].BorderStyle = 0;  // Shape1(i) frames it
    Text1[i].Move(2400, top, 1800, 300);
    Shape1[i].BorderColor = 0x808080;
    PlaceFocusFrame(Shape1[i], Text1[i]);
  }
  Command2.Caption = "确定";
  Command2.Move(2400, 4320, 975, 420);
  Command1.Caption = "关闭";
  Command1.Move(3600, 4320, 975, 420);
  On(Check1, &forms::Control::Click, this, &Frm_colour::Check1_Click);
  On(Text1, &forms::Control::Click, this, &Frm_colour::Text1_Click);
  On(Command2, &forms::Control::Click, this, &Frm_colour::Command2_Click);
  On(Command1, &forms::Control::Click, this, &Frm_colour::Command1_Click);
}

void Frm_colour::Form_Load() {
  loading_ = true;
  for (int i = 0; i < kToleranceSwatches; ++i) PlaceFocusFrame(Shape1[i], Text1[i]);
  bool read = false;
  try {
    read = LoadTableColours();
  } catch (const std::exception&) {
    read = false;
  }
  if (!read) LoadFallbackColours();
  LoadFlags();
  loading_ = false;
}

bool Frm_colour::LoadTableColours() {
  const vb::Variant rows = QueryTableRows(GetLocalSystemDatabasePath(), "", kSettingsTable, "");
  if (!rows.IsArray() || RowCount(rows) < MismatchColourRow) return false;
  // A tolerance colour that is no number shows the settings file's copy; the mismatch colour keeps
  // the swatch's own background.
  for (int k = 0; k <= kMismatchSwatch; ++k) {
    const std::optional<long> colour = k == kMismatchSwatch ? ColourOf(FieldAt(rows, 2, MismatchColourRow - 1))
                                                            : ColourOf(FieldAt(rows, k + 1, AlertColourRow - 1));
    stored_[k] = colour.has_value();
    if (colour) Text1[k].BackColor = *colour;
    else if (k < kToleranceSwatches) Text1[k].BackColor = SettingsFileColour(kColourSettings[k]);
  }
  return true;
}

void Frm_colour::LoadFallbackColours() {
  for (int k = 0; k < kToleranceSwatches; ++k) Text1[k].BackColor = SettingsFileColour(kColourSettings[k]);
  forms::MsgBox("受限制或操作系统是精简版本，不支持本功能", forms::vbInformation, "Morvel工具箱");
}

void Frm_colour::LoadFlags() {
  std::string flags = vb::CStr(ReadSettingsRegistryValue(kAlertFlagsValue, vb::Variant("")));
  if (flags.empty()) flags = "1111";
  for (int p = 1; p <= static_cast<int>(flags.size()) && p <= kFlagBoxes; ++p) {
    const char digit = flags[static_cast<std::size_t>(p - 1)];
    if (digit < '0' || digit > '9') continue;
    Check1[p].Value = digit == '0' ? forms::vbUnchecked : forms::vbChecked;
  }
}

void Frm_colour::Check1_Click(int index) {
  if (loading_) return;
  // The flags as stored now, four characters (a position beyond a shorter text is not set), with
  // this box's position alone changed.
  std::string flags = vb::CStr(ReadSettingsRegistryValue(kAlertFlagsValue, vb::Variant("")));
  if (flags.empty()) flags = "1111";
  flags = vb::Left(flags + std::string(kFlagBoxes, '0'), kFlagBoxes);
  flags = vb::Left(flags, index - 1) + std::to_string(Check1[index].Value()) + vb::Mid(flags, index + 1);
  WriteSettingsRegistryValue(kAlertFlagsValue, vb::Variant(flags), REG_SZ);
}

void Frm_colour::Text1_Click(int index) {
  const std::optional<long> colour = forms::PickColor(0);
  if (!colour) return;
  Text1[index].BackColor = *colour;
  chosen_[index] = true;
}

void Frm_colour::Command2_Click() {
  for (int i = 0; i < kToleranceSwatches; ++i)
    for (int j = i + 1; j < kToleranceSwatches; ++j)
      if (Text1[i].BackColor() == Text1[j].BackColor()) {
        TimedMsgBox("【" + Label1[i].Caption() + "】和【" + Label1[j].Caption() + "】颜色相同，请修改", "不保存提示", 0,
                    kEqualColoursMilliseconds);
        return;
      }
  SaveColours();
  Unload();
}

void Frm_colour::SaveColours() {
  try {
    // The colours are personal settings: always the program folder's system database.
    LocalModeScope local;
    for (int k = 0; k < kToleranceSwatches; ++k)
      if (chosen_[k]) SetSettingsValue(AlertColourRow, 0, k + 1, std::to_string(Text1[k].BackColor()));
    if (chosen_[kMismatchSwatch])
      SetSettingsValue(MismatchColourRow, 0, 2, std::to_string(Text1[kMismatchSwatch].BackColor()));
  } catch (const std::exception&) {
    // A failed settings-row write is not reported; the settings-file copy is still written.
  }
  // The copy takes the colours of the table and those chosen; one shown from the copy stays as it is.
  for (int k = 0; k < kToleranceSwatches; ++k)
    if (chosen_[k] || stored_[k])
      AccessIniFile("write", SettingsFile(), kColourSection, kColourSettings[k].key,
                    std::to_string(Text1[k].BackColor()));
}

void Frm_colour::Command1_Click() { Unload(); }

}  // namespace qor
