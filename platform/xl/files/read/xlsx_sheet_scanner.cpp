#include "platform/xl/files/read/xlsx_sheet_scanner.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

#include "platform/vb/utf8.h"

namespace xl::xlsx {
namespace {

// The most the scanner keeps of one row (its decoded texts and names) and the most bytes of a row
// not yet whole it holds back; a larger row goes to the parser, which reads it in pieces.
constexpr std::size_t kMaxRowBytes = std::size_t{8} << 20;
// Elements open at once inside a row (row, c, is, r, rPr, its children…), and attributes of a tag.
constexpr int kMaxDepth = 16;
constexpr std::uint32_t kMaxAttributes = 32;
// The bytes before <sheetData> held back to be looked at; a longer start tag is left to the parser.
constexpr std::size_t kMaxTag = 4096;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// The length of the UTF-8 character at p when it is one XML allows; 0 when it is none, -1 when the
// bytes end inside it.
int Utf8Length(const char* at, const char* end) {
  const auto* p = reinterpret_cast<const unsigned char*>(at);
  const unsigned c = p[0];
  unsigned lo = 0x80, hi = 0xBF;
  int n = 0;
  if (c < 0xC2) return 0;  // a continuation byte or an overlong form
  if (c < 0xE0) n = 2;
  else if (c < 0xF0) n = 3, lo = c == 0xE0 ? 0xA0 : lo, hi = c == 0xED ? 0x9F : hi;  // no surrogates
  else if (c < 0xF5) n = 4, lo = c == 0xF0 ? 0x90 : lo, hi = c == 0xF4 ? 0x8F : hi;
  else return 0;
  if (end - at < n) return -1;
  if (p[1] < lo || p[1] > hi) return 0;
  for (int i = 2; i < n; ++i)
    if ((p[i] & 0xC0) != 0x80) return 0;
  if (c == 0xEF && p[1] == 0xBF && p[2] >= 0xBE) return 0;  // U+FFFE, U+FFFF
  return n;
}

// Whether the bytes at p begin with name: the names of plain rows are a letter or a few, compared
// in place rather than by a call.
bool StartsWith(const char* p, std::string_view name) {
  for (const char c : name)
    if (*p++ != c) return false;
  return true;
}
bool SameName(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsWith(a.data(), b); }

bool IsXmlChar(unsigned long code) {
  return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
         (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

constexpr std::uint32_t kNone = ~std::uint32_t{0};
enum RowSlot {
  kRowR, kRowS, kRowHt, kRowCustomHeight, kRowCustomFormat, kRowHidden, kRowOutlineLevel, kRowCollapsed, kRowSlots
};
enum CellSlot { kCellR, kCellS, kCellT, kCellCm, kCellVm, kCellPh, kCellValue, kCellText, kCellTextSpace, kCellSlots };

}  // namespace

// An attribute a plain tag may carry, and the slot its value goes to (-1: the reader ignores it).
struct KnownAttribute {
  std::string_view name;
  int slot;
};

namespace {

// The attributes of plain rows, cells and texts; a tag with any other is read the general way.
constexpr KnownAttribute kRowAttributes[] = {
    {"r", kRowR},           {"spans", -1},   {"s", kRowS},         {"customFormat", kRowCustomFormat},
    {"ht", kRowHt},         {"hidden", kRowHidden}, {"customHeight", kRowCustomHeight},
    {"outlineLevel", kRowOutlineLevel}, {"collapsed", kRowCollapsed}, {"thickTop", -1}, {"thickBot", -1}, {"ph", -1},
    {"x14ac:dyDescent", -1}};
constexpr KnownAttribute kCellAttributes[] = {{"r", kCellR},   {"s", kCellS}, {"t", kCellT},
                                              {"cm", kCellCm}, {"vm", kCellVm},    {"ph", kCellPh}};
constexpr KnownAttribute kTextAttributes[] = {{"xml:space", 0}};
static_assert(std::size(kRowAttributes) <= 32, "a bit for each");

}  // namespace

#define QOR_STEP(expr)                     \
  do {                                     \
    const Step step_ = (expr);             \
    if (step_ != Step::kOk) return step_;  \
  } while (false)

// A name: ASCII name characters, a colon only between two of them.
SheetDataScanner::Step SheetDataScanner::Name(const char*& p, const char* end) {
  if (p == end) return Step::kMore;
  if (!IsNameStart(*p)) return Step::kUnexpected;
  for (++p;; ++p) {
    if (p == end) return Step::kMore;
    if (IsNameChar(*p)) continue;
    if (*p != ':') return Step::kOk;
    if (p + 1 == end) return Step::kMore;
    if (!IsNameStart(p[1])) return Step::kUnexpected;
  }
}

SheetDataScanner::Step SheetDataScanner::Reference(const char*& p, const char* end) {
  const char* q = p + 1;
  if (q == end) return Step::kMore;
  if (*q == '#') {
    if (++q == end) return Step::kMore;
    const bool hex = *q == 'x';
    if (hex) ++q;
    unsigned long code = 0;
    int digits = 0;
    for (;; ++q) {
      if (q == end) return Step::kMore;
      int d = -1;
      if (*q >= '0' && *q <= '9') d = *q - '0';
      else if (hex && *q >= 'a' && *q <= 'f') d = *q - 'a' + 10;
      else if (hex && *q >= 'A' && *q <= 'F') d = *q - 'A' + 10;
      if (d < 0) break;
      if (++digits > 8) return Step::kUnexpected;
      code = code * (hex ? 16 : 10) + static_cast<unsigned long>(d);
    }
    if (*q != ';' || digits == 0 || !IsXmlChar(code)) return Step::kUnexpected;
    arena_ += code < 0x80 ? std::string(1, static_cast<char>(code)) : vb::Utf8Of(static_cast<char32_t>(code));
    p = q + 1;
    return Step::kOk;
  }
  static constexpr struct {
    std::string_view name;
    char ch;
  } kEntities[] = {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};
  const std::string_view rest(q, static_cast<std::size_t>(end - q));
  for (const auto& e : kEntities) {
    if (rest.size() < e.name.size() && e.name.starts_with(rest)) return Step::kMore;
    if (rest.starts_with(e.name)) {
      arena_ += e.ch;
      p = q + e.name.size();
      return Step::kOk;
    }
  }
  return Step::kUnexpected;
}

// Text up to stop ('<' for element content, the quote for an attribute value), decoded into the
// arena as the parser hands it on: references replaced, line ends made "\n", and in an attribute
// value every blank a space.
SheetDataScanner::Step SheetDataScanner::Content(const char*& p, const char* end, char stop, bool attribute) {
  for (;;) {
    const char* run = p;
    while (p < end) {
      const auto c = static_cast<unsigned char>(*p);
      if (c < 0x20 || c >= 0x7F || c == '<' || c == '&' || c == ']' || c == static_cast<unsigned char>(stop)) break;
      ++p;
    }
    arena_.append(run, static_cast<std::size_t>(p - run));
    if (arena_.size() > kMaxRowBytes) return Step::kUnexpected;
    if (p == end) return Step::kMore;
    const char c = *p;
    if (c == stop) return Step::kOk;
    switch (c) {
      case '<': return Step::kUnexpected;  // in an attribute value
      case '&': QOR_STEP(Reference(p, end)); continue;
      case ']':
        // "]]>" may not stand in text.
        if (!attribute) {
          if (end - p < 3) return Step::kMore;
          if (p[1] == ']' && p[2] == '>') return Step::kUnexpected;
        }
        arena_ += ']';
        ++p;
        continue;
      case '\r':
        if (p + 1 == end) return Step::kMore;
        arena_ += attribute ? ' ' : '\n';
        p += p[1] == '\n' ? 2 : 1;
        continue;
      case '\n':
      case '\t':
        arena_ += attribute ? ' ' : c;
        ++p;
        continue;
      default: break;
    }
    const int n = static_cast<unsigned char>(c) < 0x80 ? 0 : Utf8Length(p, end);
    if (n < 0) return Step::kMore;
    if (n == 0) return Step::kUnexpected;  // a control character or no UTF-8
    arena_.append(p, static_cast<std::size_t>(n));
    p += n;
  }
}

// What follows an attribute's name: "=" between blanks and the quoted value, decoded into the
// arena and NUL-ended.
SheetDataScanner::Step SheetDataScanner::AttributeValue(const char*& p, const char* end) {
  while (p < end && IsSpace(*p)) ++p;
  if (p == end) return Step::kMore;
  if (*p++ != '=') return Step::kUnexpected;
  while (p < end && IsSpace(*p)) ++p;
  if (p == end) return Step::kMore;
  const char quote = *p++;
  if (quote != '"' && quote != '\'') return Step::kUnexpected;
  QOR_STEP(Content(p, end, quote, true));
  arena_.push_back('\0');
  ++p;  // the closing quote
  return Step::kOk;
}

SheetDataScanner::Step SheetDataScanner::StartTag(const char*& p, const char* end, const char*& name,
                                                  std::size_t& nameSize) {
  const char* q = p + 1;
  name = q;
  QOR_STEP(Name(q, end));
  nameSize = static_cast<std::size_t>(q - name);
  Event start{Event::kStart, static_cast<std::uint32_t>(arena_.size()), 0, static_cast<std::uint32_t>(attributes_.size()), 0};
  arena_.append(name, nameSize).push_back('\0');
  bool empty = false;
  for (;;) {
    const char* blank = q;
    while (q < end && IsSpace(*q)) ++q;
    if (q == end) return Step::kMore;
    if (*q == '>') {
      ++q;
      break;
    }
    if (*q == '/') {
      if (q + 1 == end) return Step::kMore;
      if (q[1] != '>') return Step::kUnexpected;
      q += 2;
      empty = true;
      break;
    }
    if (q == blank || start.count == kMaxAttributes) return Step::kUnexpected;
    const char* attribute = q;
    QOR_STEP(Name(q, end));
    const std::string_view attributeName(attribute, static_cast<std::size_t>(q - attribute));
    // A prefix declared inside the rows could rename what follows: the parser reads such a row.
    if (attributeName.starts_with("xmlns:")) return Step::kUnexpected;
    for (std::uint32_t i = 0; i < start.count; ++i)
      if (attributeName == arena_.c_str() + attributes_[start.first + 2 * i]) return Step::kUnexpected;  // twice
    attributes_.push_back(static_cast<std::uint32_t>(arena_.size()));
    arena_.append(attributeName).push_back('\0');
    attributes_.push_back(static_cast<std::uint32_t>(arena_.size()));
    QOR_STEP(AttributeValue(q, end));
    ++start.count;
  }
  events_.push_back(start);
  if (empty) {
    events_.push_back({Event::kEnd, start.at, 0, 0, 0});
    nameSize = 0;
  }
  p = q;
  return Step::kOk;
}

// A whole <row> element at p, into the events.
SheetDataScanner::Step SheetDataScanner::Row(const char*& p, const char* end) {
  struct Open {
    const char* name;
    std::size_t size;
    std::uint32_t at;
  } open[kMaxDepth];
  int depth = 0;
  const char* q = p;
  for (;;) {
    // q stands at '<': a start tag or an end tag.
    if (q + 1 == end) return Step::kMore;
    if (q[1] == '/') {
      const Open& top = open[depth - 1];
      const char* name = q + 2;
      const char* n = name;
      QOR_STEP(Name(n, end));
      if (static_cast<std::size_t>(n - name) != top.size || std::memcmp(name, top.name, top.size) != 0)
        return Step::kUnexpected;
      while (n < end && IsSpace(*n)) ++n;
      if (n == end) return Step::kMore;
      if (*n != '>') return Step::kUnexpected;
      q = n + 1;
      events_.push_back({Event::kEnd, top.at, 0, 0, 0});
      --depth;
    } else {
      if (depth == kMaxDepth) return Step::kUnexpected;
      const char* name = nullptr;
      std::size_t size = 0;
      QOR_STEP(StartTag(q, end, name, size));  // comments, CDATA and the like fail on their name
      if (size > 0) open[depth++] = {name, size, events_.back().at};
    }
    if (depth == 0) break;
    const std::size_t from = arena_.size();
    QOR_STEP(Content(q, end, '<', false));
    if (arena_.size() > from) events_.push_back({Event::kText, static_cast<std::uint32_t>(from),
                                                 static_cast<std::uint32_t>(arena_.size() - from), 0, 0});
    if (arena_.size() > kMaxRowBytes) return Step::kUnexpected;
  }
  p = q;
  return Step::kOk;
}

// Blanks between the elements of a plain row, which the reader passes over; other text there is not
// plain.
SheetDataScanner::Step SheetDataScanner::Blanks(const char*& p, const char* end) {
  while (p < end && IsSpace(*p)) ++p;
  if (p == end) return Step::kMore;
  return *p == '<' ? Step::kOk : Step::kUnexpected;
}

SheetDataScanner::Step SheetDataScanner::PlainTag(const char*& p, const char* end, std::string_view name,
                                                  const KnownAttribute* known, std::size_t count,
                                                  std::uint32_t* slots, bool& empty) {
  const char* q = p;
  if (static_cast<std::size_t>(end - q) < name.size() + 2) return Step::kMore;
  if (q[0] != '<' || !StartsWith(q + 1, name)) return Step::kUnexpected;
  q += 1 + name.size();
  std::uint32_t seen = 0;
  for (;;) {
    const char* blank = q;
    while (q < end && IsSpace(*q)) ++q;
    if (q == end) return Step::kMore;
    if (*q == '>' || *q == '/') {
      empty = *q == '/';
      if (empty && q + 1 == end) return Step::kMore;
      if (empty && q[1] != '>') return Step::kUnexpected;
      p = q + (empty ? 2 : 1);
      return Step::kOk;
    }
    // A longer name ("<cx"), or attributes run together.
    if (q == blank) return Step::kUnexpected;
    const char* attribute = q;
    QOR_STEP(Name(q, end));
    const std::string_view attributeName(attribute, static_cast<std::size_t>(q - attribute));
    std::size_t i = 0;
    while (i < count && !SameName(attributeName, known[i].name)) ++i;
    if (i == count || (seen & (1u << i))) return Step::kUnexpected;
    seen |= 1u << i;
    const auto at = static_cast<std::uint32_t>(arena_.size());
    QOR_STEP(AttributeValue(q, end));
    if (known[i].slot >= 0) slots[known[i].slot] = at;
  }
}

SheetDataScanner::Step SheetDataScanner::PlainEnd(const char*& p, const char* end, std::string_view name) {
  const char* q = p;
  if (static_cast<std::size_t>(end - q) < name.size() + 3) return Step::kMore;
  if (q[0] != '<' || q[1] != '/' || !StartsWith(q + 2, name)) return Step::kUnexpected;
  q += 2 + name.size();
  while (q < end && IsSpace(*q)) ++q;
  if (q == end) return Step::kMore;
  if (*q != '>') return Step::kUnexpected;
  p = q + 1;
  return Step::kOk;
}

SheetDataScanner::Step SheetDataScanner::PlainText(const char*& p, const char* end, std::uint32_t& at,
                                                   std::uint32_t& size) {
  at = static_cast<std::uint32_t>(arena_.size());
  QOR_STEP(Content(p, end, '<', false));
  size = static_cast<std::uint32_t>(arena_.size() - at);
  arena_.push_back('\0');
  return Step::kOk;
}

std::uint32_t SheetDataScanner::EmptyText() {
  arena_.push_back('\0');
  return static_cast<std::uint32_t>(arena_.size() - 1);
}

SheetDataScanner::Step SheetDataScanner::PlainInline(const char*& p, const char* end, std::uint32_t& at,
                                                     std::uint32_t& size, std::uint32_t& space) {
  bool empty = false;
  QOR_STEP(PlainTag(p, end, "is", nullptr, 0, nullptr, empty));
  at = EmptyText(), size = 0;
  if (empty) return Step::kOk;
  QOR_STEP(Blanks(p, end));
  if (end - p < 2) return Step::kMore;
  if (p[1] != '/') {
    QOR_STEP(PlainTag(p, end, "t", kTextAttributes, std::size(kTextAttributes), &space, empty));
    if (!empty) {
      QOR_STEP(PlainText(p, end, at, size));
      QOR_STEP(PlainEnd(p, end, "t"));
    }
    QOR_STEP(Blanks(p, end));
  }
  return PlainEnd(p, end, "is");
}

// A plain cell: <c> with at most one <v> and one <is>.
SheetDataScanner::Step SheetDataScanner::PlainCell(const char*& p, const char* end, CellAt& cell) {
  static_assert(std::size(CellAt{}.at) == kCellSlots, "a slot for each");
  std::fill(std::begin(cell.at), std::end(cell.at), kNone);
  cell.valueSize = cell.textSize = 0;
  bool empty = false;
  QOR_STEP(PlainTag(p, end, "c", kCellAttributes, std::size(kCellAttributes), cell.at, empty));
  while (!empty) {
    QOR_STEP(Blanks(p, end));
    if (end - p < 2) return Step::kMore;
    if (p[1] == '/') return PlainEnd(p, end, "c");
    if (p[1] == 'v' && cell.at[kCellValue] == kNone) {
      bool closed = false;
      QOR_STEP(PlainTag(p, end, "v", nullptr, 0, nullptr, closed));
      if (closed) {
        cell.at[kCellValue] = EmptyText();
      } else {
        QOR_STEP(PlainText(p, end, cell.at[kCellValue], cell.valueSize));
        QOR_STEP(PlainEnd(p, end, "v"));
      }
    } else if (p[1] == 'i' && cell.at[kCellText] == kNone) {
      QOR_STEP(PlainInline(p, end, cell.at[kCellText], cell.textSize, cell.at[kCellTextSpace]));
    } else {
      return Step::kUnexpected;
    }
  }
  return Step::kOk;
}

SheetDataScanner::Step SheetDataScanner::PlainRow(const char*& p, const char* end) {
  arena_.clear();
  cellsAt_.clear();
  std::fill(std::begin(rowAt_), std::end(rowAt_), kNone);
  const char* q = p;
  bool empty = false;
  QOR_STEP(PlainTag(q, end, "row", kRowAttributes, std::size(kRowAttributes), rowAt_, empty));
  while (!empty) {
    QOR_STEP(Blanks(q, end));
    if (end - q < 2) return Step::kMore;
    if (q[1] == '/') {
      QOR_STEP(PlainEnd(q, end, "row"));
      break;
    }
    CellAt& cell = cellsAt_.emplace_back();
    QOR_STEP(PlainCell(q, end, cell));
    if (arena_.size() > kMaxRowBytes) return Step::kUnexpected;
  }
  p = q;
  return Step::kOk;
}

#undef QOR_STEP

void SheetDataScanner::HandRow() {
  const char* base = arena_.data();
  const auto at = [base](std::uint32_t offset) { return offset == kNone ? nullptr : base + offset; };
  const ScannedRow row{at(rowAt_[kRowR]),           at(rowAt_[kRowS]),      at(rowAt_[kRowHt]),
                       at(rowAt_[kRowCustomHeight]), at(rowAt_[kRowCustomFormat]), at(rowAt_[kRowHidden]),
                       at(rowAt_[kRowOutlineLevel]), at(rowAt_[kRowCollapsed])};
  cells_.clear();
  for (const CellAt& c : cellsAt_)
    cells_.push_back({at(c.at[kCellR]), at(c.at[kCellS]), at(c.at[kCellT]), at(c.at[kCellCm]), at(c.at[kCellVm]),
                      at(c.at[kCellPh]), at(c.at[kCellValue]), c.valueSize, at(c.at[kCellText]), c.textSize,
                      at(c.at[kCellTextSpace])});
  sink_->Row(row, cells_.data(), cells_.size());
}

void SheetDataScanner::Replay() {
  const char* base = arena_.data();
  for (const Event& e : events_) {
    switch (e.kind) {
      case Event::kStart:
        pointers_.clear();
        for (std::uint32_t i = 0; i < 2 * e.count; ++i) pointers_.push_back(base + attributes_[e.first + i]);
        pointers_.push_back(nullptr);
        handler_.Start(base + e.at, pointers_.data());
        break;
      case Event::kEnd: handler_.End(base + e.at); break;
      case Event::kText: handler_.Text(base + e.at, e.size); break;
    }
    if (stream_ && stream_->Stopped()) return;
  }
}

SheetDataScanner::Result SheetDataScanner::Scan(const char* data, std::size_t size, std::size_t& used) {
  const char* p = data;
  const char* end = data + size;
  for (;;) {
    used = static_cast<std::size_t>(p - data);
    arena_.clear();
    events_.clear();
    attributes_.clear();
    // Blanks between rows go with the row after them; other text there is unexpected.
    const char* q = p;
    while (q < end && IsSpace(*q)) ++q;
    if (end - q < 12) return Result::kMore;  // room for "</sheetData>"
    if (*q != '<') return Result::kUnexpected;
    if (q[1] == '/') {
      const bool ends = std::memcmp(q, "</sheetData", 11) == 0 && (IsSpace(q[11]) || q[11] == '>');
      return ends ? Result::kEnd : Result::kUnexpected;
    }
    if (std::memcmp(q, "<row", 4) != 0 || !(IsSpace(q[4]) || q[4] == '>' || q[4] == '/')) return Result::kUnexpected;
    // A plain row goes to the sink whole (the blanks ahead of it with it, unseen); any other is
    // read again the general way.
    const char* next = q;
    if (!sink_ || PlainRow(next, end) != Step::kOk) {
      arena_.clear();
      if (q > p) {
        Content(p, q, '<', false);  // blanks only; a "\r" at their end reads as a line end
        if (p < q) arena_ += '\n', p = q;
        events_.push_back({Event::kText, 0, static_cast<std::uint32_t>(arena_.size()), 0, 0});
      }
      const Step step = Row(q, end);
      if (step != Step::kOk) return step == Step::kMore ? Result::kMore : Result::kUnexpected;
      Replay();
      next = q;
    } else {
      HandRow();
    }
    ++rows_;
    p = next;
    if (stream_ && stream_->Stopped()) {
      used = static_cast<std::size_t>(p - data);
      return Result::kUnexpected;
    }
  }
}

SheetPartStream::SheetPartStream(XmlHandler& handler, RowSink* rows)
    : handler_(handler), watch_(*this), xml_(watch_), scanner_(handler, &xml_, rows) {}

void SheetPartStream::Watch::Start(const char* name, const char** attributes) {
  if (depth_++ == 1 && owner_.mode_ == Mode::kHead && std::strcmp(name, "sheetData") == 0)
    owner_.sheetDataAt_ = owner_.xml_.ByteIndex();
  owner_.handler_.Start(name, attributes);
}

void SheetPartStream::Watch::End(const char* name) {
  --depth_;
  owner_.handler_.End(name);
}

bool SheetPartStream::ToParser(const char* data, std::size_t size) {
  fed_ += static_cast<long long>(size);
  return xml_.Feed(data, size);
}

bool SheetPartStream::General(std::string_view rest, const char* data, std::size_t size) {
  mode_ = Mode::kGeneral;
  const bool read = ToParser(rest.data(), rest.size());
  pending_.clear();
  return read && ToParser(data, size);
}

void SheetPartStream::Hold(std::string_view bytes) {
  std::string held(bytes);
  pending_.swap(held);
}

// Whether the part begins as a UTF-8 part the scanner can read: no declaration of another
// encoding. false when it cannot tell yet.
bool SheetPartStream::CheckProlog(std::string_view head, bool& readable) {
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  if (head.size() < 5) return false;
  readable = head[0] == '<';
  if (!head.starts_with("<?xml")) return true;
  const std::size_t close = head.find("?>");
  if (close == std::string_view::npos) {
    readable = false;
    return head.size() > kMaxTag;
  }
  const std::string_view declaration = head.substr(0, close);
  const std::size_t encoding = declaration.find("encoding");
  if (encoding == std::string_view::npos) return true;
  const std::size_t quote = declaration.find_first_of("\"'", encoding);
  if (quote == std::string_view::npos) return readable = false, true;
  std::string_view name = declaration.substr(quote + 1);
  name = name.substr(0, name.find(declaration[quote]));
  readable = name.size() == 5 && (name[0] | 0x20) == 'u' && (name[1] | 0x20) == 't' && (name[2] | 0x20) == 'f' &&
             name[3] == '-' && name[4] == '8';
  return true;
}

// Up to <sheetData>: the bytes go to the parser but for the last few, which could begin the start
// tag; those are held back with the next piece. No more than a few kilobytes are ever held.
bool SheetPartStream::Head(const char* data, std::size_t size) {
  for (;;) {
    const bool held = !pending_.empty();
    std::string_view view(data, size);
    if (held) {
      const std::size_t take = std::min(size, 2 * kMaxTag);
      pending_.append(data, take);
      data += take, size -= take;
      view = pending_;
    } else {
      data += size, size = 0;
    }
    if (!prologChecked_) {
      bool readable = false;
      if (!CheckProlog(view, readable)) {
        Hold(view);
        if (size == 0) return true;
        continue;
      }
      prologChecked_ = true;
      if (!readable) return General(view, data, size);
    }
    for (;;) {
      // A document type could give the rows attributes of its own: the parser reads such a part.
      if (view.find("<!DOCTYPE") != std::string_view::npos) return General(view, data, size);
      const std::size_t at = view.find("<sheetData");
      const std::size_t close = at == std::string_view::npos ? at : view.find('>', at);
      if (close == std::string_view::npos) {
        // Held back: what could begin "<sheetData" or "<!DOCTYPE", or the start tag not yet whole.
        const std::size_t keep = at != std::string_view::npos ? view.size() - at : std::min<std::size_t>(view.size(), 10);
        if (keep > kMaxTag) return General(view, data, size);
        if (!ToParser(view.data(), view.size() - keep)) return false;
        Hold(view.substr(view.size() - keep));
        break;
      }
      const std::string_view tag = view.substr(at, close + 1 - at);
      // A start tag with attributes or anything else in it is left to the parser.
      if (tag.find_first_of("\"'<", 1) != std::string_view::npos) return General(view, data, size);
      if (!ToParser(view.data(), at)) return false;
      const long long tagAt = fed_;
      if (!ToParser(tag.data(), tag.size())) return false;
      view.remove_prefix(close + 1);
      // Rows whose elements may stand under a prefix of bare names are left to the parser.
      if (sheetDataAt_ == tagAt && tag[tag.size() - 2] != '/' && !xml_.BarePrefixesInScope()) {
        mode_ = Mode::kRows;
        if (!held) return Rows(view.data(), view.size()) && Feed(data, size);
        const std::string rest(view);
        pending_.clear();
        return Rows(rest.data(), rest.size()) && Feed(data, size);
      }
      // The rows began elsewhere (or there are none): the parser reads on.
      if (sheetDataAt_ >= 0) return General(view, data, size);
    }
    if (size == 0) return true;
  }
}

bool SheetPartStream::Rows(const char* data, std::size_t size) {
  while (size > 0) {
    const bool carried = !pending_.empty();
    const char* at = data;
    std::size_t n = size;
    if (carried) {
      // The row held back ends with the next row end tag, usually.
      const std::string_view next(data, size);
      std::size_t take = size;
      if (const std::size_t e = next.find("</row"); e != std::string_view::npos)
        if (const std::size_t close = next.find('>', e); close != std::string_view::npos) take = close + 1;
      pending_.append(data, take);
      data += take;
      size -= take;
      at = pending_.data();
      n = pending_.size();
    } else {
      size = 0;
    }
    std::size_t used = 0;
    const SheetDataScanner::Result result = scanner_.Scan(at, n, used);
    if (xml_.Stopped()) return false;
    if (result == SheetDataScanner::Result::kMore) {
      if (carried) pending_.erase(0, used);
      else pending_.assign(at + used, n - used);
      if (pending_.size() > kMaxRowBytes) return General(pending_, data, size);
      continue;
    }
    // The end of the rows, or a row the scanner does not read: the parser reads on from there.
    mode_ = Mode::kGeneral;
    const std::string rest(at + used, n - used);
    pending_.clear();
    return ToParser(rest.data(), rest.size()) && ToParser(data, size);
  }
  return true;
}

bool SheetPartStream::Feed(const char* data, std::size_t size) {
  if (xml_.Stopped()) return false;
  switch (mode_) {
    case Mode::kHead: return Head(data, size);
    case Mode::kRows: return Rows(data, size);
    case Mode::kGeneral: break;
  }
  return ToParser(data, size);
}

bool SheetPartStream::Finish() {
  if (!pending_.empty()) {
    const std::string held = std::move(pending_);
    pending_.clear();
    if (!ToParser(held.data(), held.size())) return false;
  }
  return xml_.Finish();
}

}  // namespace xl::xlsx
