// What the mail tests share: the local mail server, a fresh machine and the boxes the user saw.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/msgbox.h"
#include "platform/forms/script_driver.h"
#include "tests/platform/net/support/local_mail_server.h"
#include "tests/support/temp_machine.h"

namespace qortest {

// Every box a driver saw, in order: "msgbox [title] text", then "timedbox [title] text (ms)".
inline std::vector<std::string> BoxesOf(const forms::ScriptDriver& driver) {
  std::vector<std::string> boxes;
  for (const auto& box : driver.MessageBoxes()) boxes.push_back("msgbox [" + box.request.title + "] " + box.request.prompt);
  for (const auto& box : driver.TimedBoxes()) {
    boxes.push_back("timedbox [" + box.title + "] " + box.text + " (" + std::to_string(box.milliseconds) + ")");
  }
  return boxes;
}

class MailTest : public ::testing::Test {
 protected:
  explicit MailTest(bool copyProgramFiles = false) : machine_(copyProgramFiles) {}
  void SetUp() override {
    server_ = &LocalMailServer::Shared();
    ASSERT_TRUE(server_->Started()) << "the local mail server did not start";
    server_->Clear();
  }

  std::vector<std::string> Boxes() const { return BoxesOf(driver_); }

  TempMachine machine_;
  forms::ScriptDriver driver_;
  forms::ScopedUiDriver scopedDriver_{driver_};
  LocalMailServer* server_ = nullptr;
};

}  // namespace qortest
