/*
 * Checks which application events typing, code writes, selection, pasting, sheet changes and
 * closing raise, and in what order. The fixture registers a recorder with the application, and the
 * tests compare its log of short texts with the sequence expected. Where setup raises events of
 * its own, the log is cleared first, so that only the step under test is compared.
 */
#include <gtest/gtest.h>

#include "platform/xl/model/host_error.h"
#include "platform/xl/model/paste_text.h"
#include "tests/platform/xl/model_fixture.h"

namespace {

using xltest::HostTest;
using xltest::Recorder;

class EventsTest : public HostTest {
 protected:
  // The base class has already set up the host by now, so events raised during that setup are not
  // in the log.
  EventsTest() { app.AddEventSink(&rec); }
  // The application belongs to the base class and outlives rec, so the pointer to rec is withdrawn
  // before rec is destroyed.
  ~EventsTest() override { app.RemoveEventSink(&rec); }
  Recorder rec;
};

TEST_F(EventsTest, TypingSelectsTheCellThenChangesIt) {
  app.EnterText(Sheet().Range("B2"), "5");
  app.EnterText(Sheet().Range("B2"), "6");
  // Two entries give three events: B2 is already selected at the second one, so only its change is
  // logged.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"select Sheet1!B2", "change Sheet1!B2", "change Sheet1!B2"}));
  EXPECT_EQ(app.ActiveCell().Address(false, false), "B2");
}

TEST_F(EventsTest, CodeWritesSelectionsAndActivationsRaiseEvents) {
  Sheet().Range("A1:B2").SetValue(vb::Variant(1));
  Sheet().Range("C3").Select();
  Sheet().Range("C3").Select();  // the same selection again: nothing new
  xl::Worksheet& added = wb->AddWorksheet();
  // Sheet() follows the active sheet, now the added one, hence Sheet2!D4 in the log; clearing a
  // cell that is already empty still counts as a change.
  Sheet().Range("D4").ClearContents();
  EXPECT_EQ(rec.log, (std::vector<std::string>{"change Sheet1!A1:B2", "select Sheet1!C3", "activate Sheet2",
                                               "change Sheet2!D4"}));
  rec.log.clear();
  // The new sheet went in before Sheet1, so index 2 is Sheet1.
  wb->SheetAt(2).Activate();
  added.Activate();
  EXPECT_EQ(rec.log, (std::vector<std::string>{"activate Sheet1", "activate Sheet2"}));
}

TEST_F(EventsTest, GotoActivatesTheSheetThenSelects) {
  // Taken before the sheet is added, because Sheet() would give Sheet2 afterwards.
  xl::Worksheet& first = Sheet();
  wb->AddWorksheet();
  rec.log.clear();
  app.Goto(first.Range("E5:F6"));
  EXPECT_EQ(rec.log, (std::vector<std::string>{"activate Sheet1", "select Sheet1!E5:F6"}));
  // Code cannot select on a sheet that is not active, as in the host.
  EXPECT_THROW(wb->WorksheetNamed("Sheet2").Range("A1").Select(), xl::HostError);
}

TEST_F(EventsTest, APastedBlockIsOneChangeAndLockedCellsRefuseItWhole) {
  Sheet().Range("C3").SetValue(vb::Variant("old"));
  rec.log.clear();
  // Three rows of two texts from B2 fill B2:C4; C2 becomes 1, so the formula replacing "old" in C3
  // gives 2.
  xl::PasteText(Sheet().Range("B2"), {{"a", "1"}, {"2026/1/5", "=C2+1"}, {"", "x"}});
  EXPECT_EQ(rec.log, (std::vector<std::string>{"change Sheet1!B2:C4"}));
  EXPECT_EQ(Sheet().Range("C2").Value().NumberOrZero(), 1);  // read as typed: a number
  EXPECT_TRUE(Sheet().Range("B3").Value().IsDate());
  EXPECT_EQ(Sheet().Range("C3").Value().NumberOrZero(), 2);  // the formula, evaluated
  EXPECT_TRUE(Sheet().Range("B4").Value().IsEmpty());        // an empty cell clears it

  // A protected sheet with one unlocked cell: a block over a locked cell writes nothing.
  Sheet().Range("E1").SetLocked(false);
  Sheet().Protect();
  rec.log.clear();
  // The block covers E1 and the locked F1; the refusal leaves E1 empty and logs nothing, so the
  // later paste's event stands alone.
  EXPECT_THROW(xl::PasteText(Sheet().Range("E1"), {{"1", "2"}}), xl::HostError);
  EXPECT_TRUE(Sheet().Range("E1").Value().IsEmpty());
  xl::PasteText(Sheet().Range("E1"), {{"7"}});
  EXPECT_EQ(Sheet().Range("E1").Value().NumberOrZero(), 7);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"change Sheet1!E1"}));
}

TEST_F(EventsTest, DeletingTheActiveSheetActivatesTheNextOne) {
  wb->AddWorksheet();  // Sheet2, before Sheet1 and active
  rec.log.clear();
  app.SetDisplayAlerts(false);
  wb->SheetNamed("Sheet2").Delete();
  EXPECT_EQ(rec.log, (std::vector<std::string>{"activate Sheet1"}));
}

TEST_F(EventsTest, NothingIsRaisedWhileEventsAreOff) {
  app.SetEnableEvents(false);
  app.EnterText(Sheet().Range("C1"), "x");
  Sheet().Range("A1").SetValue(vb::Variant(1));
  wb->AddWorksheet();
  EXPECT_TRUE(wb->Close());  // no handler is asked, so nothing can cancel
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(EventsTest, HandlersMayWriteAndCancelClosing) {
  struct Echo : xl::AppEvents {
    xl::Application* app = nullptr;
    void SheetChange(xl::Worksheet& ws, const xl::Range& t) override {
      // The handler's own write goes to column 2, so this test also keeps it from answering
      // itself.
      if (t.Column() != 1) return;
      // What the add-in does: switch events off around its own writes.
      app->SetEnableEvents(false);
      ws.Cells(t.Row(), 2).SetValue(vb::Variant("checked"));
      app->SetEnableEvents(true);
    }
  } echo;
  echo.app = &app;
  app.AddEventSink(&echo);
  app.EnterText(Sheet().Range("A3"), "1");
  EXPECT_EQ(Sheet().Range("B3").Value().AsString(), "checked");
  // Had the write to B3 raised an event after A3 was logged, that would be the last entry.
  EXPECT_EQ(rec.log.back(), "change Sheet1!A3");
  rec.cancelClose = true;
  EXPECT_FALSE(wb->Close());
  EXPECT_EQ(app.Workbooks().Count(), 1);
  // echo is local to this test, so it is unregistered before it goes out of scope.
  app.RemoveEventSink(&echo);
}

}  // namespace
