#include "addin/tools/dialog_idioms.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "addin/frame/addin_state.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/pickers.h"
#include "platform/xl/application.h"
#include "platform/xl/worksheet.h"

namespace qor::tools {

xl::Application& Host() {
  xl::Application* host = State().HostApplication;
  if (host == nullptr) throw std::runtime_error("the add-in is not connected to a host");
  return *host;
}

void SetUpToolWindow(forms::Form& dialog, const std::string& caption) {
  dialog.Caption = caption;
  dialog.BorderStyle = 3;
  dialog.MinButton = false;
  dialog.MaxButton = false;
  dialog.ShowInTaskbar = false;
  dialog.StartUpPosition = forms::vbStartUpScreen;
}

void SetUpKeepBoxes(forms::CheckBox& formulas, forms::CheckBox& formats) {
  formulas.Caption = "保留公式";
  formulas.Value = forms::vbChecked;
  formats.Caption = "保留格式";
  formats.Value = forms::vbChecked;
}

void ApplyKeepBoxes(xl::Worksheet& sheet, bool keepFormulas, bool keepFormats) {
  if (!keepFormulas) {
    xl::Range used = sheet.UsedRange();
    used.SetValue(used.Value());
  }
  if (!keepFormats) sheet.UsedRange().ClearFormats();
}

void KeepDigitKeys(int& keyAscii) {
  const bool passes = keyAscii == forms::vbKeyReturn || keyAscii == forms::vbKeyBack ||
                      (keyAscii >= '0' && keyAscii <= '9');
  if (!passes) keyAscii = 0;
}

void FillRowCounts(forms::ComboBox& box, int chosen) {
  for (int i = 0; i <= 10; ++i) box.AddItem(std::to_string(i));
  box.ListIndex = chosen;
}

void ShowAgain(forms::Form& dialog) {
  if (dialog.Loaded()) dialog.Show(forms::vbModeless);
}

xl::Range AskRange(forms::Form& dialog, const std::string& prompt, const std::string& title,
                   const std::string& defaultText) {
  dialog.Hide();
  return Host().InputBoxRange(prompt, title, defaultText);
}

bool WholeRowsOrColumns(const xl::Range& range) {
  return range.Rows().Count() == xl::kMaxRows || range.Columns().Count() == xl::kMaxColumns;
}

std::string RangeBoxText(const xl::Range& range) {
  return range.Parent().Name() + "!" + range.Address();
}

bool PickFolderInto(forms::TextBox& box) {
  box.Text = "";
  std::string folder = forms::PickFolder({});
  if (folder.empty()) return false;
  if (folder.back() != '/') folder += '/';
  box.Text = folder;
  return true;
}

std::string FolderNotMadeText(const std::string& folder) {
  return "无法创建文件夹【" + folder + "】，请检查保存路径";
}

bool MakeFolderPath(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!ec && std::filesystem::is_directory(folder, ec)) return true;
  forms::MsgBox(FolderNotMadeText(folder), forms::vbOKOnly + forms::vbExclamation, kAppTitle);
  return false;
}

void PickColourInto(forms::TextBox& box) {
  if (auto colour = forms::PickColor(0)) box.BackColor = *colour;
}

bool ExclusiveCheckClick(forms::ControlArray<forms::CheckBox>& boxes, int index) {
  if (!boxes[index].Enabled()) return false;
  boxes.ForEach([](forms::CheckBox& box) { box.Enabled = false; });
  boxes.ForEach([](forms::CheckBox& box) { box.Value = forms::vbUnchecked; });
  boxes[index].Value = forms::vbChecked;
  boxes.ForEach([](forms::CheckBox& box) { box.Enabled = true; });
  return true;
}

}  // namespace qor::tools
