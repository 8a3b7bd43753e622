/*
 * Judges one cell value against the field that will hold it and marks the cell with the result.
 * CheckCellFieldByItem picks the field, CheckCellAgainstField asks FieldFinding for the finding
 * text, and CellMarks puts that text and the fill on the sheet. A FieldCheckRun carries the
 * options and the key lookups from cell to cell. The overloads without a run build one for a
 * single cell, so a loop over many cells should create one run and pass it on.
 */
#include "addin/records/editing/cell_field_check.h"

#include <cmath>

#include "addin/frame/addin_state.h"
#include "addin/records/editing/cell_marks.h"
#include "addin/records/store/data_options.h"
#include "addin/records/store/item_detail_table.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/file_helpers.h"
#include "platform/db/catalog.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

constexpr double kCommentWidthFactor = 2.1;
constexpr double kCommentHeightFactor = 1.49;

bool IsInputSheet(int kind) { return kind == 2 || kind == 5; }

// The value written as text; a value that has none (Null, an error value) gives the empty text.
std::string ValueText(const vb::Variant& value) {
  if (value.IsEmpty() || value.IsNull() || value.IsError()) return "";
  try {
    return vb::CStr(value);
  } catch (...) {
    return "";
  }
}

// The finite test comes first because truncating an infinity gives the same infinity, which would
// pass as whole.
bool IsWhole(double d) { return std::isfinite(d) && d == std::trunc(d); }

// The actual type of a value, by its kind as the host gives it.
std::string ActualType(const vb::Variant& value) {
  if (value.IsEmpty()) return "空值";
  // A whole number of the host is a double; an integer value of this layer counts the same.
  if (value.IsDouble() || value.IsLong()) return IsWhole(vb::CDbl(value)) ? "整数" : "数字";
  if (value.IsCurrency()) return "货币";
  if (value.IsDate()) return "日期";
  if (value.IsString()) {
    const std::string& text = value.AsString();
    if (text.empty()) return "空值";
    // A number text whose leading characters spell the same number ("1,000" reads as 1000, but its
    // leading characters spell 1).
    double number = 0;
    // Number text gives 数字 even when it is whole, unlike a numeric 12, which gives 整数;
    // FieldFinding makes up for this on input sheets.
    if (vb::TryParseNumber(text, number) && number == vb::Val(text)) return "数字";
    return "文本";
  }
  if (value.IsError()) return "错误值";
  if (value.IsBool()) return "逻辑值";
  return "不符合";
}

// Whether a value converts to a date after 1899 (a value that does not convert counts as 1899-12-30).
bool IsDateAfter1899(const vb::Variant& value) {
  double serial = 0;
  try {
    serial = vb::ToDateSerial(value);
  } catch (...) {
    serial = 0;
  }
  return serial >= 2;  // serial 2 is 1900-01-01
}

// The first index selects the property (0 the name, 2 the size) and the second the field, counted
// from 0 while itemIndex counts from 1.
std::string ColumnField(const vb::Variant& columns, int field, int itemIndex) {
  return vb::CStr(columns.AsArray()(field, itemIndex - 1));
}

void Append(std::string& finding, const std::string& separator, const std::string& text) {
  finding += (finding.empty() ? "" : separator) + text;
}

}  // namespace

// One flag for the whole process, returned by reference so that callers can set it too. The checks
// here only clear it, so a new run has to begin by setting it to true.
bool& SheetDataFits() {
  static bool fits = true;
  return fits;
}

// The path and the blank option are read separately, so one failing does not lose the other; a
// failed read leaves an empty path or blanks that do not fit.
FieldCheckRun::FieldCheckRun() {
  try {
    recordDatabase_ = GetRecordDatabasePath();
  } catch (...) {
  }
  try {
    blankFits_ = DataOptionOn(DataOptionReader::Validation, BlankFitsOption);
  } catch (...) {
  }
  separator_ = State().HostName == "WPS" ? "\r\r" : "\r\n\n";
}

// Defined here because the header only declares Connection and Transaction, and the owning
// pointers need the complete types to delete them.
FieldCheckRun::~FieldCheckRun() {
  reading_.reset();  // ends the read transaction before the connection closes
}

bool FieldCheckRun::IsNewKey(const std::string& table, const std::string& field, const std::string& text) {
  if (text.empty()) return false;
  // Opened by the first key that has text, so a run that meets no such key never connects.
  if (!connection_) {
    connection_ = std::make_unique<db::Connection>(ConnectionString(recordDatabase_, GetDatabasePassword()));
    reading_ = std::make_unique<db::Transaction>(*connection_);
  }
  // The control character keeps the two names apart: without it, table AB with field C and table A
  // with field BC would share one entry.
  const std::string name = table + '\x1f' + field;
  auto it = lookups_.find(name);
  if (it == lookups_.end()) {
    // When building the lookup raises, nothing is cached and the next key of this field tries
    // again.
    it = lookups_.emplace(name, StoredKeys(*connection_, table, field, false)).first;
  }
  return !it->second.Holds(text);
}

