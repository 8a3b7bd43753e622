#include "platform/xl/model/date_text.h"

#include <unicode/uchar.h>

#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/clock.h"
#include "platform/system/regional_settings.h"
#include "platform/vb/utf8.h"
#include "platform/xl/model/typed_input.h"

namespace xl {
namespace {

// One piece of a date or time text: a run of digits, a word (a run of letters of any script), or
// one of the signs between the parts. Blanks only part pieces; a piece notes whether one stood
// before it.
struct Piece {
  enum Kind { Number, Word, Sign } kind;
  std::string text;
  bool blankBefore = false;
  bool Is(char sign) const { return kind == Sign && text.size() == 1 && text[0] == sign; }
};

// The Chinese date and time words as the signs they stand for; 上午 and 下午 as AM and PM after the
// time.
std::string WithoutChineseWords(std::string_view text) {
  static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
      {"年", "/"}, {"月", "/"}, {"日", " "}, {"号", " "}, {"时", ":"}, {"点", ":"}, {"分", ":"}, {"秒", " "}};
  std::string s(text);
  for (auto [word, sign] : kWords)
    for (std::size_t at = s.find(word); at != std::string::npos; at = s.find(word, at)) s.replace(at, word.size(), sign);
  for (auto [word, marker] : {std::pair{std::string_view("上午"), " AM"}, std::pair{std::string_view("下午"), " PM"}})
    if (const std::size_t at = s.find(word); at != std::string::npos) {
      s.replace(at, word.size(), " ");
      while (!s.empty() && s.back() == ' ') s.pop_back();
      s += marker;
    }
  return s;
}

bool IsLetter(char32_t cp) { return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= 0x80 && u_isalpha(cp)); }

// The pieces of a text; false when it holds anything no date or time is written with.
bool Pieces(std::string_view s, std::vector<Piece>& out) {
  bool blank = false;
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == ' ') {
      blank = true;
      ++i;
      continue;
    }
    Piece p{Piece::Sign, {}, blank};
    blank = false;
    if (c >= '0' && c <= '9') {
      p.kind = Piece::Number;
      while (i < s.size() && s[i] >= '0' && s[i] <= '9') p.text += s[i++];
    } else if (std::string_view("/-.,:").find(c) != std::string_view::npos) {
      p.text = c;
      ++i;
    } else {
      p.kind = Piece::Word;
      for (std::size_t next = i; next < s.size(); i = next) {
        const char32_t cp = vb::NextCodePoint(s, next);
        if (!IsLetter(cp)) break;
        p.text += vb::Utf8Of(static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT)));
      }
      if (p.text.empty()) return false;
    }
    out.push_back(std::move(p));
  }
  return true;
}

std::string Folded(std::string_view name) {
  std::vector<Piece> pieces;
  return Pieces(name, pieces) && pieces.size() == 1 ? pieces[0].text : std::string();
}

// The month (1 to 12) a word names in the region's language, in full or abbreviated, any case; 0
// for any other word (the genitive "Мая" names none).
int MonthOfWord(const std::string& word) {
  struct Names {
    const sys::RegionalSettings* region = nullptr;
    std::array<std::string, 12> full, abbreviated;
  };
  thread_local Names names;
  const sys::RegionalSettings& region = sys::Regional();
  if (names.region != &region) {
    for (int m = 0; m < 12; ++m) {
      names.full[m] = Folded(region.months[m]);
      names.abbreviated[m] = Folded(region.monthAbbreviations[m]);
    }
    names.region = &region;
  }
  for (int m = 0; m < 12; ++m)
    if (word == names.full[m] || word == names.abbreviated[m]) return m + 1;
  // September abbreviated either way where the region writes it in English ("Sep", "Sept").
  return (word == "sept" || word == "sep") && names.full[8] == "september" ? 9 : 0;
}

int Value(const Piece& p) { return p.text.size() > 4 ? 100000 : std::stoi(p.text); }

// A year as written: two digits (or one) from 1930 to 2029, four as they stand; three none.
bool Year(const Piece& p, int& year) {
  if (p.text.size() == 3 || p.text.size() > 4) return false;
  year = Value(p);
  if (p.text.size() <= 2) year += year < 30 ? 2000 : 1900;
  return true;
}

// The days of a month, as the program counts them: with a 29 February 1900.
int DaysIn(int year, int month) {
  using namespace std::chrono;
  if (year == 1900 && month == 2) return 29;
  return static_cast<int>(static_cast<unsigned>(
      (std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) / last).day()));
}

bool IsDayOf(const Piece& p, int year, int month) {
  return p.text.size() <= 2 && month >= 1 && month <= 12 && Value(p) >= 1 && Value(p) <= DaysIn(year, month);
}

struct Day {
  int year = 0, month = 0, day = 1;
};

// A month and a number after or before its name: a day of this year when the month has that day,
// else a year ("FEB 30", "AUGUST 2006": the month's first day).
bool MonthAndNumber(int month, const Piece& number, Day& d, DateTimeText& out) {
  d.month = month;
  if (IsDayOf(number, ThisYear(), month)) {
    d.year = ThisYear();
    d.day = Value(number);
    out.year = false;
    return true;
  }
  out.dayOfMonth = false;
  return Year(number, d.year);
}

