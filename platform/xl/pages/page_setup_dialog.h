// The host's page setup dialog (Application.Dialogs(xlDialogPageSetup)): orientation, paper size,
// zoom, margins in centimetres and the header and footer texts of the active sheet, each box with
// the label that says what it holds. It is a host form named "PageSetup" handed to the UI driver;
// OK writes what it shows into the sheet's page setup, Cancel (or closing it) leaves the page setup
// as it was.
#pragma once

#include "platform/forms/form.h"
#include "platform/xl/model/dialog.h"
#include "platform/xl/model/page_drawing.h"

namespace xl {

class Application;
class PageSetup;

class PageSetupDialog : public forms::Form {
 public:
  explicit PageSetupDialog(PageSetup& setup);

  forms::OptionButton Portrait{this, "Portrait"};
  forms::OptionButton Landscape{this, "Landscape"};
  forms::Label PaperSizeLabel{this, "PaperSizeLabel"};
  forms::ComboBox PaperSize{this, "PaperSize"};
  forms::Label ZoomLabel{this, "ZoomLabel"};
  forms::TextBox Zoom{this, "Zoom"};  // a percentage; empty keeps fitting to pages
  // The margins, in centimetres, each after its label: 上, 下, 左, 右, 页眉, 页脚.
  forms::Frame Margins{this, "Margins"};
  forms::ControlArray<forms::Label> MarginLabel{this, "MarginLabel", 0, 5};
  forms::TextBox TopMargin{this, "TopMargin"};
  forms::TextBox BottomMargin{this, "BottomMargin"};
  forms::TextBox LeftMargin{this, "LeftMargin"};
  forms::TextBox RightMargin{this, "RightMargin"};
  forms::TextBox HeaderMargin{this, "HeaderMargin"};
  forms::TextBox FooterMargin{this, "FooterMargin"};
  // The header's and the footer's three parts, each after its label 左, 中, 右 in its frame.
  forms::Frame Header{this, "Header"};
  forms::Frame Footer{this, "Footer"};
  forms::ControlArray<forms::Label> HeaderLabel{this, "HeaderLabel", 0, 2};
  forms::ControlArray<forms::Label> FooterLabel{this, "FooterLabel", 0, 2};
  forms::TextBox LeftHeader{this, "LeftHeader"};
  forms::TextBox CenterHeader{this, "CenterHeader"};
  forms::TextBox RightHeader{this, "RightHeader"};
  forms::TextBox LeftFooter{this, "LeftFooter"};
  forms::TextBox CenterFooter{this, "CenterFooter"};
  forms::TextBox RightFooter{this, "RightFooter"};
  forms::CommandButton OK{this, "OK"};
  forms::CommandButton Cancel{this, "Cancel"};

  // True once OK has written the page setup.
  bool Accepted() const { return accepted_; }

 protected:
  void Form_Load() override;

 private:
  void OK_Click();
  void Cancel_Click();
  PageSetup& setup_;
  bool accepted_ = false;
};

}  // namespace xl
