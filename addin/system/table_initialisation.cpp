#include "addin/system/table_initialisation.h"

#include <filesystem>
#include <optional>
#include <set>

#include "addin/records/store/sheet_kind.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "common/settings_rows.h"
#include "common/text_cipher.h"
#include "platform/db/catalog.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/system/files.h"
#include "platform/vb/convert.h"
#include "platform/vb/variant.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

constexpr const char* kItemDetailTable = "项目明细规则";
constexpr const char* kColumnWidthTable = "字段宽度";

bool StartsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool IsListed(const std::string& table) {
  static const std::set<std::string> kLeftOut = {"批量打印", kColumnWidthTable, "启动打开文件"};
  return !StartsWith(table, "MSys") && !StartsWith(table, "~TMPCLP") && kLeftOut.count(table) == 0;
}

// Emptied when ticked; the table stays.
bool IsEmptiedTable(const std::string& name) {
  static const std::set<std::string> kEmptied = {"输出规则设置", "收藏夹",       "实时录入",
                                                 "录入规则设置", "多列录入规则设置", "动态下拉列表",
                                                 "单列录入基础数据", "单列录入规则设置", "发件箱",
                                                 "通讯录"};
  return kEmptied.count(name) != 0;
}

// Emptied together with the item-detail rules; ticked alone they change nothing.
bool IsItemCatalogue(const std::string& name) {
  return name == "目录清单" || name == "录入模板清单" || name == "输出模板清单";
}

std::string KeyText(const vb::Variant& value) { return value.IsNull() || value.IsEmpty() ? std::string() : vb::CStr(value); }

// The distinct keys of the item-detail rules, in the order the database gives them.
std::vector<std::string> ItemDetailKeys(const std::string& systemDatabase) {
  std::vector<std::string> keys;
  const vb::Variant rows = QueryDistinctGroupsOrKeys(systemDatabase, "目录清单");
  if (!rows.IsArray()) return keys;
  for (long r = rows.AsArray().LBound(2); r <= rows.AsArray().UBound(2); ++r) {
    const std::string key = KeyText(rows.AsArray()(0, r));
    if (!key.empty()) keys.push_back(key);
  }
  return keys;
}

// The settings rows of the sender reset to their first values, in one transaction: all fourteen
// fields or none. Rows 1, 3 and 7 and fields 3 and 4 of row 6 stay. True when they were stored.
bool ResetSenderSettings() {
  LocalModeScope local;
  const std::string off = CipherText("0", "write");
  return SetSettingsValues({
      {LoginRow, 1, off},          {LoginRow, 2, ""},
      {LoginRow, 3, ""},           {LoginRow, 4, CipherText("1", "write")},
      {MailSenderRow, 1, ""},      {MailSenderRow, 2, ""},
      {MailSenderRow, 3, ""},      {MailSenderRow, 4, CipherText("25", "write")},
      {MailOptionsRow, 1, ""},     {MailOptionsRow, 2, CipherText("5", "write")},
      {MailOptionsRow, 3, ""},     {MailOptionsRow, 4, "0"},
      {MailSecurityRow, 1, "1"},   {MailSecurityRow, 2, "0"},
  });
}

// The plan of one run: the statements on checked names, what becomes of each list row, and
// whether the record database is to go. A table is dropped or emptied once: the plan keeps the
// catalogue as its statements leave it, so a table that one row drops is not dropped again by the
// cascade of the item-detail rules (a second drop would fail and undo the whole run).
struct Plan {
  std::vector<std::string> statements;
  std::vector<RowOutcome> outcomes;
  bool resetSender = false;
  bool deleteRecordDatabase = false;
  std::set<std::string> dropped;  // as the catalogue names them
  std::set<std::string> emptied;
};

// The table as the catalogue names it, while the plan still leaves it in place.
std::optional<std::string> PlannedTable(const db::Catalog& catalog, const Plan& plan, const std::string& name) {
  std::optional<std::string> table = catalog.FindTable(name);
  if (table && plan.dropped.count(*table) != 0) return std::nullopt;
  return table;
}

void PlanDrop(const db::Catalog& catalog, Plan& plan, const std::string& name) {
  const std::optional<std::string> table = PlannedTable(catalog, plan, name);
  if (!table) return;
  plan.statements.push_back("DROP TABLE " + catalog.CheckedTable(*table));
  plan.dropped.insert(*table);
}

void PlanEmptying(const db::Catalog& catalog, Plan& plan, const std::string& name) {
  const std::optional<std::string> table = PlannedTable(catalog, plan, name);
  if (!table || !plan.emptied.insert(*table).second) return;
  plan.statements.push_back("DELETE FROM " + catalog.CheckedTable(*table));
}

