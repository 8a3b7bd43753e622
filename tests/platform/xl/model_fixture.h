// A host with one blank workbook, and an event sink that records what the host raises.
#pragma once

#include <string>
#include <vector>

#include "platform/xl/model/application.h"
#include "tests/support/temp_machine.h"

namespace xltest {

// Gives host tests a fresh application with a workbook already added, on a temporary machine, and
// an event sink that turns callbacks into short text lines. Sheet follows whichever worksheet is
// active, while wb stays on the first workbook. The sink logs a close before answering it with
// cancelClose, so a refused close is recorded too.
class Recorder : public xl::AppEvents {
 public:
  std::vector<std::string> log;
  bool cancelClose = false;
  void SheetActivate(xl::Sheet& s) override { log.push_back("activate " + s.Name()); }
  void SheetChange(xl::Worksheet& s, const xl::Range& t) override {
    log.push_back("change " + s.Name() + "!" + t.Address(false, false));
  }
  void SheetSelectionChange(xl::Worksheet& s, const xl::Range& t) override {
    log.push_back("select " + s.Name() + "!" + t.Address(false, false));
  }
  void WorkbookOpen(xl::Workbook& wb) override { log.push_back("open " + wb.Name()); }
  void WorkbookBeforeClose(xl::Workbook& wb, bool& cancel) override {
    log.push_back("close " + wb.Name());
    cancel = cancelClose;
  }
};

class HostTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so machine and app exist before this adds the
  // workbook.
  HostTest() : wb(&app.Workbooks().Add()) {}
  xl::Worksheet& Sheet() { return *app.ActiveWorksheet(); }
  qortest::TempMachine machine;
  xl::Application app;
  xl::Workbook* wb;
};

}  // namespace xltest
