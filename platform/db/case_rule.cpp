/*
 * Lends vb::LCase to SQL through a callback that SQLite runs for each call on a connection where
 * it was registered.
 */
#include "platform/db/case_rule.h"

#include <string>
#include <string_view>

#include "platform/vb/strings.h"

namespace db {
namespace {

void LowerCaseText(sqlite3_context* context, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) return sqlite3_result_value(context, argv[0]);
  // Fetched before the byte count below, so that the count measures this UTF-8 form.
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const std::string lowered =
      vb::LCase(std::string_view(text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(argv[0]))));
  // SQLITE_TRANSIENT makes SQLite copy the bytes, since lowered dies on return.
  sqlite3_result_text(context, lowered.data(), static_cast<int>(lowered.size()), SQLITE_TRANSIENT);
}

}  // namespace

void InstallCaseRule(sqlite3* db) {
  // SQLITE_DETERMINISTIC lets SQLite compute LCASE(?) once per statement instead of per row.
  sqlite3_create_function_v2(db, "lcase", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &LowerCaseText, nullptr,
                             nullptr, nullptr);
}

}  // namespace db
