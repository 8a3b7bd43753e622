// Opening CSV and text files, and the host's refusal of a second workbook of the same name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/vb/cp936.h"
#include "platform/xl/files/csv_read.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/temp_machine.h"

namespace {

TEST(CsvOpen, ParsesQuotedFieldsAndReadsValuesAsTypedInput) {
  EXPECT_EQ(xl::ParseCsv("a,\"b,c\",\"say \"\"hi\"\"\"\r\n1,\"x\ny\",\n"),
            (std::vector<std::vector<std::string>>{{"a", "b,c", "say \"hi\""}, {"1", "x\ny", ""}}));
  qortest::TempMachine machine;
  const auto dir = machine.Root();
  std::ofstream(dir / "数据.csv", std::ios::binary) << "\xEF\xBB\xBF名称,数量\n甲,12\n乙,=B2*2\n";
  std::ofstream(dir / "gbk.csv", std::ios::binary) << vb::ToCp936("名称,数量\n丙,3\n");
  xl::Application host;
  xl::Workbook& book = host.Workbooks().Open(dir / "数据.csv");
  auto& sheet = book.WorksheetAt(1);
  EXPECT_EQ(sheet.Name(), "数据");
  EXPECT_EQ(sheet.Cells(1, 1).Text(), "名称");
  EXPECT_TRUE(sheet.Cells(2, 2).Value().IsDouble() || sheet.Cells(2, 2).Value().IsLong());
  EXPECT_EQ(sheet.Cells(3, 2).Text(), "24");
  xl::Workbook& gbk = host.Workbooks().Open(dir / "gbk.csv");
  EXPECT_EQ(gbk.WorksheetAt(1).Cells(2, 1).Text(), "丙");
}

TEST(CsvOpen, ATextFileOpensWithItsFieldsSeparatedByTabs) {
  qortest::TempMachine machine;
  std::ofstream(machine.Root() / "清单.txt", std::ios::binary) << "名称\t数量\n甲,乙\t12\n";
  xl::Application host;
  xl::Workbook& book = host.Workbooks().Open(machine.Root() / "清单.txt");
  auto& sheet = book.WorksheetAt(1);
  EXPECT_EQ(sheet.Name(), "清单");
  EXPECT_EQ(sheet.Cells(2, 1).Text(), "甲,乙");  // a comma is no separator here
  EXPECT_EQ(sheet.Cells(2, 2).Text(), "12");
  EXPECT_EQ(book.FileFormat(), xl::xlCurrentPlatformText);
}

TEST(CsvOpen, ASecondWorkbookOfTheSameNameIsRefused) {
  qortest::TempMachine machine;
  std::filesystem::create_directories(machine.Root() / "other");
  std::ofstream(machine.Root() / "Book.csv") << "1\n";
  std::ofstream(machine.Root() / "other" / "book.CSV") << "2\n";
  xl::Application host;
  xl::Workbook& first = host.Workbooks().Open(machine.Root() / "Book.csv");
  EXPECT_EQ(&host.Workbooks().Open(machine.Root() / "Book.csv"), &first);
  try {
    host.Workbooks().Open(machine.Root() / "other" / "book.CSV");
    FAIL() << "opened";
  } catch (const xl::HostError& e) {
    EXPECT_STREQ(e.what(), "不能同时打开两个同名的工作簿");
  }
  EXPECT_EQ(host.Workbooks().Count(), 1);
}

}  // namespace
