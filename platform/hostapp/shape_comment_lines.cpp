// The script lines "shapes" and "comments": each drawing object of the active sheet (name, type,
// top left cell, size in points; a control's caption, link, state and print flag) and each comment
// (cell, author, text, box size, picture fill).
#include <cstdio>
#include <ostream>

#include "platform/hostapp/host_session.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/form_controls.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace hostapp {
namespace {

std::string Points(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string Size(double width, double height) { return Points(width) + "x" + Points(height); }

// What a check box, option button or group box shows: its caption, the cell it is linked to, its
// state and whether it prints.
std::string ControlLook(const xl::FormControl& control) {
  std::string look = " [" + vb::Replace(control.caption, "\n", "\\n") + "]";
  if (!control.linkedCell.empty()) look += " link=" + control.linkedCell;
  if (control.kind != xl::FormControl::Kind::GroupBox)
    look += control.value == xl::xlOn ? " on" : control.value == xl::xlMixed ? " mixed" : " off";
  if (!control.printObject) look += " noprint";
  return look;
}

std::string KindWord(const xl::Shape& shape) {
  if (dynamic_cast<const xl::Picture*>(&shape) != nullptr) return "picture";
  const auto* control = dynamic_cast<const xl::FormControl*>(&shape);
  if (control == nullptr) return "shape";
  switch (control->kind) {
    case xl::FormControl::Kind::CheckBox:
      return "checkbox";
    case xl::FormControl::Kind::OptionButton:
      return "optionbutton";
    default:
      return "groupbox";
  }
}

}  // namespace

void HostSession::PrintShapes() {
  xl::Worksheet* sheet = app_->ActiveWorksheet();
  if (sheet == nullptr) return;
  for (const auto& shape : sheet->Shapes()) {
    out_ << "shape " << shape->name << " " << KindWord(*shape) << " "
         << sheet->Cells(shape->topLeftRow, shape->topLeftColumn).Address(false, false) << " "
         << Size(shape->width, shape->height);
    if (const auto* control = dynamic_cast<const xl::FormControl*>(shape.get())) out_ << ControlLook(*control);
    out_ << "\n";
  }
}

void HostSession::PrintComments() {
  xl::Worksheet* sheet = app_->ActiveWorksheet();
  if (sheet == nullptr) return;
  for (const auto& [at, data] : sheet->CommentMap()) {
    out_ << "comment " << sheet->Cells(at.first, at.second).Address(false, false) << " [" << data.author << "] "
         << vb::Replace(data.text, "\n", "\\n") << " | " << Size(data.width, data.height)
         << (data.fillPicture.empty() ? std::string() : " fill " + data.fillExtension) << "\n";
  }
}

}  // namespace hostapp
