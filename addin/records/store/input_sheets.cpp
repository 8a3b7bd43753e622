#include "addin/records/store/input_sheets.h"

#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/store/column_widths.h"
#include "addin/records/store/item_cell_values.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/rule_rows.h"
#include "addin/records/store/sheet_lookups.h"
#include "addin/records/store/sheet_rows.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/file_helpers.h"
#include "common/table_filter.h"
#include "common/timed_msgbox.h"
#include "platform/forms/msgbox.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/worksheet.h"
#include "platform/system/files.h"

namespace qor {
namespace {

constexpr const char* kParagraph = "\r\r";

// The template file name of a key: 模板 of its first 录入模板清单 row, or the key itself when it has
// no row. Empty: the key has no input sheet.
std::string TemplateFileName(const std::string& systemDatabase, const std::string& key) {
  const vb::Variant rows = QueryTableRows(systemDatabase, "", "录入模板清单", key);
  return RowCount(rows) > 0 ? FieldText(FieldAt(rows, 1, 0)) : key;
}

// The first field of every row the reader gives for 项目明细规则 and the selector, as its cell takes
// it: a field of the item's definition (a name, a tolerance) is no value of the item, so a text stays
// the text it is unless it is a number's own text (xl::EnteredValue).
std::vector<vb::Variant> FirstFields(const std::string& systemDatabase, const std::string& selector) {
  const vb::Variant rows = QueryTableRows(systemDatabase, "", "项目明细规则", selector);
  std::vector<vb::Variant> values;
  for (long r = 0; r < RowCount(rows); ++r) values.push_back(xl::EnteredValue(FieldCellValue(FieldAt(rows, 0, r))));
  return values;
}

// The 基准值 of every item row of the name, in 序号 order (the rows the selector "<name>|基准值" reads),
// each as its cell takes it: the number of an item of a number type, the text of any other.
std::vector<vb::Variant> ReferenceValues(const std::string& systemDatabase, const std::string& name) {
  const vb::Variant rows = ReadItemRows(systemDatabase, name);
  std::vector<vb::Variant> values;
  if (RowCount(rows) == 0) return values;
  const long type = rows.AsArray().UBound(1);
  constexpr long kReferenceColumn = 5;
  for (long r = 0; r < RowCount(rows); ++r)
    values.push_back(ItemCellValue(FieldAt(rows, kReferenceColumn, r), FieldText(FieldAt(rows, type, r))));
  return values;
}

// The sheet of exactly that name in the active workbook, or nullptr.
xl::Sheet* SheetNamed(xl::Application& host, const std::string& name) {
  for (const auto& sheet : host.ActiveWorkbook()->Sheets())
    if (sheet->Name() == name) return sheet.get();
  return nullptr;
}

// A stop of the rule pass: the message, then the screen is updated again and the routine ends.
struct AreaStop {
  std::string message;
};

// Fills the input sheet as its rules direct. Throws AreaStop when an area cannot take its values.
class RuleFiller {
 public:
  RuleFiller(const std::string& systemDatabase, const std::string& inputSheet, xl::Worksheet& sheet)
      : db_(systemDatabase), name_(inputSheet), sheet_(sheet),
        columns_(GetQueryColumns(systemDatabase, "", "项目明细规则")) {}

  void Apply(const vb::Variant& rules) {
    for (long m = 0; m < RowCount(rules); ++m) {
      const std::string item = FieldText(FieldAt(rules, 3, m));
      const std::string address = FieldText(FieldAt(rules, 4, m));
      const RuleTag tag = ReadRuleTag(FieldText(FieldAt(rules, 6, m)));
      switch (tag.role) {
        case RuleCellRole::RuleTitleCell: TitleCell(item, address, tag.n); break;
        case RuleCellRole::RuleRecordCell: RecordCell(address, m, tag.n); break;
        case RuleCellRole::RuleRecordBlock: RecordBlock(address); break;
        case RuleCellRole::None: break;
      }
    }
  }

