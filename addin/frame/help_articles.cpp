/*
 * Links ribbon buttons to numbered help articles and opens an article in place of a command while
 * Ctrl is held. HelpArticleOfButton gives the number for a control id, and
 * OpenHelpArticleIfCtrlHeld turns a number into an address through HelpArticles. An address comes
 * from the settings file if it has one, otherwise from the built-in pattern.
 */
#include "addin/frame/help_articles.h"

#include <filesystem>
#include <map>

#include "common/open_in_shell.h"
#include "common/settings_file.h"
#include "platform/system/keys.h"
#include "platform/system/machine.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

// The program's own address of an article.
std::string DefaultArticle(int number) {
  return "https://www.example.com/morvel/help/article" + std::to_string(number) + ".html";
}

// The plain buttons that have an article; true marks the commands that end after their article
// without refreshing the ribbon.
const std::map<std::string_view, ButtonHelp>& ButtonArticles() {
  // Built once, at the first call. The keys are views of string literals, so they stay valid and a
  // look-up needs no string copy.
  static const std::map<std::string_view, ButtonHelp> table = {
      {"Button10", {1, false}},    {"Button12", {1, false}},    {"Button13", {1, false}},
      {"Button161", {2, true}},    {"Button211", {3, false}},   {"Button212", {3, false}},
      {"Button213", {3, false}},   {"Button221", {3, false}},   {"Button222", {3, false}},
      {"Button231", {3, false}},   {"Button31", {4, false}},    {"Button32", {5, false}},
      {"Button34", {5, false}},    {"Button330", {6, false}},   {"Button331", {6, false}},
      {"Button332", {6, false}},   {"Button431", {7, false}},   {"Button436", {7, false}},
      {"Button437", {7, false}},   {"Button438", {7, false}},   {"Button463", {8, false}},
      {"Button464", {9, false}},   {"Button465", {10, false}},  {"Button466", {10, false}},
      {"Button467", {11, false}},  {"Button510", {12, true}},   {"Button512", {12, true}},
      {"Button521", {13, true}},   {"Button522", {13, true}},   {"Button531", {14, true}},
      {"Button532", {14, true}},   {"Button533", {14, true}},   {"Button554", {15, true}},
      {"Button555", {13, true}},   {"Button561", {16, true}},   {"Button562", {16, true}},
      {"Button563", {16, true}},   {"Button564", {17, true}},   {"Button5621", {16, true}},
      {"Button5622", {16, true}},  {"Button5623", {16, true}},  {"Button6101", {18, false}},
      {"Button6102", {18, false}}, {"Button6103", {18, false}},
  };
  return table;
}

}  // namespace

std::string HelpArticles(int number) {
  // Numbers outside 1 to kHelpArticleCount give an empty text, not the fallback.
  if (number < 1 || number > kHelpArticleCount) return {};
  const std::string fallback = DefaultArticle(number);
  try {
    std::filesystem::path file = sys::MachineFolder() / "QORTools.ini";
    std::string value =
        vb::Trim(vb::CStr(AccessIniFile("readpart", file, "help", "Article" + std::to_string(number), fallback)));
    // An entry that is blank after trimming counts as missing, so a valid number always yields an
    // address.
    return value.empty() ? fallback : value;
  } catch (...) {
    return fallback;
  }
}

ButtonHelp HelpArticleOfButton(std::string_view controlId) {
  // A button without an article gets a default ButtonHelp, not an error.
  auto it = ButtonArticles().find(controlId);
  return it == ButtonArticles().end() ? ButtonHelp{} : it->second;
}

bool OpenHelpArticleIfCtrlHeld(int number) {
  // False lets the command go on. The range is tested first, so the key state is read only for a
  // valid number.
  if (number < 1 || number > kHelpArticleCount || !sys::IsCtrlHeld()) return false;
  try {
    OpenInShell(HelpArticles(number));
  } catch (...) {
    // A browser that cannot start leaves the command refused all the same.
  }
  return true;
}

}  // namespace qor
