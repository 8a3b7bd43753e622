#include "addin/mail/outbox_sending.h"

#include <cmath>
#include <filesystem>
#include <optional>

#include "addin/frame/addin_state.h"
#include "addin/mail/mail_sheets.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/mail_senders.h"
#include "common/notice.h"
#include "common/reachability.h"
#include "common/resume_next.h"
#include "common/runtime_state.h"
#include "common/settings_rows.h"
#include "common/system_mail.h"
#include "common/text_cipher.h"
#include "common/timed_msgbox.h"
#include "platform/db/connection.h"
#include "platform/db/identifier.h"
#include "platform/forms/constants.h"
#include "platform/forms/do_events.h"
#include "platform/forms/msgbox.h"
#include "platform/system/clock.h"
#include "platform/system/vbtime.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"
#include "platform/xl/application.h"
#include "platform/xl/range.h"
#include "platform/xl/workbook.h"
#include "platform/xl/worksheet.h"

namespace qor {
namespace {

constexpr double kNoticeFontSize = 18;
constexpr int kTitleColumns = 7;

void Notice(const std::string& text, long ms) { TimedMsgBox(text, "提示", 0, ms); }

std::string CellText(const vb::Array& block, long row, long column) {
  std::string text;
  ResumeNext([&] {
    const vb::Variant& v = block(row, column);
    if (!v.IsEmpty() && !v.IsNull()) text = vb::CStr(v);
  });
  return text;
}

// The unsent mails of the outbox sheet, rows 2 to the used range's row count, in sheet order.
std::vector<OutboxMail> UnsentMails(xl::Worksheet& sheet) {
  std::vector<OutboxMail> mails;
  long lastRow = 0;
  ResumeNext([&] { lastRow = sheet.UsedRange().Rows().Count(); });
  if (lastRow < 2) return mails;
  vb::Variant values;
  ResumeNext([&] { values = sheet.Range(sheet.Cells(2, 1), sheet.Cells(lastRow, 8)).Value(); });
  if (!values.IsArray()) return mails;
  const vb::Array& block = values.AsArray();
  for (long r = block.LBound(1); r <= block.UBound(1); ++r) {
    const long c = block.LBound(2);
    // A state that cannot be read as text counts as unsent.
    if (vb::UCase(CellText(block, r, c + 6)) == "TRUE") continue;
    OutboxMail mail;
    mail.number = block(r, c);
    mail.recipients = CellText(block, r, c + 1);
    mail.copyRecipients = CellText(block, r, c + 2);
    mail.subject = CellText(block, r, c + 3);
    mail.body = CellText(block, r, c + 4);
    mail.attachments = CellText(block, r, c + 5);
    mail.state = CellText(block, r, c + 6);
    mail.sheetRow = 2 + (r - block.LBound(1));
    mails.push_back(std::move(mail));
  }
  return mails;
}

// The first completeness notice a mail of the run deserves, in sheet order; empty when all are whole.
std::string IncompleteNotice(const std::vector<OutboxMail>& mails) {
  for (const OutboxMail& mail : mails) {
    if (mail.recipients.empty()) return "请设置【收件人】，再发送邮件";
    if (mail.subject.empty()) return "请设置【主题】，再发送邮件";
    if (mail.body.empty()) return "请设置【内容】，再发送邮件";
  }
  return {};
}

// 序号 as a whole number: a number without fraction, or a text of digits only.
std::optional<long long> WholeNumber(const vb::Variant& value) {
  if (value.IsString()) {
    const std::string text = vb::Trim(value.AsString());
    if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    return std::stoll(text);
  }
  if (value.IsNumber()) {
    const double d = vb::CDbl(value);
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return static_cast<long long>(d);
  }
  return std::nullopt;
}

std::string Today() { return vb::Format(vb::Date(), "yyyy-mm-dd"); }

// The pause between two mails: the leading number of the interval text, in whole milliseconds.
std::int64_t PauseMilliseconds(const std::string& interval) {
  return static_cast<std::int64_t>(std::llround(vb::Val(interval) * 1000));
}

}  // namespace

struct OutboxRowMarks::Run {
  std::string path;
  vb::Variant columns;  // the table's column list; Empty when the table is damaged or missing
  std::string update;
  std::optional<db::Connection> cn;
};

OutboxRowMarks::OutboxRowMarks() : run_(std::make_unique<Run>()) {
  run_->path = GetLocalSystemDatabasePath();
  run_->columns = GetQueryColumns(run_->path, "", kOutboxTable);
  if (QueryColumnCount(run_->columns) < 8) return;
  ResumeNext([&] {
    const vb::Array& list = run_->columns.AsArray();
    auto name = [&](int i) { return db::QuoteIdentifier(list(0, i).AsString()); };
    std::string sql = "UPDATE " + db::QuoteIdentifier(kOutboxTable) + " SET ";
    for (int i = 1; i <= 7; ++i) sql += name(i) + " = ?" + (i < 7 ? ", " : "");
    run_->update = sql + " WHERE " + name(0) + " = ?";
  });
}

OutboxRowMarks::~OutboxRowMarks() {
  if (!run_->cn) return;
  // Back to the rollback journal the system's files keep, which folds the run's marks into the file
  // itself (and does so too for a run that was stopped before it came here).
  ResumeNext([&] { run_->cn->ExecuteScript("PRAGMA journal_mode = DELETE"); });
  ResumeNext([&] { run_->cn->Close(); });
}

void OutboxRowMarks::MarkSent(const OutboxMail& mail) {
  if (QueryColumnCount(run_->columns) < 8) {
    forms::MsgBox("数据库损坏，请重装系统", forms::vbOKOnly, "Morvel工具箱");
    return;
  }
  // The row is found by a 序号 read as a number and bound; anything else on the sheet changes no row.
  const std::optional<long long> number = WholeNumber(mail.number);
  if (!number || run_->update.empty()) return;
  ResumeNext([&] {
    if (!run_->cn) {
      db::Connection cn(ConnectionString(run_->path, GetDatabasePassword()));
      // Each mark is its own transaction, committed at once. With a write-ahead log a commit reaches
      // the file without waiting for the disk: a stopped program keeps every committed mark, and a
      // machine that loses power keeps a whole file, at worst without the last marks.
      ResumeNext([&] { cn.ExecuteScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL"); });
      run_->cn.emplace(std::move(cn));
    }
    run_->cn->ExecuteOnExistingRow(
        run_->update, {vb::Variant(mail.recipients), vb::Variant(mail.copyRecipients), vb::Variant(mail.subject),
                       vb::Variant(mail.body), vb::Variant(mail.attachments), vb::Variant("TRUE"),
                       vb::Variant(Today()), vb::Variant(static_cast<double>(*number))});
  });
}

// Step 15: the mails one after the other, each marked on the sheet and in its stored row once it
// went out, with the pause between two; false when a mail could not be sent, which ends the run.
bool SendEach(const MailSenderSettings& settings, xl::Worksheet& sheet, const std::vector<OutboxMail>& mails) {
  const std::string count = std::to_string(mails.size());
  OutboxRowMarks marks;
  for (std::size_t i = 0; i < mails.size(); ++i) {
    const OutboxMail& mail = mails[i];
    ResumeNext([&] { NoticeWindow().Label1.Caption = "需发【" + count + "】封邮件,已发【" + std::to_string(i) + "】封"; });
    if (!SendMailByTransport(settings, mail.recipients, mail.copyRecipients, mail.subject, mail.body,
                             mail.attachments))
      return false;
    ResumeNext([&] {
      sheet.Cells(mail.sheetRow, 7).SetValue(vb::Variant("TRUE"));
      sheet.Cells(mail.sheetRow, 8).SetValue(vb::Variant(Today()));
    });
    marks.MarkSent(mail);
    ResumeNext([&] {
      NoticeWindow().Label1.Caption = "需发【" + count + "】封邮件,已发【" + std::to_string(i + 1) + "】封";
    });
    forms::DoEvents();
    if (i + 1 < mails.size()) sys::Sleep(PauseMilliseconds(settings.SendInterval));
  }
  return true;
}

void SendOutboxMails() {
  if (GetLocalSystemDatabasePath().empty()) return;
  const vb::Variant rows = ReadSettingsRows();
  std::optional<MailSenderSettings> settings = MailSenderSettingsFromRows(rows);
  if (!IsHostReachable(SystemMailProbeHost())) {
    TimedMsgBox("分发邮件需联网，请确认再试", "未连网提示", 0, 2000);
    return;
  }
  const std::string portText = DecryptSettingText(SettingsRowText(rows, MailSenderRow, 4));
  if (!settings || settings->SenderAddress.empty() || settings->SenderPassword.empty() ||
      settings->SmtpServer.empty() || portText.empty()) {
    Notice("请先设置发件人参数，再发送邮件", 2000);
    ShowSenderSettings();
    return;
  }
  xl::Worksheet* sheet = ActiveOutboxSheet();
  if (sheet == nullptr || !HasOutboxTitles(*sheet, kTitleColumns)) {
    Notice(std::string("当前表没有发件箱工作表标题相关数据") + "\r\r" + "请点发件箱按钮添加", 2500);
    return;
  }
  std::vector<OutboxMail> mails = UnsentMails(*sheet);
  if (mails.empty()) {
    Notice("没有邮件需要发送", 2500);
    return;
  }
  if (const std::string notice = IncompleteNotice(mails); !notice.empty()) {
    Notice(notice, 2000);
    return;
  }
  const std::string count = std::to_string(mails.size());
  if (forms::MsgBox("将发送【" + count + "】封邮件，继续发送吗？", forms::vbYesNo | forms::vbQuestion, "提示") !=
      forms::vbYes)
    return;

  State().EventsSuspended = true;
  ShowNotice("需发【" + count + "】封邮件,已发【0】封", kNoticeFontSize, false);
  forms::DoEvents();
  const bool networkMode = RuntimeState().NetworkModeOn;
  RuntimeState().NetworkModeOn = false;
  const bool complete = SendEach(*settings, *sheet, mails);
  State().EventsSuspended = false;
  ResumeNext([&] {
    NoticeWindow().Label1.Caption = complete ? "成功发送【" + count + "】封邮件……" : "邮件发送失败，请检查后再次发送";
  });
  RuntimeState().NetworkModeOn = networkMode;
  sys::Sleep(1000);
  ResumeNext([] { NoticeWindow().Timer1.Enabled = true; });
}

}  // namespace qor
