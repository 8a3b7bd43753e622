// A temporary machine with the seed system database in its program folder, the shared run-time
// state at its start, and a script driver that records what the user would see.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/registry_access.h"
#include "common/runtime_state.h"
#include "common/settings_rows.h"
#include "common/text_cipher.h"
#include "platform/forms/script_driver.h"
#include "platform/vb/convert.h"
#include "tests/support/temp_machine.h"

namespace qortest {

class GateMachine : public ::testing::Test {
 protected:
  GateMachine() : machine_(true), scope_(driver_) { qor::RuntimeState() = {}; }
  ~GateMachine() override { qor::RuntimeState() = {}; }

  // The registry stamp qorvision, or "<missing>".
  std::string RegistryStamp() const {
    vb::Variant v = qor::ReadSettingsRegistryValue(qor::settings_value::qorvision);
    return v.IsEmpty() ? "<missing>" : vb::CStr(v);
  }
  void SetRegistryStamp(const std::string& text) {
    ASSERT_TRUE(qor::WriteSettingsRegistryValue(qor::settings_value::qorvision, vb::Variant(text), qor::REG_SZ));
  }
  // Field 4 of settings row 6 as stored, and deciphered.
  std::string StoredDatabaseStamp() const { return qor::ReadSettingsValue(qor::MailSecurityRow, 4); }
  std::string DatabaseStamp() const { return qor::DecryptSettingText(StoredDatabaseStamp()); }
  void SetDatabaseStamp(const std::string& stored) {
    qor::LocalModeScope local;
    ASSERT_TRUE(qor::SetSettingsValue(qor::MailSecurityRow, 0, 4, stored));
  }
  bool SawUpgradeNotice() const {
    for (const auto& box : driver_.TimedBoxes())
      if (box.title == "升级提示" && box.text == "版本已更新，请关注公众号获取升级程序" && box.milliseconds == 2500)
        return true;
    return false;
  }

  TempMachine machine_;
  forms::ScriptDriver driver_;
  forms::ScopedUiDriver scope_;
};

}  // namespace qortest
