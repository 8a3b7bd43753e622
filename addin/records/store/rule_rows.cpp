#include "addin/records/store/rule_rows.h"

#include <cmath>
#include <exception>

#include "addin/frame/addin_state.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr const char* kRecordBlock = "记录更多";
// Six digits are read of a tag: no place lies beyond this.
constexpr long kMaxRulePlace = 999999;

xl::Worksheet* RuleSheet(const std::string& name) {
  xl::Application* host = State().HostApplication;
  if (host == nullptr || host->ActiveWorkbook() == nullptr) return nullptr;
  for (const auto& sheet : host->ActiveWorkbook()->Worksheets())
    if (sheet->Name() == name) return sheet.get();
  return nullptr;
}

// Columns B to G of a row, each text as the text it is (an item 0012, 1-2 or =1+1 is stored so).
void WriteValues(xl::Worksheet& sheet, long row, const RuleRowValues& v) {
  vb::Array cells(0, 0, 0, 5);
  cells(0, 0) = v.templateFile;
  cells(0, 1) = v.key;
  cells(0, 2) = v.item;
  cells(0, 3) = v.address;
  cells(0, 4) = v.folder;
  cells(0, 5) = v.tag;
  xl::PutValues(sheet.Cells(row, 2).Resize(1, 6), vb::Variant(std::move(cells)));
}

}  // namespace

bool AppendRuleRow(const std::string& ruleSheet, const RuleRowValues& values) {
  xl::Worksheet* sheet = RuleSheet(ruleSheet);
  if (sheet == nullptr) return false;
  if (sheet->ProtectContents()) {
    xl::ProtectOptions open;
    open.drawingObjects = false;
    open.contents = false;
    open.scenarios = false;
    sheet->Protect("", open);
  }
  const long last = sheet->Cells(xl::kMaxRows, 2).End(xl::xlUp).Row();
  const double number = vb::Val(vb::CStr(sheet->Cells(last, 1).Value())) + 1;
  sheet->Cells(last + 1, 1).SetValue(number);
  WriteValues(*sheet, last + 1, values);
  return true;
}

bool OverwriteRuleRow(const std::string& ruleSheet, const RuleRowValues& values) {
  xl::Application* host = State().HostApplication;
  if (host == nullptr || host->ActiveWorksheet() == nullptr) return false;
  const xl::Range selection = host->Selection();
  if (selection.IsNothing()) return false;
  if (selection.Parent().Name() != ruleSheet) return true;
  WriteValues(selection.Parent(), selection.Row(), values);
  return true;
}

RuleTag ReadRuleTag(const std::string& tag) {
  if (vb::Len(tag) <= 2) return {};
  const std::string kind = vb::Left(tag, 2);
  // The number is compared before it is converted: "1e300" (or "1e999", beyond a Double) is no
  // place of anything.
  double number = 0;
  try {
    number = vb::Val(vb::Mid(tag, 3, 6));
  } catch (const std::exception&) {
    return {};
  }
  if (!(std::fabs(number) <= static_cast<double>(kMaxRulePlace))) return {};
  const long n = static_cast<long>(number);
  if (kind == "标题") return {RuleCellRole::RuleTitleCell, n};
  // A record cell names an item by its place, a whole number from 1; a tag with any other number
  // ("记录-1", "记录1.5") names none, and its rule is passed over.
  if (kind == "记录" && number == 0) return {RuleCellRole::RuleRecordBlock, 0};
  if (kind == "记录" && number >= 1 && number == std::floor(number)) return {RuleCellRole::RuleRecordCell, n};
  return {};
}

long RecordItemPlace(const std::string& tag) {
  const RuleTag read = ReadRuleTag(tag);
  return read.role == RuleCellRole::RuleRecordCell ? read.n : 0;
}

std::string TitleRuleTag(long place) { return "标题" + std::to_string(place); }

std::string RecordRuleTag(const std::string& item, long place) {
  return item == kRecordBlock ? std::string(kRecordBlock) : "记录" + std::to_string(place);
}

}  // namespace qor
