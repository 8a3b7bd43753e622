// The help articles: twenty web addresses, numbered 1 to 20, that a Ctrl-click on a command opens
// instead of running it. Several commands share one article. The addresses are settings of the
// machine, section [help] of "QORTools.ini" in the machine folder (keys Article1 … Article20); a
// missing key gives the program's own address.
#pragma once

#include <string>
#include <string_view>

namespace qor {

inline constexpr int kHelpArticleCount = 20;

// Articles of the commands with callbacks of their own.
inline constexpr int kNetworkModeArticle = 20;   // toggle Button09 "登录网络"
inline constexpr int kKanbanArticle = 2;         // toggle Button15 "看板 "
inline constexpr int kBatchPrintArticle = 6;     // toggle Button333 "批打 "
inline constexpr int kHideEmptyRowsArticle = 12; // toggle Button511 "隐藏空行"
inline constexpr int kFavoritesArticle = 19;     // the favourite entries

// The address of article number; an empty text for a number outside 1 to 20.
std::string HelpArticles(int number);

// The article a plain button offers, and whether the button's command ends after its article
// without refreshing the ribbon. Article 0: the button has none.
struct ButtonHelp {
  int article = 0;
  bool endsWithoutRefresh = false;
};
ButtonHelp HelpArticleOfButton(std::string_view controlId);

// The Ctrl test of a command whose gate has passed: with the Ctrl key held, opens the article in
// the shell and returns True (the command does not run); otherwise, or for article 0, False.
bool OpenHelpArticleIfCtrlHeld(int number);

}  // namespace qor
