#include "addin/frame/selection_file_pickers.h"

#include <string>
#include <vector>

#include "common/data_paths.h"
#include "common/file_helpers.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

// The parts of a dialog answer: one full path, or the folder followed by the chosen names.
std::vector<std::string> AnswerParts(const std::string& answer) { return vb::Split(answer, std::string(1, '\0')); }

std::string UpperExtension(const std::string& name) { return vb::UCase(GetFileExtension(name)); }

// Several files for a picture cell: a first PDF alone; otherwise the picture names (JPG, BMP)
// joined by ";" until a name of another kind ends the run.
std::string PictureNames(const std::vector<std::string>& names) {
  std::string kind = UpperExtension(names.front()), value;
  for (const std::string& name : names) {
    if (kind == "PDF") {
      value = name;
      break;
    }
    if (kind == "JPG" || kind == "BMP") {
      kind = UpperExtension(name);
      if (kind == "BMP" || kind == "JPG") value += (value.empty() ? "" : ";") + name;
    }
  }
  return value;
}

}  // namespace

// The names go in as texts: a file named "=1+1.xltx" or "'0012.xltx" is that name, never a formula
// or a prefixed text.
void PickFilesForSelection(xl::Worksheet& sheet, const xl::Range& target) {
  const std::string name = sheet.Name();
  const long row = target.Row(), column = target.Column();
  const std::string folder = WithSeparator(GetDataFolder());
  if (name == "项目明细规则") {
    if (row != 2 || sheet.Cells(1, column).Text() != "图片") return;
    const std::string answer = ShowFileDialog(false, "选择文档", "文件(*.jpg),*.bmp,pdf)|*.jpg;*.bmp;*.pdf", "", "",
                                              folder + "picture");
    if (answer.empty()) return;
    std::vector<std::string> parts = AnswerParts(answer);
    const std::string value = parts.size() == 1
                                  ? GetFileNameOfPath(parts[0])
                                  : PictureNames(std::vector<std::string>(parts.begin() + 1, parts.end()));
    xl::PutValues(sheet.Cells(row, column), vb::Variant(value));
    return;
  }
  const bool inputList = name == "录入模板清单", outputList = name == "输出模板清单";
  if ((!inputList && !outputList) || column != 2) return;
  const std::string answer =
      inputList ? ShowFileDialog(false, "选择录入模板", "excel文件(*.xltx)|*.xltx", "", "", folder + "录入模板")
                : ShowFileDialog(false, "选择文件", "文件(*.xls*,*.doc*)|*.xls*;*.doc*", "", "", folder + "输出模板");
  if (answer.empty()) return;
  std::vector<std::string> parts = AnswerParts(answer);
  if (parts.size() == 1) xl::PutValues(sheet.Cells(row, 2), vb::Variant(GetFileNameOfPath(parts[0])));
}

}  // namespace qor
