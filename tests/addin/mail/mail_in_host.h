// The mail group with the add-in loaded by qorhost: a machine whose network test this machine answers,
// the local mail server emptied, and the script lines and readers the in-host mail tests share.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/db_access.h"
#include "common/settings_file.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "tests/platform/net/support/local_mail_server.h"
#include "tests/support/addin_in_host.h"

namespace qortest {

// A machine with the add-in installed and the ribbon's groups shown, its network test answered by
// this machine, and the local mail server emptied.
class MailHostTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    AddinInHostFixture::SetUp();
    Ini("menuset", "optvalue", "111111111");
    ASSERT_TRUE(server.Started());
    server.Clear();
    qor::AccessIniFile("write", m.Machine() / "QORTools.ini", "web", "ReachabilityHost", "127.0.0.1");
  }
  // The script lines that store the sender through 发件人: the local server (or the one on port),
  // no login.
  std::string SenderLines(int port = 0) const {
    return "form Frm_mail_set set Combo2(0) sender@example.com; set Combo2(1) pass; set Combo1 127.0.0.1; "
           "set Text1(5) " + std::to_string(port ? port : server.SmtpPort()) + "; untick Check3; click Command1\n"
           "click Button212\n";
  }
  // The outbox opened by 发件箱, rows typed into columns B to F ("|" between the cells)
  // and stored with the record operation 保存.
  static std::string SavedOutboxLines(const std::vector<std::string>& rows) {
    std::string lines = "click Button213\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const std::vector<std::string> cells = vb::Split(rows[r], "|");
      for (std::size_t c = 0; c < cells.size(); ++c)
        if (!cells[c].empty())
          lines += "type " + std::string(1, char('B' + c)) + std::to_string(r + 2) + " \"" + cells[c] + "\"\n";
    }
    return lines + "choose rxddSelectSheet 保存\nclick Button512\n";
  }
  std::string SystemDb() const { return (m.Program() / "QORBase.db").string(); }
  std::vector<std::string> StoredRows() const {
    std::vector<std::string> rows;
    db::Connection cn(qor::ConnectionString(SystemDb()));
    for (db::Recordset rs = cn.Open("SELECT * FROM 发件箱 ORDER BY 序号"); !rs.Eof(); rs.MoveNext()) {
      std::string row;
      for (int i = 0; i < rs.FieldCount(); ++i) row += (i ? "|" : "") + (rs.Value(i).IsNull() ? "<null>" : vb::CStr(rs.Value(i)));
      rows.push_back(row);
    }
    return rows;
  }
  std::vector<std::string> Subjects() const {
    std::vector<std::string> subjects;
    for (const auto& mail : server.Received()) subjects.push_back(mail.subject);
    return subjects;
  }

  LocalMailServer& server = LocalMailServer::Shared();
};

}  // namespace qortest
