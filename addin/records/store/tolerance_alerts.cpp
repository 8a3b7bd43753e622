#include "addin/records/store/tolerance_alerts.h"

#include <exception>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/store/data_options.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/output_calls.h"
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
#include "platform/xl/model/application.h"

namespace qor {
namespace {

// The 别名 column of a full item row of 项目明细规则.
constexpr long AliasColumn = 11;

bool AlertMailsOn() {
  const std::string flag = vb::Mid(ReadDataOptionFlags(DataOptionReader::AlertMails), AlertMailOption, 1);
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
// A value is out of tolerance when the value formatter gives it an alert colour.
std::string OutOfToleranceParts(const vb::Array& values, long i, const vb::Variant& items, const vb::Variant& colours,
                                std::string& separator) {
  std::string body;
  for (long j = values.LBound(2); j <= values.UBound(2); ++j) {
    if (j - 1 >= RowCount(items) || AlertColourOf(values(i, j), static_cast<int>(j), colours, items, separator) == 0)
      continue;
    const std::string value = CellText(values(i, j));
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

std::string ToleranceAlertFlags() {
  std::string flags = vb::CStr(ReadSettingsRegistryValue("inputColourcheck", vb::Variant("")));
  return flags.empty() ? "1111" : flags;
}

void QueueToleranceAlerts(vb::Variant& values, const std::string& name, SheetKind kind) {
  try {
    if (!values.IsArray() || values.AsArray().Dimensions() != 2) return;
    if (!AlertMailsOn()) return;
    std::string separator = ReadDataOptionSeparator();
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
