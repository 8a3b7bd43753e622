/*
 * Builds the contact text for display: ContactText hands a heading and five indented lines to
 * TextLines, which ends each, the last included, with CR LF.
 */
#include "common/maker_contact.h"

namespace qor::maker {

std::string TextLines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string ContactText() {
  return TextLines({"【定制联系】", std::string("   作者：") + Name, std::string("   电话：") + Telephone,
                    std::string("   QQ：") + QqNumber, std::string("   微信：") + WeChatId,
                    std::string("   邮箱：") + MailAddress});
}

}  // namespace qor::maker
