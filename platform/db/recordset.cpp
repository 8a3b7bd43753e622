/*
 * Runs a query once, copies its whole result into memory and writes changed rows back by their
 * rowid. The constructor tries the query with a leading rowid and falls back to the text as given;
 * table_ keeps a name only when each data column comes straight from that one table. rowids_,
 * deleted_ and values_ run in parallel, with values_ holding the rows end to end. SetValue and
 * AddNew collect changes in pending_ and assigned_, which Update turns into one statement before
 * rereading the row.
 */
#include "platform/db/recordset.h"

#include <cctype>

#include "platform/db/error.h"
#include "platform/db/handle.h"
#include "platform/db/identifier.h"
#include "platform/db/values.h"
#include "platform/vb/strings.h"

namespace db {
namespace {

std::string_view SkipBlanks(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  return s;
}

// word must be given in lower case, since only s is lowered. The character after it may not be a
// letter or digit: "select*" passes, "selection" does not.
bool StartsWithWord(std::string_view s, std::string_view word) {
  if (s.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
  return s.size() == word.size() || !std::isalnum(static_cast<unsigned char>(s[word.size()]));
}

// A plain substring search, so a hit inside a string literal or a longer name counts too.
// WithRowid then returns an empty text and the query runs unchanged, without rowids.
bool ContainsWord(std::string_view s, std::string_view word) {
  return vb::AsciiLower(s).find(word) != std::string::npos;
}

// A plain SELECT of one table can carry the rowid of each row, which lets the recordset write its
// rows back. DISTINCT, grouping and compound selects cannot.
std::string WithRowid(std::string_view sql) {
  std::string_view s = SkipBlanks(sql);
  if (!StartsWithWord(s, "select")) return {};
  std::string_view rest = SkipBlanks(s.substr(6));
  if (StartsWithWord(rest, "distinct") || ContainsWord(sql, "group by") || ContainsWord(sql, " union") ||
      ContainsWord(sql, " except") || ContainsWord(sql, " intersect"))
    return {};
  // "select * from t" becomes "SELECT rowid, * from t". Where the result does not compile,
  // TryPrepare gives nullptr and the constructor prepares the original text.
  return "SELECT rowid, " + std::string(rest);
}

// SQLite returns a null pointer for the table, origin or declared type of an expression, and a
// std::string must not be made from null.
const char* Text(const char* s) { return s ? s : ""; }

[[noreturn]] void NoCurrent() {
  throw Error(ErrorKind::NoCurrentRecord, "BOF 或 EOF 中有一个是“真”，或者当前的记录已被删除，所需的操作要求一个当前的记录。");
}

}  // namespace

Recordset::Recordset(std::shared_ptr<detail::Handle> handle, std::string_view sql,
                     std::span<const vb::Variant> params)
    : handle_(std::move(handle)) {
  auto& h = *handle_;
  int first = 0;  // the first data column (1 when the rowid leads)
  sqlite3_stmt* stmt = nullptr;
  if (std::string withRowid = WithRowid(sql); !withRowid.empty()) {
    stmt = h.TryPrepare(withRowid);
    // Column 0 must come from a real table, and at least one data column must follow it.
    if (stmt && sqlite3_column_table_name(stmt, 0) && sqlite3_column_count(stmt) > 1) first = 1;
    else stmt = nullptr;
  }
  if (!stmt) stmt = h.Prepare(sql);
  // The added rowid brings no parameter, so the same params fit either text.
  h.Bind(stmt, params);

  const int columns = sqlite3_column_count(stmt);
  if (first == 1) {
    table_ = Text(sqlite3_column_table_name(stmt, 0));
    // One expression or one column of another table empties table_, and it stays empty because
    // later names are compared with the empty text.
    for (int i = 1; i < columns; ++i)
      if (!sqlite3_column_origin_name(stmt, i) || !SameName(Text(sqlite3_column_table_name(stmt, i)), table_))
        table_.clear();
  }
  std::vector<Storage> storage;
  for (int i = first; i < columns; ++i) {
    Field f;
    f.name = Text(sqlite3_column_name(stmt, i));
    f.type = ParseDeclaredType(Text(sqlite3_column_decltype(stmt, i)));
    f.sourceColumn = Text(sqlite3_column_origin_name(stmt, i));
    // A counter column is stored as INTEGER PRIMARY KEY and reads back as a whole number.
    storage.push_back(f.type.storage);
    fields_.push_back(std::move(f));
  }
  const std::size_t n = fields_.size();
  h.EachRow(stmt, [&] {
    // Without a rowid a 0 is stored, so that rowids_ still has one entry per row.
    rowids_.push_back(first ? sqlite3_column_int64(stmt, 0) : 0);
    for (std::size_t i = 0; i < n; ++i) values_.push_back(ReadValue(stmt, static_cast<int>(i) + first, storage[i]));
    return true;
  });
  // A field of no declared type (an expression) reports the type of what it holds.
  for (std::size_t i = 0; i < n; ++i) {
    if (fields_[i].type.type != DataType::Empty || rowids_.empty()) continue;
    const vb::Variant& v = values_[i];
    // Only the first row decides, whatever later rows hold; a Null there gives VARCHAR(255).
    fields_[i].type = ParseDeclaredType(v.IsLong() ? "INTEGER" : v.IsDouble() ? "DOUBLE" : "VARCHAR(255)");
    fields_[i].type.storage = Storage::Any;
  }
  deleted_.assign(rowids_.size(), false);
}

// The field list stays, so Fields and FieldIndex still answer afterwards, while writing raises
// because handle_ is empty.
void Recordset::Close() {
  handle_.reset();
  values_.clear();
  rowids_.clear();
  deleted_.clear();
  current_ = 0;
  mode_ = EditMode::None;
}

// Deleted rows are not skipped: the move may land on one, and reading it then raises.
void Recordset::MoveNext() {
  if (Eof()) NoCurrent();
  ++current_;
}

const Field& Recordset::Fields(int index) const {
  if (index < 0 || index >= FieldCount()) throw Error(ErrorKind::NoSuchColumn, "字段序号超出范围");
  return fields_[static_cast<std::size_t>(index)];
}

// Where two columns share a name, the first wins.
int Recordset::FieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (SameName(fields_[i].name, name)) return static_cast<int>(i);
  return -1;
}

int Recordset::CheckedIndex(std::string_view name) const {
  int i = FieldIndex(name);
  if (i < 0) throw Error(ErrorKind::NoSuchColumn, "在对应所需名称或序数的集合中，未找到项目: " + std::string(name));
  return i;
}

// An assigned field shows its pending value. Other fields show Null in a new record and the stored
// value in an edited one. The reference points into the recordset's own vectors, so copy the value
// before changing, closing or emptying the recordset.
const vb::Variant& Recordset::Value(int index) const {
  Fields(index);
  if (mode_ != EditMode::None && assigned_[static_cast<std::size_t>(index)]) return pending_[static_cast<std::size_t>(index)];
  if (mode_ == EditMode::Add) return pending_[static_cast<std::size_t>(index)];
  if (current_ < 0 || Eof() || deleted_[static_cast<std::size_t>(current_)]) NoCurrent();
  // With 3 fields, field 1 of row 2 is at 2 * 3 + 1 = 7.
  return values_[static_cast<std::size_t>(current_) * fields_.size() + static_cast<std::size_t>(index)];
}

const vb::Variant& Recordset::Value(std::string_view name) const { return Value(CheckedIndex(name)); }

void Recordset::RequireUpdatable() const {
  if (!handle_) throw Error(ErrorKind::Sql, "记录集已关闭");
  if (!Updatable()) throw Error(ErrorKind::Sql, "记录集不能更新");
}

void Recordset::SetValue(int index, const vb::Variant& value) {
  const Field& f = Fields(index);
  RequireUpdatable();
  if (mode_ == EditMode::None) {
    if (current_ < 0 || Eof() || deleted_[static_cast<std::size_t>(current_)]) NoCurrent();
    // The first assignment opens the edit. The placeholders below are not read, since Value and
    // Update look at assigned_ first.
    mode_ = EditMode::Edit;
    pending_.assign(fields_.size(), vb::Variant());
    assigned_.assign(fields_.size(), false);
  }
  pending_[static_cast<std::size_t>(index)] = CoerceForColumn(value, f.type);
  assigned_[static_cast<std::size_t>(index)] = true;
}

void Recordset::SetValue(std::string_view name, const vb::Variant& value) { SetValue(CheckedIndex(name), value); }

// Drops changes not yet saved. current_ stays where it is until Update, so CancelUpdate returns to
// the former record.
void Recordset::AddNew() {
  RequireUpdatable();
  mode_ = EditMode::Add;
  pending_.assign(fields_.size(), vb::Variant::Null());
  assigned_.assign(fields_.size(), false);
}

void Recordset::CancelUpdate() {
  mode_ = EditMode::None;
  pending_.clear();
  assigned_.clear();
}

// If a statement raises, the pending changes stay, so the caller can call Update again or
// CancelUpdate.
void Recordset::Update() {
  if (mode_ == EditMode::None) return;
  RequireUpdatable();
  auto& h = *handle_;
  std::vector<vb::Variant> params;
  std::string columns, values, sets;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    // Unassigned columns are left out, so an INSERT gives them their defaults and an UPDATE does
    // not overwrite them.
    if (!assigned_[i]) continue;
    const std::string col = QuoteIdentifier(fields_[i].sourceColumn);
    columns += (columns.empty() ? "" : ", ") + col;
    values += values.empty() ? "?" : ", ?";
    sets += (sets.empty() ? "" : ", ") + col + " = ?";
    params.push_back(pending_[i]);
  }
  const std::string table = QuoteIdentifier(table_);
  if (mode_ == EditMode::Add) {
    // SQLite accepts no empty column list, hence the separate form for a record with nothing
    // assigned.
    std::string sql = columns.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                      : "INSERT INTO " + table + " (" + columns + ") VALUES (" + values + ")";
    sqlite3_stmt* stmt = h.Prepare(sql);
    h.Bind(stmt, params);
    h.Run(stmt);
    // Read before anything else is inserted on this connection, which would replace it.
    const std::int64_t rowid = sqlite3_last_insert_rowid(h.db);
    rowids_.push_back(rowid);
    deleted_.push_back(false);
    // ReloadRow writes by position, so the new row's slots must exist first.
    values_.resize(values_.size() + fields_.size());
    ReloadRow(RecordCount() - 1, rowid);
    current_ = RecordCount() - 1;
  } else if (!sets.empty()) {
    // Goes last, to match the closing "WHERE rowid = ?".
    params.emplace_back(static_cast<long long>(rowids_[static_cast<std::size_t>(current_)]));
    sqlite3_stmt* stmt = h.Prepare("UPDATE " + table + " SET " + sets + " WHERE rowid = ?");
    h.Bind(stmt, params);
    // No row changed means the row is gone from the table; the edit is dropped before raising.
    if (h.Run(stmt) == 0) {
      CancelUpdate();
      NoCurrent();
    }
    ReloadRow(current_, rowids_[static_cast<std::size_t>(current_)]);
  }
  CancelUpdate();
}

