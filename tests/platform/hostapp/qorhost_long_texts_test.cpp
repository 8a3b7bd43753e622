// A workbook holding texts longer than the writer library takes (a comment of 40,000 characters, a
// number format code and a font name past the library's fields) opens, is changed and is saved
// through qorhost, and the saved file holds every text whole.
#include <gtest/gtest.h>

#include "tests/platform/hostapp/host_process.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

TEST(QorhostLongTextsTest, AWorkbookWithTextsPastTheWritersLimitsSavesThemWhole) {
  ASSERT_TRUE(xltest::HaveOpenpyxl());
  qortest::TempMachine m;
  const fs::path file = m.Root() / "long.xlsx", saved = m.Root() / "saved-long.xlsx";
  std::string out;
  ASSERT_TRUE(xltest::RunFixture("long_texts.py", "make", file, out)) << out;
  const auto run = qortest::RunHostScript("open \"" + file.string() + "\"\ntype 长文本!C1 已改\nsaveas \"" +
                                              saved.string() + "\"\nclose\nopen \"" + saved.string() +
                                              "\"\ndump 长文本!A1:C1\n",
                                          m.Machine(), m.Program());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("msgbox"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\t已改\n"), std::string::npos) << run.out;
  const std::string given = xltest::Described("long_texts.py", file);
  EXPECT_NE(given.find("comment 长文本 B2 40000 长长长 xttext author 300"), std::string::npos) << given;
  EXPECT_EQ(xltest::Described("long_texts.py", saved), given);
}

}  // namespace