// A day with its month named: "Jan 24, 2007", "Jan ,  24, 07", "Jan - 24, 07", "24 Jan", "09/AUGUST-2008",
// "1. Dezember 2007", "29.май.2007". Between two parts stands one sign at most; after the name and
// its day a year follows only after a sign, and a comma only before a blank ("Jan 24,07" and
// "AUGUST 08 2009" are none); a day before the name takes no comma ("09 AUGUST, 2008" is none), and
// a year comes last ("2009 AUGUST 08" is none).
bool NamedDay(const std::vector<Piece>& p, Day& d, DateTimeText& out) {
  std::vector<const Piece*> parts;
  std::vector<const Piece*> signBefore;  // the sign between a part and the one before it
  const Piece* sign = nullptr;
  bool comma = false;
  for (const Piece& piece : p) {
    if (piece.kind == Piece::Sign) {
      if (sign || parts.empty() || piece.Is(':')) return false;
      sign = &piece;
      comma = comma || piece.Is(',');
      continue;
    }
    parts.push_back(&piece);
    signBefore.push_back(sign);
    sign = nullptr;
  }
  if (sign && !sign->Is('.')) return false;  // "Jan." ends in its abbreviation's point; nothing else trails
  if (parts.size() < 2 || parts.size() > 3) return false;
  int month = 0;
  if (parts[0]->kind == Piece::Word) {
    month = MonthOfWord(parts[0]->text);
    if (month == 0 || parts[1]->kind != Piece::Number) return false;
    if (parts.size() == 2) return MonthAndNumber(month, *parts[1], d, out);
    if (parts[2]->kind != Piece::Number || !signBefore[2] || (signBefore[2]->Is(',') && !parts[2]->blankBefore) ||
        !Year(*parts[2], d.year) || !IsDayOf(*parts[1], d.year, month))
      return false;
    d.month = month;
    d.day = Value(*parts[1]);
    return true;
  }
  if (parts[1]->kind != Piece::Word || comma || !(month = MonthOfWord(parts[1]->text))) return false;
  if (parts.size() == 2) return MonthAndNumber(month, *parts[0], d, out);
  if (parts[2]->kind != Piece::Number || !Year(*parts[2], d.year) || !IsDayOf(*parts[0], d.year, month)) return false;
  d.month = month;
  d.day = Value(*parts[0]);
  return true;
}

// A day of numbers: three parts (or two) parted by one sign throughout. A four-digit year first
// reads year, month, day in every region; otherwise the region's order decides. Points part a day
// only where the region writes days with them, or after a four-digit year ("1997.08.10"). Two parts
// are a month and its day (of this year) or, when the second can be no day at all, a month and a
// year ("1/37", "1/2008"); day first where the region writes the day first.
bool NumericDay(const std::vector<Piece>& p, bool chinese, Day& d, DateTimeText& out) {
  if (p.size() != 3 && p.size() != 5) return false;
  const char sign = p[1].text[0];
  for (std::size_t i = 0; i < p.size(); ++i)
    if ((i % 2 == 0) != (p[i].kind == Piece::Number) || (i % 2 == 1 && !p[i].Is(sign))) return false;
  if (sign != '/' && sign != '-' && sign != '.') return false;
  const bool yearFirst = p[0].text.size() == 4;
  const sys::RegionalSettings& region = sys::Regional();
  if (sign == '.' && !yearFirst && region.dateSeparator != ".") return false;
  const sys::DateOrder order = yearFirst || chinese ? sys::DateOrder::YearMonthDay : region.dateOrder;
  if (p.size() == 5) {
    const Piece *y = &p[4], *m = &p[0], *day = &p[2];
    if (order == sys::DateOrder::DayMonthYear) std::swap(m, day);
    if (order == sys::DateOrder::YearMonthDay) y = &p[0], m = &p[2], day = &p[4];
    if (m->text.size() > 2 || !Year(*y, d.year)) return false;
    d.month = Value(*m);
    if (!IsDayOf(*day, d.year, d.month)) return false;
    d.day = Value(*day);
    return true;
  }
  if (yearFirst) {  // "2008/1": a year and a month
    out.dayOfMonth = false;
    d.year = Value(p[0]);
    d.month = Value(p[2]);
    return p[2].text.size() <= 2;
  }
  const Piece *m = &p[0], *second = &p[2];
  if (order == sys::DateOrder::DayMonthYear) {
    if (IsDayOf(p[0], ThisYear(), Value(p[2]))) {
      d = {ThisYear(), Value(p[2]), Value(p[0])};
      out.year = false;
      return true;
    }
    // Else a month and a year, as month first.
  }
  if (m->text.size() > 2 || Value(*m) < 1 || Value(*m) > 12) return false;
  d.month = Value(*m);
  if (second->text.size() == 4 || (second->text.size() == 2 && Value(*second) > 31)) {
    out.dayOfMonth = false;
    return Year(*second, d.year);
  }
  if (!IsDayOf(*second, ThisYear(), d.month)) return false;
  d.year = ThisYear();
  d.day = Value(*second);
  out.year = false;
  return true;
}

