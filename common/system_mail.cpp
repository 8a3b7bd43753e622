/*
 * Mails a login reset code once a chain of checks has passed: a local database path, a reachable
 * network, usable sender settings and the right recipient. A failed check ends the send with
 * false. Sender settings and safety mailbox come from one reading of the settings rows, while the
 * probe host is process-wide state that can be set beforehand.
 */
#include "common/system_mail.h"

#include <optional>

#include "common/data_paths.h"
#include "common/mail_senders.h"
#include "common/reachability.h"
#include "common/settings_rows.h"
#include "common/text_cipher.h"
#include "common/timed_msgbox.h"
#include "common/web_addresses.h"
#include "platform/vb/strings.h"

namespace qor {

namespace {

constexpr int kSafetyMailboxField = 3;

// No value means the configured host applies; an empty string that was set still counts as an
// override.
std::optional<std::string>& ProbeHostOverride() {
  static std::optional<std::string> host;
  return host;
}

}  // namespace

void SetSystemMailProbeHost(std::string host) { ProbeHostOverride() = std::move(host); }
std::string SystemMailProbeHost() {
  const auto& host = ProbeHostOverride();
  return host ? *host : WebAddress(web_address::ReachabilityHost);
}

bool SendSystemMail(std::string_view address, std::string_view message) {
  if (GetLocalSystemDatabasePath().empty()) return false;
  if (!IsHostReachable(SystemMailProbeHost())) {
    TimedMsgBox("分发邮件需联网，请确认再试", "没有连接网络", 0, 2000);
    return false;
  }
  const vb::Variant rows = ReadSettingsRows();
  const std::optional<MailSenderSettings> settings = MailSenderSettingsFromRows(rows);
  if (!settings) return false;

  // Only the stored safety mailbox, compared exactly, ever receives a reset code.
  const std::string safetyMailbox = DecryptSettingText(SettingsRowText(rows, LoginRow, kSafetyMailboxField));
  // The empty test comes first because an empty address would otherwise equal a missing mailbox.
  if (safetyMailbox.empty() || safetyMailbox != address) return false;

  // Mid counts from 1, so 5 skips the four characters "重置密码"; at most 15 characters of code
  // follow.
  const std::string body = "【登录密码】" + vb::Mid(message, 5, 15) +
                           "。尊敬的客户，您正在使用密码验证码登录，3分钟内有效。【Morvel工具箱】";
  return SendMailByTransport(*settings, address, "", "重置密码", body, "");
}

}  // namespace qor
