#include "platform/db/like.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/vb/convert.h"
#include "platform/vb/utf8.h"

namespace db {
namespace {

// The code points of a text in lower case, in a buffer kept for the next row.
const std::u32string& Lowered(std::string_view s) {
  thread_local std::u32string out;
  out.clear();
  for (std::size_t i = 0; i < s.size();) out.push_back(vb::LowerCase(vb::NextCodePoint(s, i)));
  return out;
}

// The pattern as matching steps: each character literal unless it is an unescaped "%" (kAny) or "_"
// (kOne).
constexpr char32_t kAny = 0xFFFFFFFF, kOne = 0xFFFFFFFE;

std::u32string Steps(std::string_view pattern, char32_t escape) {
  const std::u32string p = Lowered(pattern);  // a copy: the buffer serves the texts
  const char32_t esc = escape ? vb::LowerCase(escape) : 0;
  std::u32string steps;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (esc && p[i] == esc && i + 1 < p.size()) {
      steps.push_back(p[++i]);
    } else if (p[i] == U'%') {
      if (steps.empty() || steps.back() != kAny) steps.push_back(kAny);
    } else {
      steps.push_back(p[i] == U'_' ? kOne : p[i]);
    }
  }
  return steps;
}

// Greedy matching with one point to go back to: the last "%" met, which takes one more character at
// each retry.
bool Matches(const std::u32string& steps, const std::u32string& text) {
  std::size_t s = 0, t = 0, starStep = std::u32string::npos, starText = 0;
  while (t < text.size()) {
    if (s < steps.size() && steps[s] == kAny) {
      starStep = s++;
      starText = t;
    } else if (s < steps.size() && (steps[s] == kOne || steps[s] == text[t])) {
      ++s, ++t;
    } else if (starStep != std::u32string::npos) {
      s = starStep + 1;
      t = ++starText;
    } else {
      return false;
    }
  }
  while (s < steps.size() && steps[s] == kAny) ++s;
  return s == steps.size();
}

// A number in plain digits as a sheet's General format shows it, where that takes at most the 11
// characters of a cell: "0.00005", "-1234.5"; nothing for a number the sheet shows otherwise
// ("1E+15").
std::string PlainDigits(double d) {
  constexpr std::size_t kGeneralWidth = 11;
  if (!std::isfinite(d) || std::fabs(d) >= 1e11 || (d != 0 && std::fabs(d) < 1e-9)) return "";
  char buf[64];
  for (int decimals = 0; decimals <= 10; ++decimals) {
    std::snprintf(buf, sizeof buf, "%.*f", decimals, d);
    if (std::strtod(buf, nullptr) == d) return std::strlen(buf) - (d < 0 ? 1 : 0) <= kGeneralWidth ? buf : "";
  }
  return "";
}

void FreeSteps(void* steps) { delete static_cast<std::u32string*>(steps); }

void Like(sqlite3_context* context, int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(context);
  // The pattern's steps are made once for a statement's run, not for every row.
  const auto* steps = static_cast<const std::u32string*>(sqlite3_get_auxdata(context, 0));
  std::u32string made;
  if (!steps) {
    char32_t escape = 0;
    if (argc == 3) {
      const auto* e = reinterpret_cast<const char*>(sqlite3_value_text(argv[2]));
      const std::string_view esc(e ? e : "", static_cast<std::size_t>(sqlite3_value_bytes(argv[2])));
      std::size_t pos = 0;
      if (esc.empty() || (vb::NextCodePoint(esc, pos), pos != esc.size()))
        return sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
      pos = 0;
      escape = vb::NextCodePoint(esc, pos);
    }
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    made = Steps(std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(argv[0]))), escape);
    // SQLite keeps the copy while the pattern stays the same (and may free it at once).
    sqlite3_set_auxdata(context, 0, new std::u32string(made), &FreeSteps);
    steps = &made;
  }
  const int kind = sqlite3_value_type(argv[1]);
  bool met = false;
  if (kind == SQLITE_INTEGER || kind == SQLITE_FLOAT) {
    // Not SQLite's own text of a number ("1.0e-05"), which no person sees.
    const double d = sqlite3_value_double(argv[1]);
    met = Matches(*steps, Lowered(vb::NumberText(d)));
    if (!met) met = Matches(*steps, Lowered(PlainDigits(d)));
  } else {
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    met = Matches(*steps, Lowered(std::string_view(t ? t : "", static_cast<std::size_t>(sqlite3_value_bytes(argv[1])))));
  }
  sqlite3_result_int(context, met ? 1 : 0);
}

}  // namespace

bool LikeMatches(std::string_view pattern, std::string_view text, char32_t escape) {
  const std::u32string steps = Steps(pattern, escape);
  return Matches(steps, Lowered(text));
}

void InstallLike(sqlite3* db) {
  for (int args : {2, 3})
    sqlite3_create_function_v2(db, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &Like, nullptr, nullptr,
                               nullptr);
}

}  // namespace db
