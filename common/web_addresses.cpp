/*
 * Looks up web addresses by name and reads the newest version off the maker's product page. A name
 * is first sought in the built-in table, and the table's address doubles as the default for the
 * machine's ini file, so a known name gives an address even when that file cannot be read. The
 * page is fetched through the same lookup, while the version reader works on text alone and leaves
 * fetching to its caller.
 */
#include "common/web_addresses.h"

#include <utility>

#include "common/settings_file.h"
#include "platform/system/machine.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

// The program's own addresses.
constexpr std::pair<std::string_view, std::string_view> kDefaults[] = {
    {web_address::ProductPage, "https://www.example.com/morvel/qortools.html"},
    {web_address::OnlineSupportPage, "https://www.example.com/morvel/help/"},
    {web_address::ArticleCollection, "https://www.example.com/morvel/articles/"},
    {web_address::ReachabilityHost, "www.example.com"},
    {web_address::SmtpServiceHelpPage, "https://service.mail.qq.com/"},
    {web_address::DeepSeekChat, "https://chat.deepseek.com/"},
    {web_address::WenxinChat, "https://yiyan.baidu.com/"},
    {web_address::KimiChat, "https://kimi.moonshot.cn/"},
    {web_address::DoubaoChat, "https://www.doubao.com/chat/"},
};


// The piece of text after the first occurrence of marker, up to the next occurrence; false when
// the marker is not there.
bool PieceAfter(const std::string& text, const std::string& marker, std::string& piece) {
  // With marker "X", "aXbXc" gives "b" and "aXb" gives "b" too. On false, piece keeps its old
  // value.
  std::size_t at = text.find(marker);
  if (at == std::string::npos) return false;
  std::size_t from = at + marker.size();
  std::size_t next = text.find(marker, from);
  piece = text.substr(from, next == std::string::npos ? std::string::npos : next - from);
  return true;
}

}  // namespace

std::string WebAddress(std::string_view name) {
  for (const auto& [key, fallback] : kDefaults) {
    if (key != name) continue;
    try {
      std::filesystem::path file = sys::MachineFolder() / "QORTools.ini";
      // A key that is present but blank counts as missing, so an emptied setting cannot leave a
      // caller without an address.
      std::string value = vb::Trim(vb::CStr(AccessIniFile("readpart", file, "web", key, fallback)));
      return value.empty() ? std::string(fallback) : value;
    } catch (...) {
      return std::string(fallback);
    }
  }
  return {};
}

net::HttpResponse ReadProductPage() {
  constexpr long kProductPageTimeoutMs = 10000;
  return net::HttpGet(WebAddress(web_address::ProductPage), kProductPageTimeoutMs, kProductPageMostBytes);
}

double NewestVersionOnPage(const std::string& page, bool trimBlanks) {
  std::string afterMarker, afterColour;
  // The second search runs in the first one's piece, so the colour marker has to come before any
  // repeat of "最新版本". Three characters also bound the number: "5.12" reads as 5.1.
  if (!PieceAfter(page, "最新版本", afterMarker)) return -1;
  if (!PieceAfter(afterMarker, "<font color=FF0000>", afterColour)) return -1;
  return vb::Val(vb::Left(trimBlanks ? vb::Trim(afterColour) : afterColour, 3));
}

}  // namespace qor
