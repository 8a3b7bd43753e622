#include "addin/records/editing/pdf_viewer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "addin/frame/addin_state.h"
#include "addin/records/templates/record_file_list.h"
#include "common/data_paths.h"
#include "common/file_helpers.h"
#include "common/window_helpers.h"
#include "platform/forms/constants.h"
#include "platform/forms/desktop.h"
#include "platform/print/drawing_module.h"
#include "platform/print/page_canvas.h"
#include "platform/system/machine.h"
#include "platform/system/shell.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"

namespace qor {
namespace {

// The page keys' codes, beside the arrows' of the forms layer.
constexpr int kKeyPageUp = 33, kKeyPageDown = 34, kKeyEnd = 35, kKeyHome = 36;

// The picture of a page of a longer document with "n / m" and the page keys in its lower right
// corner, as a reader's page bar shows them: the person sees that there are more pages and how to
// reach them. The page as it was when it cannot be drawn on.
std::string WithPageNumber(const std::string& page, int number, int pages) {
  const std::optional<print::PictureInfo> info = print::Drawing().PingPicture(page);
  if (!info || info->columns <= 0 || info->rows <= 0) return page;
  constexpr double kPointsPerPixel = 0.75;  // the canvas draws in points at 96 DPI
  const double width = info->columns * kPointsPerPixel, height = info->rows * kPointsPerPixel;
  print::PageCanvas canvas(print::PageCanvas::Pixels{info->columns, info->rows});
  canvas.Picture(page, 0, 0, width, height);
  print::TextStyle style;
  style.face = "宋体";
  style.size = 9;
  style.wrap = false;
  style.align = print::Align::Center;
  const std::string text = std::to_string(number) + " / " + std::to_string(pages) + "  PgUp/PgDn";
  const print::TextSize size = canvas.Measure(text, style, 0);
  const double boxWidth = std::min(size.width + 8, width), boxHeight = std::min(size.height + 4, height);
  const double x = width - boxWidth, y = height - boxHeight;
  canvas.Fill(x, y, boxWidth, boxHeight, print::Colour{0.25, 0.25, 0.25});
  style.colour = print::Colour{1, 1, 1};
  canvas.TextInBox(text, style, x, y, boxWidth, boxHeight, print::VerticalAlign::Center, 0);
  return canvas.FinishPicture("PNG");
}

}  // namespace

bool IsPdfFile(const std::string& path) {
  constexpr std::string_view kSignature = "%PDF-";
  std::ifstream in(path, std::ios::binary);
  std::string head(kSignature.size(), '\0');
  return in.read(head.data(), static_cast<std::streamsize>(head.size())) && head == kSignature;
}

PdfView::PdfView(forms::Form* form, std::string name, int index) : Image(form, std::move(name), index) {
  forms::On(*this, &forms::Control::KeyDown, this, &PdfView::TurnPage);
}

PdfView::~PdfView() = default;

bool PdfView::LoadFile(const std::string& path) {
  if (!IsPdfFile(path)) return false;
  if (sys::ShellExecute("open", path) <= 32) return false;
  file_ = path;
  try {
    pages_ = print::Drawing().PdfPages(path);
  } catch (const std::exception&) {
    pages_ = 0;  // no drawing module: the document shows in the desktop's viewer only
  }
  page_ = pages_ > 0 ? 1 : 0;
  DrawPage();
  return true;
}

void PdfView::FormUnloaded() {
  file_.clear();
  page_ = pages_ = 0;
  RemovePageFile();
}

void PdfView::ShowPage(int page) {
  if (pages_ == 0) return;
  page_ = std::clamp(page, 1, pages_);
  DrawPage();
}

void PdfView::FitPage() { DrawPage(); }

void PdfView::TurnPage(int& keyCode, int) {
  switch (keyCode) {
    case kKeyPageDown:
    case forms::vbKeyDown:
    case forms::vbKeyRight: ShowPage(page_ + 1); break;
    case kKeyPageUp:
    case forms::vbKeyUp:
    case forms::vbKeyLeft: ShowPage(page_ - 1); break;
    case kKeyHome: ShowPage(1); break;
    case kKeyEnd: ShowPage(pages_); break;
    default: return;
  }
  keyCode = 0;
}

void PdfView::DrawPage() {
  RemovePageFile();
  if (page_ < 1) return;
  const int width = static_cast<int>(Width() / forms::TwipsPerPixelX());
  const int height = static_cast<int>(Height() / forms::TwipsPerPixelY());
  std::string page;
  try {
    page = print::Drawing().PdfPagePicture(file_, page_, std::max(width, 1), std::max(height, 1));
    if (pages_ > 1) page = WithPageNumber(page, page_, pages_);
  } catch (const std::exception&) {
    return;
  }
  if (page.empty()) return;
  auto file = std::make_unique<sys::TemporaryFile>("pdf-page.png", sys::SpecialFolder("Temp"));
  if (!file->Ok() || !file->Write(page)) return;
  file->Close();
  pageFile_ = std::move(file);
  Picture = pageFile_->Path().string();
}

void PdfView::RemovePageFile() {
  if (!pageFile_) return;
  pageFile_.reset();
  Picture = "";
}

Frm_size_pdf::Frm_size_pdf() : Form("Frm_size_pdf") {
  Caption = "PDF浏览";
  Icon = ProgramFolder() + "picture/pdf_viewer.bmp";
  SetClientSize(12000, 8655);
}

void Frm_size_pdf::Form_Load() {
  try {
    SetWindowTopmost(*this);
    LoadDocument();
  } catch (const std::exception&) {
    // A failing step ends the loading; the window stays as far as it got.
  }
}

void Frm_size_pdf::LoadDocument() {
  const std::string systemDatabase = GetSystemDatabasePath();
  if (systemDatabase.empty()) return;
  const std::optional<RecordFileOwner> owner = ViewedSheetOwner(systemDatabase, "不支持浏览功能");
  if (!owner) return;
  const auto fields = ReadRecordFileFields(systemDatabase, *owner, GroupRows::AllItemRows);
  if (!fields) return;
  if (fields->empty()) {
    RecordFileNotice(NoFilesSetText(*owner));
    return;
  }
  if (fields->front().IsNull()) return;
  const std::string list = vb::CStr(fields->front());
  if (list.empty()) {
    RecordFileNotice("【" + owner->name + "】没有设置文件");
    return;
  }
  const std::vector<std::string> pieces = SplitRecordFileList(list);
  // A name that points outside the picture folder is not loaded, as if the file were missing.
  if (pieces.size() == 1) {
    const std::string path = RecordPictureFile(pieces.front());
    if (!path.empty() && FileExists(path)) AcroPDF1.LoadFile(path);
  }
  FitView();
  Move(forms::ScreenWidthTwips() - Width(), 0);
}

// The client area: all of the window a control can fill (the window's outer size would reach under
// its frame).
void Frm_size_pdf::FitView() {
  AcroPDF1.Move(0, 0, ScaleWidth(), ScaleHeight());
  AcroPDF1.FitPage();
}

void Frm_size_pdf::Form_Resize() {
  xl::Application* host = State().HostApplication;
  if (host) host->SetScreenUpdating(false);
  FitView();
  if (host) host->SetScreenUpdating(true);
}

}  // namespace qor
