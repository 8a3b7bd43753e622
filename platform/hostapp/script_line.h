// One line of a host script: its words, with double quotes round words that hold blanks ("" inside
// quotes is one quote) and "#" starting a comment outside quotes.
#pragma once

#include <string>
#include <vector>

namespace hostapp {

struct ScriptLine {
  std::string text;                 // the line without its comment, trimmed
  std::vector<std::string> words;   // the words, quotes removed
  // The words from index on, joined by one blank (a value may be written without quotes).
  std::string Rest(std::size_t index) const;
};

// False with a reason when a quote is not closed.
bool ParseScriptLine(const std::string& line, ScriptLine& parsed, std::string& error);

}  // namespace hostapp
