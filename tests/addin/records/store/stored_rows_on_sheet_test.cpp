// Stored rows written onto a sheet by their columns' types: a text column's value stays the text it
// is, in a cell of the general format and in a cell formatted as text alike; numbers, dates and
// Yes/No values go in as the values they are, a date keeping its day.
#include "addin/records/store/sheet_rows.h"

#include <gtest/gtest.h>

#include "common/db_access.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/temp_machine.h"

namespace {

TEST(StoredRowsOnSheetTest, EachColumnGoesOnTheSheetAsItsTypeKeepsIt) {
  qortest::TempMachine machine(true);
  db::Connection cn(qor::ConnectionString((machine.Program() / "QORBase.db").string()));
  cn.ExecuteScript(
      "CREATE TABLE T (编号 VARCHAR(50), 备注 MEMO, 数量 DOUBLE, 日期 DATETIME, 合格 BIT, 说明 VARCHAR(50));"
      "INSERT INTO T VALUES ('007', '=1+1', 1.5, '2024-02-29', -1, '''引号');");
  db::Recordset rs = cn.Open("SELECT * FROM T");
  const std::vector<bool> text = qor::TextColumnsOf(rs);
  EXPECT_EQ(text, (std::vector<bool>{true, true, false, false, false, true}));

  xl::Application app;
  xl::Worksheet& sheet = app.Workbooks().Add().WorksheetAt(1);
  sheet.Range("B:B").SetNumberFormat("@");
  qor::WriteRowsFromA2(sheet, rs.GetRows(), text);

  const vb::Variant a2 = sheet.Range("A2").Value(), b2 = sheet.Range("B2").Value(), f2 = sheet.Range("F2").Value();
  EXPECT_TRUE(a2.IsString() && a2.AsString() == "007") << vb::CStr(a2);
  EXPECT_TRUE(b2.IsString() && b2.AsString() == "=1+1" && !sheet.Range("B2").HasFormula()) << vb::CStr(b2);
  EXPECT_TRUE(f2.IsString() && f2.AsString() == "'引号") << vb::CStr(f2);
  EXPECT_EQ(sheet.Range("C2").Value().NumberOrZero(), 1.5);
  const vb::Variant d2 = sheet.Range("D2").Value(), e2 = sheet.Range("E2").Value();
  ASSERT_TRUE(d2.IsDate());
  EXPECT_EQ(d2.AsDateSerial(), 45351);  // 2024-02-29
  EXPECT_TRUE(e2.IsBool() && e2.AsBool());
}

}  // namespace