 private:
  // "标题<n>": the values of the n-th column of 项目明细规则 down one column or across one row.
  void TitleCell(const std::string& item, const std::string& address, long n) {
    if (!columns_.IsArray() || n < 1 || n > columns_.AsArray().Count(2)) return;
    const std::string column = FieldText(FieldAt(columns_, 0, n - 1));
    std::vector<vb::Variant> values =
        column == "基准值" ? ReferenceValues(db_, name_) : FirstFields(db_, TableFilter(name_, column));
    if (values.empty()) return;
    if (item == "序号")
      for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<long>(i) + 1;
    xl::Range area = sheet_.Range(address);
    const long rows = area.Rows().Count(), columns = area.Columns().Count();
    const long count = static_cast<long>(values.size());
    if (rows == 1 && columns == 1) {
      xl::PutValues(area.Cells(1, 1), values.front());
    } else if (columns == 1) {
      if (count > rows)
        throw AreaStop{name_ + "计划录入项目明细规则" + std::to_string(count) + "条数据" + kParagraph + "录入区域" +
                       address + "行数少，共" + std::to_string(rows) + "行" + kParagraph + "请重新设置录入规则"};
      vb::Array block(0, count - 1, 0, 0);
      for (long i = 0; i < count; ++i) block(i, 0) = values[static_cast<std::size_t>(i)];
      xl::PutValues(area.Cells(1, 1).Resize(count, 1), vb::Variant(std::move(block)));
    } else if (rows == 1) {
      if (count > columns)
        throw AreaStop{"录入数据共" + std::to_string(count) + "条，录入区域共" + std::to_string(columns) + "列" +
                       kParagraph + "请重新设置"};
      vb::Array block(0, 0, 0, count - 1);
      for (long i = 0; i < count; ++i) block(0, i) = values[static_cast<std::size_t>(i)];
      xl::PutValues(area.Cells(1, 1).Resize(1, count), vb::Variant(std::move(block)));
    }
    // A title area of several rows and columns is left as the template has it.
  }

  // "记录<n>": the 基准值 of the n-th item into a one-cell area.
  void RecordCell(const std::string& address, long m, long n) {
    const std::vector<vb::Variant> values = ReferenceValues(db_, name_);
    if (values.empty()) return;
    const long count = static_cast<long>(values.size());
    if (n > count)
      throw AreaStop{name_ + "项目明细规则共录入" + std::to_string(count) + "条数据" + kParagraph + "录入规则设置中第" +
                     std::to_string(m) + "条：数据" + std::to_string(n) + "超项目明细规则数据范围" + kParagraph +
                     "请重新设置录入规则"};
    xl::Range area = sheet_.Range(address);
    if (area.Count() == 1) xl::PutValues(area, values[static_cast<std::size_t>(n - 1)]);
  }

  // "记录更多": a one-cell area is emptied; a larger one is only checked against the multi-row items.
  void RecordBlock(const std::string& address) {
    const long k = RowCount(QueryTableRows(db_, "", "项目明细规则", name_ + "|多列"));
    if (k == 0) return;
    xl::Range area = sheet_.Range(address);
    const long rows = area.Rows().Count(), columns = area.Columns().Count();
    if (rows == 1 && columns == 1) {
      area.SetValue(vb::Variant(""));
      return;
    }
    const bool oneRow = rows == 1;
    if ((oneRow ? columns : rows) < k)
      throw AreaStop{name_ + "项目明细规则共录入" + std::to_string(k) + "条多行数据" + kParagraph + "录入区域共" +
                     (oneRow ? std::to_string(columns) + "列" : std::to_string(rows) + "行") +
                     "，超项目明细规则数据范围" + kParagraph + "请重新设置录入规则"};
  }