std::string FieldFinding(FieldCheckRun& run, const vb::Variant& value, const std::string& sheetName,
                         const vb::Variant& columns, int kind, int itemIndex) {
  // The first two characters of the field's name are its declared type; the full name serves as
  // the field name in the key lookup below.
  const std::string declared = vb::Left(ColumnField(columns, 0, itemIndex), 2);
  std::string type = declared;
  std::string finding;
  std::string actual = ActualType(value);
  const std::string text = ValueText(value);
  const bool input = IsInputSheet(kind);

  // The conversion overrules ActualType, so a text that reads as a date after 1899 fits a date
  // field.
  if (declared == "日期" && IsDateAfter1899(value)) actual = declared;
  if (declared == "图片") {
    const std::string extension = vb::UCase(GetFileExtension(text));
    if (extension == "JPG" || extension == "BMP") actual = declared;
  }
  if (declared == "主键") {
    if (text.empty() && (value.IsEmpty() || value.IsString())) {
      finding = "主键必须设置值，不能为空";
    } else {
      // Kinds 3 and 6 look up the sheet name without its last two characters, so a sheet 订单明细
      // checks its keys in table 订单.
      const std::string table = kind == 3 || kind == 6 ? vb::Left(sheetName, vb::Len(sheetName) - 2) : sheetName;
      bool stored = true;  // a lookup that fails takes the key as stored
      try {
        stored = !run.IsNewKey(table, ColumnField(columns, 0, itemIndex), text);
      } catch (...) {
      }
      if (stored) finding = "主键" + text + "已录入，不能重复";
    }
  }

  // Type rules by the declared type.
  if (declared == "主键" || declared == "关键" || declared == "备注") type = "文本";
  // This widening is one-way: a whole number fits a 数字 field, but 12.5 stays a mismatch in a 整数
  // field.
  if (declared == "数字" && actual == "整数") actual = declared;
  if (declared == "文本" &&
      (actual == "逻辑值" || actual == "日期" || actual == "数字" || actual == "整数" || actual == "货币"))
    actual = declared;
  if (declared == "逻辑" &&
      (actual == "逻辑值" || (input && (vb::UCase(text) == "TRUE" || vb::UCase(text) == "FALSE"))))
    actual = declared;
  if (declared == "货币" && (actual == "数字" || actual == "整数")) actual = declared;
  // On an input sheet the text "12" arrives here as 数字 and becomes 整数, while "12.5" keeps 数字 and
  // is reported.
  if (declared == "整数" && input && actual == "数字" && value.IsString() && IsWhole(vb::Val(text))) actual = declared;

  // Only the type finding is waived; an empty key keeps the finding set above.
  if (actual == "空值" && run.BlankFits()) actual = type;

  if (actual == "空值") {
    if (finding.empty()) finding = "设定类型：" + type + "，实际数据为空";
    else Append(finding, run.Separator(), "，实际数据为空");
  } else if (actual != type && type != "文本") {
    // Assigning cannot lose a key finding, because a key's type was set to 文本 and that type never
    // gets here.
    finding = "设定类型：" + type + "，实际类型：" + actual + "，录入数据错误";
  }

  // Length: only the text-like fields have a size in characters.
  if (declared == "主键" || declared == "关键" || declared == "文本" || declared == "图片" || declared == "备注") {
    const double size = vb::CDbl(columns.AsArray()(2, itemIndex - 1));
    // A 文本 field had its numbers and dates turned into 文本 above, so they are measured too. In a 主键
    // field 12.5 keeps 数字 and is skipped, while a numeric 12 is 整数 and is measured.
    if (vb::Len(text) > size && actual != "日期" && actual != "数字")
      Append(finding, run.Separator(), "允许长度：" + vb::NumberText(size) + "，数据长度超差");
  }
  return finding;
}

void CheckCellAgainstField(FieldCheckRun& run, const vb::Variant& value, long row, int column,
                           const vb::Variant& colourRows, const std::string& alertFlags, const std::string& sheetName,
                           const vb::Variant& columns, int kind, int itemIndex) {
  std::string finding;
  // A failure leaves the flag, the comment and the fill as they were.
  try {
    finding = FieldFinding(run, value, sheetName, columns, kind, itemIndex);
  } catch (...) {
    return;  // no such field in the column list
  }
  if (!finding.empty()) SheetDataFits() = false;

  const CellMarks cell(sheetName, row, column);
  // Position 2 of the flags, counted from 1, switches the comment and position 3 the fill: "010"
  // comments without colouring. The old comment goes first, so a cell that now fits loses it.
  if (vb::Mid(alertFlags, 2, 1) == "1") {
    cell.RemoveComment();
    if (!finding.empty()) cell.WriteComment(finding, kCommentWidthFactor, kCommentHeightFactor);
  }
  if (vb::Mid(alertFlags, 3, 1) == "1") {
    if (finding.empty()) cell.ClearFill();
    else cell.Fill(colourRows, kMismatchColour);
  }
}

void CheckCellAgainstField(const vb::Variant& value, long row, int column, const vb::Variant& colourRows,
                           const std::string& alertFlags, const std::string& sheetName, const vb::Variant& columns,
                           int kind, int itemIndex) {
  FieldCheckRun run;
  CheckCellAgainstField(run, value, row, column, colourRows, alertFlags, sheetName, columns, kind, itemIndex);
}

void CheckCellFieldByItem(FieldCheckRun& run, const vb::Variant& value, long row, int column, long itemCount,
                          const vb::Variant& colourRows, const std::string& alertFlags, const std::string& sheetName,
                          const vb::Variant& columns, int kind, int itemNumber) {
  // With itemNumber 4 in column 7, kind 2 checks field 4 and kind 1 checks field 7.
  const int itemIndex = IsInputSheet(kind) && itemNumber > 0 ? itemNumber : column;
  if (itemIndex < 1 || itemIndex > itemCount) return;
  CheckCellAgainstField(run, value, row, column, colourRows, alertFlags, sheetName, columns, kind, itemIndex);
}

void CheckCellFieldByItem(const vb::Variant& value, long row, int column, const vb::Variant& itemRows,
                          const vb::Variant& colourRows, const std::string& alertFlags, const std::string& sheetName,
                          const vb::Variant& columns, int kind, int itemNumber) {
  FieldCheckRun run;
  CheckCellFieldByItem(run, value, row, column, RowCount(itemRows), colourRows, alertFlags, sheetName, columns, kind,
                       itemNumber);
}

}  // namespace qor
