#include "common/mail_senders.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "common/file_helpers.h"
#include "common/mail_address.h"
#include "common/settings_rows.h"
#include "common/text_cipher.h"
#include "common/timed_msgbox.h"
#include "platform/forms/msgbox.h"
#include "platform/net/smtp.h"
#include "platform/system/machine.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace qor {

namespace {

namespace fs = std::filesystem;

// A send is tried this often before its failure is shown.
constexpr int kSendAttempts = 3;
constexpr long kConnectionTimeoutSeconds = 60;
constexpr long kDefaultSmtpPort = 25;
constexpr long kTlsSmtpPort = 465;
constexpr long kFailureBoxMs = 3000;

// The leading decimal number of a text (blanks before it skipped), 0 when there is none.
long LeadingNumber(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  long number = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && number < 1000000000L; ++i) {
    number = number * 10 + (text[i] - '0');
  }
  return number;
}

// The plain addresses of a list of entries separated by ";" (nothing when the list has at most
// one character). An entry may itself hold several addresses separated by ","; entries that are
// no address are left out, as the message object leaves out the empty items of its list.
std::vector<std::string> AddressesOfList(std::string_view list) {
  std::vector<std::string> addresses;
  if (vb::Len(list) <= 1) return addresses;
  for (const std::string& entry : vb::Split(list, ";")) {
    for (const std::string& piece : vb::Split(NormaliseMailAddress(entry), ",")) {
      std::string address = vb::Trim(piece);
      if (!address.empty()) addresses.push_back(std::move(address));
    }
  }
  return addresses;
}

// The entries of an attachment list that name an existing file; other entries are skipped.
std::vector<fs::path> ExistingFilesOfList(std::string_view list) {
  std::vector<fs::path> files;
  if (vb::Len(list) <= 1) return files;
  for (const std::string& entry : vb::Split(list, ";")) {
    const fs::path path = fs::u8path(entry);
    if (!entry.empty() && FileExists(path)) files.push_back(path);
  }
  return files;
}

}  // namespace

std::vector<std::string> NonAddressesOfList(std::string_view list) {
  std::vector<std::string> entries;
  for (const std::string& entry : vb::Split(list, ";")) {
    if (vb::Trim(entry).empty()) continue;
    const std::string address = NormaliseMailAddress(entry);
    bool usable = !address.empty();
    for (const std::string& piece : vb::Split(address, ","))
      usable = usable && net::IsPlainMailAddress(vb::Trim(piece));
    if (!usable) entries.push_back(vb::Trim(entry));
  }
  return entries;
}

std::vector<std::string> MissingFilesOfList(std::string_view list) {
  std::vector<std::string> missing;
  for (const std::string& entry : vb::Split(list, ";"))
    if (!vb::Trim(entry).empty() && !FileExists(fs::u8path(entry))) missing.push_back(entry);
  return missing;
}

namespace {

net::MailMessage MessageOf(std::string_view fromName, std::string fromAddress, std::string_view recipients,
                           std::string_view copyRecipients, std::string_view subject, std::string_view body,
                           std::string_view attachments) {
  net::MailMessage message;
  message.fromName = fromName;
  message.fromAddress = std::move(fromAddress);
  message.to = AddressesOfList(recipients);
  message.cc = AddressesOfList(copyRecipients);
  message.subject = subject;
  message.body = body;
  message.attachments = ExistingFilesOfList(attachments);
  return message;
}

// Sends, trying again at once after a failure before the server had the message; the result of
// the last attempt. Not tried again: a mail library that cannot start, a message too large for the
// server, and any failure once the message's data went out (the server may have delivered it).
net::SmtpResult SendWithRetries(const net::SmtpAccount& account, const net::MailMessage& message) {
  net::SmtpResult result;
  for (int attempt = 0; attempt < kSendAttempts; ++attempt) {
    result = net::SendMail(account, message);
    if (result.ok() || result.dataSent || result.failure == net::SmtpFailure::Unavailable ||
        result.failure == net::SmtpFailure::TooLarge)
      break;
  }
  return result;
}

// A size in bytes as a person reads it: "10 MB" (1 MB = 1,048,576 bytes), else kilobytes or bytes.
std::string SizeText(long long bytes) {
  const auto whole = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    std::string shown = text;
    if (shown.size() > 2 && shown.compare(shown.size() - 2, 2, ".0") == 0) shown.resize(shown.size() - 2);
    return shown;
  };
  if (bytes >= 1024 * 1024) return whole(static_cast<double>(bytes) / (1024 * 1024)) + " MB";
  if (bytes >= 1024) return whole(static_cast<double>(bytes) / 1024) + " KB";
  return std::to_string(bytes) + " 字节";
}

