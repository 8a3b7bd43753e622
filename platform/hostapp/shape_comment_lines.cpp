// The script lines "shapes" and "comments": each drawing object of the active sheet (name, type,
// top left cell, size in points) and each comment (cell, author, text, box size, picture fill).
#include <cstdio>
#include <ostream>

#include "platform/hostapp/host_session.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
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

}  // namespace

void HostSession::PrintShapes() {
  xl::Worksheet* sheet = app_->ActiveWorksheet();
  if (sheet == nullptr) return;
  for (const auto& shape : sheet->Shapes()) {
    const auto* picture = dynamic_cast<const xl::Picture*>(shape.get());
    const std::string kind = picture != nullptr ? "picture" : "shape";
    out_ << "shape " << shape->name << " " << kind << " "
         << sheet->Cells(shape->topLeftRow, shape->topLeftColumn).Address(false, false) << " "
         << Size(shape->width, shape->height) << "\n";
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
