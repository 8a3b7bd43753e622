// The lookup fill with the add-in loaded by qorhost on a workbook file: the ribbon opens the dialog,
// a person picks both ranges and ticks two keys and two returned columns, and the results stand in
// the first free column; a refusal keeps the dialog open.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/xl/model/worksheet.h"
#include "tests/addin/frame/seen_in_host.h"
#include "tests/support/addin_in_host.h"

namespace {

namespace fs = std::filesystem;

// SetUp writes the same two-sheet workbook before each test; Run plays a script on it and returns
// the log, which the tests compare in full, so an unexpected message box fails them too.
class LookupInHostTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    AddinInHostFixture::SetUp();
    file = MakeWorkbook("人员.xlsx", [](xl::Workbook& book) {
      xl::Worksheet& lookup = book.WorksheetAt(1);
      lookup.SetName("检索");
      xl::Worksheet& data = book.AddWorksheet(nullptr, &lookup);
      data.SetName("数据");
      const std::vector<std::vector<std::string>> lookupRows = {{"工号", "部门"}, {"7", "财务"}, {"3", "生产"}, {"9", "生产"}};
      // The source holds 3 before 7 while the lookup asks for 7 first, so results placed by
      // position would show. Number 9 has a different department on each sheet, so a match on one
      // key alone would show as well.
      const std::vector<std::vector<std::string>> dataRows = {
          {"工号", "部门", "姓名", "电话"}, {"3", "生产", "李四", "222"}, {"7", "财务", "张三", "111"}, {"9", "财务", "王五", "333"}};
      // The column bounds are fixed, 2 here and 4 below, so each row needs at least that many
      // entries.
      for (std::size_t r = 0; r < lookupRows.size(); ++r)
        for (std::size_t c = 0; c < 2; ++c) lookup.Cells(long(r) + 1, long(c) + 1).Type(lookupRows[r][c], false);
      for (std::size_t r = 0; r < dataRows.size(); ++r)
        for (std::size_t c = 0; c < 4; ++c) data.Cells(long(r) + 1, long(c) + 1).Type(dataRows[r][c], false);
    });
  }
  std::string Run(const std::string& script) { return qortest::SeenInHost(m, "open " + file.string() + "\n" + script, "none"); }

  fs::path file;
};

TEST_F(LookupInHostTest, TwoKeysAndTwoReturnedColumnsFromTheFirstFreeColumn) {
  // The range answers are queued in the order in which Text1(0) and Text1(1) ask for them, and the
  // form steps are given before the click on Button4507 opens the dialog.
  const std::string seen = Run(
      "input 检索!A2:B4\ninput 数据!A1:D4\n"
      "form Frm_data_Lookup_input click Text1(0); click Text1(1); click List1(0) 【A】工号; "
      "click List1(0) 【B】部门; click List1(1) 【A】工号; click List1(1) 【B】部门; click List1(2) 【C】姓名; "
      "click List1(2) 【D】电话; click Command1\n"
      "click Button4507\ndump 检索!A1:D4\n");
  // Row 1 lies outside A2:B4, so C1:D1 stay empty; C4:D4 stay empty because no source row pairs 9
  // with 生产.
  EXPECT_EQ(seen,
            "form Frm_data_Lookup_input shown\n"
            "inputbox [在Excel中选取] 选择单元格 -> 检索!A2:B4\n"
            "form Frm_data_Lookup_input shown\n"
            "inputbox [在Excel中选取] 选择单元格 -> 数据!A1:D4\n"
            "form Frm_data_Lookup_input shown\n"
            "form Frm_data_Lookup_input closed\n"
            "工号\t部门\t\t\n7\t财务\t张三\t111\n3\t生产\t李四\t222\n9\t生产\t\t\n");
}

TEST_F(LookupInHostTest, ARefusalKeepsTheDialogOpenUntilItIsClosed) {
  const std::string seen = Run("form Frm_data_Lookup_input click Command1\nclick Button4507\n");
  // Neither range is set and no column is ticked, yet one message comes: the run stops at the
  // missing lookup range.
  EXPECT_EQ(seen,
            "form Frm_data_Lookup_input shown\n"
            "msgbox [Morvel工具箱] 检索区域未设置 -> ok (default)\n"
            "form Frm_data_Lookup_input closed\n");
}

}  // namespace
