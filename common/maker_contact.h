// The maker's contact data shown by the about and contact windows (and the set-up program's pages).
#pragma once

#include <initializer_list>
#include <string>

namespace qor::maker {

inline constexpr const char* Name = "Morvel工作室";
inline constexpr const char* MailAddress = "support@example.com";
inline constexpr const char* DiscussionGroup = "100000000";
inline constexpr const char* Telephone = "13800000000";
inline constexpr const char* QqNumber = "100000001";
inline constexpr const char* WeChatId = "morvel_tools";

// The lines of a text box's text, each ended by CR LF.
std::string TextLines(std::initializer_list<std::string> lines);
// "【定制联系】" and the maker's name, telephone, QQ, WeChat and mail, one a line, indented.
std::string ContactText();

}  // namespace qor::maker
