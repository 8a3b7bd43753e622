// Definitions for the sheet validation tests: key K of ten items of every declared type with its
// record table in Data.db, the data options and alert flags as the tests set them, and readers of
// the marks a check leaves on a cell.
#pragma once

#include <string>

#include "addin/records/editing/cell_field_check.h"
#include "addin/records/store/record_tables.h"
#include "common/settings_file.h"
#include "platform/xl/model/comment.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/range_format.h"
#include "tests/addin/records/definitions_fixture.h"

namespace qortest {

class ValidationTest : public DefinitionsTest {
 protected:
  // Item i of K (from 1) has type kTypes[i - 1].
  static constexpr const char* kTypes[] = {"主键", "文本", "日期", "图片", "整数", "逻辑", "数字", "货币", "备注", "关键"};

  void SetUp() override {
    DefinitionsTest::SetUp();
    CreateItemDetailTable();
    qor::State().ValidationOn = true;
    BlankOption(false);
  }
  void TearDown() override {
    qor::SheetDataFits() = true;
    DefinitionsTest::TearDown();
  }

  // Items of a key (10001 … for K), of the given types, and its record table.
  void DefineKey(const std::string& key, std::initializer_list<const char*> types, long first = 10001,
                 const std::string& group = "检验", bool byGroup = false) {
    long number = first;
    for (const char* type : types) AddItem(number++, group, key, type, byGroup);
    driver.QueueAnswer(forms::vbYes);
    qor::GenerateRecordTable(key);
  }
  void DefineK() {
    DefineKey("K", {kTypes[0], kTypes[1], kTypes[2], kTypes[3], kTypes[4], kTypes[5], kTypes[6], kTypes[7], kTypes[8],
                    kTypes[9]});
  }
  // The limits of an item row: reference value and the four deviations.
  void Limits(long number, const std::string& reference, const std::string& upper, const std::string& lower) {
    Sql(SystemDb(), "UPDATE 项目明细规则 SET 基准值 = ?, 上偏差 = ?, 上内控 = ?, 下内控 = ?, 下偏差 = ? WHERE 序号 = ?",
        {reference, upper, upper, lower, lower, number});
  }
  // Position 1 (正式使用) lets the record tables be made; position 5 is the blank option.
  void BlankOption(bool on) {
    qor::AccessIniFile("write", qor::SettingsFile().string(), "dataallset", "checkvalue", on ? "100010" : "100000");
  }
  void InputRule(long number, const std::string& key, const std::string& address, const std::string& role) {
    Sql(SystemDb(),
        "INSERT INTO 录入规则设置 (序号, 模板, 主键, 项目名称, 单元格地址, 备注) VALUES (?, 'x.xltx', ?, '项目', ?, ?)",
        {number, key, address, role});
  }

  // The comment text of a cell of the sheet, "" without comment.
  static std::string CommentOf(xl::Worksheet& sheet, const std::string& cell) {
    auto comment = sheet.Range(cell).Comment();
    return comment ? comment->Text() : "";
  }
  static bool Filled(xl::Worksheet& sheet, const std::string& cell) {
    return sheet.Range(cell).Interior().Pattern() != xl::xlPatternNone;
  }
  // A colour of the program folder's colour rows (row and field as the colourset table counts).
  long Colour(long row, long field) {
    const vb::Variant rows = qor::QueryTableRows(SystemDb(), "", "colourset", "");
    return static_cast<long>(vb::CDbl(vb::Variant(qor::FieldText(qor::FieldAt(rows, field, row - 1)))));
  }
};

}  // namespace qortest
