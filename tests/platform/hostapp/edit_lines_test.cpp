// A person's hand edits through qorhost's script lines: each selects its range as the person does,
// makes the edit the host makes and raises the events the host raises; an edit the host refuses
// shows its message box and changes nothing, and the script goes on.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/hostapp/host_session.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/temp_machine.h"

namespace {

// The session is built on out and err, so they are declared before it. The recorder is declared
// last and therefore destroyed first; the destructor body unhooks it before that, or the session
// would keep a pointer to a dead sink.
class EditLinesTest : public ::testing::Test {
 protected:
  EditLinesTest() : session(hostapp::SessionOptions{}, out, err) { session.App().AddEventSink(&events); }
  ~EditLinesTest() override { session.App().RemoveEventSink(&events); }

  // A failed ASSERT returns from this helper only; the calling test goes on with its next line.
  void Run(const std::string& line) {
    std::string error;
    ASSERT_TRUE(session.RunLine(line, error)) << line << ": " << error;
  }
  // Uses EXPECT, since ASSERT cannot return from a function with a result.
  std::string Error(const std::string& line) {
    std::string error;
    EXPECT_FALSE(session.RunLine(line, error)) << line;
    return error;
  }
  xl::Worksheet& Sheet() { return *session.App().ActiveWorksheet(); }
  std::string Formula(const std::string& cell) { return Sheet().Range(cell).Formula().AsString(); }

  qortest::TempMachine machine;
  std::ostringstream out, err;
  hostapp::HostSession session;
  xltest::Recorder events;
};

// A1:A5 hold 1…5, B1 their sum; each line's events, then what the sheet holds after it.
TEST_F(EditLinesTest, EachEditRaisesTheHostsEventsAndMovesTheCells) {
  Run("new");
  for (int r = 1; r <= 5; ++r) Run("type A" + std::to_string(r) + " " + std::to_string(r));
  Run("type B1 =SUM(A1:A5)");
  // The cases share one sheet, and each starts from what the one before left, so their order
  // matters. Two rows inserted inside A1:A5 stretch the sum to A1:A7, and deleting them brings it
  // back. Deleting A2 and inserting it again leaves A2 empty but 3 in A3, which the later copy
  // relies on. An inserted cell moves the formula from B1 to C1 with its references unchanged,
  // while a copy from C1 to D2 shifts them one column and one row, to B2:B6. A line whose range is
  // already selected, such as deleterows 2:3, expects no select event.
  struct Case {
    const char* line;
    std::vector<std::string> events;
    const char* cell;
    const char* holds;
  } cases[] = {
      {"insertrows A2:A3", {"select Sheet1!2:3", "change Sheet1!2:3"}, "B1", "=SUM(A1:A7)"},
      {"deleterows 2:3", {"change Sheet1!2:3"}, "B1", "=SUM(A1:A5)"},
      {"insertcols A:A", {"select Sheet1!A:A", "change Sheet1!A:A"}, "C1", "=SUM(B1:B5)"},
      {"deletecols A:A", {"change Sheet1!A:A"}, "B1", "=SUM(A1:A5)"},
      {"deletecells A2 up", {"select Sheet1!A2", "change Sheet1!A2"}, "B1", "=SUM(A1:A4)"},
      {"insertcells A2 down", {"change Sheet1!A2"}, "B1", "=SUM(A1:A5)"},
      {"insertcells B1 right", {"select Sheet1!B1", "change Sheet1!B1"}, "C1", "=SUM(A1:A5)"},
      {"copy C1", {"select Sheet1!C1"}, "C1", "=SUM(A1:A5)"},
      {"pastecells D2 all", {"select Sheet1!D2", "change Sheet1!D2"}, "D2", "=SUM(B2:B6)"},
      {"copy A3", {"select Sheet1!A3"}, "A3", "3"},
      {"pastecells E1 values", {"select Sheet1!E1", "change Sheet1!E1"}, "E1", "3"},
      {"numberformat C1:D2 0.00%", {"select Sheet1!C1:D2"}, "C1", "=SUM(A1:A5)"},
      {"copy C1", {"select Sheet1!C1"}, "C1", "=SUM(A1:A5)"},
      {"pastecells F1 formats", {"select Sheet1!F1", "change Sheet1!F1"}, "F1", ""},
  };
  for (const Case& c : cases) {
    // Drops the events of the set-up lines and of the previous case, so the comparison sees this
    // line's alone.
    events.log.clear();
    Run(c.line);
    EXPECT_EQ(events.log, c.events) << c.line;
    EXPECT_EQ(Formula(c.cell), c.holds) << c.line;
  }
  // D1 got its format from the range C1:D2 and F1 from the formats paste, which brought no formula
  // with it. E1 took values only and so stays General.
  EXPECT_EQ(Sheet().Range("D1").NumberFormat(), "0.00%");
  EXPECT_EQ(Sheet().Range("F1").NumberFormat(), "0.00%");
  EXPECT_EQ(Sheet().Range("E1").NumberFormat(), "General");
  EXPECT_EQ(out.str(), "");
}

// In qorhost: the workbook of the fixture script holds an array formula over E25:E27.
TEST(EditLinesInHostTest, ARefusedEditShowsTheHostsMessageAndChangesNothing) {
  ASSERT_TRUE(xltest::HaveOpenpyxl());
  qortest::TempMachine m;
  const std::filesystem::path book = m.Root() / "objects.xlsx";
  std::string made;
  ASSERT_TRUE(xltest::RunFixture("drawing_objects.py", "make", book, made)) << made;
  // Row 26 alone would cut the array, so it is refused and A26 still shows 26. Rows 25 to 27 hold
  // the whole array, so they go, and the old row 28 moves up to make A25 show 28.
  const auto run = qortest::RunHostScript("open \"" + book.string() +
                                              "\"\ndeleterows 26:26\ndump A26\n"
                                              "deleterows 25:27\ndump A25\n",
                                          m.Machine(), m.Program());
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(run.out, "msgbox [Microsoft Excel] 不能更改数组的某一部分。 -> ok (default)\n26\n28\n");
}

// Each line lacks a part or names one that does not fit: up is a direction for deletecells, not
// for insertcells. The paste without a copy depends on the fixture giving every test a new
// session, where no copy line has run.
TEST_F(EditLinesTest, LinesWithoutWhatTheyNeedFail) {
  Run("new");
  EXPECT_EQ(Error("insertcells A1 up"), "insertcells takes a range and down or right");
  EXPECT_EQ(Error("deletecells A1"), "deletecells takes a range and up or left");
  EXPECT_EQ(Error("pastecells A1 everything"), "pastecells takes a cell and all, values or formats");
  EXPECT_EQ(Error("pastecells A1 all"), "pastecells: nothing was copied");
  EXPECT_EQ(Error("numberformat A1"), "numberformat takes a range and a format code");
}

}  // namespace
