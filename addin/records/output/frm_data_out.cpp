/*
 * Builds the output settings dialog, fills it from the stored settings and the active sheet, and
 * writes the choices back on OK. The constructor lays out the controls and connects the click
 * handlers; Form_Load then sets the values, which already sends the check boxes through those
 * handlers. List choices are stored as positions counted from 0, not as captions, so the order of
 * the list items is part of the stored format. The loading steps that touch the host or the
 * template are guarded one by one, so that a failure in one leaves the others to run.
 */
#include "addin/records/output/frm_data_out.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <system_error>

#include "addin/frame/addin_state.h"
#include "addin/records/output/output_commands.h"
#include "addin/records/output/output_dispatch.h"
#include "addin/records/output/output_settings.h"
#include "addin/records/store/item_detail_table.h"
#include "common/data_paths.h"
#include "common/resume_next.h"
#include "common/file_helpers.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/pickers.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"

namespace qor {
namespace {

constexpr long kRed = 0x000000FF;  // RGB(255, 0, 0)
constexpr const char* kNoTemplate = "需先进行【输出模板/输出规则】设置";
constexpr const char* kWorkbookStyle = "工作薄样式";
constexpr const char* kWordStyle = "Word文档";

// A stored check-box state: 0, 1 and 2 are states, anything else leaves the box unticked.
void SetBoxState(forms::CheckBox& box, long value) {
  // The range test comes before the cast, so a stored number too large for an int never reaches
  // it.
  if (value >= forms::vbUnchecked && value <= forms::vbGrayed) box.Value = static_cast<int>(value);
}

void SetFont(forms::Control& control) {
  control.Font.Name = "宋体";
  control.Font.Size = 10.5;
  control.Font.Charset = 134;
}

// Selects a list position when it exists; another position (or a negative one) selects nothing.
void SelectPosition(forms::ComboBox& list, long position) {
  if (position >= 0 && position < list.ListCount()) list.ListIndex = static_cast<int>(position);
}

void FillStyles(forms::ComboBox& styles) {
  styles.Clear();
  styles.AddItem(kWorkbookStyle);
  styles.AddItem(kWordStyle);
}

// The output folder as stored, when a listing of it finds an entry; otherwise empty.
std::string ExistingFolder(const std::string& folder) {
  // The error_code form of exists reports a failed lookup as false rather than by an exception, so
  // an unreachable folder counts as absent.
  std::error_code ec;
  if (folder.empty() || !std::filesystem::exists(std::filesystem::path(folder), ec)) return "";
  return folder;
}

}  // namespace

Frm_data_out::Frm_data_out() : Form("Frm_data_out") {
  Caption = "输出设置";
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::vbStartUpScreen;
  SetClientSize(6390, 4080);

  Frame1.BorderStyle = 0;
  // The panel as designed reached past the client area's right edge; it ends there, beyond its
  // widest row.
  Frame1.Move(120, 0, 6270, 3200);
  struct Row {
    forms::Label& label;
    const char* caption;
    long top;
  };
  for (const Row& row : {Row{Label1, "数据源", 240}, Row{Label2, "模板", 735}, Row{Label3, "最终样式", 1215},
                         Row{Label4, "分类字段", 1785}, Row{Label5, "标题行数", 2265}, Row{Label6, "保存路径", 2760}}) {
    row.label.Caption = row.caption;
    row.label.AutoSize = true;
    row.label.Container = "Frame1";
    row.label.Move(120, row.top);
    SetFont(row.label);
    // Sized last, because the width depends on both the caption and the font set above.
    row.label.ApplyAutoSize();
  }
  // These three only display what Form_Load finds; the user can neither type in them nor choose
  // from them.
  for (forms::ComboBox* display : {&Combo1, &Combo2, &Combo3}) {
    display->Style = forms::vbComboSimple;
    display->Enabled = false;
    display->Locked = true;
  }
  Combo1.Move(1260, 240, 4735, 330);
  Combo2.Move(1260, 675, 4735, 330);
  Combo3.Move(1260, 1155, 2700, 330);
  Combo7.Style = forms::vbComboDropdownList;
  Combo7.Move(1260, 1722, 2695, 330);
  Combo6.Style = forms::vbComboDropdownList;
  Combo6.Move(1260, 2205, 2695, 330);
  Shape1.FillStyle = 0;
  Shape1.FillColor = forms::vbButtonFace;
  Shape1.BorderColor = 0x00C0C0C0;
  Shape1.Move(1240, 2640, 4775, 415);
  Text1.Locked = true;
  Text1.BorderStyle = 0;  // Shape1 frames it
  Text1.Move(1260, 2663, 4735, 375);
  // Inside Frame1 the positions count from the panel's corner, not the form's. The check boxes and
  // the button below stay on the form itself.
  for (forms::Control* c : std::initializer_list<forms::Control*>{&Combo1, &Combo2, &Combo3, &Combo7, &Combo6, &Shape1, &Text1}) {
    c->Container = "Frame1";
    SetFont(*c);
  }
  Check1.Caption = "合并输出";
  Check1.Move(280, 3480, 1415, 255);
  Check2.Caption = "PDF";
  Check2.Move(1937, 3480, 700, 255);
  Check3.Caption = "直接打印";
  Check3.Move(2880, 3480, 1200, 255);
  for (forms::CheckBox* box : {&Check1, &Check2, &Check3}) SetFont(*box);
  Command1.Caption = "确定";
  Command1.Move(5020, 3360, 975, 495);

  // Connected here, before loading, so that the rule between the two check boxes also applies to
  // stored values.
  On(Check2, &forms::Control::Click, this, &Frm_data_out::Check2_Click);
  On(Check3, &forms::Control::Click, this, &Frm_data_out::Check3_Click);
  On(Text1, &forms::Control::Click, this, &Frm_data_out::Text1_Click);
  On(Command1, &forms::Control::Click, this, &Frm_data_out::Command1_Click);
}

void Frm_data_out::Form_Load() {
  // Stays a non-array when there is no usable record sheet; the column list is then left empty.
  vb::Variant region;
  ResumeNext([&] { region = GetRecordDataRegion(); });

  const long merge = RoundedSettingNumber(ReadOutputSetting("outputcheck", "0"));
  const long pdf = RoundedSettingNumber(ReadOutputSetting("outputPDF", "0"));
  const long print = RoundedSettingNumber(ReadOutputSetting("outPrint", "0"));
  const long sort = RoundedSettingNumber(ReadOutputSetting("outputsort", "1"));
  const long title = RoundedSettingNumber(ReadOutputSetting("outputtitle", "1"));
  const std::string folder = ExistingFolder(ReadOutputSetting("outpath", ""));

  // The click rules run as the boxes are set: PDF and 直接打印 both stored leave 直接打印.
  ResumeNext([&] { SetBoxState(Check1, merge); });
  ResumeNext([&] { SetBoxState(Check2, pdf); });
  ResumeNext([&] { SetBoxState(Check3, print); });

  Text1.Text = folder;
  // Red shows that a folder still has to be chosen; Text1_Click restores the normal background.
  if (folder.empty()) Text1.BackColor = kRed;

  for (int n = 1; n <= 8; ++n) Combo6.AddItem(std::to_string(n));
  // The setting is a position: 1 selects the caption "2", and output then starts at row 1 + 2 = 3,
  // just below two title rows. A stored 8 or more falls back to position 1, a negative one selects
  // nothing.
  SelectPosition(Combo6, title < 8 ? title : 1);

  Combo7.Clear();
  ResumeNext([&] {
    if (!region.IsArray()) return;
    const vb::Array& values = region.AsArray();
    // Row 1 of the region supplies the names: a third column headed 日期 is listed as "日期(C)".
    // Column c lands at position c - 1, and that position is what gets stored.
    for (long c = 1; c <= values.UBound(2); ++c)
      Combo7.AddItem(FieldText(values(1, c)) + "(" + xl::ColumnLetters(c) + ")");
  });
  // A position past the end, left from a sheet with more columns, falls back to the second entry;
  // with fewer than two entries nothing is selected then.
  SelectPosition(Combo7, sort < Combo7.ListCount() ? sort : 1);

  ResumeNext([&] {
    xl::Application* host = State().HostApplication;
    xl::Workbook* book = host ? host->ActiveWorkbook() : nullptr;
    if (book == nullptr || book->ActiveSheet() == nullptr) return;
    Combo1.AddItem(book->ActiveSheet()->Name());
    Combo1.ListIndex = 0;
  });
  ResumeNext([&] { ShowTemplate(); });
}

// Shows the template's name and derives the final style from its file extension. Without an array
// the red hint appears with the workbook style; an extension outside the two groups leaves both
// fields blank.
void Frm_data_out::ShowTemplate() {
  const vb::Variant result = GetOutputTemplateAndRules();
  if (!result.IsArray()) {
    Combo2.BackColor = kRed;
    Combo2.AddItem(kNoTemplate);
    Combo2.ListIndex = 0;
    FillStyles(Combo3);
    Combo3.ListIndex = 0;
    return;
  }
  const vb::Array& rows = result.AsArray();
  // The first index is the field, the second the row. With two or more fields the template file is
  // taken from field 1, otherwise from field 0.
  const bool ruleRows = rows.UBound(1) >= 1;
  const std::string templateFile = FieldText(rows(ruleRows ? 1 : 0, 0));
  // Upper case makes the comparison independent of spelling, so "docx" and "DOCX" both select the
  // Word style.
  const std::string extension = vb::UCase(GetFileExtension(templateFile));
  if (extension == "DOC" || extension == "DOCX" || extension == "DOCM") {
    Combo2.AddItem(FieldText(rows(0, 0)));
    Combo2.ListIndex = 0;
    FillStyles(Combo3);
    Combo3.ListIndex = 1;
  } else if (extension == "XLS" || extension == "XLSM" || extension == "XLSX") {
    Combo2.AddItem(FieldText(rows(ruleRows ? 1 : 0, 0)));
    Combo2.ListIndex = 0;
    FillStyles(Combo3);
    Combo3.ListIndex = 0;
  }
}

// Unticking the other box may run its handler in turn, but that one finds its box not ticked and
// stops, so the two cannot loop. A greyed box does not count as ticked.
void Frm_data_out::Check2_Click() {
  if (Check2.Value() == forms::vbChecked) Check3.Value = forms::vbUnchecked;
}

void Frm_data_out::Check3_Click() {
  if (Check3.Value() == forms::vbChecked) Check2.Value = forms::vbUnchecked;
}

// The dialog hides while the folder picker is open. The guard around the picking makes sure that
// Show is reached after an error or a cancel; a cancel keeps the earlier path and colour.
void Frm_data_out::Text1_Click() {
  Hide();
  ResumeNext([&] {
    forms::FolderDialogRequest request;
    request.title = "请选择一个目录";
    // Trailing slashes are cut for the picker, "/data/app/" becoming "/data/app", while a lone "/"
    // stays because the loop stops at one character.
    std::string start = ProgramFolder();
    while (start.size() > 1 && start.back() == '/') start.pop_back();
    request.initialFolder = start;
    std::string folder = forms::PickFolder(request);
    if (folder.empty()) return;
    // The path is kept with a closing slash, added only when the picker returned none.
    if (folder.back() != '/') folder += '/';
    Text1.Text = folder;
    Text1.BackColor = forms::vbWindowBackground;
  });
  // Kept as the last statement: a modal Show returns only after the dialog has closed again.
  Show(forms::vbModal);
}

void Frm_data_out::Command1_Click() {
  // Tested before the first write, so a refused OK leaves all six stored settings as they were.
  if (Text1.Text().empty()) {
    forms::MsgBox("先设置输出文件保存路径", forms::vbOKOnly, "输出提示");
    return;
  }
  WriteOutputSetting("outputcheck", std::to_string(Check1.Value()));
  WriteOutputSetting("outputPDF", std::to_string(Check2.Value()));
  WriteOutputSetting("outPrint", std::to_string(Check3.Value()));
  WriteOutputSetting("outputsort", std::to_string(Combo7.ListIndex()));
  WriteOutputSetting("outputtitle", std::to_string(Combo6.ListIndex()));
  WriteOutputSetting("outpath", Text1.Text());
  Unload();
}

void ShowOutputSettingsDialog() {
  Frm_data_out dialog;
  dialog.Show(forms::vbModal);
  // OK has already unloaded the dialog; only one still loaded after Show is unloaded here.
  if (dialog.Loaded()) dialog.Unload();
}

}  // namespace qor
