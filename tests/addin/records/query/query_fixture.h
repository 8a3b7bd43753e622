// The query dialog in tests: the seed databases, a host with one workbook, a scripted UI, record
// definitions written into 项目明细规则 and record tables made from them in the real Data.db, and a
// clock standing on 2024-03-15.
#pragma once

#include <string>
#include <vector>

#include "addin/records/editing/record_query_entry.h"
#include "addin/records/query/frm_query.h"
#include "addin/records/query/query_calls.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/record_tables.h"
#include "addin/records/store/table_creation.h"
#include "platform/system/clock.h"
#include "platform/vb/dates.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "tests/addin/records/template_test_fixture.h"

namespace qortest {

class QueryTest : public TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
    qor::InstallRecordQueryCalls();
    qor::State().ValidationOn = false;
    sys::Clock::Instance().UseVirtual(vb::SerialOfDay(2024, 3, 15) + 0.5);
    Sql(kCreateItemDetailTable);
  }

  std::string Data() { return qor::GetRecordDatabasePath(); }
  void DataSql(const std::string& sql, const db::Params& params = {}) {
    db::Connection cn(qor::ConnectionString(Data()));
    cn.Execute(sql, params);
  }
  void BaseSql(const std::string& sql, const db::Params& params = {}) {
    db::Connection cn(qor::ConnectionString(Base()));
    cn.Execute(sql, params);
  }

  struct Item {
    std::string type;
    std::string alias;
    std::vector<std::string> tolerances = {};  // 上偏差, 上内控, 下内控, 下偏差
  };
  // The item rows of a key, numbered <keyNumber>0001 on; byGroup stores them by group.
  void DefineKey(long keyNumber, const std::string& group, const std::string& key, const std::vector<Item>& items,
                 bool byGroup = false) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      std::vector<std::string> t = items[i].tolerances;
      t.resize(4);
      BaseSql("INSERT INTO 项目明细规则 (序号, 分组, 主键, 项目, 上偏差, 上内控, 下内控, 下偏差, 别名, 多行, 按分组, 备注) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)",
              {keyNumber * 10000 + static_cast<long>(i) + 1, group, key, items[i].alias, t[0], t[1], t[2], t[3],
               items[i].alias, byGroup ? -1 : 0, items[i].type});
    }
  }
  // The record table of a key or group, made from the key's item rows as the table generator does.
  void MakeRecordTable(const std::string& table, const std::string& key) {
    const qor::RecordTableLayout layout = qor::RecordTableLayoutOf(qor::ReadItemRows(Base(), key));
    ASSERT_TRUE(qor::CreateTableInTransaction(Data(), table, layout.columns, layout.primaryKey, false));
  }

  // Adds a sheet of that name to the active workbook and activates it.
  xl::Worksheet& ShowSheet(const std::string& name) {
    xl::Workbook& book = Book();
    xl::Worksheet& sheet = book.AddWorksheet(nullptr, book.Sheets().back().get());
    sheet.SetName(name);
    sheet.Activate();
    return sheet;
  }
  xl::Worksheet& SheetNamed(const std::string& name) {
    return static_cast<xl::Worksheet&>(*Book().FindSheet(name));
  }

  // "查询" on the active sheet with the dialog's actions queued (the dialog closes when they are done).
  void Query(const std::string& actions) {
    std::string error;
    ASSERT_TRUE(driver.QueueFormActions("Frm_Query", actions, &error)) << error;
    std::int16_t operation = 4;
    std::string name = app.ActiveSheet()->Name();
    qor::StartRecordQuery(operation, name);
  }

  // The values of a range of the active workbook's sheet, one row a line, cells joined by "|".
  std::vector<std::string> Dump(xl::Worksheet& sheet, const std::string& range) {
    std::vector<std::string> out;
    const xl::Range r = sheet.Range(range);
    for (long row = 1; row <= r.Rows().Count(); ++row) {
      std::string line;
      for (long c = 1; c <= r.Columns().Count(); ++c)
        line += (c > 1 ? "|" : "") + vb::CStr(r.Cells(row, c).Value());
      out.push_back(line);
    }
    return out;
  }
  // Data rows from row 2 until the first row whose column A is empty.
  std::vector<std::string> DataRows(xl::Worksheet& sheet, long columns) {
    std::vector<std::string> out;
    for (long row = 2; !sheet.Cells(row, 1).Text().empty(); ++row) {
      std::string line;
      for (long c = 1; c <= columns; ++c) line += (c > 1 ? "|" : "") + sheet.Cells(row, c).Text();
      out.push_back(line);
    }
    return out;
  }

  std::string LastTimedBox() { return driver.TimedBoxes().empty() ? "" : driver.TimedBoxes().back().text; }
  std::vector<std::string> MessageTexts() {
    std::vector<std::string> out;
    for (const auto& m : driver.MessageBoxes()) out.push_back(m.request.prompt);
    return out;
  }
  bool DialogShown() {
    for (const std::string& line : driver.Lines())
      if (line == "form Frm_Query shown") return true;
    return false;
  }
};

// The dialog loaded over a sheet without being shown, so that its state can be read and its
// controls driven.
class LoadedDialogTest : public QueryTest {
 protected:
  qor::Frm_Query& Loaded(const std::string& sheet) {
    ShowSheet(sheet);
    qor::ClassifiedSheetCache() = qor::ClassifiedSheet{};
    form.Load();
    return form;
  }
  void TearDown() override {
    form.Unload();
    QueryTest::TearDown();
  }
  qor::Frm_Query form;
};

}  // namespace qortest
