// A tool's new workbook saved under a name that is a symbolic link: the link is taken away only once
// the person agreed to replace it, and the file it names elsewhere never changes.
#include "addin/tools/new_workbook_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "addin/frame/addin_state.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

TEST(NewWorkbookFileTest, ALinkOfTheNameGoesOnlyOnceThePersonAgreed) {
  const struct {
    const char* what;
    bool alerts;   // the host asks (a tool that asked first turns its alerts off)
    bool answer;   // the person's answer to the host's question
    bool replaced;
  } cases[] = {
      {"answered No", true, false, false},
      {"answered Yes", true, true, true},
      {"asked by the tool before", false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qortest::TempMachine machine{true};
    xl::Application host;
    qor::State().HostApplication = &host;
    const fs::path elsewhere = machine.Root() / "elsewhere.xlsx", link = machine.Root() / "out" / "made.xlsx";
    fs::create_directories(link.parent_path());
    std::ofstream(elsewhere) << "the person's own file";
    fs::create_symlink(elsewhere, link);
    std::string asked;
    host.SetQuestionHook([&](const std::string& text) {
      asked = text;
      return c.answer;
    });
    host.SetDisplayAlerts(c.alerts);
    xl::Workbook& made = host.Workbooks().Add();
    bool declined = false;
    try {
      qor::tools::SaveAsNewFile(made, link);
    } catch (const xl::HostError& error) {
      declined = error.Description() == xl::kSaveAsDeclinedText;
    }
    EXPECT_EQ(!asked.empty(), c.alerts);
    EXPECT_EQ(declined, !c.replaced);
    EXPECT_EQ(fs::is_symlink(link), !c.replaced);
    if (!c.replaced) EXPECT_EQ(fs::read_symlink(link), elsewhere);
    else EXPECT_TRUE(fs::is_regular_file(link));
    EXPECT_EQ(qortest::FileBytes(elsewhere), "the person's own file");
    EXPECT_TRUE(host.DisplayAlerts() == c.alerts);
    qor::State().HostApplication = nullptr;
  }
}

}  // namespace
