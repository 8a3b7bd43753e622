/*
 * Decides what a record output run works on and which report writer gets it. StartRecordOutput is
 * the entry: it checks the output folder and the active sheet's kind, turns the sheet name into
 * key, group and rule name, and then calls GetOutputTemplateAndRules. That call reads the active
 * sheet again by itself and returns a table in one of two shapes, a list of Word templates or the
 * workbook rules. TemplateFileOf reads the template name from either shape, and its extension
 * picks the writer. EventsSuspended in the shared state is set around the workbook writer.
 */
#include "addin/records/output/output_dispatch.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/output/output_settings.h"
#include "addin/records/output/word_reports.h"
#include "addin/records/output/workbook_reports.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/record_rows.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/file_helpers.h"
#include "common/timed_msgbox.h"
#include "platform/db/catalog.h"
#include "platform/db/connection.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"

namespace qor {
namespace {

constexpr const char* kHint = "提示";
constexpr long kNoticeMs = 2500;

// Only a whole trailing "记录" is cut: "路基记录" gives "路基", a name without it comes back unchanged,
// and "记录" alone gives an empty text.
std::string WithoutRecordEnding(const std::string& name) {
  const std::string ending = "记录";
  if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
    return name.substr(0, name.size() - ending.size());
  return name;
}

// The output folder test: the stored text without its last character (the trailing separator)
// names an existing entry.
bool OutputFolderExists(const std::string& folder) {
  // Must come first: for an empty text the length passed to Left below would be -1.
  if (folder.empty()) return false;
  // With the error code, a path that cannot be queried counts as missing instead of throwing.
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::path(vb::Left(folder, vb::Len(folder) - 1)), ec);
}

// The 模板 values of the key's 输出模板清单 rows in 序号 order.
std::vector<vb::Variant> TemplateListEntries(const std::string& systemDatabase, const std::string& key) {
  std::vector<vb::Variant> entries;
  try {
    db::Connection cn(ConnectionString(systemDatabase));
    const std::string table = db::Catalog(cn).CheckedTable("输出模板清单");
    db::Recordset rs = cn.Open("SELECT 模板 FROM " + table + " WHERE 主键 = ? ORDER BY 序号", {key});
    for (; !rs.Eof(); rs.MoveNext()) entries.push_back(rs.Value(0));
  } catch (const std::exception&) {
    // A read that breaks off halfway gives no entries at all, so the caller sees the same as for a
    // key without rows.
    entries.clear();
  }
  return entries;
}

// Both tests expect upper case without a dot, which is why callers pass the result of
// UpperExtension.
bool IsWordExtension(const std::string& e) { return e == "DOC" || e == "DOCX" || e == "DOCM"; }
bool IsWorkbookExtension(const std::string& e) { return e == "XLS" || e == "XLSM" || e == "XLSX"; }

std::string UpperExtension(const std::string& file) { return vb::UCase(GetFileExtension(file)); }

// The template file named by a lookup result: field 1 of the first output rule, else field 0.
std::string TemplateFileOf(const vb::Variant& result) {
  // The first dimension counts fields. A Word list has field 0 alone, so UBound(1) is 0 and field
  // 0 is read; rules with seven fields have UBound(1) = 6 and field 1 is read. The caller must
  // have checked that the result is an array.
  const vb::Array& a = result.AsArray();
  return FieldText(a(a.UBound(1) > 0 ? 1 : 0, 0));
}

std::string ActiveSheetName() {
  xl::Application* host = State().HostApplication;
  xl::Workbook* book = host ? host->ActiveWorkbook() : nullptr;
  if (book == nullptr || book->ActiveSheet() == nullptr) return "";
  return book->ActiveSheet()->Name();
}

}  // namespace

RecordSheetNames DeriveRecordSheetNames(const std::string& systemDatabase, const std::string& sheetName, SheetKind kind) {
  RecordSheetNames names;
  if (kind == GroupRecordSheet || kind == GroupDirectRecordSheet) {
    names.group = kind == GroupRecordSheet ? WithoutRecordEnding(sheetName) : sheetName;
    // The template list is looked up by key, so a group sheet borrows its first key for that,
    // while its rules stay under the group's name.
    names.key = FirstKeyOfGroup(systemDatabase, names.group);
    names.ruleName = names.group;
  } else if (kind == KeyRecordSheet || kind == KeyDirectRecordSheet) {
    names.key = kind == KeyRecordSheet ? WithoutRecordEnding(sheetName) : sheetName;
    names.ruleName = names.key;
  }
  return names;
}