// A time: hours, minutes and seconds (with decimals) parted by colons, blanks after them allowed,
// and AM or PM (A or P) after it; or hours with AM or PM alone ("5 PM"). Hours past 23 run into the
// next days, not with AM or PM; with them, 0 and 12 are both the first hour of the half day.
bool TimeOf(const std::vector<Piece>& p, double& time, DateTimeText& out) {
  std::size_t n = p.size();
  bool pm = false, half = false;
  if (n >= 2 && p[n - 1].kind == Piece::Word) {
    const std::string& w = p[n - 1].text;
    if (w != "am" && w != "pm" && w != "a" && w != "p") return false;
    pm = w[0] == 'p';
    half = true;
    --n;
  }
  if (n != 1 && n != 3 && n != 5 && n != 7) return false;
  if (n == 1 && !half) return false;
  for (std::size_t i = 0; i < n; ++i)
    if ((i % 2 == 0) != (p[i].kind == Piece::Number) || (i % 2 == 1 && !p[i].Is(i == 5 ? '.' : ':'))) return false;
  if (n == 7 && p[6].blankBefore) return false;
  if (p[0].text.size() > 4 || (n > 1 && p[2].text.size() > 2) || (n > 3 && p[4].text.size() > 2)) return false;
  int hours = Value(p[0]);
  const int minutes = n > 1 ? Value(p[2]) : 0;
  double seconds = n > 3 ? Value(p[4]) : 0;
  if (n == 7) seconds = std::stod(p[4].text + "." + p[6].text);
  if (minutes > 59 || seconds >= 60) return false;
  if (half) {
    if (hours > 12) return false;
    hours = hours % 12 + (pm ? 12 : 0);
  }
  out.time = true;
  out.seconds = n > 3;
  out.hours24 = hours > 23;
  time = TimeFraction(hours, minutes, seconds);
  return true;
}

// Where the time of a text begins: at the first number a colon follows, or at the number before a
// closing AM or PM; p.size() when it holds none.
std::size_t TimeStart(const std::vector<Piece>& p) {
  for (std::size_t i = 0; i + 1 < p.size(); ++i)
    if (p[i].kind == Piece::Number && p[i + 1].Is(':')) return i;
  const std::size_t n = p.size();
  if (n >= 2 && p[n - 1].kind == Piece::Word && p[n - 2].kind == Piece::Number) {
    const std::string& w = p[n - 1].text;
    if (w == "am" || w == "pm" || w == "a" || w == "p") return n - 2;
  }
  return n;
}

}  // namespace

double TimeFraction(int hours, int minutes, double seconds) { return (hours + (minutes + seconds / 60) / 60) / 24; }

int ThisYear() {
  using namespace std::chrono;
  const double now = sys::Clock::Instance().Now();
  const year_month_day ymd{sys_days(1899y / December / 30) + days(static_cast<long>(std::floor(now)))};
  return static_cast<int>(ymd.year());
}

bool ReadDateTimeText(std::string_view text, DateTimeText& out) {
  out = {};
  if (text.empty() || text.size() > 255) return false;
  // Most texts hold a sign no date is written with ("A1+B2", "#7", "50%"): told so at once.
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x80 && !std::isalnum(static_cast<unsigned char>(c)) &&
        std::string_view(" /-.,:").find(c) == std::string_view::npos)
      return false;
  bool chinese = false;
  for (std::string_view word : {"年", "月", "日", "号", "时", "点", "分", "秒", "上午", "下午"})
    chinese = chinese || text.find(word) != std::string_view::npos;
  std::string s = chinese ? WithoutChineseWords(text) : std::string(text);
  // A sign that closes a day or time is left off ("1/2/", and "2025/1/5/" and "13:04:" after the
  // Chinese words).
  while (!s.empty() && (s.back() == '/' || s.back() == ':' || s.back() == ' ')) s.pop_back();
  std::vector<Piece> p;
  if (!Pieces(s, p) || p.empty()) return false;
  const std::size_t start = TimeStart(p);
  const std::vector<Piece> datePieces(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(start)),
      timePieces(p.begin() + static_cast<std::ptrdiff_t>(start), p.end());
  double time = 0;
  if (!timePieces.empty() && (!TimeOf(timePieces, time, out) || (start > 0 && !timePieces[0].blankBefore)))
    return false;
  if (datePieces.empty()) {
    out.serial = time;
    return out.time;
  }
  bool named = false;
  for (const Piece& piece : datePieces) named = named || piece.kind == Piece::Word;
  Day d;
  if (!(named ? NamedDay(datePieces, d, out) : NumericDay(datePieces, chinese, d, out))) return false;
  double serial = 0;
  if (!DateSerial(d.year, d.month, d.day, serial)) return false;
  out.day = true;
  out.named = named;
  out.serial = serial + time;
  return true;
}

}  // namespace xl
