// The web addresses the add-in opens or reads: the maker's product page (which names the newest
// version), the online support page, the maker's article collection, and the public host that the
// update check tries first. They are settings of the machine, section [web] of "QORTools.ini" in
// the machine folder; a missing key gives the program's own address.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/net/http.h"

namespace qor {

namespace web_address {
inline constexpr std::string_view ProductPage = "ProductPage";
inline constexpr std::string_view OnlineSupportPage = "OnlineSupportPage";
inline constexpr std::string_view ArticleCollection = "ArticleCollection";
inline constexpr std::string_view ReachabilityHost = "ReachabilityHost";
// The help page of the mail provider whose SMTP service is off until its user turns it on.
inline constexpr std::string_view SmtpServiceHelpPage = "SmtpServiceHelpPage";
// The chat pages of the four AI services of the ribbon's AI group.
inline constexpr std::string_view DeepSeekChat = "DeepSeekChat";
inline constexpr std::string_view WenxinChat = "WenxinChat";
inline constexpr std::string_view KimiChat = "KimiChat";
inline constexpr std::string_view DoubaoChat = "DoubaoChat";
}  // namespace web_address

// The address stored under name, else the program's default for it; an unknown name gives "".
std::string WebAddress(std::string_view name);

// The product page as the update check reads it: at most kProductPageMostBytes of it (counted as it
// arrives, a compressed page as it inflates: a page that runs past them is no answer, not ok), and
// within ten seconds. The version marker lies near its top; a page of that size holds it many times.
inline constexpr std::size_t kProductPageMostBytes = std::size_t{1} << 20;
net::HttpResponse ReadProductPage();

// The newest version a product page names: the first three characters after the marker
// "最新版本" and the following "<font color=FF0000>", read as a number (0 when they are none);
// -1 when the page lacks a marker. With trimBlanks (the set-up program's reading) blanks at both ends
// of the text after the colour marker go before the three characters are taken.
double NewestVersionOnPage(const std::string& page, bool trimBlanks = false);

}  // namespace qor
