#include "addin/pictures/frm_celltopicture.h"

#include <filesystem>

#include "addin/frame/addin_state.h"
#include "addin/frame/shell_commands.h"
#include "addin/tools/dialog_idioms.h"
#include "common/file_helpers.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/forms/layout.h"
#include "platform/forms/msgbox.h"
#include "platform/system/files.h"
#include "platform/system/machine.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/chart_object.h"
#include "platform/xl/model/file_dialog.h"
#include "platform/xl/model/form_controls.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using tools::Host;
using tools::kAppTitle;

namespace {

constexpr long kMostCells = 100;

// The chart object of a run: the first chart object of the helper add-in's "Sheet1" copied and
// pasted on the sheet. Raises HostError as the host does when the add-in's workbook is not open or
// holds no such chart.
xl::ChartObject& PasteTemplateChart(xl::Application& host, xl::Worksheet& sheet) {
  xl::Workbook& helper = host.Workbooks().Item(kHelperAddinFileName);
  const xl::ChartObject* chart = xl::ChartObjectAt(helper.WorksheetNamed("Sheet1"), 1);
  if (chart == nullptr) throw xl::HostError(xl::kSubscriptOutOfRange, xl::kSubscriptText);
  return xl::PasteChartCopy(sheet, *chart);
}

std::string HostErrorText(const std::exception& e) { return std::string("不能导出图片。") + e.what(); }

// What the person is told of an export that failed (called while its exception is handled): a file
// that could not be written and a picture too large for the machine say so; any other failure is a
// format the host cannot write.
std::string ExportFailureText(const std::string& filter) {
  try {
    throw;
  } catch (const xl::FileNotWritten& e) {
    return HostErrorText(e);
  } catch (const xl::PictureTooLarge& e) {
    return HostErrorText(e);
  } catch (...) {
    return "不能导出图片。你还没有安装 " + filter + " 格式编码器。";
  }
}

// A picture pasted into a chart lies inside the chart area's inset; moved onto the chart's frame
// it covers the chart whole, so the exported file shows the range from its top-left cell on.
void PasteCoveringChart(xl::Application& host, xl::ChartObject& chart) {
  xl::Picture& pasted = xl::PasteIntoChart(host, chart);
  pasted.top = -xl::kChartAreaInset;
  pasted.left = -xl::kChartAreaInset;
}

}  // namespace

Frm_CelltoPicture::Frm_CelltoPicture() : Form("Frm_CelltoPicture") {
  tools::SetUpToolWindow(*this, "导出区域至图片");
  Label1[0].Caption = "导出区域";
  Label1[1].Caption = "输出路径";
  Label1[2].Caption = "图片格式";
  Label1[3].Caption = "图片名称";
  Text3.Locked = true;
  Text1.Locked = true;
  Command3.Caption = "－";
  Command5.Caption = "-";
  Combo1.Style = forms::vbComboDropdownList;
  Command1.Caption = "导出";
  Command2.Caption = "关闭";
  // Each box after its label, the pick buttons beside their boxes.
  forms::Layout(*this)
      .Field(Label1[0], {forms::Cell(Text3).Width(3600), forms::Cell(Command3).Width(375)})
      .Field(Label1[1], {forms::Cell(Text1).Width(3600), forms::Cell(Command5).Width(375)})
      .Field(Label1[2], forms::Cell(Combo1).Width(1200))
      .Field(Label1[3], forms::Cell(Text2).Width(3600))
      .Buttons({Command1, Command2})
      .Apply();
  On(Command3, &forms::Control::Click, this, &Frm_CelltoPicture::Command3_Click);
  On(Text1, &forms::Control::Click, this, &Frm_CelltoPicture::Text1_Click);
  On(Command5, &forms::Control::Click, this, &Frm_CelltoPicture::Text1_Click);
  On(Command1, &forms::Control::Click, this, &Frm_CelltoPicture::Command1_Click);
  On(Command2, &forms::Control::Click, this, &Frm_CelltoPicture::Command2_Click);
}

void Frm_CelltoPicture::Form_Load() {
  Text1.Text = sys::SpecialFolder("Desktop").string();
  for (const char* format : {"JPG", "GIF", "PNG", "BMP"}) Combo1.AddItem(format);
  Combo1.ListIndex = 0;
  Text2.Text = "MyPic";
  ResumeNext([this] {
    const xl::Range selection = Host().Selection();
    if (!selection.IsNothing()) Text3.Text = tools::RangeBoxText(selection);
  });
}

void Frm_CelltoPicture::Command3_Click() {
  Hide();
  xl::Range picked;
  ResumeNext([&picked] {
    const xl::Range selection = Host().Selection();
    if (!selection.IsNothing()) picked = Host().InputBoxRange("选择单元格", "导出区域至图片", selection.Address());
  });
  if (picked.IsNothing()) {
    forms::MsgBox("请选择单元格区域后再选择", forms::vbOKOnly, kAppTitle);
  } else {
    Text3.Text = tools::RangeBoxText(picked);
    if (picked.AreasCount() > 1) TimedMsgBox("该功能不支持对多区域进行操作", kAppTitle, forms::vbCritical, 3000);
  }
  tools::ShowAgain(*this);
}

void Frm_CelltoPicture::Text1_Click() {
  ResumeNext([this] {
    xl::FileDialog picker(xl::msoFileDialogFolderPicker);
    if (picker.Show() == -1) Text1.Text = picker.SelectedItems(1);
  });
}