// The failures both senders tell the same way, beyond what the message objects report: a mail too
// large for the server, one whose delivery the server never confirmed, a refusal the Part's texts do
// not name (the server's own reply). False when the failure is none of these.
bool ShowServerFailure(const net::SmtpResult& result) {
  switch (result.failure) {
    case net::SmtpFailure::TooLarge: {
      std::string text = "邮件太大，邮件服务器不接收";
      if (result.sizeLimit > 0) text += "：服务器最多接收" + SizeText(result.sizeLimit) + "的邮件";
      text += "\r请减少或压缩附件后再发送";
      if (!result.serverReply.empty()) text += "\r\r服务器回复：" + result.serverReply;
      TimedMsgBox(text, "请改正再发", 0, kFailureBoxMs);
      return true;
    }
    case net::SmtpFailure::Unconfirmed:
      TimedMsgBox("邮件已发给服务器，但服务器的确认没有收到，邮件可能已送达\r请向收件人核实后再决定是否重发",
                  "提示", 0, kFailureBoxMs);
      return true;
    case net::SmtpFailure::SenderRefused:
    case net::SmtpFailure::Other:
      if (result.serverReply.empty()) return false;
      TimedMsgBox("邮件服务器拒绝了这封邮件\r\r服务器回复：" + result.serverReply, "提示", 0, kFailureBoxMs);
      return true;
    default:
      return false;
  }
}

net::SmtpAccount CdoAccount(const MailSenderSettings& settings) {
  net::SmtpAccount account;
  account.host = settings.SmtpServer;
  account.port = static_cast<int>(settings.SmtpPort > 0 ? settings.SmtpPort : kDefaultSmtpPort);
  if (vb::Val(settings.SmtpUseSsl) == 1) {
    account.security = account.port == kTlsSmtpPort ? net::SmtpSecurity::Tls : net::SmtpSecurity::StartTls;
  }
  account.authenticate = vb::Val(settings.SmtpAuthenticate) != 0;
  account.user = settings.SenderAddress;
  account.password = settings.SenderPassword;
  account.timeoutSeconds = kConnectionTimeoutSeconds;
  return account;
}

// The jmail object is handed the server alone ("host" or "host:port"), always logs in with the
// sender's mailbox and knows no SSL.
net::SmtpAccount JmailAccount(const MailSenderSettings& settings) {
  net::SmtpAccount account;
  account.host = settings.SmtpServer;
  account.port = kDefaultSmtpPort;
  const std::size_t colon = settings.SmtpServer.find(':');
  if (colon != std::string::npos && settings.SmtpServer.find(':', colon + 1) == std::string::npos) {
    const std::string port = settings.SmtpServer.substr(colon + 1);
    if (!port.empty() && port.find_first_not_of("0123456789") == std::string::npos && port.size() <= 5) {
      account.host = settings.SmtpServer.substr(0, colon);
      account.port = std::stoi(port);
    }
  }
  account.authenticate = !settings.SenderAddress.empty();
  account.user = settings.SenderAddress;
  account.password = settings.SenderPassword;
  account.timeoutSeconds = kConnectionTimeoutSeconds;
  return account;
}

void ShowCdoFailure(const net::SmtpResult& result, MailProgram program) {
  if (ShowServerFailure(result)) return;
  const bool setup = program == MailProgram::SetupProgram;
  const char* const repairText =
      setup ? " 发送失败，控件未注册，请执行【程序修复】命令" : "发送失败，控件未注册，请运行程序修复命令";
  switch (result.failure) {
    case net::SmtpFailure::Unavailable:
      TimedMsgBox(setup ? " 发送失败，控件未注册，请修复程序" : "发送失败，控件未注册，请执行程序修复命令", "提示", 0,
                  kFailureBoxMs);
      return;
    case net::SmtpFailure::NoRecipient:
      forms::MsgBox("错误! 收信人地址未填写");
      return;
    case net::SmtpFailure::RecipientRefused:
    case net::SmtpFailure::SenderRefused:  // refused without a reply of its own
    case net::SmtpFailure::LoginRefused:
    case net::SmtpFailure::BadAddress:
      TimedMsgBox(" 收信邮件地址不存在\r\r发件人的用户名或密码错误或未开IMTP服务", "请改正再发", 0, kFailureBoxMs);
      return;
    case net::SmtpFailure::ConnectFailed:
      forms::MsgBox("网络未连接! ");
      if (setup) TimedMsgBox(repairText, "提示", 0, kFailureBoxMs);
      return;
    default:
      TimedMsgBox(repairText, "提示", 0, kFailureBoxMs);
      return;
  }
}

