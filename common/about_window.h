// The about window "关于" of the add-in and of the set-up program: the banner with the product name,
// the running version, the maker's contact block between two grey lines, and the close button. The
// window lays out and loads the same controls in both programs; each program gives the tops of its
// rows, its text size, and what the button and the links do.
#pragma once

#include <string>

#include "common/window_helpers.h"
#include "platform/forms/form.h"

namespace qor {

class AboutWindow;

// What one program's about window makes of the shared layout. Places are in twips; the headings
// stand at x 240, the version line and the contact captions at x 1320, the values at x 2400.
struct AboutWindowParts {
  long width = 0;   // the client area
  long height = 0;
  long bannerWidth = 0;  // Image1, stretched, 975 high in the top left corner, at most the window's width
  long productLeft = 0;  // lblProduct, 360 from the top
  long titleTop = 0;     // lblTitle "软件版本"
  long versionTop = 0;   // lblVersion
  long firstLineTop = 0;
  long contactTop = 0;  // Label8 "联系方式"
  // The contact rows top to bottom: 公众号 (Label1(1), Label2), 联系邮箱 (Label3, Label4),
  // 使用帮助 (Label1(0), Label5), 定制开发 (Label1(2), Label9).
  long captionTops[4] = {};
  long valueTops[4] = {};
  long secondLineTop = 0;
  ControlPlace closeButton;  // Command1 "关闭"
  const char* articleCaption = "";  // the caption before the article link
  double textSize = 0;               // of the version line and the contact captions
  void (*close)(AboutWindow& window) = nullptr;    // Command1
  void (*article)(AboutWindow& window) = nullptr;  // Label2, the article collection
  void (*contact)(AboutWindow& window) = nullptr;  // Label5 and Label9
};

class AboutWindow : public forms::Form {
 public:
  forms::Image Image1{this, "Image1"};
  forms::Label lblProduct{this, "lblProduct"};
  forms::Label lblTitle{this, "lblTitle"};
  forms::Label lblVersion{this, "lblVersion"};
  forms::Shape Line1{this, "Line1"};
  forms::Label Label8{this, "Label8"};
  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 2};
  forms::Label Label2{this, "Label2"};
  forms::Label Label3{this, "Label3"};
  forms::Label Label4{this, "Label4"};
  forms::Label Label5{this, "Label5"};
  forms::Label Label9{this, "Label9"};
  forms::Shape Line2{this, "Line2"};
  forms::CommandButton Command1{this, "Command1"};

 protected:
  // Lays out the controls, sets their texts and binds the clicks to the program's parts.
  AboutWindow(std::string name, const AboutWindowParts& parts);

  // Caption "关于 " and the running version: "软件版本： 4.0".
  void Form_Load() override;
};

}  // namespace qor
