#include "addin/records/store/tolerance_alerts.h"

#include <exception>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/store/item_detail_table.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/registry_access.h"
#include "common/settings_file.h"
#include "platform/db/catalog.h"
#include "platform/db/connection.h"
#include "platform/db/identifier.h"
#include "platform/system/vbtime.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "platform/xl/application.h"

namespace qor {
namespace {

// Columns of a full item row of 项目明细规则.
enum ItemColumn : long { PrefixColumn = 4, ReferenceColumn, UpperColumn, UpperControlColumn, LowerControlColumn,
                         LowerColumn, SuffixColumn, AliasColumn };

// Where the check finds the colour of each outcome: (field, row) of the colourset rows.
struct ColourCell {
  long field, row;
};
constexpr ColourCell kAboveDeviation{1, 0}, kAboveControl{2, 0}, kBelowControl{3, 0}, kBelowDeviation{4, 0},
    kMismatch{2, 2};

// The alert colour as a whole number; an empty or unreadable colour counts as none.
bool HasAlertColour(const vb::Variant& colourRows, ColourCell cell) {
  const std::string text = vb::Trim(FieldText(FieldAt(colourRows, cell.field, cell.row)));
  return !text.empty() && vb::IsNumeric(vb::Variant(text)) && vb::Val(text) != 0;
}

bool Holds(const vb::Variant& field, std::string_view marker) { return field.IsString() && field.AsString() == marker; }

// The option text and delimiter of section [dataallset] of the program folder's settings file.
std::string DataOption(std::string_view key, std::string_view fallback) {
  const std::string file = WithSeparator(ProgramFolder()) + kSettingsFileName;
  return vb::Trim(vb::CStr(AccessIniFile("readpart", file, "dataallset", key, fallback)));
}

bool AlertMailsOn() {
  const std::string flag = vb::Mid(DataOption("checkvalue", "0000001"), 3, 1);
  return !flag.empty() && flag != "0" && flag[0] >= '0' && flag[0] <= '9';
}

std::string CellText(const vb::Variant& v) {
  if (v.IsEmpty() || v.IsNull()) return "";
  try {
    return vb::CStr(v);
  } catch (const std::exception&) {
    return "";
  }
}

// The item rows that describe one saved row: the key's own for key sheets; for group sheets those of
// the key named in the row's key column (the column of the first input rule's cell).
class RowItems {
 public:
  RowItems(const std::string& sys, const std::string& name, SheetKind kind) : sys_(sys), kind_(kind) {
    if (kind == KeyInputSheet || kind == KeyRecordSheet || kind == KeyDirectRecordSheet) {
      keyRows_ = ReadItemRows(sys, name);
    } else if (kind == GroupInputSheet || kind == GroupRecordSheet || kind == GroupDirectRecordSheet) {
      try {
        const vb::Variant rules = QueryTableRows(sys, "", kInputRuleTable, name);
        xl::Application* host = State().HostApplication;
        if (RowCount(rules) > 0 && host) keyColumn_ = host->Range(FieldText(FieldAt(rules, 4, 0))).Column();
      } catch (const std::exception&) {
        keyColumn_ = 0;
      }
    }
  }
  // Rows of row i of values; a kind of neither family keeps what the previous row had.
  const vb::Variant& For(const vb::Array& values, long i) {
    if (kind_ == KeyInputSheet || kind_ == KeyRecordSheet || kind_ == KeyDirectRecordSheet) return keyRows_;
    if (kind_ == GroupInputSheet || kind_ == GroupRecordSheet || kind_ == GroupDirectRecordSheet) {
      keyRows_ = {};
      if (keyColumn_ >= values.LBound(2) && keyColumn_ <= values.UBound(2))
        keyRows_ = ReadItemRows(sys_, CellText(values(i, keyColumn_)));
    }
    return keyRows_;
  }

