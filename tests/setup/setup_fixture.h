// A fresh machine for the set-up program: a program folder with the seed databases, a registry of
// its own, shell calls recorded, a script driver that answers as a person would, and the program's
// end observed.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/registry_access.h"
#include "common/settings_rows.h"
#include "common/text_cipher.h"
#include "platform/forms/script_driver.h"
#include "platform/registry/shell_object.h"
#include "platform/system/shell.h"
#include "platform/system/single_instance.h"
#include "platform/vb/convert.h"
#include "setup/program_end.h"
#include "setup/setup_database.h"
#include "tests/support/temp_machine.h"

namespace setuptest {

// Each time a form waits, the next step gives the actions a person does on it.
class StepDriver : public forms::ScriptDriver {
 public:
  std::deque<std::function<std::string()>> steps;

 protected:
  std::optional<std::string> Ask(forms::AskKind kind, const std::string&) override {
    if (kind != forms::AskKind::FormActions || steps.empty()) return std::nullopt;
    auto step = std::move(steps.front());
    steps.pop_front();
    return step();
  }
};

class SetupTest : public ::testing::Test {
 protected:
  SetupTest() : machine_(true) {
    qor::setup::ResetProgramEnd();
    qor::setup::SetProgramEndObserver([this] { ++ends_; });
    reg::WshShell::SetAvailable(true);
    sys::SetShellRecording(true);
    sys::ClearRecordedShellCalls();
  }
  ~SetupTest() override {
    qor::setup::EndProgram();
    qor::setup::SetProgramEndObserver({});
    qor::setup::ResetProgramEnd();
    sys::ReleaseSingleInstanceLock(qor::setup::kSetupProgramName);
    reg::WshShell::SetAvailable(true);
    sys::ClearRecordedShellCalls();
  }

  void SetRow(int row, int field, const std::string& value) {
    ASSERT_TRUE(qor::setup::SetSetupSettingsValue(row, 0, field, value)) << row << "." << field;
  }
  std::string Row(int row, int field) {
    return qor::setup::SetupRowText(
        qor::setup::ReadSetupTableRows(qor::setup::GetSetupDatabasePath(), "colourset"), row, field);
  }
  static std::string Enc(const std::string& text) { return qor::CipherText(text, "write"); }
  static std::string Dec(const std::string& text) { return qor::DecryptSettingText(text); }

  // A registry value read through the shell object as text ("" when missing).
  static std::string Reg(const std::string& path) {
    auto shell = reg::WshShell::Create();
    auto value = shell->RegRead(path);
    return value ? vb::CStr(*value) : std::string("<missing>");
  }
  static void SetReg(const std::string& path, const vb::Variant& value, const char* type) {
    ASSERT_TRUE(reg::WshShell::Create()->RegWrite(path, value, type)) << path;
  }
  static std::string Settings(const std::string& name) { return Reg("HKEY_CURRENT_USER\\QORTools\\" + name); }

  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& box : driver_.MessageBoxes()) out.push_back(box.request.title + ": " + box.request.prompt);
    return out;
  }
  std::vector<std::string> TimedBoxes() const {
    std::vector<std::string> out;
    for (const auto& box : driver_.TimedBoxes()) out.push_back(box.title + ": " + box.text);
    return out;
  }

  qortest::TempMachine machine_;
  StepDriver driver_;
  forms::ScopedUiDriver scope_{driver_};
  int ends_ = 0;
};

}  // namespace setuptest
