/*
 * Reads cells of a two-dimensional array by positions counted from 1 and builds the row texts that
 * the duplicate check compares.
 */
#include "addin/records/store/sheet_values.h"

#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace qor {

// Zero for other shapes lets the loops below run no pass at all.
long ValueRows(const vb::Variant& values) {
  if (!values.IsArray() || values.AsArray().Dimensions() != 2) return 0;
  return values.AsArray().Count(1);
}

long ValueColumns(const vb::Variant& values) {
  if (!values.IsArray() || values.AsArray().Dimensions() != 2) return 0;
  return values.AsArray().Count(2);
}

// The reference leads into the array itself, which is how BlankCellsToText changes it. Positions
// are not checked here; with lower bound 0, row 1 is index 0.
vb::Variant& ValueAt(const vb::Variant& values, long row, long column) {
  vb::Array& a = values.AsArray();
  return a(a.LBound(1) + row - 1, a.LBound(2) + column - 1);
}

std::string ValueText(const vb::Variant& values, long row, long column) {
  const vb::Variant& v = ValueAt(values, row, column);
  return v.IsEmpty() || v.IsNull() ? std::string() : vb::CStr(v);
}

// Separators keep empty fields in place: "a" and "" give "♂a♂", while two empty fields give an
// empty text.
std::string FieldsKey(const std::vector<std::string>& fields) {
  std::string key;
  bool any = false;
  for (const std::string& f : fields) {
    key += "♂" + f;
    any = any || !f.empty();
  }
  return any ? key : std::string();
}

// A start column past the last one gives the empty text.
std::string RowFieldsKey(const vb::Variant& values, long row, long from) {
  std::vector<std::string> fields;
  for (long c = from; c <= ValueColumns(values); ++c) fields.push_back(ValueText(values, row, c));
  return FieldsKey(fields);
}

void BlankCellsToText(const vb::Variant& values) {
  for (long r = 1; r <= ValueRows(values); ++r)
    for (long c = 1; c <= ValueColumns(values); ++c) {
      vb::Variant& v = ValueAt(values, r, c);
      if (v.IsEmpty() || v.IsNull()) v = vb::Variant("");
    }
}

bool IsTrueText(const vb::Variant& value) {
  if (value.IsEmpty() || value.IsNull()) return false;
  return vb::UCase(vb::CStr(value)) == "TRUE";
}

}  // namespace qor
