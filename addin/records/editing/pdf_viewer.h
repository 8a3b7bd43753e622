// Frm_size_pdf "PDF浏览": shows the PDF document of the active sheet's key or group. It finds the
// document itself from the active sheet when it loads and stays on top while the user works on.
//
// Its one control, AcroPDF1, always fills the window; it checks that a file is a PDF document, hands
// it to the desktop's PDF viewer through the shell, and shows the document itself a page at a time,
// each page whole in the view; the page keys and arrow keys turn the pages.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "platform/system/temporary_file.h"

namespace qor {

// True when the file begins with the PDF signature "%PDF-".
bool IsPdfFile(const std::string& path);

// The document view of the window: a picture of one page of the document, as large as fits whole
// in the view, from its top left corner.
class PdfView : public forms::Image {
 public:
  PdfView(forms::Form* form, std::string name, int index = -1);
  ~PdfView() override;
  PdfView(const PdfView&) = delete;
  PdfView& operator=(const PdfView&) = delete;
  const char* Kind() const override { return "PdfView"; }
  // Loads the document at path and shows its first page: false, with nothing loaded, when the file
  // is no PDF document or no viewer can show it.
  bool LoadFile(const std::string& path);
  // The document loaded; empty when none is.
  const std::string& File() const { return file_; }
  // The page shown (from 1) and the document's pages; 0 without a document or a drawing.
  int Page() const { return page_; }
  int PageCount() const { return pages_; }
  // Shows page `page`, kept within the document's pages.
  void ShowPage(int page);
  // The page shown drawn again for the view's present size.
  void FitPage();
  void FormUnloaded() override;

 private:
  // Page Down, Down and Right turn to the next page, Page Up, Up and Left to the one before, Home
  // and End to the first and the last.
  void TurnPage(int& keyCode, int shift);
  // The picture of the page lies in a file of its own in the temporary folder while it is shown.
  void DrawPage();
  void RemovePageFile();
  std::string file_;
  std::unique_ptr<sys::TemporaryFile> pageFile_;
  int page_ = 0;
  int pages_ = 0;
};

class Frm_size_pdf : public forms::Form {
 public:
  Frm_size_pdf();

  PdfView AcroPDF1{this, "AcroPDF1"};

 protected:
  void Form_Load() override;
  void Form_Resize() override;

 private:
  // Finds the document of the active sheet and loads it; refusals are timed notices.
  void LoadDocument();
  void FitView();
};

}  // namespace qor
