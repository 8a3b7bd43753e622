// What a person's hand edits may change of array formulas, and what the host refuses to take at
// entry: typed, pasted, copied, cleared and formatted cells in qorhost on a small workbook, each
// refusal shown with the host's message and changing nothing, each accepted edit saved as the host
// holds it (read back by openpyxl).
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/hostapp/host_session.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kArrayPart = "不能更改数组的某一部分。";
constexpr const char* kBadFormat = "Microsoft Excel 无法使用所输入的数字格式。请尝试使用一种内置的数字格式。";
constexpr const char* kProblem = "此公式有问题。";
constexpr const char* kTooLong = "公式太长。公式不能超过 8192 个字符。";
constexpr const char* kLongText =
    "公式中的文本值不能超过 255 个字符。若要在公式中创建长于 255 个字符的文本值，请使用 CONCATENATE 函数或串联运算符(&)。";
constexpr const char* kTooDeep = "无法输入指定的公式，因为它使用的嵌套级别超过了当前文件格式所允许的级别。";
constexpr const char* kTooManyArguments = "您为此函数输入了太多个参数。";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
// Functions nested n deep around 1: =ABS(ABS(…(1)…)).
std::string Nested(int n) { return "=" + Repeat("ABS(", n) + "1" + Repeat(")", n); }
// n calls side by side, none inside another: =ABS(1)+ABS(1)+….
std::string SideBySide(int n) { return "=ABS(1)" + Repeat("+ABS(1)", n - 1); }
// SUM of n ones.
std::string SumOfOnes(int n) { return "=SUM(" + Repeat("1,", n - 1) + "1)"; }
// A formula of n characters after its "=": 11+1+1…
std::string LongFormula(int n) { return "=1" + Repeat("1", n % 2 == 0 ? 1 : 0) + Repeat("+1", (n - 1) / 2); }
// A formula holding a text of n characters, as one quoted word of a script line.
std::string LenOfText(int n) { return "\"=LEN(\"\"" + std::string(static_cast<std::size_t>(n), 'a') + "\"\")\""; }

