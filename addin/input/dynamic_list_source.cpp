/*
 * Turns a stored list definition into a grid of source values and puts a set of values on a cell
 * as its validation list. The definition's option string picks a cell range or a base-data table,
 * and both are read through one accessor that hides their different array layouts. The value set
 * drops duplicates, keeps the order of arrival and supplies the list's text. A source that cannot
 * be read comes back as a grid that is not loaded, which callers have to test before using it.
 */
#include "addin/input/dynamic_list_source.h"

#include "addin/frame/addin_state.h"
#include "addin/input/dynamic_list_settings.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/resume_next.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/validation.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

// Shared blank that At can return by reference for a position without a value.
const vb::Variant kBlank;

std::string FieldText(const vb::Array& rows, long field, long row) {
  const vb::Variant& v = rows(rows.LBound(1) + field, row);
  // Null and empty fields become empty text before CStr is reached, which cannot convert Null.
  return v.IsNull() || v.IsEmpty() ? std::string() : vb::CStr(v);
}

// The kind a value keeps in a value set: numbers, texts, dates, booleans, and blanks (with errors).
char KindOf(const vb::Variant& v) {
  if (v.IsNumber()) return 'n';
  if (v.IsString()) return 's';
  if (v.IsDate()) return 'd';
  if (v.IsBool()) return 'b';
  return 'e';
}

}  // namespace

bool DynamicListDefinition::Flag(int position) const {
  // Position 6 reads flags[5], which is "1" in "10100100"; a string that is too short gives false.
  return position >= 1 && static_cast<std::size_t>(position) <= flags.size() && flags[position - 1] == '1';
}

DynamicListDefinition DefinitionAt(const vb::Variant& definitions, long index) {
  const vb::Array& rows = definitions.AsArray();
  // The index counts from 0, whatever the array's lower bound is.
  const long row = rows.LBound(2) + index;
  DynamicListDefinition d;
  d.flags = FieldText(rows, 1, row);
  d.area = FieldText(rows, 3, row);
  d.source = FieldText(rows, 4, row);
  d.sourceName = FieldText(rows, 5, row);
  d.workbook = FieldText(rows, 7, row);
  return d;
}

const vb::Variant& SourceGrid::At(long row, long column) const {
  if (row < 1 || column < 1 || row > rows_ || column > columns_) return kBlank;
  // With names, row 1 is the names and each later row moves up by one, so grid row 2 reads the
  // first data row.
  if (!names_.empty()) {
    if (row == 1) return static_cast<std::size_t>(column) <= names_.size() ? names_[column - 1] : kBlank;
    --row;
  }
  const vb::Array& a = values_.AsArray();
  if (byField_) {
    if (column > a.Count(1)) return kBlank;
    // A table's array is (field, row), so the indexes swap: row 3, column 2 reads the second field
    // of the third record.
    return a(a.LBound(1) + column - 1, a.LBound(2) + row - 1);
  }
  return a(a.LBound(1) + row - 1, a.LBound(2) + column - 1);
}

SourceGrid SourceGrid::OfCellRange(const DynamicListDefinition& definition) {
  SourceGrid grid;
  xl::Application* host = State().HostApplication;
  if (host == nullptr) return grid;
  xl::Workbook* book = nullptr;
  for (const auto& open : host->Workbooks().All())
    if (open->Name() == definition.workbook) book = open.get();
  if (book == nullptr) return grid;
  // The cast also turns a sheet that is not a worksheet into null.
  auto* sheet = dynamic_cast<xl::Worksheet*>(book->FindSheet(definition.sourceName));
  if (sheet == nullptr) return grid;
  try {
    vb::Variant values = sheet->Range(definition.source).Value();
    // A single cell's Value is a plain value, so it is wrapped in a 1 by 1 array for At to index.
    if (!values.IsArray()) {
      vb::Array one(1, 1, 1, 1);
      one(1, 1) = std::move(values);
      values = vb::Variant(std::move(one));
    }
    grid.rows_ = values.AsArray().Count(1);
    grid.columns_ = values.AsArray().Count(2);
    grid.values_ = std::move(values);
    // Set last, so that an error above leaves the grid marked as not loaded.
    grid.loaded_ = true;
  } catch (...) {
  }
  return grid;
}

