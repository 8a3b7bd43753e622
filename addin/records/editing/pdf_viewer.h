// Frm_size_pdf "PDF浏览": shows the PDF document of the active sheet's key or group. It finds the
// document itself from the active sheet when it loads and stays on top while the user works on.
//
// Its one control, AcroPDF1, always fills the window; it checks that a file is a PDF document, hands
// it to the desktop's PDF viewer through the shell, and shows the document's first page itself.
#pragma once

#include <string>

#include "platform/forms/form.h"

namespace qor {

// True when the file begins with the PDF signature "%PDF-".
bool IsPdfFile(const std::string& path);

// The document view of the window: a picture of the document's first page, at its size, from the
// top left corner.
class PdfView : public forms::Image {
 public:
  PdfView(forms::Form* form, std::string name, int index = -1);
  ~PdfView() override;
  PdfView(const PdfView&) = delete;
  PdfView& operator=(const PdfView&) = delete;
  const char* Kind() const override { return "PdfView"; }
  // Loads the document at path: false, with nothing loaded, when the file is no PDF document or no
  // viewer can show it.
  bool LoadFile(const std::string& path);
  // The document loaded; empty when none is.
  const std::string& File() const { return file_; }
  void FormUnloaded() override;

 private:
  // The picture of the page lies in a file of its own in the temporary folder while it is shown.
  void ShowFirstPage(const std::string& path);
  void RemovePageFile();
  std::string file_;
  std::string pageFile_;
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
