#include "addin/records/query/query_statement.h"

#include <utility>

#include "platform/vb/variant.h"

namespace qor {

QueryStatement::QueryStatement(const db::Catalog& catalog, std::string head, std::string_view table)
    : catalog_(catalog), tableName_(table), table_(catalog.CheckedTable(table)), head_(std::move(head)) {}

std::string QueryStatement::Column(std::string_view name) const { return catalog_.CheckedColumn(tableName_, name); }

void QueryStatement::AddEquals(std::string_view column, const std::string& value) {
  where_ += (where_.empty() ? " WHERE " : " AND ") + Column(column) + " = ?";
  params_.push_back(vb::Variant(value));
}

void QueryStatement::AddLike(std::string_view column, const std::string& text) {
  where_ += (where_.empty() ? " WHERE " : " AND ") + Column(column) + " LIKE ?";
  params_.push_back(vb::Variant("%" + text + "%"));
}

void QueryStatement::AddDateRange(std::string_view column, double from, double to) {
  // Only a value that starts with a day meets the range: SQLite reads a time alone ("08:30:00") as a
  // time of 2000-01-01.
  const std::string name = Column(column);
  where_ += (where_.empty() ? " WHERE " : " AND ") +
            ("(" + name + " GLOB '[0-9][0-9][0-9][0-9]-*' AND date(" + name + ") BETWEEN date(?) AND date(?))");
  params_.push_back(vb::Variant::Date(from));
  params_.push_back(vb::Variant::Date(to));
}

std::string QueryStatement::Sql(std::string_view orderBy) const {
  std::string sql = head_ + table_ + where_;
  if (!orderBy.empty()) sql += " ORDER BY " + Column(orderBy) + " ASC";
  return sql;
}

std::string QueryStatement::CountSql() const { return "SELECT COUNT(*) FROM (" + head_ + table_ + where_ + ")"; }

}  // namespace qor