SourceGrid SourceGrid::OfBaseData(const std::string& table, bool namesFirst) {
  SourceGrid grid;
  const std::string database = GetSystemDatabasePath();
  if (database.empty() || table.empty()) return grid;
  vb::Variant rows = QueryTableRows(database, "", table, "");
  if (!rows.IsArray()) return grid;
  grid.byField_ = true;
  grid.columns_ = rows.AsArray().Count(1);
  grid.rows_ = rows.AsArray().Count(2);
  if (namesFirst) {
    const vb::Variant columns = GetQueryColumns(database, "", table);
    // The row and column counts are already set on this return while the values are still missing,
    // so Loaded is the test to use, not Rows.
    if (!columns.IsArray()) return grid;
    const vb::Array& c = columns.AsArray();
    for (long i = c.LBound(2); i <= c.UBound(2); ++i) grid.names_.push_back(c(c.LBound(1), i));
    ++grid.rows_;
  }
  grid.values_ = std::move(rows);
  grid.loaded_ = true;
  return grid;
}

SourceGrid LoadDefinitionSource(const vb::Variant& definitions, long index, bool namesFirst,
                                DynamicListDefinition& definition) {
  try {
    definition = DefinitionAt(definitions, index);
    return definition.Flag(kCellRangeSource) ? SourceGrid::OfCellRange(definition)
                                             : SourceGrid::OfBaseData(definition.sourceName, namesFirst);
  } catch (...) {
    return {};
  }
}

std::string ListValueText(const vb::Variant& value) {
  if (value.IsString()) return value.AsString();
  if (value.IsEmpty() || value.IsNull() || value.IsError()) return {};
  return vb::CStr(value);
}

bool HasListText(const vb::Variant& value, std::string_view text) {
  if (value.IsString()) return value.AsString() == text;
  return ListValueText(value) == text;
}

void ValueSet::Add(const vb::Variant& value) {
  std::string text = ListValueText(value);
  // Every value without text (an empty cell, an empty text, Null) is the one blank entry.
  std::string key = text.empty() ? std::string() : KindOf(value) + text;
  // The number 1 has the key "n1" and the text "1" the key "s1", so both are kept and the list
  // shows 1 twice.
  if (keys_.insert(std::move(key)).second) texts_.push_back(std::move(text));
}

std::string ValueSet::ListText() const {
  std::string out;
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    // A blank entry keeps its place: A, blank, B gives "A,,B".
    if (i > 0) out += ',';
    out += texts_[i];
  }
  return out;
}

bool ReenterLevelCells(const std::vector<xl::Range>& cells, bool ask) {
  AddinState& state = State();
  // Clearing cells raises the host's change event, and this flag keeps the event handlers out
  // meanwhile. Both ways out have to reset it.
  state.EventsSuspended = true;
  if (ask && forms::MsgBox("是否重新输入？", forms::vbYesNo, "Morvel工具箱") != forms::vbYes) {
    ScreenUpdatingOn();
    state.EventsSuspended = false;
    return false;
  }
  for (const xl::Range& cell : cells) {
    // Guarded one by one, so that a cell that refuses to be cleared still loses its list and the
    // remaining cells are still handled.
    ResumeNext([&] { cell.ClearContents(); });
    ResumeNext([&] { cell.Validation().Delete(); });
  }
  state.EventsSuspended = false;
  return true;
}

void ApplyValueList(const xl::Range& cell, const ValueSet& values, bool showError) {
  const xl::Validation validation = cell.Validation();
  // The old list goes first, because Excel refuses Add on a cell that already has a validation.
  ResumeNext([&] { validation.Delete(); });
  if (!values.Empty()) {
    bool added = false;
    ResumeNext([&] {
      validation.Add(xl::xlValidateList, xl::xlValidAlertStop, xl::xlBetween, values.ListText());
      // Reached when Add did not fail, so the keystroke below is not sent for a list the host
      // refused.
      added = true;
    });
    xl::Application* host = State().HostApplication;
    if (added && host != nullptr && State().HostName == "Excel") ResumeNext([&] { host->SendKeys("%{down}", true); });
  }
  ResumeNext([&] { validation.SetShowError(showError); });
}

void ScreenUpdatingOn() {
  if (xl::Application* host = State().HostApplication) host->SetScreenUpdating(true);
}

}  // namespace qor
