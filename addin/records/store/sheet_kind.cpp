/*
 * Sorts a sheet name into one of the record system's kinds by trying three readings in a fixed
 * order: a table of the system database, a group or its record sheet, then a key or its record
 * sheet. The first reading that applies decides. Most results pass through one helper that stores
 * name and kind in the shared add-in state, and the next call for that name may be answered from
 * there without a query. The kind depends on the sheets open at the moment as well as on the
 * definitions.
 */
#include "addin/records/store/sheet_kind.h"

#include <optional>

#include "addin/frame/addin_state.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/record_rows.h"
#include "addin/records/store/sheet_lookups.h"
#include "common/db_access.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"

namespace qor {
namespace {

constexpr std::string_view kRecordSuffix = "记录";

std::string RecordSheetName(const std::string& name) { return name + std::string(kRecordSuffix); }

// Without a host or an active sheet the answer is false, so KeyKind then reports a key as not
// shown.
bool IsActiveSheet(const std::string& name) {
  xl::Application* host = State().HostApplication;
  xl::Sheet* sheet = host ? host->ActiveSheet() : nullptr;
  return sheet && sheet->Name() == name;
}

// Stores every kind it is given, but GetSheetKind answers only from some of them. Storing 0, 8 or
// 9 therefore displaces the former entry and makes the next call classify afresh.
SheetKind Record(const std::string& name, SheetKind kind) {
  ClassifiedSheet& cache = ClassifiedSheetCache();
  cache.ClassifiedSheetName = name;
  cache.ClassifiedSheetKind = kind;
  return kind;
}

// The column query gives an array only for a table it can describe, which serves here as the test
// for existence.
bool IsSystemTable(const std::string& systemDatabase, const std::string& name) {
  return GetQueryColumns(systemDatabase, "", name).IsArray();
}

// Step 1: a table of the system database is a base-data sheet when its key belongs to the base-data
// group (as its second item row tells), else no record sheet. Nothing is recorded for a table whose
// key lies in another group.
SheetKind TableKind(const std::string& systemDatabase, const std::string& name) {
  const vb::Variant items = ReadItemRows(systemDatabase, name);
  if (RowCount(items) == 0) return Record(name, NotRecordSheet);
  if (ItemGroup(items, 1) == kBaseDataGroup) return Record(name, BaseDataSheet);
  return NotRecordSheet;
}

// Step 2: a group or a group's record sheet name; nullopt when the name is neither.
std::optional<SheetKind> GroupKind(const std::string& systemDatabase, const std::string& name) {
  const vb::Variant groups = QueryDistinctGroupsOrKeys(systemDatabase, "分组");
  for (long g = 0; g < RowCount(groups); ++g) {
    const vb::Variant field = FieldAt(groups, 0, g);
    if (field.IsNull()) continue;
    const std::string group = FieldText(field);
    const std::string groupRecord = RecordSheetName(group);
    // The record sheet name is compared before the group name. For a group 设备 this branch takes
    // 设备记录, whose kind depends on the group's rules and open sheet.
    if (name == groupRecord) {
      const bool serves = HasInputRules(systemDatabase, group) && SheetExists(group);
      return Record(name, serves ? GroupRecordSheet : NotRecordSheet);
    }
    if (name != group) continue;
    const bool rules = HasInputRules(systemDatabase, group);
    const bool groupOpen = SheetExists(group), recordOpen = SheetExists(groupRecord);
    if (rules && groupOpen && recordOpen) return Record(name, GroupInputSheet);
    const std::string firstKey = FirstKeyOfGroup(systemDatabase, group);
    // A group without a key leaves the cache as it was.
    if (firstKey.empty()) return NotRecordSheet;
    if (rules && groupOpen && !recordOpen)
      return Record(name, InputTemplateFile(systemDatabase, firstKey).empty() ? GroupDirectRecordSheet : NotRecordSheet);
    if (!groupOpen && !recordOpen) return Record(name, GroupNotShown);
    // Left over are a record sheet open without its group sheet, and an open group sheet without
    // input rules.
    return Record(name, NotRecordSheet);
  }
  return std::nullopt;
}

// Step 4 for a name that is no key: the record sheet of a key, or nothing.
SheetKind KeyRecordSheetKind(const std::string& systemDatabase, const std::string& name) {
  // The strict comparison keeps the bare suffix from being read as the record sheet of a key with
  // an empty name.
  if (name.size() > kRecordSuffix.size() && name.ends_with(kRecordSuffix)) {
    const std::string key = name.substr(0, name.size() - kRecordSuffix.size());
    if (RowCount(ReadItemRows(systemDatabase, key)) > 0 && SheetExists(name) && SheetExists(key))
      return Record(name, KeyRecordSheet);
  }
  return Record(name, NotRecordSheet);
}

// Step 4 for a key.
SheetKind KeyKind(const std::string& systemDatabase, const std::string& name) {
  const std::string templateFile = InputTemplateFile(systemDatabase, name);
  // Rules count only together with a template, so a key without one can still become
  // KeyDirectRecordSheet below.
  const bool rules = !templateFile.empty() && HasInputRules(systemDatabase, name);
  const bool keyOpen = SheetExists(name), recordOpen = SheetExists(RecordSheetName(name));
  if (rules && keyOpen && recordOpen) return Record(name, IsActiveSheet(name) ? KeyInputSheet : KeyNotShown);
  if (!rules && keyOpen && !recordOpen)
    return Record(name, templateFile.empty() ? KeyDirectRecordSheet : NotRecordSheet);
  if (!keyOpen && !recordOpen) return Record(name, KeyNotShown);
  return Record(name, NotRecordSheet);
}

}  // namespace

ClassifiedSheet& ClassifiedSheetCache() { return State().Classified; }

SheetKind GetSheetKind(const std::string& systemDatabase, const std::string& name) {
  const ClassifiedSheet& cache = ClassifiedSheetCache();
  // Only kinds 1 to 7 pass; the range check also makes the cast below valid.
  if (cache.ClassifiedSheetName == name && cache.ClassifiedSheetKind >= BaseDataSheet &&
      cache.ClassifiedSheetKind <= KeyDirectRecordSheet)
    return static_cast<SheetKind>(cache.ClassifiedSheetKind);

  if (IsSystemTable(systemDatabase, name)) return TableKind(systemDatabase, name);
  // An empty result means "no group, go on to the keys", whereas NotRecordSheet is a final answer
  // and ends the search.
  if (const auto kind = GroupKind(systemDatabase, name)) return *kind;

  const vb::Variant items = ReadItemRows(systemDatabase, name);
  if (RowCount(items) == 0) return KeyRecordSheetKind(systemDatabase, name);
  if (ItemEnteredByGroup(items, 0)) return Record(name, GroupNotShown);
  return KeyKind(systemDatabase, name);
}

}  // namespace qor
