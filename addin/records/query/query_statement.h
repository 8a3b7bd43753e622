// The statements of the query dialog: a SELECT on a table of the catalog with one LIKE test per
// condition row and an optional date range. Condition texts and dates are bound parameters; table
// and column names must be in the catalog and are quoted. A condition matches its text anywhere in
// the column's value, letter case aside in every script; % and _ in the text act as wildcards.
#pragma once

#include <string>
#include <string_view>

#include "platform/db/catalog.h"
#include "platform/db/connection.h"

namespace qor {

class QueryStatement {
 public:
  // head: "SELECT * FROM " or "SELECT DISTINCT <column> FROM "; the table is checked and quoted.
  QueryStatement(const db::Catalog& catalog, std::string head, std::string_view table);

  // The quoted stored name of a column of the table; raises db::Error when there is none.
  std::string Column(std::string_view name) const;
  const std::string& Table() const { return table_; }

  // column = value, the value bound.
  void AddEquals(std::string_view column, const std::string& value);
  // column LIKE '%' || text || '%', the text bound.
  void AddLike(std::string_view column, const std::string& text);
  // The column read as a date lies from `from` to `to`, both days included; a value that is no
  // date, or a time of day alone, never matches.
  void AddDateRange(std::string_view column, double from, double to);

  std::string Sql(std::string_view orderBy = {}) const;
  // SELECT COUNT(*) of the rows the statement finds.
  std::string CountSql() const;
  const db::Params& Params() const { return params_; }

 private:
  const db::Catalog& catalog_;
  std::string tableName_;
  std::string table_;
  std::string head_;
  std::string where_;
  db::Params params_;
};

}  // namespace qor
