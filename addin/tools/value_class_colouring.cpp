// The mode 赋值 of the colour statistics: the records of a record sheet (rows or columns of the data
// range) are graded by the alert colours the tolerance check left on their cells.
#include <array>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/store/sheet_kind.h"
#include "addin/tools/colour_statistics.h"
#include "addin/tools/dialog_idioms.h"
#include "addin/tools/frm_colorcount.h"
#include "addin/tools/write_refusals.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/resume_next.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using tools::Host;

namespace {

constexpr const char* kOnlyKeySheets = "仅支持[项目明细规则]主键核校";
constexpr const char* kEmptyAddress = "单元格地址为空";

const char* const kSystemSheets[] = {"通讯录",   "发件箱",       "单列录入规则设置", "目录清单",
                                     "录入模板清单", "输出模板清单", "单列录入基础数据", "多列录入规则设置",
                                     "收藏夹",   "项目明细规则", "录入规则设置",     "输出规则设置"};

// The results of one record: qualified grade, unqualified grade and unqualified colour (index 1 to
// 4 of the alert colours, 0 for none).
struct RecordGrade {
  std::string qualified, unqualified;
  int colour = 0;
};

struct GradeTexts {
  std::string qualified, deviation, upperControl, lowerControl;  // Text4(0) … Text4(3)
};

// The grade of one record from the colour texts of its cells in scan order.
RecordGrade GradeRecord(const std::vector<std::string>& cells, const std::array<std::string, 4>& alerts,
                        const GradeTexts& texts) {
  RecordGrade grade;
  for (const std::string& cell : cells) {
    int hit = 0;
    for (int k = 0; k < 4 && hit == 0; ++k)
      if (cell == alerts[k]) hit = k + 1;
    if (hit == 0) {
      grade.qualified = texts.qualified;
      continue;
    }
    grade.qualified.clear();
    const std::string& given = hit == 2 ? texts.upperControl : hit == 3 ? texts.lowerControl : texts.deviation;
    grade.unqualified = given;
    if (!given.empty()) grade.colour = hit;
    if (hit == 1 || hit == 4) break;  // a deviation decides the record
  }
  return grade;
}

// Nothing when the text names no range the host can find.
xl::Range Resolve(const std::string& text) {
  try {
    return tools::FieldRange(text);
  } catch (...) {
    return xl::Range();
  }
}

bool SingleArea(const xl::Range& range) { return !range.IsNothing() && range.AreasCount() == 1; }

void ClearArea(tools::WriteRefusals& refusals, const xl::Range& area) {
  refusals.Run([&] { area.Interior().SetColorIndex(xl::xlNone); });
  refusals.Run([&] { area.ClearContents(); });
  refusals.Run([&] { area.ClearComments(); });
}

}  // namespace

bool Frm_Colorcount::cellMerge(const xl::Range& range) {
  bool merged = false;
  tools::ForEachCell(range, [&](const xl::Range& cell) {
    if (merged) return;
    const std::string area = cell.MergeArea().Address();
    if (cell.Address() != area && !area.empty()) merged = true;
  });
  if (merged) Hint("不支持选择区域有合并单元格");
  return merged;
}

