// The functions that split texts: TEXTBEFORE, TEXTAFTER, TEXTSPLIT.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/vb/strings.h"
#include "platform/xl/formula/functions/arguments.h"

namespace xl::formula {
namespace {

// The delimiters of argument i: a text, or every item of an array or range of texts.
bool Delimiters(const Args& a, std::size_t i, const Context& cx, std::vector<std::string>& out, int& err) {
  out.clear();
  if (!Given(a, i)) return true;
  Grid g;
  if (!ReadGrid(a[i], cx, g, err)) return false;
  for (const vb::Variant& v : g.items) {
    if (v.IsError()) {
      err = v.AsErrorCode();
      return false;
    }
    out.push_back(ToText(v));
  }
  return true;
}

// Where a delimiter stands in a text: its byte offset and length.
struct Match {
  std::size_t at = 0, size = 0;
};

// The delimiter that starts at byte p of text (the longest of those that do), folded texts compared
// when `folded` (match_mode 1).
bool DelimiterAt(std::string_view text, std::size_t p, const std::vector<std::string>& delimiters, Match& m) {
  bool found = false;
  for (const std::string& d : delimiters)
    if (!d.empty() && text.substr(p, d.size()) == d && (!found || d.size() > m.size)) {
      m = Match{p, d.size()};
      found = true;
    }
  return found;
}

// The text and delimiters as match_mode compares them: as written (0) or without regard to case (1).
// The folding keeps byte offsets where it keeps lengths; otherwise the ASCII letters alone fold.
std::string Folded(std::string_view s, bool fold) {
  if (!fold) return std::string(s);
  std::string lower = vb::LCase(s);
  return lower.size() == s.size() ? lower : vb::AsciiLower(s);
}

// Reads match_mode (argument i): 0 or 1, else #VALUE!.
bool MatchModeArg(const Args& a, std::size_t i, const Context& cx, bool& fold, int& err) {
  long long mode = 0;
  if (!WholeArg(a, i, cx, 0, mode, err)) return false;
  if (mode != 0 && mode != 1) {
    err = kErrValue;
    return false;
  }
  fold = mode == 1;
  return true;
}

// TEXTBEFORE(text, delimiter, [instance_num], [match_mode], [match_end], [if_not_found]) and
// TEXTAFTER: the text before (after) the instance_num-th delimiter, counted from the end when it is
// negative. match_end counts the text's end (its start, from the end) as a delimiter. Not found:
// if_not_found, else #N/A; instance_num 0 or longer than the text is #VALUE!.
Value TextAround(const Args& a, const Context& cx, bool before) {
  std::string text;
  std::vector<std::string> delimiters;
  long long instance = 1;
  bool fold = false, matchEnd = false;
  int err = 0;
  if (!TextArg(a, 0, cx, text, err) || !Delimiters(a, 1, cx, delimiters, err) ||
      !WholeArg(a, 2, cx, 1, instance, err) || !MatchModeArg(a, 3, cx, fold, err) ||
      !BoolArg(a, 4, cx, false, matchEnd, err))
    return Error(err);
  if (instance == 0 || std::llabs(instance) > std::max<long>(vb::Len(text), 1) || delimiters.empty())
    return Error(kErrValue);
  const std::string seen = Folded(text, fold);
  for (std::string& d : delimiters) d = Folded(d, fold);
  const bool anyEmpty = std::any_of(delimiters.begin(), delimiters.end(), [](const std::string& d) { return d.empty(); });
  std::vector<Match> matches;
  if (anyEmpty && instance < 0) matches.push_back({seen.size(), 0});
  else if (anyEmpty || (matchEnd && instance < 0)) matches.push_back({0, 0});
  if (!anyEmpty) {
    Match m;
    for (std::size_t p = 0; p < seen.size();) {
      if (DelimiterAt(seen, p, delimiters, m)) {
        matches.push_back(m);
        p += m.size;
      } else {
        ++p;
      }
    }
    if (matchEnd && instance > 0) matches.push_back({seen.size(), 0});
  }
  const long long count = static_cast<long long>(matches.size());
  const long long index = instance > 0 ? instance - 1 : count + instance;
  if (index < 0 || index >= count) return Given(a, 5) ? Value::Of(ArgValue(a, 5, cx)) : Error(kErrNA);
  const Match& m = matches[static_cast<std::size_t>(index)];
  return Value::Of(before ? text.substr(0, m.at) : text.substr(m.at + m.size));
}

// The text splitters take an array of texts item by item (an array of delimiters is one argument).
Value OverTexts(const Args& a, const Context& cx, bool before) {
  return MapItems({a[0]}, cx, [&](const std::vector<Value>& text) {
    Args one = a;
    one[0] = text[0];
    return TextAround(one, cx, before);
  });
}
Value TextBefore(const Args& a, const Context& cx) { return OverTexts(a, cx, true); }
Value TextAfter(const Args& a, const Context& cx) { return OverTexts(a, cx, false); }

// The pieces of a text between its delimiters (empty ones left out when `ignoreEmpty`).
std::vector<std::string> Pieces(const std::string& text, const std::string& seen,
                                const std::vector<std::string>& delimiters, bool ignoreEmpty) {
  std::vector<std::string> out;
  std::size_t start = 0;
  Match m;
  auto piece = [&](std::size_t end) {
    if (!ignoreEmpty || end > start) out.push_back(text.substr(start, end - start));
  };
  for (std::size_t p = 0; p < seen.size();) {
    if (DelimiterAt(seen, p, delimiters, m)) {
      piece(p);
      p += m.size;
      start = p;
    } else {
      ++p;
    }
  }
  piece(seen.size());
  return out;
}

// TEXTSPLIT(text, col_delimiter, [row_delimiter], [ignore_empty], [match_mode], [pad_with]): the
// text cut into rows by row_delimiter and each row into columns by col_delimiter, the shorter rows
// padded (#N/A unless pad_with). An empty delimiter, or none at all, is #VALUE!.
Value TextSplit(const Args& a, const Context& cx) {
  std::string text;
  std::vector<std::string> cols, rows;
  bool ignoreEmpty = false, fold = false;
  int err = 0;
  if (!TextArg(a, 0, cx, text, err) || !Delimiters(a, 1, cx, cols, err) || !Delimiters(a, 2, cx, rows, err) ||
      !BoolArg(a, 3, cx, false, ignoreEmpty, err) || !MatchModeArg(a, 4, cx, fold, err))
    return Error(err);
  auto empty = [](const std::string& d) { return d.empty(); };
  if ((cols.empty() && rows.empty()) || std::any_of(cols.begin(), cols.end(), empty) ||
      std::any_of(rows.begin(), rows.end(), empty))
    return Error(kErrValue);
  for (std::string& d : cols) d = Folded(d, fold);
  for (std::string& d : rows) d = Folded(d, fold);
  std::vector<std::vector<std::string>> lines;
  std::size_t width = 0;
  for (const std::string& line : Pieces(text, Folded(text, fold), rows, ignoreEmpty)) {
    lines.push_back(Pieces(line, Folded(line, fold), cols, ignoreEmpty));
    width = std::max(width, lines.back().size());
  }
  Grid out;
  if (!NewGrid(static_cast<long long>(lines.size()), static_cast<long long>(width), PadArg(a, 5, cx), cx, out))
    return Error(kErrNum);
  for (std::size_t r = 0; r < lines.size(); ++r)
    for (std::size_t c = 0; c < lines[r].size(); ++c)
      out.At(static_cast<long>(r), static_cast<long>(c)) = vb::Variant(lines[r][c]);
  return Shaped(std::move(out));
}

const FunctionSpec kFunctions[] = {
    {"TEXTBEFORE", TextBefore, 2, 6},
    {"TEXTAFTER", TextAfter, 2, 6},
    {"TEXTSPLIT", TextSplit, 2, 6},
};

}  // namespace

std::span<const FunctionSpec> TextSplittingFunctions() { return kFunctions; }

}  // namespace xl::formula
