#include "addin/mail/outbox_sending.h"

#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "addin/frame/addin_state.h"
#include "addin/mail/mail_sheets.h"
#include "addin/records/store/stored_entry.h"
#include "common/data_files_reach.h"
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
#include "common/sheet_row_names.h"
#include "common/timed_msgbox.h"
#include "common/typed_number.h"
#include "platform/db/connection.h"
#include "platform/db/identifier.h"
#include "platform/db/recordset.h"
#include "platform/db/values.h"
#include "platform/forms/constants.h"
#include "platform/forms/do_events.h"
#include "platform/forms/msgbox.h"
#include "platform/system/clock.h"
#include "platform/system/vbtime.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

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
    for (long k = 0; k < 6; ++k) mail.cells.push_back(block(r, c + k));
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

std::string Today() { return vb::Format(vb::Date(), "yyyy-mm-dd"); }

// The pause between two mails: the leading number of the interval text, in whole milliseconds.
std::int64_t PauseMilliseconds(const std::string& interval) {
  return static_cast<std::int64_t>(std::llround(vb::Val(interval) * 1000));
}

}  // namespace

OutboxRowMarks::OutboxRowMarks() : path_(GetLocalSystemDatabasePath()) {
  const vb::Variant columns = GetQueryColumns(path_, "", kOutboxTable);
  if (QueryColumnCount(columns) < 8) return;
  ResumeNext([&] {
    const std::string number = db::QuoteIdentifier(columns.AsArray()(0, 0).AsString());
    select_ = "SELECT * FROM " + db::QuoteIdentifier(kOutboxTable) + " WHERE " + number + " = ?";
  });
}

bool OutboxRowMarks::MarkSent(const OutboxMail& mail) {
  if (select_.empty()) {
    forms::MsgBox("数据库损坏，请重装系统", forms::vbOKOnly, "Morvel工具箱");
    return false;
  }
  const std::optional<long long> number = mail.entry > 0 ? std::optional(mail.entry) : std::nullopt;
  if (!number || marked_.contains(*number)) return false;
  bool marked = false;
  ResumeNext([&] {
    db::Connection cn(ConnectionString(path_, GetDatabasePassword()));
    db::Recordset rs = cn.Open(select_, {vb::Variant(static_cast<double>(*number))});
    if (rs.Eof() || rs.FieldCount() < 8 || !IsStoredFields(kOutboxTable, rs, mail.cells)) return;
    rs.SetValue(1, vb::Variant(mail.recipients));
    rs.SetValue(2, vb::Variant(mail.copyRecipients));
    rs.SetValue(5, vb::Variant(mail.attachments));
    rs.SetValue(6, vb::Variant("TRUE"));
    rs.SetValue(7, vb::Variant(Today()));
    rs.Update();
    marked = true;
  });
  if (marked) marked_.insert(*number);
  return marked;
}

namespace {

// A row the save found repeating an earlier row of the sheet shows no 序号: such a row, the same
// mail as an earlier row (sent or not) by every field a person fills, is taken out of the run and
// named, so that nobody gets one mail twice. The lines of the notice.
std::vector<std::string> TakeOutRepeats(xl::Worksheet& sheet, std::vector<OutboxMail>& mails) {
  std::map<std::string, long> firstRows;  // the fields of a mail -> the first sheet row showing it
  std::vector<SheetRowCells> rows;
  ResumeNext([&] { rows = SheetRowsOf(sheet, 6); });
  std::vector<std::string> fields;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    fields.push_back(MailFieldsText(rows[r]));
    firstRows.emplace(fields.back(), static_cast<long>(r) + 2);
  }
  std::vector<std::string> lines;
  std::erase_if(mails, [&](const OutboxMail& mail) {
    if (ShownNumber(mail.cells) || mail.sheetRow - 2 >= static_cast<long>(fields.size())) return false;
    const std::string& text = fields[static_cast<std::size_t>(mail.sheetRow - 2)];
    if (text.empty()) return false;
    const long first = firstRows.at(text);
    if (first >= mail.sheetRow) return false;
    lines.push_back(SheetRowNames({mail.sheetRow}) + "与第" + std::to_string(first) + "行邮件重复，不发送");
    return true;
  });
  return lines;
}