 private:
  std::string sys_;
  SheetKind kind_;
  long keyColumn_ = 0;
  vb::Variant keyRows_;
};

// "序号(j)要求：alias，实际：value" for every value out of tolerance, joined by "；".
std::string OutOfToleranceParts(const vb::Array& values, long i, const vb::Variant& items, const vb::Variant& colours,
                                const std::string& separator) {
  std::string body;
  for (long j = values.LBound(2); j <= values.UBound(2); ++j) {
    const std::string value = CellText(values(i, j));
    if (j - 1 >= RowCount(items) || !IsOutOfTolerance(value, items, j - 1, colours, separator)) continue;
    if (!body.empty()) body += "；";
    body += "序号(" + std::to_string(j) + ")要求：" + FieldText(FieldAt(items, AliasColumn, j - 1)) + "，实际：" + value;
  }
  return body;
}

// "alias：value" of every 主键 and 关键 item, joined by "；".
std::string KeyParts(const vb::Array& values, long i, const vb::Variant& items) {
  const vb::Array& rows = items.AsArray();
  const long last = rows.UBound(1);
  std::string keys;
  for (long k = 0; k < RowCount(items); ++k) {
    const std::string type = FieldText(rows(last, k));
    if (type != "主键" && type != "关键") continue;
    if (!keys.empty()) keys += "；";
    const std::string value = k + 1 <= values.UBound(2) ? CellText(values(i, k + 1)) : "";
    keys += FieldText(FieldAt(items, AliasColumn, k)) + "：" + value;
  }
  return keys;
}

}  // namespace

bool IsOutOfTolerance(const std::string& value, const vb::Variant& itemRows, long row, const vb::Variant& colourRows,
                      const std::string& separator) {
  if (value.empty() || value == "/") return false;
  auto field = [&](long c) { return FieldAt(itemRows, c, row); };
  if (Holds(field(UpperColumn), "/") || Holds(field(UpperControlColumn), "/") ||
      Holds(field(LowerControlColumn), "/") || Holds(field(LowerColumn), "/")) {
    const bool textRule = Holds(field(UpperColumn), "//") && Holds(field(UpperControlColumn), "/") &&
                          Holds(field(LowerControlColumn), "/") && Holds(field(LowerColumn), "/");
    return textRule && vb::Trim(FieldText(field(ReferenceColumn))) != value && HasAlertColour(colourRows, kMismatch);
  }
  // An item without reference value and deviations has no tolerance.
  if (FieldText(field(ReferenceColumn)).empty() && FieldText(field(UpperColumn)).empty() &&
      FieldText(field(LowerColumn)).empty())
    return false;
  std::string entry = value;
  const std::string prefix = FieldText(field(PrefixColumn)), suffix = FieldText(field(SuffixColumn));
  if (!suffix.empty() && vb::Trim(entry).ends_with(suffix)) entry = vb::Left(vb::Trim(entry), vb::Len(vb::Trim(entry)) - vb::Len(suffix));
  if (!prefix.empty() && vb::Trim(entry).starts_with(prefix)) entry = vb::Mid(vb::Trim(entry), vb::Len(prefix) + 1);
  if (entry.empty()) return false;

  auto read = [&](long c) { return vb::Val(FieldText(field(c))); };
  const double reference = read(ReferenceColumn);
  const double lowerDeviation = reference + read(LowerColumn), lowerControl = reference + read(LowerControlColumn),
               upperControl = reference + read(UpperControlColumn), upperDeviation = reference + read(UpperColumn);
  const std::vector<std::string> parts = separator.empty() ? std::vector<std::string>{entry} : vb::Split(entry, separator);
  for (const std::string& part : parts) {
    if (!vb::IsNumeric(vb::Variant(part))) return HasAlertColour(colourRows, kAboveDeviation);
    const double v = vb::Val(part);
    ColourCell colour{0, -1};
    if (v < lowerDeviation) colour = kBelowDeviation;
    else if (v < lowerControl) colour = kBelowControl;
    else if (v > upperDeviation) colour = kAboveDeviation;
    else if (v > upperControl) colour = kAboveControl;
    if (colour.row >= 0 && HasAlertColour(colourRows, colour)) return true;
  }
  return false;
}

std::string ToleranceAlertFlags() {
  std::string flags = vb::CStr(ReadSettingsRegistryValue("inputColourcheck", vb::Variant("")));
  return flags.empty() ? "1111" : flags;
}

void QueueToleranceAlerts(vb::Variant& values, const std::string& name, SheetKind kind) {
  try {
    if (!values.IsArray() || values.AsArray().Dimensions() != 2) return;
    if (!AlertMailsOn()) return;
    const std::string separator = DataOption("Splittext", "");
    const std::string sys = GetSystemDatabasePath();
    if (sys.empty()) return;
    const vb::Variant colours = QueryTableRows(GetLocalSystemDatabasePath(), "", "colourset", "");
    const vb::Variant outboxColumns = GetQueryColumns(GetLocalSystemDatabasePath(), "", "发件箱");
    if (RowCount(outboxColumns) < 8) return;  // 序号 and the seven columns an alert fills
    auto column = [&](long position) { return FieldText(FieldAt(outboxColumns, 0, position)); };

    const vb::Variant today = vb::Date();
    const std::string subject = name + "超差数据(" + vb::Format(today, "mm-dd") + ")";
    const std::string date = vb::Format(today, "yyyy-mm-dd");

    RowItems rowItems(sys, name, kind);
    const vb::Array& rows = values.AsArray();
    std::vector<std::string> bodies;
    for (long i = rows.LBound(1); i <= rows.UBound(1); ++i) {
      const vb::Variant& items = rowItems.For(rows, i);
      if (RowCount(items) == 0) continue;
      const std::string body = OutOfToleranceParts(rows, i, items, colours, separator);
      if (!body.empty()) bodies.push_back(KeyParts(rows, i, items) + "，" + body);
    }
    if (bodies.empty()) return;

    db::Connection cn(ConnectionString(sys, GetDatabasePassword()));
    db::Catalog cat(cn);
    const std::string table = cat.CheckedTable("发件箱");
    std::string list, marks;
    for (long p = 1; p <= 7; ++p) {
      list += (p > 1 ? ", " : "") + cat.CheckedColumn("发件箱", column(p));
      marks += p > 1 ? ", ?" : "?";
    }
    const std::string sql = "INSERT INTO " + table + " (" + list + ") VALUES (" + marks + ")";
    db::Transaction transaction(cn);
    for (const std::string& body : bodies) cn.Execute(sql, {"", "", subject, body, "", MailAutoPending, date});
    transaction.Commit();
  } catch (const std::exception&) {
    // The alerts never fail the save that queued them.
  }
}

}  // namespace qor
