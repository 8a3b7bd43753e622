/*
 * Gives the item rows of a new key their 序号, built as key number times 10000 plus the row's place
 * from 1. Nothing is written to the database here, so the rows of one key must be stored before
 * another is numbered, or both get the same number.
 */
#include "addin/records/store/key_numbering.h"

#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/sheet_values.h"
#include "common/data_paths.h"
#include "common/settings_file.h"
#include "common/timed_msgbox.h"
#include "platform/db/catalog.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

constexpr long kRowsPerKey = 10000;

std::string ItemTable(db::Connection& cn) { return db::Catalog(cn).CheckedTable(kItemDetailTable); }

// One more than the greatest key number of the stored item rows; 1 when there are none.
long NextKeyNumber(db::Connection& cn) {
  // The cast compares as numbers: 100001 is greater than 90001, which a text comparison would
  // reverse.
  db::Recordset rs = cn.Open("SELECT max(CAST(序号 AS INTEGER)) FROM " + ItemTable(cn));
  if (rs.Eof() || rs.Value(0).IsNull()) return 1;
  // The whole-number division drops the row part: a greatest 序号 of 30012 gives 3, so the next key
  // is 4 and its rows start at 40001.
  return static_cast<long>(vb::CDbl(rs.Value(0))) / kRowsPerKey + 1;
}

}  // namespace

std::string KeyColumnCaption() {
  return vb::CStr(AccessIniFile("readpart", GetSettingsFilePath(), "MainField", "主键", "主键"));
}

bool IsDefinedKey(db::Connection& cn, const std::string& key) {
  for (db::Recordset rs = cn.Open("SELECT DISTINCT 主键 FROM " + ItemTable(cn)); !rs.Eof(); rs.MoveNext())
    if (!rs.Value(0).IsNull() && vb::CStr(rs.Value(0)) == key) return true;
  return false;
}

void TrimKeyColumn(vb::Variant& values) {
  for (long r = 1; r <= ValueRows(values); ++r) {
    vb::Variant& key = ValueAt(values, r, 3);
    if (key.IsString()) key = vb::Variant(vb::Trim(key.AsString()));
  }
}

bool NumberNewKeyRows(db::Connection& cn, vb::Variant& values, const std::string& key) {
  // A key already defined leaves the values untouched.
  if (IsDefinedKey(cn, key)) return false;
  const long base = NextKeyNumber(cn);
  const long n = ValueColumns(values);
  for (long r = 1; r <= ValueRows(values); ++r) {
    ValueAt(values, r, 1) = vb::Variant(base * kRowsPerKey + r);
    // 备注 is the last column, so these two are 多行 and 按分组; their texts become truth values.
    for (long c : {n - 2, n - 1}) ValueAt(values, r, c) = vb::Variant(IsTrueText(ValueAt(values, r, c)));
  }
  return true;
}

void TellKeyDefined(const std::string& key) {
  TimedMsgBox(key + "已录入，请选择该项" + KeyColumnCaption() + "后再进行操作", "不录入提示", 0, 2500);
}

}  // namespace qor
