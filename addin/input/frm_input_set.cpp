#include "addin/input/frm_input_set.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/input/live_input_rules.h"
#include "addin/input/live_input_settings.h"
#include "common/data_files_reach.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/network_rights.h"
#include "common/resume_next.h"
#include "common/settings_file.h"
#include "common/settings_save.h"
#include "common/timed_msgbox.h"
#include "common/window_helpers.h"
#include "platform/db/connection.h"
#include "platform/db/identifier.h"
#include "platform/db/recordset.h"
#include "platform/forms/constants.h"
#include "platform/forms/desktop.h"
#include "platform/forms/pickers.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

// A single-precision number as CStr writes it: seven significant digits, so 10.3 stays "10.3".
std::string SingleText(float value) {
  if (value == 0) return "0";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
  return buf;
}

constexpr long kRed = 255;
constexpr long kPreviewBack = 14348286;  // &H00DAEFFE, also the background after a cancelled colour pick
constexpr const char* kLimited = "受限制或操作系统是精简版本，不支持本功能";
constexpr const char* kSaveFailed = "权限限制，联网电脑无操作权限";

// MulDiv: a × b / c rounded to the nearest whole number, halves away from zero.
long MulDiv(long a, long b, long c) {
  const double v = static_cast<double>(a) * b / c;
  return static_cast<long>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

// The size of a font whose characters are h pixels high, as the dialog stores it.
double SizeOfHeight(long h) { return 0.75 * h - (h % 4 > 1 ? 1 : 0); }

// The text of each row's field f of a (field, row) array.
std::vector<std::string> Column(const vb::Variant& rows, long f) {
  std::vector<std::string> out;
  for (long r = 0; r < RuleCount(rows); ++r) out.push_back(RuleText(rows, f, r));
  return out;
}

// The rows of a statement over a connection without password.
vb::Variant Rows(const std::string& database, const std::string& sql) {
  db::Connection cn(ConnectionString(database));
  db::Recordset rs = cn.Open(sql);
  vb::Variant rows;
  if (!rs.Eof()) rows = rs.GetRows();
  return rows;
}

// An entry of the range list: the sheet before the last "!", the range after it.
std::pair<std::string, std::string> SplitEntry(const std::string& entry) {
  const std::size_t bang = entry.rfind('!');
  if (bang == std::string::npos) return {entry, ""};
  return {entry.substr(0, bang), entry.substr(bang + 1)};
}

std::string Digit(bool on) { return on ? "1" : "0"; }

}  // namespace