// What openpyxl reads of sheet S: cell -> "content<TAB>cached value<TAB>format".
std::map<std::string, std::string> ReadBack(const fs::path& book) {
  std::string out;
  EXPECT_TRUE(xltest::RunFixture("hand_entry.py", "read", book, out)) << out;
  std::map<std::string, std::string> cells;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t tab = line.find('\t');
    cells[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return cells;
}

// Sheet S: C3:C8 1…6, E3:E5 1…3, E7:E9 10, 40, 90; arrays I3:I5 {=E3:E5*2}, M3:M4 {=E3:E4+1},
// O3:O4 {=E3:E4*3}. Each line, then what qorhost printed for it (the refusal's message box), in
// order; the saved file, then, holds the cells below.
TEST(HandEntryInHostTest, ArraysAreEditedWholeAndWhatTheHostCannotTakeIsRefusedAtEntry) {
  ASSERT_TRUE(xltest::HaveOpenpyxl());
  qortest::TempMachine m;
  const fs::path book = m.Root() / "entry.xlsx", saved = m.Root() / "entry_saved.xlsx";
  std::string made;
  ASSERT_TRUE(xltest::RunFixture("hand_entry.py", "make", book, made)) << made;
  const struct {
    std::string line;
    const char* refusal;  // nullptr: taken
  } cases[] = {
      // part of an array formula
      {"type S!I4 99", kArrayPart},
      {"type S!I3 99", kArrayPart},
      {"paste S!I5 1|2", kArrayPart},
      {"clear S!I4:I5", kArrayPart},
      {"copy S!E3:E4", nullptr},
      {"pastecells S!I2 all", kArrayPart},
      {"pastecells S!I5 values", kArrayPart},
      // an array copied whole is pasted as an array over the same shape, its references moved
      {"copy S!I3:I5", nullptr},
      {"pastecells S!I7 all", nullptr},
      // its values pasted alone are values, which take what is typed
      {"pastecells S!K7 values", nullptr},
      {"type S!K8 5", nullptr},
      // all of an array is cleared or pasted over
      {"clear S!M3:M4", nullptr},
      {"paste S!O3 5|6", nullptr},
      // number format codes
      {"numberformat S!C3 \"0\"\"abc\"", kBadFormat},
      {"numberformat S!C3 0;0;0;@;0", kBadFormat},
      {"numberformat S!C3 [Red", kBadFormat},
      {"numberformat S!C3 0.00[", kBadFormat},
      {"numberformat S!C4 \"0.00;[Red]-0.00;\"\"zero\"\";@\"", nullptr},
      // formulas the grammar cannot read, and the closing parentheses added
      {"type S!D3 =1+", kProblem},
      {"type S!D3 \"=\"\"abc\"", kProblem},
      {"paste S!D3 =SUM(1", nullptr},
      {"paste S!D4 7\t=1+", kProblem},
      {"type S!D5 =SUM(C3:C8", nullptr},
      {"type S!D6 '=1+", nullptr},
      // the limits
      {"type S!D7 " + LongFormula(8193), kTooLong},
      {"type S!D7 " + LongFormula(8192), nullptr},
      {"type S!D8 " + LenOfText(256), kLongText},
      {"type S!D8 " + LenOfText(255), nullptr},
      {"type S!D9 " + Nested(65), kTooDeep},
      {"type S!D9 " + Nested(64), nullptr},
      {"type S!D10 " + SumOfOnes(256), kTooManyArguments},
      {"type S!D10 " + SumOfOnes(255), nullptr},
      // calls side by side are no nesting, however many
      {"type S!D11 " + SideBySide(70), nullptr},
      // a cell formatted as text takes what is typed as its text, formula or not
      {"numberformat S!D12:D13 @", nullptr},
      {"type S!D12 =1+", nullptr},
      {"type S!D13 =SUM(1", nullptr},
  };
  std::string script = "open \"" + book.string() + "\"\n", expected;
  for (const auto& c : cases) {
    script += c.line + "\n";
    if (c.refusal) expected += std::string("msgbox [Microsoft Excel] ") + c.refusal + " -> ok (default)\n";
  }
  script += "saveas \"" + saved.string() + "\"\n";
  const auto run = qortest::RunHostScript(script, m.Machine(), m.Program());
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(run.out, expected);

  const std::map<std::string, std::string> cells = ReadBack(saved);
  const std::map<std::string, std::string> wanted = {
      // the refused edits left the array whole
      {"I3", "{=E3:E5*2} I3:I5\t2\tGeneral"},
      {"I4", "4\t4\tGeneral"},
      {"I5", "6\t6\tGeneral"},
      {"I2", ""},
      {"I6", ""},
      // the copy: {=E7:E9*2} over I7:I9
      {"I7", "{=E7:E9*2} I7:I9\t20\tGeneral"},
      {"I8", "80\t80\tGeneral"},
      {"I9", "180\t180\tGeneral"},
      {"K7", "2\t2\tGeneral"},
      {"K8", "5\t5\tGeneral"},
      {"K9", "6\t6\tGeneral"},
      {"M3", ""},
      {"M4", ""},
      {"O3", "5\t5\tGeneral"},
      {"O4", "6\t6\tGeneral"},
      {"C3", "1\t1\tGeneral"},
      {"C4", "2\t2\t0.00;[Red]-0.00;\"zero\";@"},
      {"D3", "=SUM(1)\t1\tGeneral"},
      {"D4", ""},
      {"D5", "=SUM(C3:C8)\t21\tGeneral"},
      {"D6", "=1+\t=1+\tGeneral"},
      {"D7", LongFormula(8192) + "\t4106\tGeneral"},
      {"D8", "=LEN(\"" + std::string(255, 'a') + "\")\t255\tGeneral"},
      {"D9", Nested(64) + "\t1\tGeneral"},
      {"D10", SumOfOnes(255) + "\t255\tGeneral"},
      {"D11", SideBySide(70) + "\t70\tGeneral"},
      {"D12", "=1+\t=1+\t@"},
      {"D13", "=SUM(1\t=SUM(1\t@"},
  };
  for (const auto& [cell, holds] : wanted) {
    const auto it = cells.find(cell);
    EXPECT_EQ(it == cells.end() ? "" : it->second, holds) << cell;
  }
}

// Typing into a locked cell of a protected sheet is refused as a paste there is: the host's message
// box, the cell as it was, and the script goes on.
TEST(HandEntryInHostTest, TypingIntoALockedCellShowsTheHostsMessage) {
  qortest::TempMachine m;
  const fs::path book = m.Root() / "locked.xlsx";
  {
    xl::Application app;
    xl::Worksheet& sheet = app.Workbooks().Add().WorksheetAt(1);
    sheet.Range("A1").SetValue(vb::Variant(1.0));
    sheet.Protect();
    app.ActiveWorkbook()->SaveAs(book);
  }
  const auto run =
      qortest::RunHostScript("open \"" + book.string() + "\"\ntype A1 2\ndump A1\n", m.Machine(), m.Program());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "msgbox [Microsoft Excel] 您试图更改的单元格或图表位于受保护的工作表中。若要进行更改，请取消工作表保护。"
            "您可能需要输入密码。 -> ok (default)\n1\n");
}

// The add-in's own writes through the object model are not a person's typing: Range.Formula takes
// the formula it is given as it is (the commands write what they computed), while Range.NumberFormat
// refuses a code the host cannot use with the host's error, as the program's object model does.
TEST(HandEntryInHostTest, TheObjectModelsSettersKeepTheirOwnRules) {
  qortest::TempMachine machine;
  std::ostringstream out, err;
  hostapp::HostSession session(hostapp::SessionOptions{}, out, err);
  std::string error;
  ASSERT_TRUE(session.RunLine("new", error)) << error;
  xl::Worksheet& ws = *session.App().ActiveWorksheet();
  ws.Range("A1").SetFormula(vb::Variant("=SUM(B1:B2"));
  EXPECT_EQ(ws.Range("A1").Formula().AsString(), "=SUM(B1:B2");
  std::string refusal;
  try {
    ws.Range("A2").SetNumberFormat("0.00[");
  } catch (const xl::HostError& e) {
    refusal = e.what();
  }
  EXPECT_EQ(refusal, "不能设置类 Range 的 NumberFormat 属性");
  EXPECT_EQ(ws.Range("A2").NumberFormat(), "General");
}

}  // namespace