// Rereads one row so that the copy shows what the table now holds, defaults included. If no row
// has this rowid, the copy stays as it was.
void Recordset::ReloadRow(long row, std::int64_t rowid) {
  auto& h = *handle_;
  std::string columns;
  for (const Field& f : fields_) columns += (columns.empty() ? "" : ", ") + QuoteIdentifier(f.sourceColumn);
  sqlite3_stmt* stmt = h.Prepare("SELECT " + columns + " FROM " + QuoteIdentifier(table_) + " WHERE rowid = ?");
  const vb::Variant id(static_cast<long long>(rowid));
  h.Bind(stmt, {&id, 1});
  h.EachRow(stmt, [&] {
    for (std::size_t i = 0; i < fields_.size(); ++i)
      values_[static_cast<std::size_t>(row) * fields_.size() + i] = ReadValue(stmt, static_cast<int>(i), fields_[i].type.storage);
    return false;
  });
}

void Recordset::Delete() {
  RequireUpdatable();
  if (current_ < 0 || Eof() || deleted_[static_cast<std::size_t>(current_)]) NoCurrent();
  auto& h = *handle_;
  sqlite3_stmt* stmt = h.Prepare("DELETE FROM " + QuoteIdentifier(table_) + " WHERE rowid = ?");
  const vb::Variant id(static_cast<long long>(rowids_[static_cast<std::size_t>(current_)]));
  h.Bind(stmt, {&id, 1});
  if (h.Run(stmt) == 0) NoCurrent();
  // The row is only marked, which keeps the positions of the others and leaves current_ on it.
  deleted_[static_cast<std::size_t>(current_)] = true;
}

// Takes the rows from the current one on, leaving out deleted ones. With 4 rows, current_ 1 and
// row 2 deleted, rows 1 and 3 become 0 and 1 of the array. With none left the result is an empty
// Variant, not an array.
vb::Variant Recordset::GetRows() {
  std::vector<long> rows;
  for (long r = std::max(current_, 0L); r < RecordCount(); ++r)
    if (!deleted_[static_cast<std::size_t>(r)]) rows.push_back(r);
  current_ = RecordCount();
  if (rows.empty()) return vb::Variant();
  const long nf = FieldCount();
  // The first index is the field, the second the row.
  vb::Array a(0, nf - 1, 0, static_cast<long>(rows.size()) - 1);
  for (long j = 0; j < static_cast<long>(rows.size()); ++j)
    for (long i = 0; i < nf; ++i)
      a(i, j) = std::move(values_[static_cast<std::size_t>(rows[static_cast<std::size_t>(j)]) * static_cast<std::size_t>(nf) + static_cast<std::size_t>(i)]);
  // The values have moved into the array: the recordset keeps no rows.
  values_.clear();
  rowids_.clear();
  deleted_.clear();
  current_ = 0;
  return vb::Variant(std::move(a));
}

}  // namespace db