void ShowJmailFailure(const net::SmtpResult& result) {
  if (result.failure == net::SmtpFailure::TooLarge || result.failure == net::SmtpFailure::Unconfirmed) {
    ShowServerFailure(result);
    return;
  }
  if (result.failure == net::SmtpFailure::Unavailable) {
    TimedMsgBox("发送失败，控件未注册，请运行程序修复命令", "提示", 0, kFailureBoxMs);
    return;
  }
  switch (result.replyCode) {
    case 550:
      TimedMsgBox("有收件邮件地址不存在\r或发件人的用户名或密码错误或未开IMTP服务", "请改正再发", 0, kFailureBoxMs);
      return;
    case 535:
    case 553:
      TimedMsgBox("发件人的用户名或密码错误或未开IMTP服务", "请改正再发", 0, kFailureBoxMs);
      return;
    default:
      TimedMsgBox(result.serverReply.empty() ? result.message : result.serverReply, "提示", 0, kFailureBoxMs);
      return;
  }
}

}  // namespace

std::string SettingsRowText(const vb::Variant& settingsRows, int rowNumber, int field) {
  const vb::Variant cell = SettingsRowValue(settingsRows, rowNumber, field);
  return cell.IsNull() || cell.IsEmpty() ? std::string() : vb::CStr(cell);
}

std::optional<MailSenderSettings> MailSenderSettingsFromRows(const vb::Variant& settingsRows) {
  if (!settingsRows.IsArray() || settingsRows.AsArray().Dimensions() != 2 ||
      settingsRows.AsArray().Count(2) < MailSecurityRow) {
    return std::nullopt;
  }
  auto deciphered = [&](int row, int field) { return DecryptSettingText(SettingsRowText(settingsRows, row, field)); };
  MailSenderSettings settings;
  settings.SenderAddress = deciphered(MailSenderRow, 1);
  settings.SenderPassword = deciphered(MailSenderRow, 2);
  settings.SmtpServer = deciphered(MailSenderRow, 3);
  settings.SmtpPort = LeadingNumber(deciphered(MailSenderRow, 4));
  settings.SendInterval = deciphered(MailOptionsRow, 2);
  settings.SenderDisplayName = deciphered(MailOptionsRow, 3);
  settings.SmtpAuthenticate = SettingsRowText(settingsRows, MailSecurityRow, 1);
  settings.SmtpUseSsl = SettingsRowText(settingsRows, MailSecurityRow, 2);
  std::error_code ec;
  settings.MailTransport = fs::exists(sys::ProgramFolder() / "jmail.dll", ec) ? "" : "CDO";
  return settings;
}

bool SendMailByCdo(const MailSenderSettings& settings, std::string_view recipients, std::string_view copyRecipients,
                   std::string_view subject, std::string_view body, std::string_view attachments,
                   MailProgram program, bool* mayHaveArrived) {
  const net::MailMessage message = MessageOf(settings.SenderDisplayName, NormaliseMailAddress(settings.SenderAddress),
                                             recipients, copyRecipients, subject, body, attachments);
  const net::SmtpResult result = SendWithRetries(CdoAccount(settings), message);
  if (!result.ok()) ShowCdoFailure(result, program);
  if (mayHaveArrived) *mayHaveArrived = result.failure == net::SmtpFailure::Unconfirmed;
  return result.ok();
}

bool SendMailByJmail(const MailSenderSettings& settings, std::string_view recipients,
                     std::string_view copyRecipients, std::string_view subject, std::string_view body,
                     std::string_view attachments, bool* mayHaveArrived) {
  // The sender goes as stored; an entry in the form name <address> gives its address.
  std::string from = NormaliseMailAddress(settings.SenderAddress);
  if (from.empty()) from = settings.SenderAddress;
  const net::MailMessage message =
      MessageOf(settings.SenderDisplayName, std::move(from), recipients, copyRecipients, subject, body, attachments);
  const net::SmtpResult result = SendWithRetries(JmailAccount(settings), message);
  if (!result.ok()) ShowJmailFailure(result);
  if (mayHaveArrived) *mayHaveArrived = result.failure == net::SmtpFailure::Unconfirmed;
  return result.ok();
}

bool SendMailByTransport(const MailSenderSettings& settings, std::string_view recipients,
                         std::string_view copyRecipients, std::string_view subject, std::string_view body,
                         std::string_view attachments, bool* mayHaveArrived) {
  if (settings.MailTransport == "CDO") {
    return SendMailByCdo(settings, recipients, copyRecipients, subject, body, attachments, MailProgram::AddIn,
                         mayHaveArrived);
  }
  return SendMailByJmail(settings, recipients, copyRecipients, subject, body, attachments, mayHaveArrived);
}

}  // namespace qor