Frm_input_set::Frm_input_set() : Form("Frm_input_set") {
  Caption = "实时录入设置";
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  SetClientSize(6315, 6915);
  StartUpPosition = forms::vbStartUpScreen;
  const char* modes[] = {"实时单列录入", "实时多列录入", "智能规则录入"};
  for (int i = 0; i <= 2; ++i) Check2[i].Caption = modes[i];
  Check2[0].Move(360, 120, 1415, 375);
  Check2[1].Move(1980, 120, 1420, 375);
  Check2[2].Move(360, 600, 1420, 375);
  Check5.Caption = "动态列表录入";
  Check5.Move(1980, 600, 1420, 375);
  Check1[0].Caption = "单列规则匹配";
  Check1[0].Move(820, 1080, 1825, 375);
  Check1[1].Caption = "多列规则匹配";
  Check1[1].Move(820, 1560, 1875, 375);
  Check3.Caption = "显示前50行记录";
  Check3.Move(360, 2040, 2775, 375);
  Check4.Caption = "输入后移动方向";
  Check4.Move(360, 2520, 1560, 375);
  Combo1.Style = forms::vbComboDropdownList;
  Combo1.Font.Name = "宋体";
  Combo1.Font.Size = 10.5;
  Combo1.Move(2040, 2542, 1215, 330);
  Label2.Caption = "数据源：字段名称";
  Label2.Move(4087, 120);
  List1.Style = 1;
  List1.Move(3480, 480, 2655, 2160);
  // The separators: above the input ranges, and above the preview.
  Line1[1].Move(120, 3255, 5760, 0);
  Line1[0].Move(120, 5420, 5880, 0);
  Label4[1].Caption = "录入区域";
  Label4[1].ForeColor = forms::vbHighlight;
  Label4[1].Move(360, 3165);
  List2.MultiSelect = forms::vbMultiSelectExtended;
  List2.Move(240, 3450, 4935, 1680);
  Command5[0].Caption = "增加";
  Command5[0].Move(5280, 3740, 900, 375);
  Command5[1].Caption = "删除";
  Command5[1].Move(5280, 4440, 900, 375);
  Label3.Caption = "预览";
  Label3.ForeColor = forms::vbHighlight;
  Label3.Move(240, 5320);
  Text1.Text = "下拉框：点文字设置字体，点此处设置背景色";
  Text1.Locked = true;
  Text1.Font.Name = "新宋体";
  Text1.Font.Size = 10.5;
  Text1.ForeColor = 0;
  Text1.BackColor = kPreviewBack;
  Text1.Move(240, 5640, 5875, 655);
  Text1.BorderStyle = 0;
  Shape1.BackStyle = 1;
  Shape1.FillColor = forms::vbButtonFace;
  Shape1.BorderColor = 0x808080;
  Command3.Caption = "文字";
  Command3.Move(360, 6405, 1095, 375);
  Command1.Caption = "保存";
  Command1.Move(3480, 6405, 1095, 375);
  Command2.Caption = "关闭";
  Command2.Move(4920, 6405, 1095, 375);
  Label1.Visible = false;
  Label1.Move(7000, 7000);
  // The captions placed without a size take their text's.
  for (forms::Label* label : {&Label2, &Label4[1], &Label3}) label->AutoSize = true;

  forms::On(Check2, &forms::Control::Click, this, &Frm_input_set::Check2_Click);
  forms::On(Check1, &forms::Control::Click, this, &Frm_input_set::Check1_Click);
  forms::On(Check5, &forms::Control::Click, this, &Frm_input_set::Check5_Click);
  forms::On(List1, &forms::Control::Click, this, &Frm_input_set::List1_Click);
  forms::On(Command5, &forms::Control::Click, this, &Frm_input_set::Command5_Click);
  forms::On(Command3, &forms::Control::Click, this, &Frm_input_set::Command3_Click);
  forms::On(Text1, &forms::Control::Click, this, &Frm_input_set::Text1_Click);
  forms::On(Command1, &forms::Control::Click, this, &Frm_input_set::Command1_Click);
  forms::On(Command2, &forms::Control::Click, this, &Frm_input_set::Command2_Click);
}

void Frm_input_set::Form_Load() {
  const std::string flags = ReadMainField("checkvalue", "00000000");
  const ListLook look = ReadListLook("0");
  const std::string direction = ReadMainField("combovalue", "0");
  const std::string dynamicLists = ReadSetting("movelist", "movelistcheck", "0");
  previewWeight_ = 400;
  ApplyListLook(look, Text1, true);
  ResumeNext([&] { previewWeight_ = static_cast<int>(vb::CLng(vb::Variant(look.weight))); });
  for (int i = 0; i <= 2; ++i) ResumeNext([&] { Check2[i].Value = FlagOn(flags, i + 3) ? 1 : 0; });
  ResumeNext([&] { Check1[0].Value = FlagOn(flags, 1) ? 1 : 0; });
  ResumeNext([&] { Check1[1].Value = FlagOn(flags, 2) ? 1 : 0; });
  ResumeNext([&] { Check3.Value = FlagOn(flags, 6) ? 1 : 0; });
  ResumeNext([&] { Check4.Value = FlagOn(flags, 7) ? 1 : 0; });
  ResumeNext([&] { Check5.Value = vb::CLng(vb::Variant(dynamicLists)) == 1 ? 1 : 0; });
  Combo1.Clear();
  for (const char* item : {"向下", "向右", "向上", "向左"}) Combo1.AddItem(item);
  ResumeNext([&] {
    const long index = vb::CLng(vb::Variant(direction));
    if (index >= 0 && index <= 3) Combo1.ListIndex = static_cast<int>(index);
  });
  PlaceFocusFrame(Shape1, Text1);
}

