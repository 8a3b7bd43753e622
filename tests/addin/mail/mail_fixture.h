// The mail commands on a fresh machine with the built seed database: a host with one workbook
// handed to the add-in, the record store's routines installed (the tables open on their sheets),
// the scripted UI, and readers of the settings rows and the outbox table.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/record_store_calls.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "common/settings_file.h"
#include "common/settings_rows.h"
#include "common/text_cipher.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/form_actions.h"
#include "platform/forms/script_driver.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/common/mail/mail_test_support.h"
#include "tests/support/temp_machine.h"

namespace qortest {

class MailCommandTest : public ::testing::Test {
 protected:
  MailCommandTest() {
    qor::RuntimeState().ClearPathCaches();
    qor::RuntimeState().NetworkModeOn = false;
    qor::State().HostApplication = &host;
    qor::State().EventsSuspended = false;
    qor::InstallRecordStoreCalls();
    book = &host.Workbooks().Add();
  }
  ~MailCommandTest() override {
    qor::State().HostApplication = nullptr;
    qor::RuntimeState().NetworkModeOn = false;
    qor::RuntimeState().ClearPathCaches();
  }

  std::string SystemDb() const { return (machine.Program() / "QORBase.db").string(); }
  void Sql(const std::string& sql, const db::Params& params = {}) {
    db::Connection cn(qor::ConnectionString(SystemDb()));
    cn.Execute(sql, params);
  }
  // One value of the first row a query gives, as text ("" for Null).
  std::string SqlText(const std::string& sql, const db::Params& params = {}) {
    db::Connection cn(qor::ConnectionString(SystemDb()));
    db::Recordset rs = cn.Open(sql, params);
    if (rs.Eof()) return "<none>";
    const vb::Variant v = rs.Value(0);
    return v.IsNull() ? std::string() : vb::CStr(v);
  }
  // A settings field as stored, and deciphered.
  std::string Stored(int row, int field) {
    return SqlText("SELECT 值" + std::to_string(field) + " FROM colourset WHERE 序号 = ?", {row});
  }
  std::string Plain(int row, int field) { return qor::DecryptSettingText(Stored(row, field)); }
  void Store(int row, int field, const std::string& value) {
    Sql("UPDATE colourset SET 值" + std::to_string(field) + " = ? WHERE 序号 = ?", {value, row});
  }
  void StoreEnciphered(int row, int field, const std::string& value) { Store(row, field, qor::CipherText(value, "write")); }

  // The sender's settings pointing at the local mail server (emptied first), reached on 127.0.0.1;
  // the server.
  qortest::LocalMailServer* SendThroughTheLocalServer() {
    qortest::LocalMailServer* server = &qortest::LocalMailServer::Shared();
    if (!server->Started()) return nullptr;
    server->Clear();
    qor::AccessIniFile("write", machine.Machine() / "QORTools.ini", "web", "ReachabilityHost", "127.0.0.1");
    StoreEnciphered(4, 1, qortest::LocalMailServer::kUser);
    StoreEnciphered(4, 2, qortest::LocalMailServer::kPassword);
    StoreEnciphered(4, 3, "127.0.0.1");
    StoreEnciphered(4, 4, std::to_string(server->SmtpPort()));
    StoreEnciphered(5, 2, "0");
    Store(6, 1, "0");
    Store(6, 2, "0");
    return server;
  }

  // Actions on a loaded form, as a person does them ("set Combo2(0) a@b.com; click Command1").
  static void Act(forms::Form& form, const std::string& text) {
    std::vector<forms::FormAction> actions;
    std::string error;
    ASSERT_TRUE(forms::ParseFormActions(text, actions, &error)) << error;
    for (const auto& action : actions) ASSERT_TRUE(forms::ApplyFormAction(form, action, &error)) << error;
  }

  std::vector<std::string> Boxes() const { return BoxesOf(driver); }

  TempMachine machine{true};
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  xl::Application host;
  xl::Workbook* book = nullptr;
};

}  // namespace qortest
