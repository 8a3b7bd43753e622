// Letter case set aside as the tools set it aside, over every script: names that differ only in case
// in accented Latin, Greek and Cyrillic are one value to 相同/不同项, 唯一值 and 数据查询填充, with the
// add-in loaded by qorhost on a workbook file.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/xl/model/worksheet.h"
#include "tests/addin/frame/seen_in_host.h"
#include "tests/support/addin_in_host.h"

namespace {

namespace fs = std::filesystem;

// Each test builds a workbook through Book, plays a script of selections, queued range answers and
// form clicks on it through Run, and checks the end of the returned log, where the cell fills or
// values stand.
class LetterCaseInHostTest : public qortest::AddinInHostFixture {
 protected:
  using Rows = std::vector<std::vector<std::string>>;
  // Indexes from zero become cells from one, so rows[1][0] lands in A2; rows may differ in length.
  static void Fill(xl::Worksheet& sheet, const Rows& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c) sheet.Cells(long(r) + 1, long(c) + 1).Type(rows[r][c], false);
  }
  // Sheet 名单 holds the rows given from A1, and sheet 数据 the second rows given.
  fs::path Book(const Rows& rows, const Rows& data = {}) {
    return MakeWorkbook("名单.xlsx", [&](xl::Workbook& book) {
      xl::Worksheet& sheet = book.WorksheetAt(1);
      sheet.SetName("名单");
      Fill(sheet, rows);
      xl::Worksheet& second = book.AddWorksheet(nullptr, &sheet);
      second.SetName("数据");
      Fill(second, data);
      // The scripts name ranges such as A1:A5 without a sheet, so 名单 has to be the active one.
      sheet.Activate();
    });
  }
  std::string Run(const fs::path& book, const std::string& script) {
    return qortest::SeenInHost(m, "open " + book.string() + "\n" + script, "none");
  }
};

TEST_F(LetterCaseInHostTest, SameCellsMatchNamesInEitherCase) {
  // The last pair is the counter-case: Ω is Greek and o is Latin, so they differ in more than case
  // and A5 must stay unfilled.
  const fs::path book = Book({{"Émile", "émile"}, {"ΣΟΦΙΑ", "σοφια"}, {"ИВАН", "иван"}, {"ABC", "abc"}, {"Ωmega", "omega"}});
  const std::string seen = Run(book,
                               "select A1:A5\ninput 名单!B1:B5\n"
                               "form Frm_cell_same choose Combo1 按单元格; choose Combo2 相同值; click Text1(1); "
                               "click Command2(0); click Command2(2)\nclick Button4031\nfills A1:A5\n");
  // The offset 26 is the length of the searched text with its line break, so the comparison starts
  // at the output of fills; another form name needs another offset.
  EXPECT_EQ(seen.substr(seen.rfind("form Frm_cell_same closed\n") + 26), "8453888\n8453888\n8453888\n8453888\n-\n");
}

TEST_F(LetterCaseInHostTest, UniqueValuesCountNamesInEitherCaseAsOne) {
  const fs::path book = Book({{"ΣΟΦΙΑ"}, {"σοφια"}, {"Émile"}, {"émile"}, {"ИВАН"}, {"иван"}, {"x"}});
  const std::string seen = Run(book,
                               "select A1:A7\ninput 名单!C1\n"
                               "form Frm_cell_single click Text1(1); click Command2(0); click Command2(2)\n"
                               "click Button4032\nfills A1:A7\ndump C1:C2\n");
  // Both spellings of a repeated name drop out, so A1:A6 stay unfilled; x occurs once, gets the
  // fill and is listed at C1, with C2 left empty.
  EXPECT_EQ(seen.substr(seen.rfind("form Frm_cell_single closed\n") + 28), "-\n-\n-\n-\n-\n-\n8453888\nx\n\n");
}

TEST_F(LetterCaseInHostTest, TheLookupFillFindsKeysInEitherCase) {
  const fs::path book =
      Book({{"姓名", "城市"}, {"Émile", "PARIS"}, {"ΣΟΦΙΑ", "ΑΘΗΝΑ"}, {"ИВАН", "МОСКВА"}, {"abc", "x"}},
           {{"姓名", "城市", "电话"}, {"émile", "paris", "111"}, {"σοφια", "αθηνα", "222"}, {"иван", "москва", "333"},
            {"ABC", "X", "444"}});
  // Both key columns differ in case: Émile with PARIS has to find émile with paris and bring 111
  // into C2, in the first free column.
  const std::string seen = Run(book,
                               "input 名单!A2:B5\ninput 数据!A1:C5\n"
                               "form Frm_data_Lookup_input click Text1(0); click Text1(1); click List1(0) 【A】姓名; "
                               "click List1(0) 【B】城市; click List1(1) 【A】姓名; click List1(1) 【B】城市; "
                               "click List1(2) 【C】电话; click Command1\n"
                               "click Button4507\ndump 名单!C2:C5\n");
  EXPECT_EQ(seen.substr(seen.rfind("form Frm_data_Lookup_input closed\n") + 34), "111\n222\n333\n444\n");
}

}  // namespace