void Frm_input_set::Check2_Click(int index) {
  if (!Check2[index].Enabled()) return;
  Label1.Caption = std::to_string(index);
  for (int i = 0; i <= 2; ++i) Check2[i].Enabled = false;
  for (int i = 0; i <= 2; ++i) Check2[i].Value = 0;
  Check2[index].Value = 1;
  for (int i = 0; i <= 2; ++i) Check2[i].Enabled = true;
  if (index == 0 || index == 1) {
    Check1[0].Enabled = false;
    Check1[1].Enabled = false;
    Command5[0].Enabled = true;
    Command5[1].Enabled = true;
    List1.Enabled = true;
    Label2.Caption = index == 0 ? "数据源：字段名称" : "数据源：表名称";
    if (index == 0) singledadaopen();
    else Tabledadaopen();
    TickSaved(index == 0 ? "singlename" : "Tablename");
    return;
  }
  Check1[0].Enabled = true;
  Check1[1].Enabled = true;
  Command5[0].Enabled = false;
  Command5[1].Enabled = false;
  List1.Enabled = false;
  List1.Clear();
  List2.Clear();
  const std::string flags = ReadMainField("checkvalue", "00000000");
  Check1[0].Value = FlagOn(flags, 1) ? 1 : 0;
  Check1[1].Value = FlagOn(flags, 2) ? 1 : 0;
  if (Check1[0].Value() == 1) Check1_Click(0);
  if (Check1[1].Value() == 1) Check1_Click(1);
  Check3.Value = FlagOn(flags, 6) ? 1 : 0;
}

void Frm_input_set::TickSaved(const std::string& key) {
  const std::string saved = ReadMainField(key, "");
  if (saved.empty()) return;
  for (int i = 0; i < List1.ListCount(); ++i) {
    if (List1.List(i) != saved) continue;
    tickingSource_ = true;
    List1.SetSelected(i, true);
    tickingSource_ = false;
    List1.ListIndex.SetQuietly(i);
  }
}

void Frm_input_set::Check1_Click(int index) {
  if (!Check1[index].Enabled()) return;
  const bool mine = Check1[index].Value() == 1, other = Check1[1 - index].Value() == 1;
  const bool single = index == 0 ? mine : !mine && other;
  if (!mine && !other) return;
  if (single) single_rules();
  else Table_rules();
}

void Frm_input_set::Check5_Click() { WriteSetting("movelist", "movelistcheck", Check5.Value() == 1 ? "1" : "0"); }

void Frm_input_set::List1_Click() {
  if (tickingSource_ || List1.ListCount() == 0) return;
  const int current = List1.ListIndex();
  tickingSource_ = true;
  for (int i = 0; i < List1.ListCount(); ++i)
    if (List1.Selected(i) != (i == current)) List1.SetSelected(i, i == current);
  tickingSource_ = false;
  List1.ListIndex.SetQuietly(current);
}

void Frm_input_set::singledadaopen() {
  const std::string database = GetSystemDatabasePath();
  if (database.empty()) return;
  try {
    List1.Clear();
    List2.Clear();
    db::Connection cn(ConnectionString(database));
    vb::Variant names = Rows(database, "SELECT DISTINCT 字段名 FROM 单列录入基础数据");
    if (!names.IsArray()) return;
    for (const std::string& name : Column(names, 0)) List1.AddItem(name);
    vb::Variant areas = Rows(database, "SELECT * FROM 实时录入 WHERE 类型 = '单列' ORDER BY 序号 ASC");
    for (long r = 0; r < RuleCount(areas); ++r) List2.AddItem(RuleText(areas, 1, r) + "!" + RuleText(areas, 2, r));
  } catch (...) {
    TimedMsgBox(kLimited, "Morvel工具箱", forms::vbQuestion, 1500);
  }
}

void Frm_input_set::Tabledadaopen() {
  const std::string database = GetSystemDatabasePath();
  if (database.empty()) return;
  try {
    vb::Variant keys = QueryKeyFirstRows(database, "", "项目明细规则", "多列基础数据");
    List1.Clear();
    for (const std::string& key : Column(keys, 2))
      if (!key.empty() && List1.FindItem(key) < 0) List1.AddItem(key);
    List2.Clear();
    vb::Variant areas = QueryTableRows(database, "", "实时录入", "多列");
    for (long r = 0; r < RuleCount(areas); ++r) List2.AddItem(RuleText(areas, 1, r) + "!" + RuleText(areas, 2, r));
  } catch (...) {
    TimedMsgBox("受限制或操作系统是精简版本，不支持本程序", "卸载提示", 0, 1500);
  }
}

void Frm_input_set::single_rules() {
  const std::string database = GetSystemDatabasePath();
  if (database.empty()) return;
  try {
    vb::Variant names = Rows(database, "SELECT DISTINCT 字段名 FROM 单列录入基础数据");
    if (!names.IsArray()) return;
    List1.Clear();
    for (const std::string& name : Column(names, 0)) List1.AddItem(name);
    List2.Clear();
    vb::Variant rules = Rows(database, "SELECT * FROM 单列录入规则设置 ORDER BY 序号");
    for (long r = 0; r < RuleCount(rules); ++r)
      List2.AddItem(RuleText(rules, 1, r) + "!" + RuleText(rules, 2, r) + "→" + RuleText(rules, 3, r));
  } catch (...) {
    TimedMsgBox(kLimited, "Morvel工具箱", forms::vbQuestion, 1500);
  }
}

