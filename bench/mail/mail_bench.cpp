// 200 outbox mails sent from the outbox sheet to the local SMTP server (interval "0"), next to 200
// plain net::SendMail calls of the same messages to the same server in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "addin/frame/addin_state.h"
#include "addin/mail/mail_sheets.h"
#include "addin/mail/outbox_sending.h"
#include "addin/records/record_store_calls.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "common/settings_file.h"
#include "common/text_cipher.h"
#include "platform/db/connection.h"
#include "platform/forms/constants.h"
#include "platform/forms/script_driver.h"
#include "platform/net/smtp.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/net/support/local_mail_server.h"
#include "tests/support/temp_machine.h"

namespace {

// Times the same 200 messages on two paths to one shared local mail server and prints how the two
// times compare. The outbox path builds a temporary machine with its account settings, fills the
// outbox sheet and table before each pass, and then lets SendOutboxMails work through them. The
// plain path calls net::SendMail once per message. Each path leaves its seconds in a global, which
// main reads after the benchmarks have run.
constexpr int kMails = 200;
// Overwritten on every iteration, so with three iterations the ratio compares the last pass of
// each path. Zero means that the benchmark has not run.
double outboxSeconds = 0, plainSeconds = 0;

// Both paths build their mails from these three functions, so mail i has the same recipient,
// subject and body in each.
std::string Recipient(int i) { return "r" + std::to_string(i) + "@example.com"; }
std::string Subject(int i) { return "钢板超差(12-09) 第" + std::to_string(i) + "封"; }
std::string Body(int i) { return "宽度 50.5 超出 50 ± 0.2，记录 " + std::to_string(i); }

struct Machine {
  Machine() {
    // Paths cached for an earlier machine would otherwise still be used here.
    qor::RuntimeState().ClearPathCaches();
    qor::State().HostApplication = &host;
    qor::InstallRecordStoreCalls();
    book = &host.Workbooks().Add();
    qor::AccessIniFile("write", machine.Machine() / "QORTools.ini", "web", "ReachabilityHost", "127.0.0.1");
    const int port = qortest::LocalMailServer::Shared().SmtpPort();
    // The values for rows 4 and 5 go through CipherText first, while those for row 6 are stored as
    // plain text.
    Store(4, 1, qor::CipherText(qortest::LocalMailServer::kUser, "write"));
    Store(4, 2, qor::CipherText(qortest::LocalMailServer::kPassword, "write"));
    Store(4, 3, qor::CipherText("127.0.0.1", "write"));
    Store(4, 4, qor::CipherText(std::to_string(port), "write"));
    Store(5, 2, qor::CipherText("0", "write"));
    Store(6, 1, "0");
    Store(6, 2, "0");
  }
  ~Machine() { qor::State().HostApplication = nullptr; }
  std::string Db() const { return (machine.Program() / "QORBase.db").string(); }
  // Store(4, 2, v) sets 值2 in the row whose 序号 is 4. The field number is joined into the SQL
  // because a column name cannot be bound. An UPDATE adds no row, so the row must already exist.
  void Store(int row, int field, const std::string& value) {
    db::Connection cn(qor::ConnectionString(Db()));
    cn.Execute("UPDATE colourset SET 值" + std::to_string(field) + " = ? WHERE 序号 = ?", {value, row});
  }
  // The outbox sheet and table with kMails unsent mails.
  void FillOutbox() {
    // Later iterations find the sheet already there and only overwrite its cells.
    if (book->FindSheet("发件箱") == nullptr) qor::OpenOutbox();
    auto& sheet = *static_cast<xl::Worksheet*>(book->FindSheet("发件箱"));
    sheet.Unprotect("");
    db::Connection cn(qor::ConnectionString(Db()));
    cn.Execute("DELETE FROM 发件箱");
    // Mail i goes to sheet row i + 1, leaving row 1 alone, and to the table under 序号 i. Both
    // copies are set back to "false", so every pass starts with 200 unsent mails.
    for (int i = 1; i <= kMails; ++i) {
      sheet.Cells(i + 1, 1).SetValue(vb::Variant(i));
      sheet.Cells(i + 1, 2).SetValue(vb::Variant(Recipient(i)));
      sheet.Cells(i + 1, 4).SetValue(vb::Variant(Subject(i)));
      sheet.Cells(i + 1, 5).SetValue(vb::Variant(Body(i)));
      sheet.Cells(i + 1, 7).SetValue(vb::Variant("false"));
      cn.Execute("INSERT INTO 发件箱 (序号, 收件人, 主题, 内容, 发送状态) VALUES (?, ?, ?, ?, 'false')",
                 {i, Recipient(i), Subject(i), Body(i)});
    }
  }

  // Members are destroyed in reverse order, so the host and the driver's scope go before the
  // driver, and the temporary machine goes last.
  qortest::TempMachine machine{true};
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  xl::Application host;
  xl::Workbook* book = nullptr;
};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_OutboxSending(benchmark::State& state) {
  Machine m;
  for (auto _ : state) {
    state.PauseTiming();
    m.FillOutbox();
    qortest::LocalMailServer::Shared().Clear();
    // One Yes is queued per pass, ready before the send starts because nobody is there to answer a
    // prompt.
    m.driver.QueueAnswer(forms::vbYes);
    state.ResumeTiming();
    // The clock starts after the refill, so outboxSeconds covers the sending alone.
    const auto start = std::chrono::steady_clock::now();
    qor::SendOutboxMails();
    outboxSeconds = Seconds(start);
  }
}
BENCHMARK(BM_OutboxSending)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainSendMail(benchmark::State& state) {
  net::SmtpAccount account;
  account.host = "127.0.0.1";
  account.port = qortest::LocalMailServer::Shared().SmtpPort();
  for (auto _ : state) {
    state.PauseTiming();
    qortest::LocalMailServer::Shared().Clear();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= kMails; ++i) {
      net::MailMessage message;
      message.fromAddress = qortest::LocalMailServer::kUser;
      message.to = {Recipient(i)};
      message.subject = Subject(i);
      message.body = Body(i);
      if (!net::SendMail(account, message).ok()) state.SkipWithError("the local server refused a mail");
    }
    plainSeconds = Seconds(start);
  }
}
BENCHMARK(BM_PlainSendMail)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Checked before any benchmark runs, as both paths need the server's port.
  if (!qortest::LocalMailServer::Shared().Started()) {
    std::fprintf(stderr, "the local mail server did not start\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // A filter that leaves out the plain benchmark keeps plainSeconds at 0, and the ratio would then
  // divide by zero.
  if (plainSeconds > 0) {
    std::printf("outbox %.3f s, plain SendMail %.3f s for %d mails: ratio %.2f (goal at most 1.3)\n", outboxSeconds,
                plainSeconds, kMails, outboxSeconds / plainSeconds);
  }
  return 0;
}