// The default also covers GroupNotShown and KeyNotShown; StartRecordOutput ends on those two
// without a message.
const char* SheetKindRefusal(SheetKind kind) {
  switch (kind) {
    case NotRecordSheet: return "本工作表不支持记录输出，有需要可执行手动合并命令";
    case BaseDataSheet: return "多列基础数据，不支持记录输出";
    case GroupInputSheet:
    case KeyInputSheet: return "本工作表为录入表，请打开对应记录表后执行【记录输出】命令";
    default: return nullptr;
  }
}

vb::Variant GetOutputTemplateAndRules() {
  const std::string name = ActiveSheetName();
  // Also ends the call when no sheet is active, as the name is then empty.
  if (vb::Len(name) < 4) return {};
  const std::string systemDatabase = GetSystemDatabasePath();
  if (systemDatabase.empty()) return {};
  const SheetKind kind = GetSheetKind(systemDatabase, name);
  if (kind != GroupRecordSheet && kind != GroupDirectRecordSheet && kind != KeyRecordSheet &&
      kind != KeyDirectRecordSheet)
    return {};
  const RecordSheetNames names = DeriveRecordSheetNames(systemDatabase, name, kind);

  const std::vector<vb::Variant> entries = TemplateListEntries(systemDatabase, names.key);
  if (entries.empty()) return {};
  // The first entry alone decides between Word and workbook; the later ones are passed on only in
  // a Word list.
  const std::string templateFile = FieldText(entries.front());
  if (templateFile.empty()) {
    TimedMsgBox("未设置" + names.key + "对应输出模板", kHint, 0, kNoticeMs);
    return {};
  }
  const std::string extension = UpperExtension(templateFile);
  if (IsWordExtension(extension)) {
    // Laid out as (field, row) like the rule rows: three entries fill list(0, 0) to list(0, 2),
    // with Null turned into an empty text.
    vb::Array list(0, 0, 0, static_cast<long>(entries.size()) - 1);
    for (std::size_t i = 0; i < entries.size(); ++i)
      list(0, static_cast<long>(i)) = entries[i].IsNull() ? vb::Variant("") : entries[i];
    return vb::Variant(std::move(list));
  }
  if (IsWorkbookExtension(extension)) {
    vb::Variant rules = QueryTableRows(systemDatabase, "", "输出规则设置", names.ruleName);
    if (!rules.IsArray()) {
      TimedMsgBox("请设置" + templateFile + "对应输出规则设置", kHint, 0, kNoticeMs);
      return {};
    }
    return rules;
  }
  TimedMsgBox("请设置Word或Excel格式输出模板", kHint, 0, kNoticeMs);
  return {};
}

void StartRecordOutput(const vb::Variant& rows) {
  if (!OutputFolderExists(ReadOutputSetting("outpath", ""))) {
    TimedMsgBox("输出路径错误，请重新设置", kHint, 0, 2000);
    return;
  }
  const std::string systemDatabase = GetSystemDatabasePath();
  if (systemDatabase.empty()) return;
  const std::string name = ActiveSheetName();
  const SheetKind kind = GetSheetKind(systemDatabase, name);
  if (const char* refusal = SheetKindRefusal(kind)) {
    TimedMsgBox(refusal, kHint, 0, kNoticeMs);
    return;
  }
  // These kinds have no refusal text and would get empty names from the derivation below.
  if (kind == GroupNotShown || kind == KeyNotShown) return;
  const RecordSheetNames names = DeriveRecordSheetNames(systemDatabase, name, kind);
  // Stays Empty for key sheets; the Word writer receives it either way.
  vb::Variant inputRules;
  if (kind == GroupRecordSheet || kind == GroupDirectRecordSheet)
    inputRules = QueryTableRows(systemDatabase, "", "录入规则设置", names.group);

  const vb::Variant result = GetOutputTemplateAndRules();
  if (!result.IsArray()) return;
  // A workbook's rules name their template again; the writer follows that file.
  const std::string templateFile = TemplateFileOf(result);
  // Taken anew from the file the result names, so for workbook rules that file, not the list
  // entry, chooses the writer. Any other extension ends the call silently.
  const std::string extension = UpperExtension(templateFile);
  if (IsWordExtension(extension)) {
    WriteWordReports(templateFile, rows, kind, names.key, inputRules);
  } else if (IsWorkbookExtension(extension)) {
    State().EventsSuspended = true;
    try {
      WriteWorkbookReports(result, rows, kind, names.key);
    } catch (const std::exception&) {
    }
    // Placed after the catch so that events come back on when the writer throws a standard
    // exception too.
    State().EventsSuspended = false;
  }
}

}  // namespace qor
