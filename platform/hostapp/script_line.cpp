#include "platform/hostapp/script_line.h"

namespace hostapp {

std::string ScriptLine::Rest(std::size_t index) const {
  std::string rest;
  for (std::size_t i = index; i < words.size(); ++i) {
    if (i > index) rest += ' ';
    rest += words[i];
  }
  return rest;
}

bool ParseScriptLine(const std::string& line, ScriptLine& parsed, std::string& error) {
  parsed = ScriptLine{};
  std::string word;
  bool inWord = false, quoted = false;
  std::size_t end = line.size();
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < line.size() && line[i + 1] == '"') {
          word += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        word += c;
      }
      continue;
    }
    if (c == '#') {
      end = i;
      break;
    }
    if (c == '"') {
      quoted = true;
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (inWord) parsed.words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) {
    error = "a quote is not closed";
    return false;
  }
  if (inWord) parsed.words.push_back(word);
  std::string text = line.substr(0, end);
  auto first = text.find_first_not_of(" \t\r");
  auto last = text.find_last_not_of(" \t\r");
  parsed.text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  return true;
}

}  // namespace hostapp