  const std::string& db_;
  const std::string& name_;
  xl::Worksheet& sheet_;
  vb::Variant columns_;
};

// The header of a record sheet: each item's 别名, "[i]" for an empty one, nothing for a Null one.
void WriteRecordHeader(xl::Worksheet& sheet, const vb::Variant& items) {
  const long n = RowCount(items);
  if (n == 0) return;
  vb::Array header(0, 0, 0, n - 1);
  for (long i = 0; i < n; ++i) {
    const vb::Variant alias = FieldAt(items, 11, i);
    if (alias.IsNull()) continue;
    const std::string text = FieldText(alias);
    header(0, i) = text.empty() ? "[" + std::to_string(i + 1) + "]" : text;
  }
  xl::Range cells = sheet.Cells(1, 1).Resize(1, n);
  xl::PutValues(cells, vb::Variant(std::move(header)));
  cells.Interior().SetColor(kHeaderFillColor);
}

// Makes the record sheet when it is missing, or selects it.
void OpenRecordSheet(xl::Application& host, const std::string& systemDatabase, const std::string& passedKey,
                     const std::string& inputSheet, const std::string& recordSheet) {
  if (SheetExists(recordSheet)) {
    SheetNamed(host, recordSheet)->Select();
    return;
  }
  const vb::Variant items = ReadItemRows(systemDatabase, passedKey);
  xl::Worksheet& sheet = host.ActiveWorkbook()->AddWorksheet();
  sheet.SetName(recordSheet);
  sheet.Select();
  AddinState& state = State();
  state.EventsSuspended = true;
  WriteRecordHeader(sheet, items);
  vb::Variant widths = GetSavedColumnWidths("", recordSheet);
  if (!widths.IsArray()) widths = GetSavedColumnWidths("", inputSheet);
  ApplySavedColumnWidths(sheet, widths);
  state.EventsSuspended = false;
}

}  // namespace

void OpenInputTemplate(std::string& key) {
  if (key.empty()) return;
  const std::string dataFolder = WithSeparator(GetDataFolder());
  const std::string systemDatabase = GetSystemDatabasePath();
  AddinState& state = State();
  xl::Application* host = state.HostApplication;
  if (systemDatabase.empty() || host == nullptr || host->ActiveWorkbook() == nullptr) return;

  const std::string passedKey = key;
  const std::string templateFile = TemplateFileName(systemDatabase, passedKey);
  const vb::Variant items = ReadItemRows(systemDatabase, passedKey);
  std::string inputSheet = passedKey;
  if (RowCount(items) > 0 && ItemEnteredByGroup(items, 0) && !ItemGroup(items, 0).empty()) {
    inputSheet = ItemGroup(items, 0);
    key = inputSheet;
  }

  if (SheetExists(inputSheet)) {
    SheetNamed(*host, inputSheet)->Select();
  } else if (!templateFile.empty()) {
    // A listed name that would leave the template folder names no file there.
    const std::string templatePath = dataFolder + "录入模板/" + templateFile;
    if (!sys::NamesFileInFolder(templateFile) || !FileExists(templatePath)) {
      TimedMsgBox("没有查询录入模板中有【" + templateFile + "】文件", "提示", 32, 2500);
      return;
    }
    state.EventsSuspended = true;
    try {
      host->ActiveWorkbook()->AddSheetsFromFile(templatePath);
    } catch (...) {
      state.EventsSuspended = false;
      throw;
    }
    state.EventsSuspended = false;
    xl::Worksheet& sheet = *host->ActiveWorksheet();
    sheet.SetName(inputSheet);

    const vb::Variant rules = QueryTableRows(systemDatabase, "", "录入规则设置", inputSheet);
    if (RowCount(rules) == 0) {
      TimedMsgBox("没有查询到【" + inputSheet + "】录入规则", "提示", 32, 2500);
      return;
    }
    state.EventsSuspended = true;
    try {
      RuleFiller(systemDatabase, inputSheet, sheet).Apply(rules);
    } catch (const AreaStop& stop) {
      forms::MsgBox(stop.message, forms::vbOKOnly);
      host->SetScreenUpdating(true);
      state.EventsSuspended = false;
      return;
    }
  }

  const std::string recordSheet = templateFile.empty() ? inputSheet : inputSheet + "记录";
  OpenRecordSheet(*host, systemDatabase, passedKey, inputSheet, recordSheet);
  if (!templateFile.empty())
    if (xl::Sheet* sheet = SheetNamed(*host, inputSheet)) sheet->Select();
  host->SetScreenUpdating(true);
  state.EventsSuspended = false;
}

}  // namespace qor