void Frm_CelltoPicture::Command2_Click() { Unload(); }

xl::Range Frm_CelltoPicture::NamedRange() const {
  try {
    const std::string text = Text3.Text();
    if (xl::ReferenceSheet(text).empty()) return {};
    return tools::FieldRange(text);
  } catch (...) {
    return {};
  }
}

void Frm_CelltoPicture::RefuseRange(const char* text) {
  forms::MsgBox(text, forms::vbInformation, kAppTitle);
  Text3.SelStart = 0;
  Text3.SelLength = vb::Len(Text3.Text());
  ResumeNext([this] { Text3.SetFocus(); });
}

void Frm_CelltoPicture::Command1_Click() {
  const xl::Range range = NamedRange();
  if (range.IsNothing()) {
    forms::MsgBox("选中单元格区域，才可使用导出选区为图片功能", forms::vbInformation, "导出提醒");
    return;
  }
  if (range.AreasCount() > 1) return RefuseRange("只能选择一个区域！");
  if (range.Rows().Count() > kMostCells || range.Columns().Count() > kMostCells) return RefuseRange("选择区域太大！");
  Hide();
  if (Text1.Text().empty()) return;
  const std::string filter = vb::UCase(Combo1.Text());
  const std::string path = Text1.Text() + "/" + Text2.Text() + "." + Combo1.Text();
  // A file the person marked read-only is kept; the dialog comes back for another name.
  if (sys::IsReadOnlyFileAt(path)) {
    forms::MsgBox(KeptReadOnlyText({path}, "未导出"), forms::vbInformation, kAppTitle);
    tools::ShowAgain(*this);
    return;
  }
  // Anything of that name is asked about, a link too (dangling or not): the picture replaces it,
  // never writes through it.
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    // No changes nothing that the question could ask again: it returns to the dialog as Cancel does.
    const int answer = forms::MsgBox(path + "\r\n\r\n这个文件已经存在是否覆盖?", forms::vbYesNoCancel + forms::vbQuestion, kAppTitle);
    if (answer != forms::vbYes) {
      tools::ShowAgain(*this);
      return;
    }
  }
  const bool wps = State().HostName == "WPS";
  const std::string failure = wps ? ExportOnSheet(range, path) : ExportThroughWorkbook(range, path, filter);
  if (failure.empty()) sys::NoteFileWritten(path);
  else forms::MsgBox(failure, forms::vbInformation, kAppTitle);
  if (!wps) Unload();
}

std::string Frm_CelltoPicture::ExportThroughWorkbook(const xl::Range& range, const std::string& path,
                                                     const std::string& filter) {
  xl::Application& host = Host();
  xl::Workbook* first = host.ActiveWorkbook();
  host.SetScreenUpdating(false);
  xl::Workbook* temporary = nullptr;
  std::string failure;
  try {
    temporary = &host.Workbooks().Add();
    EnsureHelperAddinInstalled();
    xl::Worksheet& sheet = temporary->WorksheetAt(1);
    xl::ChartObject& chart = PasteTemplateChart(host, sheet);
    xl::PlaceShape(sheet, chart, chart.left, chart.top, range.Width() + 20, range.Height() + 20);
    // The range is selected on its own sheet, which need not be the active one; that workbook's
    // sheet shown before is shown again once the picture is taken.
    xl::Workbook* rangeBook = range.Parent().Parent();
    xl::Sheet* shown = rangeBook != nullptr ? rangeBook->ActiveSheet() : nullptr;
    range.Parent().Activate();
    range.Select();
    xl::CopyPicture(range);
    host.SetCutCopyMode(false);
    if (shown != nullptr) shown->Activate();
    temporary->Activate();
    PasteCoveringChart(host, chart);
    xl::PlaceShape(sheet, chart, chart.left, chart.top, range.Width(), range.Height());
    try {
      xl::ExportChart(chart, path, filter);
    } catch (...) {
      failure = ExportFailureText(filter);
    }
  } catch (const std::exception& e) {
    failure = HostErrorText(e);
  }
  if (temporary != nullptr) ResumeNext([temporary] { temporary->Close(false); });
  ResumeNext([first] {
    if (first != nullptr) first->Activate();
  });
  host.SetScreenUpdating(true);
  return failure;
}

std::string Frm_CelltoPicture::ExportOnSheet(const xl::Range& range, const std::string& path) {
  xl::Application& host = Host();
  xl::Worksheet* sheet = host.ActiveWorksheet();
  if (sheet == nullptr) return "不能导出图片。";
  const xl::Shape* picture = nullptr;
  const xl::Shape* chart = nullptr;
  std::string failure;
  try {
    xl::CopyPicture(range);
    picture = &xl::PastePicture(host, *sheet);
    xl::SelectShape(*sheet, picture->name);
    range.Copy();
    xl::ChartObject& added = xl::AddChartObject(*sheet, 0, 0, range.Width(), range.Height());
    chart = &added;
    PasteCoveringChart(host, added);
    try {
      xl::ExportChart(added, path);
    } catch (...) {
      failure = ExportFailureText(vb::UCase(Combo1.Text()));
    }
  } catch (const std::exception& e) {
    failure = HostErrorText(e);
  }
  for (const xl::Shape* added : {chart, picture})
    if (added != nullptr) xl::DeleteShape(*sheet, *added);
  return failure;
}

}  // namespace qor