void Frm_input_set::Table_rules() {
  const std::string database = GetSystemDatabasePath();
  if (database.empty()) return;
  try {
    vb::Variant keys = QueryKeyFirstRows(database, "", "项目明细规则", "多列基础数据");
    List1.Clear();
    for (const std::string& key : Column(keys, 2)) List1.AddItem(key);
    vb::Variant rules = QueryTableRows(database, "", "多列录入规则设置", "");
    List2.Clear();
    for (long r = 0; r < RuleCount(rules); ++r)
      List2.AddItem(RuleText(rules, 6, r) + "." + RuleText(rules, 1, r) + "!" + RuleText(rules, 2, r) + "→" +
                    RuleText(rules, 4, r) + "." + RuleText(rules, 3, r));
  } catch (...) {
    TimedMsgBox(kLimited, "Morvel工具箱", forms::vbQuestion, 1500);
  }
}

void Frm_input_set::Command5_Click(int index) {
  if (index == 1) {
    for (int i = List2.ListCount() - 1; i >= 0; --i)
      if (List2.Selected(i)) List2.RemoveItem(i);
    return;
  }
  if (List1.ListCount() == 0) {
    if (Check2[0].Value() == 1) TimedMsgBox("请设置【单列录入基础数据】后再添加", "提示", 0, 2500);
    if (Check2[1].Value() == 1) TimedMsgBox("请设置【多列录入基础数据】后再添加", "提示", 0, 2500);
    return;
  }
  if (List1.ListIndex() < 0) {
    TimedMsgBox("请选择【数据源】后再设置", "提示", 0, 2500);
    return;
  }
  AddRange();
}

void Frm_input_set::AddRange() {
  Hide();
  xl::Range range;
  ResumeNext([&] {
    xl::Application* host = State().HostApplication;
    if (host != nullptr) range = host->InputBoxRange("请选择区域", "录入设置");
  });
  if (range.IsNothing()) {
    Show(forms::vbModal);
    return;
  }
  if (range.AreasCount() > 1) {
    TimedMsgBox("对多区域进行操作请分别添加", "Morvel工具箱", forms::vbExclamation, 2000);
    Show(forms::vbModal);
    return;
  }
  List2.AddItem(range.Parent().Name() + "!" + range.Address());
  Label4[1].ForeColor = forms::vbHighlight;
  Label4[1].Font.Bold = false;
  Show(forms::vbModal);
}

void Frm_input_set::Command3_Click() {
  forms::LogFontChoice font;
  font.face = Text1.Font.Name;
  font.italic = Text1.Font.Italic;
  font.weight = previewWeight_;
  font.charset = Text1.Font.Charset;
  font.height = -MulDiv(static_cast<long>(std::nearbyint(Text1.Font.Size)), forms::ScreenDpi(), 72);
  font.color = Text1.ForeColor();
  std::optional<forms::LogFontChoice> chosen = forms::ChooseFont(font);
  if (!chosen) return;
  Text1.Font.Name = chosen->face;
  Text1.Font.Italic = chosen->italic;
  previewWeight_ = chosen->weight;
  Text1.Font.Bold = WeightIsBold(chosen->weight);
  Text1.Font.Charset = chosen->charset;
  Text1.ForeColor = chosen->color;
  Text1.Font.Size = SizeOfHeight(-chosen->height);
}

void Frm_input_set::Text1_Click() {
  std::optional<long> color = forms::PickColor(0);
  Text1.BackColor = color ? *color : kPreviewBack;
}

std::string Frm_input_set::FlagText() const {
  return Digit(Check1[0].Value() == 1) + Digit(Check1[1].Value() == 1) + Digit(Check2[0].Value() == 1) +
         Digit(Check2[1].Value() == 1) + Digit(Check2[2].Value() == 1) + Digit(Check3.Value() == 1) +
         Digit(Check4.Value() == 1) + Digit(Check5.Value() == 1);
}