// The stored mail each row of the run is, read from table 发件箱 now, not trusted from the sheet
// (another workbook on the same table may have sent or deleted a mail since this sheet was filled):
// a stored unsent mail the row shows is sent and marked, a row that names none and shows no stored
// mail (never saved) is sent as it stands. Taken out and named: a mail sent already, one no longer
// stored, an unsent stored mail changed on the sheet (修改 stores the change first), a repetition of
// a mail another row is, a row that shares its 序号 with another without showing that mail, and a
// row without fields whose 序号 another row shows. The lines of the notice; none when the table
// cannot be read, which marking the mails then tells.
std::vector<std::string> TakeOutByStoredEntry(xl::Worksheet& sheet, std::vector<OutboxMail>& mails) {
  const std::string path = GetLocalSystemDatabasePath();
  const long columns = QueryColumnCount(GetQueryColumns(path, "", kOutboxTable));
  if (columns < 8) return {};
  std::optional<SheetEntries> entries;
  ResumeNext([&] {
    db::Connection cn(ConnectionString(path, GetDatabasePassword()));
    entries.emplace(cn, kOutboxTable, SheetRowsOf(sheet, columns));
  });
  if (!entries) return {};
  std::map<std::string, std::vector<long>> rowsBy;  // the reason -> the rows taken out for it
  std::vector<std::string> order;
  auto takeOut = [&](const std::string& reason, long row) {
    if (!rowsBy.contains(reason)) order.push_back(reason);
    rowsBy[reason].push_back(row);
    return true;
  };
  std::vector<std::string> lines;
  std::erase_if(mails, [&](OutboxMail& mail) {
    const RowEntry e = entries->Of(mail.sheetRow);
    const std::string other = "与第" + std::to_string(e.otherRow) + "行";
    switch (e.fault) {
      case EntryFault::None:
        if (entries->IsSent(e.number)) return takeOut("的邮件已发送，不再发送", mail.sheetRow);
        mail.entry = e.number;
        return false;
      case EntryFault::FieldsDiffer:
        if (entries->IsSent(e.number)) return takeOut("所指的邮件已发送，改动请先保存为新邮件，不发送", mail.sheetRow);
        return takeOut("是已保存未发送的邮件，改动未保存，请用【修改】保存改动，不发送", mail.sheetRow);
      case EntryFault::NoEntry:
        if (e.number != 0) return takeOut("所指的邮件已不在发件箱表中，不发送", mail.sheetRow);
        return false;
      case EntryFault::ShownElsewhere:
        if (entries->IsBlankRow(mail.sheetRow)) return takeOut("的序号所指邮件在第" + std::to_string(e.otherRow) + "行，不发送", mail.sheetRow);
        return false;  // a mail of its own, never saved
      case EntryFault::Repeat: return takeOut(other + "邮件重复，不发送", mail.sheetRow);
      case EntryFault::SharedNumber: return takeOut(other + "序号相同，请先保存，不发送", mail.sheetRow);
    }
    return false;
  });
  for (const std::string& reason : order) lines.push_back(SheetRowNames(rowsBy[reason]) + reason);
  return lines;
}

// Why a mail cannot go out as its row names it: per fault what is wrong and the entries it concerns;
// none when it can. The sender would leave out an entry that is no address and a file that does not
// exist without a word.
std::vector<std::pair<std::string, std::vector<std::string>>> UnsendableParts(const OutboxMail& mail) {
  std::vector<std::pair<std::string, std::vector<std::string>>> faults;
  if (auto bad = NonAddressesOfList(mail.recipients); !bad.empty())
    faults.emplace_back("收件人不是有效的邮件地址", std::move(bad));
  if (auto bad = NonAddressesOfList(mail.copyRecipients); !bad.empty())
    faults.emplace_back("抄送不是有效的邮件地址", std::move(bad));
  if (auto missing = MissingFilesOfList(mail.attachments); !missing.empty())
    faults.emplace_back("附件不存在", std::move(missing));
  return faults;
}

// Takes out of the run, before anything is sent, every mail that could not reach every recipient it
// names with every file it names; the notice names each row, what is wrong and that it is not sent.
// Empty when every mail can go out whole.
std::string TakeOutUnsendable(std::vector<OutboxMail>& mails) {
  std::string notice;
  std::erase_if(mails, [&](const OutboxMail& mail) {
    const auto faults = UnsendableParts(mail);
    for (const auto& [what, entries] : faults) {
      std::string items;
      for (const std::string& entry : entries) items += (items.empty() ? "" : "；") + entry;
      notice += (notice.empty() ? "" : "\r") + SheetRowNames({mail.sheetRow}) + what + "，不发送：" + items;
    }
    return !faults.empty();
  });
  return notice;
}

