// The words of a PDF file and where they stand, as poppler's pdftotext -bbox reads them: for tests
// that check every word lies inside its cell (or the cells it runs over), whole.
#pragma once

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/command_output.h"

namespace qortest {

struct PdfWord {
  int page = 0;  // from 1
  std::string text;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // points from the page's top left
};

inline std::vector<PdfWord> PdfWords(const std::filesystem::path& pdf) {
  const std::string xhtml = CommandOutput("pdftotext -bbox '" + pdf.string() + "' -");
  static const std::regex item(
      R"re(<page [^>]*>|<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::vector<PdfWord> words;
  int page = 0;
  for (auto it = std::sregex_iterator(xhtml.begin(), xhtml.end(), item); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (!m[1].matched) {
      ++page;
      continue;
    }
    std::string text = m[5].str();
    for (const auto& [entity, ch] : {std::pair<std::string, std::string>{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"},
                                     {"&quot;", "\""}, {"&apos;", "'"}})
      for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + ch.size()))
        text.replace(at, entity.size(), ch);
    words.push_back({page, text, std::stod(m[1].str()), std::stod(m[2].str()), std::stod(m[3].str()),
                     std::stod(m[4].str())});
  }
  return words;
}

// The words of a page (from 1) that lie, by their middle, in the box's rows: a line of a sheet.
template <class Box>
std::vector<PdfWord> WordsInRows(const std::vector<PdfWord>& words, int page, const Box& rows) {
  std::vector<PdfWord> line;
  for (const PdfWord& w : words) {
    const double middle = (w.y1 + w.y2) / 2;
    if (w.page == page && middle >= rows.y1 && middle < rows.y2) line.push_back(w);
  }
  return line;
}

}  // namespace qortest
