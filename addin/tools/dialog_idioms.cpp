/*
 * Gives the tool dialogs their common window look and their questions for a range, a folder or a
 * colour, and turns a result sheet's formulas into values or strips its formats. The host
 * application is reached through one accessor, which throws when none is connected. A range
 * question runs in a fixed order: the selection may supply the default, the dialog is hidden, the
 * host asks, and the answer is checked before it is written into the box. The dialog is still
 * hidden when the pick returns, so the caller has to show it again after every outcome.
 */
#include "addin/tools/dialog_idioms.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "addin/frame/addin_state.h"
#include "common/timed_msgbox.h"
#include "platform/forms/desktop.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/pickers.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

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

void AddTabColumn(forms::Form& dialog, forms::ControlArray<forms::Image>& tabs,
                  forms::ControlArray<forms::Label>& captions, long tabWidth, long tabHeight, long pagesTop) {
  const long margin = 8 * forms::TwipsPerPixelX();
  const long shift = tabWidth + margin;
  // Controls inside a container move along with it, so only top-level ones are shifted; the tabs
  // and captions get their own places below. A second call on the same dialog would shift
  // everything again.
  for (forms::Control* c : dialog.Controls()) {
    if (!c->Container().empty() || c->Name() == tabs.Name() || c->Name() == captions.Name()) continue;
    c->Left = c->Left() + shift;
  }
  long bottom = 0;
  for (int k : tabs.Indexes()) {
    forms::Image& tab = tabs[k];
    tab.Stretch = true;
    // The position counts from the lowest index: with LBound 0, pagesTop 120 and tabHeight 600,
    // tab 2 starts at 120 + 2 * 600 = 1320. A missing index leaves a gap one tab high.
    tab.Move(margin, pagesTop + (k - tabs.LBound()) * tabHeight, tabWidth, tabHeight);
    bottom = tab.Top() + tab.Height();
    if (!captions.Exists(k)) continue;
    forms::Label& caption = captions[k];
    const long line = forms::LineHeightTwips(caption.Font);
    caption.Alignment = 2;
    caption.Move(tab.Left(), tab.Top() + (tabHeight - line) / 2, tabWidth, line);
  }
  // The width grows by the shift, but the height only when the tab column reaches below the
  // present client area.
  dialog.SetClientSize(dialog.ScaleWidth() + shift, std::max(dialog.ScaleHeight(), bottom + margin));
}

void SetUpKeepBoxes(forms::CheckBox& formulas, forms::CheckBox& formats) {
  formulas.Caption = "保留公式";
  formulas.Value = forms::vbChecked;
  formats.Caption = "保留格式";
  formats.Value = forms::vbChecked;
}

void ApplyKeepBoxes(xl::Worksheet& sheet, bool keepFormulas, bool keepFormats) {
  if (!keepFormulas) KeepValuesOnly(sheet);
  if (!keepFormats) sheet.UsedRange().ClearFormats();
}

void KeepValuesOnly(xl::Worksheet& sheet) { xl::FormulasToValues(sheet.UsedRange()); }

void KeepDigitKeys(int& keyAscii) {
  const bool passes = keyAscii == forms::vbKeyReturn || keyAscii == forms::vbKeyBack ||
                      (keyAscii >= '0' && keyAscii <= '9');
  if (!passes) keyAscii = 0;
}

void FillRowCounts(forms::ComboBox& box, int chosen) {
  // Each item's index equals the number it shows, so chosen is list index and row count at once: 1
  // selects "1".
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
  return xl::SheetReference(range.Parent().Name(), range.Address());
}

bool NamesSeveralAreas(const std::string& text) { return xl::ReferenceParts(text).size() > 1; }

std::string RangeFieldText(const xl::Range& range, RangeTextForm form) {
  const xl::Worksheet& sheet = range.Parent();
  switch (form) {
    case RangeTextForm::Sheet:
      return xl::SheetReference(sheet.Name(), range.Address());
    case RangeTextForm::Workbook: {
      const std::string book = sheet.Parent() != nullptr ? sheet.Parent()->Name() : "";
      // The brackets make the host quote the whole prefix: '[Book.xlsx]Sheet'!
      return xl::SheetPrefix("[" + book + "]" + sheet.Name()) + range.Address();
    }
    case RangeTextForm::Address:
      break;
  }
  return range.Address();
}

RangePick PickRangeInto(forms::Form& dialog, forms::TextBox& box, const RangeField& field, xl::Range& picked) {
  std::string current;
  // If the selection cannot be read as a range, the question opens with an empty default instead
  // of failing.
  if (field.selectionAsDefault) {
    try {
      const xl::Range selection = Host().Selection();
      if (!selection.IsNothing()) current = selection.Address();
    } catch (...) {
    }
  }
  // picked is overwritten on every outcome: it is nothing after a cancel and holds the several
  // areas after a refusal, so callers must go by the returned RangePick.
  picked = AskRange(dialog, field.prompt, field.title, current);
  if (picked.IsNothing()) {
    if (field.emptyOnCancel) box.Text = "";
    return RangePick::Cancelled;
  }
  if (field.severalAreasRefusal != nullptr && picked.AreasCount() > 1) {
    TimedMsgBox(field.severalAreasRefusal, kAppTitle, 16, 2000);
    return RangePick::Refused;
  }
  box.Text = RangeFieldText(picked, field.form);
  return RangePick::Picked;
}

xl::Range FieldRange(const std::string& text) { return Host().Range(text); }

bool PickFolderInto(forms::TextBox& box) {
  box.Text = "";
  std::string folder = forms::PickFolder({});
  if (folder.empty()) return false;
  // Callers can rely on exactly one added separator: "/data" becomes "/data/", while a path that
  // already ends in one stays as it is.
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
  // create_directories returns false for a folder that already exists, so its result is not used;
  // the error code and the directory check decide.
  if (!ec && std::filesystem::is_directory(folder, ec)) return true;
  forms::MsgBox(FolderNotMadeText(folder), forms::vbOKOnly + forms::vbExclamation, kAppTitle);
  return false;
}

void PickColourInto(forms::TextBox& box) {
  if (auto colour = forms::PickColor(0)) box.BackColor = *colour;
}

bool ExclusiveCheckClick(forms::ControlArray<forms::CheckBox>& boxes, int index) {
  if (!boxes[index].Enabled()) return false;
  // All boxes must be disabled before the first value changes, or the clicks raised by the changes
  // would pass the check above. Ticking comes last, so a click on the box already ticked leaves it
  // ticked.
  boxes.ForEach([](forms::CheckBox& box) { box.Enabled = false; });
  boxes.ForEach([](forms::CheckBox& box) { box.Value = forms::vbUnchecked; });
  boxes[index].Value = forms::vbChecked;
  boxes.ForEach([](forms::CheckBox& box) { box.Enabled = true; });
  return true;
}

}  // namespace qor::tools