void PlanItemDetailCascade(const db::Catalog& catalog, const std::string& systemDatabase, Plan& plan,
                           RowOutcome& outcome) {
  if (PlannedTable(catalog, plan, kItemDetailTable)) {
    for (const std::string& key : ItemDetailKeys(systemDatabase)) {
      const SheetKind kind = GetSheetKind(systemDatabase, key);
      if (kind == BaseDataSheet) {
        PlanDrop(catalog, plan, key);
      } else if (kind != NotRecordSheet) {
        plan.deleteRecordDatabase = true;
      }
    }
    PlanDrop(catalog, plan, kItemDetailTable);
    outcome = RowOutcome::Removed;
  }
  for (const char* table : {"目录清单", "录入模板清单", "输出模板清单"}) PlanEmptying(catalog, plan, table);
}

Plan MakePlan(const db::Catalog& catalog, const std::string& systemDatabase, const std::vector<std::string>& ticked) {
  Plan plan;
  plan.outcomes.assign(ticked.size(), RowOutcome::KeptUnticked);
  // From the last row to the first, as the list is walked.
  for (std::size_t i = ticked.size(); i-- > 0;) {
    const std::string& name = ticked[i];
    RowOutcome& outcome = plan.outcomes[i];
    if (name == kSenderListName) {
      plan.resetSender = true;
      outcome = RowOutcome::KeptTicked;
    } else if (IsEmptiedTable(name)) {
      PlanEmptying(catalog, plan, name);
    } else if (IsItemCatalogue(name)) {
    } else if (name == kItemDetailTable) {
      outcome = RowOutcome::KeptTicked;
      PlanItemDetailCascade(catalog, systemDatabase, plan, outcome);
    } else {
      PlanDrop(catalog, plan, name);
      outcome = RowOutcome::Removed;
    }
  }
  PlanEmptying(catalog, plan, kColumnWidthTable);
  return plan;
}

}  // namespace

std::vector<std::string> InitialisableTables(const std::string& systemDatabase) {
  std::vector<std::string> names;
  if (systemDatabase.empty()) return names;
  try {
    db::Connection cn(ConnectionString(systemDatabase));
    for (const std::string& table : db::Catalog(cn).Tables()) {
      if (!IsListed(table)) continue;
      names.push_back(table == kSettingsTable ? std::string(kSenderListName) : table);
    }
  } catch (const std::exception&) {
    names.clear();
  }
  return names;
}

bool InitialisationDeletesRecordDatabase(const std::string& systemDatabase, const std::vector<std::string>& tickedNames) {
  try {
    db::Connection cn(ConnectionString(systemDatabase, GetDatabasePassword()));
    return MakePlan(db::Catalog(cn), systemDatabase, tickedNames).deleteRecordDatabase;
  } catch (const std::exception&) {
    return false;
  }
}

InitialisationResult InitialiseTables(const std::string& systemDatabase, const std::string& recordDatabase,
                                      const std::vector<std::string>& tickedNames) {
  InitialisationResult result;
  result.outcomes.assign(tickedNames.size(), RowOutcome::KeptTicked);
  bool tablesDone = false;
  Plan plan;
  try {
    db::Connection cn(ConnectionString(systemDatabase, GetDatabasePassword()));
    plan = MakePlan(db::Catalog(cn), systemDatabase, tickedNames);
    // A record database marked read-only is never deleted: then no table goes either, so that the
    // definitions and the records stay together.
    if (plan.deleteRecordDatabase && !recordDatabase.empty() && sys::IsMarkedReadOnly(recordDatabase)) {
      result.failed = tickedNames;
      return result;
    }
    cn.BeginTrans();
    try {
      for (const std::string& statement : plan.statements) cn.Execute(statement);
      cn.CommitTrans();
      tablesDone = true;
    } catch (...) {
      if (cn.InTransaction()) cn.RollbackTrans();
      throw;
    }
  } catch (const std::exception&) {
    tablesDone = false;
  }
  if (!tablesDone) {
    // Nothing of the tables changed: every ticked name stays as it was.
    result.failed = tickedNames;
    return result;
  }
  result.outcomes = plan.outcomes;
  // The definitions the last classification was made from may be gone.
  ClassifiedSheetCache() = {};
  if (plan.resetSender && !ResetSenderSettings()) result.failed.push_back(kSenderListName);
  if (plan.deleteRecordDatabase && !recordDatabase.empty()) {
    std::error_code error;
    if (fs::exists(recordDatabase, error) && !fs::remove(recordDatabase, error))
      result.failed.push_back(fs::path(recordDatabase).filename().string());
  }
  return result;
}

}  // namespace qor
