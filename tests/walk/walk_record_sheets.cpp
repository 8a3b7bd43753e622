/*
 * Gives the walk sheets for several more keys and the data folder rows behind them. DefineWalkKeys
 * writes rules, template rows and record tables into QORBase.db and Data.db and saves a template
 * file; AddWalkSheets puts matching sheets into the workbook. The two share only the key constants
 * and the headings 编号, 读数 and 长度, so a heading changed in one must change in the other.
 */
#include "tests/walk/walk_record_sheets.h"

#include <filesystem>
#include <vector>

#include "common/db_access.h"
#include "platform/db/connection.h"
#include "platform/vb/variant.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qortest {
namespace {

namespace fs = std::filesystem;
using V = vb::Variant;
using Rows = std::vector<std::vector<V>>;

// Key 量具 has an input template and rules: its input sheet shows 编号 in B1 and 读数 in B2.
const char* const kInputKey = "量具";
// Key 刀具 has a template row that names no template file.
const char* const kNoTemplateKey = "刀具";
// Stands as it is inside double-quoted table names, where an apostrophe needs no doubling.
// DefineWalkKeys spells the key again for single-quoted texts, so both spellings must change
// together.
const char* const kOddKey = "件 O'K (1)";

void Execute(const fs::path& database, const std::string& script) {
  db::Connection cn(qor::ConnectionString(database.string()));
  cn.ExecuteScript(script);
}

xl::Worksheet& AddSheet(xl::Workbook& book, const std::string& name, const Rows& rows) {
  // WorksheetAt counts from 1, so the size is the index of the last sheet, and the new one goes
  // after it.
  xl::Worksheet& sheet = book.AddWorksheet(nullptr, &book.WorksheetAt(book.Worksheets().size()));
  sheet.SetName(name);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      sheet.Cells(static_cast<long>(r + 1), static_cast<long>(c + 1)).SetValue(rows[r][c]);
  return sheet;
}

}  // namespace

std::string WalkSheetName(SheetKind kind) {
  switch (kind) {
    case SheetKind::Input: return kInputKey;
    case SheetKind::InputRecord: return std::string(kInputKey) + "记录";
    case SheetKind::NoTemplateRecord: return std::string(kNoTemplateKey) + "记录";
    case SheetKind::List: return "目录清单";
    case SheetKind::System: return "通讯录";
    case SheetKind::OddKeyRecord: return kOddKey;
    // Record and Ordinary end here, as AddWalkSheets prepares no sheet for them.
    default: return "";
  }
}

// Run it once for a data folder: CREATE TABLE fails where the table exists, and the INSERTs need
// the system tables to be there already.
void DefineWalkKeys(const TempMachine& machine) {
  // The odd key as a text of the statements, its apostrophe doubled.
  const std::string input = kInputKey, none = kNoTemplateKey, odd = "件 O''K (1)";
  Execute(machine.Program() / "QORBase.db",
          "INSERT INTO 项目明细规则 (序号, 分组, 主键, 项目, 别名, 多行, 按分组, 备注) VALUES "
          "(50001, '检验', '" + input + "', '编号', '编号', 0, 0, '主键'), "
          "(50002, '检验', '" + input + "', '读数', '读数', 0, 0, '数字'), "
          "(60001, '检验', '" + none + "', '编号', '编号', 0, 0, '主键'), "
          "(60002, '检验', '" + none + "', '长度', '长度', 0, 0, '数字'), "
          "(70001, '检验', '" + odd + "', '编号', '编号', 0, 0, '主键'), "
          "(70002, '检验', '" + odd + "', '长度', '长度', 0, 0, '数字');"
          "INSERT INTO 录入模板清单 (序号, 模板, 分组, 主键) VALUES (5, '" + input + ".xltx', '检验', '" + input + "'), "
          "(6, NULL, '检验', '" + none + "');"
          "INSERT INTO 录入规则设置 (序号, 模板, 主键, 项目名称, 单元格地址, 备注) VALUES "
          "(1, '" + input + ".xltx', '" + input + "', '编号', '$B$1', '记录1'), "
          "(2, '" + input + ".xltx', '" + input + "', '读数', '$B$2', '记录2');"
          "INSERT INTO 目录清单 VALUES (1, '检验', '零件', 0, '');"
          "INSERT INTO 通讯录 (分组, 收件人, 收件人邮箱) VALUES ('组', '张', 'z@b.com');");
  // Each column name starts with the 备注 word of its item: 编号 is 主键 and lies in 主键0, 读数 or 长度 is 数字
  // and lies in 数字1. The odd key alone starts with a stored record, O-1; its sheet shows that one
  // and a new O-2.
  Execute(machine.Program() / "Data.db",
          "CREATE TABLE \"" + input + "\" (主键0 VARCHAR(100) NOT NULL PRIMARY KEY, 数字1 DOUBLE);"
          "CREATE TABLE \"" + none + "\" (主键0 VARCHAR(100) NOT NULL PRIMARY KEY, 数字1 DOUBLE);"
          "CREATE TABLE \"" + std::string(kOddKey) + "\" (主键0 VARCHAR(100) NOT NULL PRIMARY KEY, 数字1 DOUBLE);"
          "INSERT INTO \"" + std::string(kOddKey) + "\" VALUES ('O-1', 1);");
  xl::Application app;
  xl::Workbook& form = app.Workbooks().Add();
  form.WorksheetAt(1).Range("A1").SetValue(V("编号"));
  form.WorksheetAt(1).Range("A2").SetValue(V("读数"));
  // SaveAs needs the folder first, and the file must bear the name the template and rule rows
  // give, 量具.xltx.
  fs::create_directories(machine.Program() / "录入模板");
  form.SaveAs(machine.Program() / "录入模板" / (input + ".xltx"), xl::xlOpenXMLTemplate);
}

void AddWalkSheets(xl::Workbook& book, const WorkbookVariant& variant) {
  const V text(variant.oddTexts ? "'0012" : "Q-1");
  // The pointers are held while later sheets are added, so the workbook must not move its
  // worksheets in memory.
  std::vector<xl::Worksheet*> sheets = {
      &AddSheet(book, WalkSheetName(SheetKind::Input), {{V("编号"), text}, {V("读数"), V(5.0)}}),
      &AddSheet(book, WalkSheetName(SheetKind::InputRecord), {{V("编号"), V("读数")}, {V("Q-0"), V(4.0)}}),
      &AddSheet(book, kNoTemplateKey, {{V("编号"), V("T-1")}}),
      &AddSheet(book, WalkSheetName(SheetKind::NoTemplateRecord),
                {{V("编号"), V("长度")}, {V("T-1"), V(3.0)}, {V("T-2"), V(4.0)}}),
      &AddSheet(book, WalkSheetName(SheetKind::List),
                {{V("序号"), V("分组"), V("主键"), V("按分组"), V("备注")}, {V(1.0), V("检验"), V("零件"), V(false), V()}}),
      &AddSheet(book, WalkSheetName(SheetKind::System),
                {{V("序号"), V("分组"), V("收件人"), V("收件人邮箱")}, {V(), V("组"), V("李"), V("l@b.com")}}),
      &AddSheet(book, kOddKey, {{V("编号"), V("长度")}, {V("O-1"), V(1.0)}, {V("O-2"), V(2.0)}}),
  };
  if (variant.protectedSheets)
    for (xl::Worksheet* sheet : sheets) sheet->Protect();
}

}  // namespace qortest