// Step 15: the mails one after the other, each marked on the sheet and in its stored row once it
// went out, with the pause between two; false when a mail could not be sent, which ends the run.
// The sheet is looked up again after every moment the host had to process messages (the sender
// yields too): a workbook closed meanwhile takes the sheet with it, and the marks then go to the
// table alone. The sheet rows whose stored row was not marked are added to unmarked. A sheet row is
// read again before it is marked and marked only while it still shows the mail that went out: one
// edited during the run (or moved by rows inserted or deleted) keeps its state, and is added to
// changed. A mail the server may have delivered without confirming it ends the run unmarked, its row
// in unconfirmed.
bool SendEach(const MailSenderSettings& settings, const std::weak_ptr<xl::Worksheet>& outbox,
              const std::vector<OutboxMail>& mails, std::vector<long>& unmarked, std::vector<long>& changed,
              std::vector<long>& unconfirmed) {
  const std::string count = std::to_string(mails.size());
  OutboxRowMarks marks;
  for (std::size_t i = 0; i < mails.size(); ++i) {
    const OutboxMail& mail = mails[i];
    ResumeNext([&] { NoticeWindow().Label1.Caption = "需发【" + count + "】封邮件,已发【" + std::to_string(i) + "】封"; });
    bool mayHaveArrived = false;
    if (!SendMailByTransport(settings, mail.recipients, mail.copyRecipients, mail.subject, mail.body,
                             mail.attachments, &mayHaveArrived)) {
      if (mayHaveArrived) unconfirmed.push_back(mail.sheetRow);
      return false;
    }
    if (const std::shared_ptr<xl::Worksheet> sheet = outbox.lock()) {
      bool shows = false;
      ResumeNext([&] {
        const vb::Variant now = sheet->Range(sheet->Cells(mail.sheetRow, 1), sheet->Cells(mail.sheetRow, 6)).Value();
        const vb::Array& block = now.AsArray();
        SheetRowCells cells;
        for (long c = block.LBound(2); c <= block.UBound(2); ++c) cells.push_back(block(block.LBound(1), c));
        shows = ShowsSameMail(mail.cells, cells);
      });
      if (shows) {
        ResumeNext([&] {
          sheet->Cells(mail.sheetRow, 7).SetValue(vb::Variant("TRUE"));
          sheet->Cells(mail.sheetRow, 8).SetValue(vb::Variant(Today()));
        });
      } else {
        changed.push_back(mail.sheetRow);
      }
    }
    if (!marks.MarkSent(mail)) unmarked.push_back(mail.sheetRow);
    ResumeNext([&] {
      NoticeWindow().Label1.Caption = "需发【" + count + "】封邮件,已发【" + std::to_string(i + 1) + "】封";
    });
    forms::DoEvents();
    if (i + 1 < mails.size()) sys::Sleep(PauseMilliseconds(settings.SendInterval));
  }
  return true;
}

}  // namespace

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
  const bool anyUnsent = !mails.empty();
  std::vector<std::string> takenOut = TakeOutRepeats(*sheet, mails);
  for (std::string& line : TakeOutByStoredEntry(*sheet, mails)) takenOut.push_back(std::move(line));
  if (!takenOut.empty()) {
    std::string notice;
    for (const std::string& line : takenOut) notice += (notice.empty() ? "" : "\r") + line;
    TimedMsgBox(notice, "提示", forms::vbExclamation, 3000);
  }
  if (mails.empty()) {
    if (!anyUnsent) Notice("没有邮件需要发送", 2500);
    return;
  }
  if (const std::string notice = IncompleteNotice(mails); !notice.empty()) {
    Notice(notice, 2000);
    return;
  }
  if (const std::string notice = TakeOutUnsendable(mails); !notice.empty()) {
    TimedMsgBox(notice, "提示", forms::vbExclamation, 3000);
    if (mails.empty()) return;
  }
  // A mail sent is marked in the outbox table: a table that cannot be written would leave sent mails
  // to be sent again, so nothing is sent.
  if (!DataFileWritable(GetLocalSystemDatabasePath())) return;
  const std::string count = std::to_string(mails.size());
  if (forms::MsgBox("将发送【" + count + "】封邮件，继续发送吗？", forms::vbYesNo | forms::vbQuestion, "提示") !=
      forms::vbYes)
    return;

  State().EventsSuspended = true;
  ShowNotice("需发【" + count + "】封邮件,已发【0】封", kNoticeFontSize, false);
  forms::DoEvents();
  const bool networkMode = RuntimeState().NetworkModeOn;
  RuntimeState().NetworkModeOn = false;
  std::vector<long> unmarked, changed, unconfirmed;
  const bool complete = SendEach(*settings, sheet->Self(), mails, unmarked, changed, unconfirmed);
  State().EventsSuspended = false;
  std::string end = complete ? "成功发送【" + count + "】封邮件……" : "邮件发送失败，请检查后再次发送";
  if (!unmarked.empty()) end += "\r" + SheetRowNames(unmarked) + "在发件箱表中没有对应记录，表中未标记";
  if (!changed.empty()) end += "\r" + SheetRowNames(changed) + "在发送期间已改动，工作表中未标记为已发送";
  if (!unconfirmed.empty())
    end += "\r" + SheetRowNames(unconfirmed) + "的邮件已发出但服务器未确认，可能已送达，未标记为已发送，请核实后再发";
  ResumeNext([&] { NoticeWindow().Label1.Caption = end; });
  RuntimeState().NetworkModeOn = networkMode;
  sys::Sleep(1000);
  ResumeNext([] { NoticeWindow().Timer1.Enabled = true; });
}

}  // namespace qor