bool Frm_input_set::SaveRanges(const std::string& database, const std::string& type, bool insert) {
  if (type.empty() && !insert) return true;
  vb::Variant columns = GetQueryColumns(database, "", "实时录入");
  // The rows need the five columns of the table; a table without them cannot take the ranges.
  if (QueryColumnCount(columns) < 5) return false;
  auto name = [&](long c) { return db::QuoteIdentifier(vb::CStr(columns.AsArray()(0, c))); };
  db::Connection cn(ConnectionString(database));
  db::Transaction transaction(cn);
  if (!type.empty()) cn.Execute("DELETE FROM 实时录入 WHERE " + name(4) + " = ?", {vb::Variant(type)});
  if (insert) {
    // New rows are numbered after the table's largest number, in list order.
    db::Recordset last = cn.Open("SELECT MAX(" + name(0) + ") FROM 实时录入");
    long next = last.Value(0).IsNull() ? 1 : vb::CLng(last.Value(0)) + 1;
    last.Close();
    const std::string source = List1.List(List1.ListIndex());
    for (int i = 0; i < List2.ListCount(); ++i) {
      const auto [sheet, area] = SplitEntry(List2.List(i));
      cn.Execute("INSERT INTO 实时录入 (" + name(0) + ", " + name(1) + ", " + name(2) + ", " + name(3) + ", " + name(4) +
                     ") VALUES (?, ?, ?, ?, ?)",
                 {vb::Variant(next++), vb::Variant(sheet), vb::Variant(area), vb::Variant(source), vb::Variant(type)});
    }
  }
  transaction.Commit();
  return true;
}

void Frm_input_set::Command1_Click() {
  try {
    const bool single = Check2[0].Value() == 1, multi = Check2[1].Value() == 1, smart = Check2[2].Value() == 1;
    const std::string source = List1.ListIndex() >= 0 ? List1.List(List1.ListIndex()) : std::string();
    // The dialog says its settings were kept: a settings file that does not take them is said so
    // and the dialog stays with what was chosen.
    std::vector<std::pair<std::string, std::string>> keys;
    if (single) keys.emplace_back("singledataSource", source);
    if (multi) keys.emplace_back("TabledataSource", source);
    keys.emplace_back("checkvalue", FlagText());
    keys.emplace_back("combovalue", std::to_string(Combo1.ListIndex()));
    keys.emplace_back("TFontName", Text1.Font.Name);
    keys.emplace_back("TFontItalic", Text1.Font.Italic ? "True" : "False");
    keys.emplace_back("TWeight", std::to_string(previewWeight_));
    keys.emplace_back("TCharSet", std::to_string(Text1.Font.Charset));
    keys.emplace_back("TFontSize", SingleText(static_cast<float>(Text1.Font.Size)));
    keys.emplace_back("TForeColor", std::to_string(Text1.ForeColor()));
    keys.emplace_back("TFbackColor", std::to_string(Text1.BackColor()));
    if (!SaveSettingsKeys(SettingsFile(), "MainField", keys)) return;
    if (!smart && List1.ListIndex() < 0) {
      TimedMsgBox("实时录入请选择【数据源】后再设置", "提示", forms::vbQuestion, 2500);
      return;
    }
    keys.clear();
    if (single) keys.emplace_back("singlename", source);
    if (multi) keys.emplace_back("Tablename", source);
    if (!keys.empty() && !SaveSettingsKeys(SettingsFile(), "MainField", keys)) return;
    if (!CheckInputRight() || !CheckModifyRight()) return;
    const std::string database = GetSystemDatabasePath();
    if (database.empty()) return;
    if (List2.ListCount() == 0) {
      if (single || multi) TimedMsgBox("设置录入区域后再添加", "提示", 0, 2000);
      Label4[1].ForeColor = kRed;
      Label4[1].Font.Bold = true;
      return;
    }
    if (!GetQueryColumns(database, "", "实时录入").IsArray()) return;
    if (!SaveRanges(database, single ? "单列" : multi ? "多列" : "", !smart)) {
      TimedMsgBox(kSaveFailed, "提示", 0, 2000);
      return;
    }
    Unload();
    TimedMsgBox("设置已完成", "提示", 0, 2000);
  } catch (...) {
    TimedMsgBox(kSaveFailed, "提示", 0, 2000);
  }
}

void Frm_input_set::Command2_Click() { Unload(); }

// The dialog lists the single-column base data of the data folder: a folder or file that cannot be
// reached is named before it is shown, never taken for base data not added yet.
void ShowInputSettings() {
  if (!DataFilesReachable()) return;
  forms::DefaultInstance<Frm_input_set>().Show(forms::vbModal);
}

}  // namespace qor