void Frm_Colorcount::coloursavedata() {
  const std::string systemDatabase = GetSystemDatabasePath();
  if (systemDatabase.empty()) return;
  const xl::Sheet* active = Host().ActiveSheet();
  if (active == nullptr) return;
  const std::string sheetName = active->Name();
  for (const char* name : kSystemSheets)
    if (sheetName == name) return Hint(kOnlyKeySheets);
  const xl::Range data = Resolve(Text1.Text());
  xl::Range target = Resolve(Text2.Text());
  if (Text1.Text().empty()) return Hint(kEmptyAddress, &Text1);
  if (!SingleArea(data)) return Hint("数据单元格只能选择一个区域", &Text1);
  if (cellMerge(data)) return;
  if (Text2.Text().empty()) return Hint(kEmptyAddress, &Text2);
  if (!SingleArea(target)) return Hint("数据单元格只能选择一个区域", &Text2);
  if (Text3[0].Text().empty()) return Hint(kEmptyAddress, &Text3[0]);
  const xl::Range qualifiedArea = Resolve(Text3[0].Text());
  if (!SingleArea(qualifiedArea)) return Hint("单元格只能选择一个区域", &Text3[0]);
  if (cellMerge(qualifiedArea)) return;
  if (Text3[1].Text().empty()) return Hint(kEmptyAddress, &Text3[1]);
  const xl::Range unqualifiedArea = Resolve(Text3[1].Text());
  if (!SingleArea(unqualifiedArea)) return Hint("数据单元格只能选择一个区域", &Text3[1]);
  if (cellMerge(unqualifiedArea)) return;
  if (data.Value().IsEmpty()) return Hint("选择区域无数据", &Text1);

  // Reading: the colour text of every data cell, and the alert colours of the program folder.
  const long rows = data.Rows().Count(), columns = data.Columns().Count();
  std::vector<std::vector<std::string>> colours(rows, std::vector<std::string>(columns));
  for (long r = 0; r < rows; ++r)
    for (long c = 0; c < columns; ++c) colours[r][c] = GetColor(data.Cells(r + 1, c + 1).Interior().Color());
  std::array<std::string, 4> alerts;
  bool alertsSet = false;
  const vb::Variant colourRows = QueryTableRows(GetLocalSystemDatabasePath(), "", "colourset", "");
  if (colourRows.IsArray() && colourRows.AsArray().UBound(1) >= 4 && vb::Val(vb::CStr(colourRows.AsArray()(0, 0))) == 1) {
    alertsSet = true;
    for (int k = 0; k < 4; ++k) {
      const vb::Variant& field = colourRows.AsArray()(k + 1, 0);
      alerts[k] = field.IsNull() ? "" : vb::CStr(field);
      alertsSet = alertsSet && !alerts[k].empty();
    }
  }
  const SheetKind kind = GetSheetKind(systemDatabase, sheetName);
  if (kind == NotRecordSheet) return Hint(kOnlyKeySheets);
  if (kind == BaseDataSheet) return Hint("不支持基础数据表核校");
  if (!alertsSet) return Hint("未设置超差提示颜色");

  // Grading, one record per row (横向统计) or per column.
  const bool byRows = Check4.Value() == forms::vbChecked;
  const GradeTexts texts{Text4[0].Text(), Text4[1].Text(), Text4[2].Text(), Text4[3].Text()};
  const long n = byRows ? rows : columns;
  std::vector<RecordGrade> grades;
  grades.reserve(n);
  for (long r = 0; r < n; ++r) {
    std::vector<std::string> cells;
    if (byRows)
      cells = colours[r];
    else
      for (long row = 0; row < rows; ++row) cells.push_back(colours[row][r]);
    grades.push_back(GradeRecord(cells, alerts, texts));
  }

  // Clearing happens while the host's events are still handled; the writing does not.
  // A change the host refuses (a protected record sheet) is skipped and told once at the end.
  tools::WriteRefusals refusals;
  ClearArea(refusals, qualifiedArea);
  ClearArea(refusals, unqualifiedArea);
  State().EventsSuspended = true;
  xl::Worksheet& sheet = qualifiedArea.Parent();
  auto writeBlock = [&](const xl::Range& area, bool qualified) {
    vb::Array block = byRows ? vb::Array(1, n, 1, 1) : vb::Array(1, 1, 1, n);
    for (long r = 0; r < n; ++r) {
      const std::string& text = qualified ? grades[r].qualified : grades[r].unqualified;
      if (!text.empty()) block.Data()[r] = text;
    }
    const xl::Range first = area.Parent().Cells(area.Row(), area.Column());
    refusals.Run([&] { xl::PutEntered(first.Resize(byRows ? n : 1, byRows ? 1 : n), vb::Variant(block)); });
  };
  if (qualifiedArea.Row() == unqualifiedArea.Row() && qualifiedArea.Column() == unqualifiedArea.Column()) {
    for (RecordGrade& grade : grades)
      if (grade.unqualified.empty() && !grade.qualified.empty()) grade.unqualified = grade.qualified;
    writeBlock(unqualifiedArea, false);
  } else {
    writeBlock(qualifiedArea, true);
    writeBlock(unqualifiedArea, false);
  }
  const bool colouring = Check3.Value() == forms::vbChecked;
  if (colouring)
    for (long r = 0; r < n; ++r) {
      if (grades[r].colour == 0) continue;
      refusals.Run([&] {
        sheet.Cells(unqualifiedArea.Row() + (byRows ? r : 0), unqualifiedArea.Column() + (byRows ? 0 : r))
            .Interior()
            .SetColor(vb::CLng(alerts[grades[r].colour - 1]));
      });
    }

  // The target: the first deviation record decides, else the internal-control records do.
  if (target.Count() == 1 && !texts.deviation.empty()) {
    std::string summary = texts.qualified;
    int colour = 0;
    for (const RecordGrade& grade : grades) {
      if (grade.colour == 1 || grade.colour == 4) {
        summary = grade.unqualified;
        colour = grade.colour;
        break;
      }
      if (grade.colour == 2 || grade.colour == 3) {
        if (summary == texts.qualified) summary = grade.unqualified;
        if (colour == 0) colour = grade.colour;
      }
    }
    ClearArea(refusals, target);
    if (colour == 0 && summary.empty()) summary = "合格";
    refusals.Run([&] { xl::PutEntered(target, vb::Variant(summary)); });
    if (colouring && colour != 0) refusals.Run([&] { target.Interior().SetColor(vb::CLng(alerts[colour - 1])); });
  }
  State().EventsSuspended = false;
  refusals.Tell();
}

}  // namespace qor
