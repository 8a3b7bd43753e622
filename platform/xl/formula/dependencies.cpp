#include "platform/xl/formula/dependencies.h"

#include <algorithm>
#include <string>

#include "platform/vb/compare.h"
#include "platform/vb/strings.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/formula/formula_value.h"
#include "platform/xl/formula/formula_lexer.h"
#include "platform/xl/model/workbook.h"

namespace xl::formula {
namespace {

// Functions whose value changes without any cell they name changing, or that read cells their
// arguments only compute: evaluated at every calculation, as spreadsheet programs do.
bool IsVolatileFunction(std::string_view name) {
  if (name.starts_with("_XLFN.")) name.remove_prefix(6);
  static constexpr std::string_view kVolatile[] = {"NOW",    "TODAY",    "RAND", "RANDBETWEEN", "RANDARRAY",
                                                    "OFFSET", "INDIRECT", "CELL", "INFO"};
  return std::find(std::begin(kVolatile), std::end(kVolatile), name) != std::end(kVolatile);
}

// Areas wider than this many columns are kept in one list rather than in every column.
constexpr long kNarrow = 16;
// Defined names refer to names at most this deep; deeper counts as volatile.
constexpr int kMaxNameDepth = 16;

int SheetNamed(const Workbook& wb, std::string_view name) {
  const auto& sheets = wb.Sheets();
  for (std::size_t i = 0; i < sheets.size(); ++i)
    if (vb::StrComp(name, sheets[i]->Name(), vb::CompareMethod::Text) == 0) return static_cast<int>(i);
  return -1;
}

// The definition of a name seen from a sheet: the sheet's own name first, then the workbook's.
const DefinedName* NameSeenFrom(const Workbook& wb, std::string_view name, int sheet) {
  const DefinedName* global = nullptr;
  for (const DefinedName& n : wb.Names()) {
    if (vb::StrComp(name, n.name, vb::CompareMethod::Text) != 0) continue;
    if (n.localSheet == sheet + 1) return &n;
    if (n.localSheet == 0) global = &n;
  }
  return global;
}

// The tokens of a formula that name what LET or LAMBDA binds (a parameter where it is declared and
// where it is read inside its scope), never a defined name: true at their index.
std::vector<bool> BoundNames(const std::vector<Token>& tokens) {
  struct Frame {
    bool let = false, lambda = false;
    int arg = 0;
    std::vector<std::pair<std::string, int>> names;  // a name, and the argument that declares it
  };
  auto key = [](const std::string& text) {
    std::string upper = vb::AsciiUpper(text);
    if (upper.starts_with("_XLPM.")) upper.erase(0, 6);
    return upper;
  };
  auto binder = [&](const Token& t, std::string_view name) {
    std::string upper = vb::AsciiUpper(t.text);
    for (std::string_view prefix : {"_XLFN.", "_XLWS."})
      if (upper.starts_with(prefix)) upper.erase(0, prefix.size());
    return t.kind == TokenKind::Function && upper == name;
  };
  std::vector<bool> bound(tokens.size(), false);
  std::vector<Frame> frames;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.kind == TokenKind::Open) {
      Frame f;
      f.let = i > 0 && binder(tokens[i - 1], "LET");
      f.lambda = i > 0 && binder(tokens[i - 1], "LAMBDA");
      frames.push_back(std::move(f));
    } else if (t.kind == TokenKind::Close) {
      if (!frames.empty()) frames.pop_back();
    } else if (t.kind == TokenKind::Separator) {
      if (!frames.empty()) ++frames.back().arg;
    } else if ((t.kind == TokenKind::Name && !t.hasSheet) || t.kind == TokenKind::Function) {
      const std::string name = key(t.text);
      if (!frames.empty() && t.kind == TokenKind::Name) {
        Frame& f = frames.back();
        const bool alone = (tokens[i - 1].kind == TokenKind::Open || tokens[i - 1].kind == TokenKind::Separator) &&
                           i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::Separator;
        if (alone && (f.lambda || (f.let && f.arg % 2 == 0))) {
          f.names.emplace_back(name, f.arg);
          bound[i] = true;
          continue;
        }
      }
      for (const Frame& f : frames)
        for (const auto& [declared, arg] : f.names)
          if (declared == name && f.arg > arg + (f.let ? 1 : 0)) bound[i] = true;
    }
  }
  return bound;
}

class Reading {
 public:
  Reading(const Workbook& wb, FormulaReads& out) : wb_(wb), out_(out) {}

  // depth > 0: the text is a defined name's, whose references without a sheet or with relative
  // parts depend on the cell that uses the name.
  void Read(std::string_view text, int sheet, int depth) {
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    std::vector<Token> tokens;
    std::string error;
    if (!Tokenize(text, tokens, error)) {
      if (depth > 0) out_.isVolatile = true;
      return;
    }
    const std::vector<bool> bound = BoundNames(tokens);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const Token& t = tokens[i];
      if (bound[i]) continue;
      switch (t.kind) {
        case TokenKind::Number:
        case TokenKind::String:
        case TokenKind::Bool:
        case TokenKind::Error:
        case TokenKind::Operator:
        case TokenKind::Open:
        case TokenKind::Close:
        case TokenKind::Separator:
        case TokenKind::ArrayOpen:
        case TokenKind::ArrayClose:
          break;
        case TokenKind::Function:
          if (IsVolatileFunction(t.text)) out_.isVolatile = true;
          // A defined name whose formula is a LAMBDA, called by its name, reads what that formula reads.
          else if (!HostHasFunction(t.text) && !IsSpreadsheetFunction(t.text)) Name(t, sheet, depth);
          break;
        case TokenKind::Reference:
          Reference(t, sheet, depth);
          break;
        case TokenKind::Name:
          Name(t, sheet, depth);
          break;
        default:
          // A kind of token this reading does not know reads what it cannot tell.
          out_.isVolatile = true;
      }
    }
  }

 private:
  void Reference(const Token& t, int sheet, int depth) {
    if (depth > 0) {
      const bool relative = (t.first.hasRow && !t.first.rowAbs) || (t.first.hasCol && !t.first.colAbs) ||
                            (t.last.hasRow && !t.last.rowAbs) || (t.last.hasCol && !t.last.colAbs);
      if (!t.hasSheet || relative) out_.isVolatile = true;
    }
    int lastSheet = sheet;
    if (t.hasSheet) {
      // Values kept of another workbook change with no edit of this one.
      if (t.sheet.starts_with('[')) return;
      sheet = lastSheet = SheetNamed(wb_, t.sheet);
      // A run of sheets ("Jan:Mar!A1") reads the same cells of every sheet from its first to its last.
      if (!t.sheetLast.empty()) lastSheet = SheetNamed(wb_, t.sheetLast);
      if (sheet < 0 || lastSheet < 0) {
        // A sheet not there: read whatever the text comes to mean.
        if (t.sheet.find(':') != std::string::npos || !t.sheetLast.empty()) out_.isVolatile = true;
        return;
      }
      if (lastSheet < sheet) std::swap(sheet, lastSheet);
    }
    for (int s = sheet; s <= lastSheet; ++s) AddArea(t, s);
  }

  void AddArea(const Token& t, int sheet) {
    Precedent p;
    p.sheet = sheet;
    p.row1 = static_cast<std::int32_t>(t.first.hasRow ? t.first.row : 1);
    p.row2 = static_cast<std::int32_t>(t.last.hasRow ? t.last.row : kMaxRows);
    p.col1 = static_cast<std::int32_t>(t.first.hasCol ? t.first.col : 1);
    p.col2 = static_cast<std::int32_t>(t.last.hasCol ? t.last.col : kMaxColumns);
    if (p.row1 > p.row2) std::swap(p.row1, p.row2);
    if (p.col1 > p.col2) std::swap(p.col1, p.col2);
    out_.areas.push_back(p);
  }

  void Name(const Token& t, int sheet, int depth) {
    out_.usesNames = true;
    if (t.hasSheet) {
      if (t.sheet.starts_with('[')) return;
      sheet = SheetNamed(wb_, t.sheet);
      if (sheet < 0) return;
    }
    const DefinedName* name = NameSeenFrom(wb_, t.text, sheet);
    if (!name) return;
    if (depth >= kMaxNameDepth) {
      out_.isVolatile = true;
      return;
    }
    Read(name->refersTo, sheet, depth + 1);
  }

  const Workbook& wb_;
  FormulaReads& out_;
};

}  // namespace

FormulaReads ReadsOf(std::string_view formula, const Workbook& wb, int sheet) {
  FormulaReads reads;
  Reading(wb, reads).Read(formula, sheet, 0);
  return reads;
}

void DependencyGraph::Clear() { *this = DependencyGraph(); }

DependencyGraph::Node DependencyGraph::Add(int sheet, long row, long col, FormulaReads reads) {
  Remove(sheet, row, col);
  const Node node = static_cast<Node>(nodes_.size());
  for (const Precedent& p : reads.areas) {
    if (p.row1 == p.row2 && p.col1 == p.col2) {
      cellReaders_[CellKey(p.sheet, p.row1, p.col1)].push_back(node);
    } else if (p.col2 - p.col1 < kNarrow) {
      for (long c = p.col1; c <= p.col2; ++c) {
        ColumnIndex& index = columns_[ColumnKey(p.sheet, c)];
        index.entries.push_back({p.row1, p.row2, node});
        index.ready = false;
      }
    } else {
      wide_.emplace_back(p, node);
    }
  }
  if (reads.isVolatile) volatile_.push_back(node);
  if (reads.usesNames) nameUsers_.push_back(node);
  nodes_.push_back({sheet, row, col, std::move(reads), true});
  at_[CellKey(sheet, row, col)] = node;
  ++alive_;
  return node;
}

void DependencyGraph::Remove(int sheet, long row, long col) {
  const auto it = at_.find(CellKey(sheet, row, col));
  if (it == at_.end()) return;
  Formula& f = nodes_[it->second];
  f.alive = false;
  // Single-cell readers are dropped at once; the area indexes skip dead entries and lose them when
  // next sorted.
  for (const Precedent& p : f.reads.areas) {
    if (p.row1 != p.row2 || p.col1 != p.col2) continue;
    const auto readers = cellReaders_.find(CellKey(p.sheet, p.row1, p.col1));
    if (readers == cellReaders_.end()) continue;
    std::erase(readers->second, it->second);
    if (readers->second.empty()) cellReaders_.erase(readers);
  }
  at_.erase(it);
  --alive_;
}

bool DependencyGraph::At(int sheet, long row, long col, Node& node) const {
  const auto it = at_.find(CellKey(sheet, row, col));
  if (it == at_.end()) return false;
  node = it->second;
  return true;
}

void DependencyGraph::Prepare(ColumnIndex& index) {
  if (index.ready) return;
  std::erase_if(index.entries, [&](const ColumnIndex::Entry& e) { return !nodes_[e.node].alive; });
  std::sort(index.entries.begin(), index.entries.end(),
            [](const ColumnIndex::Entry& a, const ColumnIndex::Entry& b) { return a.row1 < b.row1; });
  index.leaves = 1;
  while (index.leaves < index.entries.size()) index.leaves *= 2;
  index.maxRow2.assign(2 * index.leaves, 0);
  for (std::size_t i = 0; i < index.entries.size(); ++i) index.maxRow2[index.leaves + i] = index.entries[i].row2;
  for (std::size_t i = index.leaves - 1; i >= 1; --i)
    index.maxRow2[i] = std::max(index.maxRow2[2 * i], index.maxRow2[2 * i + 1]);
  index.ready = true;
}

// Visits the entries among [lo, hi) of tree position `at` that lie before `end` and reach row.
void DependencyGraph::Collect(const ColumnIndex& index, std::size_t at, std::size_t lo, std::size_t hi,
                              std::size_t end, std::int32_t row, const std::function<void(Node)>& visit) const {
  if (lo >= end || index.maxRow2[at] < row) return;
  if (hi - lo == 1) {
    if (nodes_[index.entries[lo].node].alive) visit(index.entries[lo].node);
    return;
  }
  const std::size_t mid = (lo + hi) / 2;
  Collect(index, 2 * at, lo, mid, end, row, visit);
  Collect(index, 2 * at + 1, mid, hi, end, row, visit);
}

void DependencyGraph::ForEachReader(int sheet, long row, long col, const std::function<void(Node)>& visit) {
  if (const auto it = cellReaders_.find(CellKey(sheet, row, col)); it != cellReaders_.end())
    for (Node n : it->second) visit(n);
  if (const auto it = columns_.find(ColumnKey(sheet, col)); it != columns_.end()) {
    ColumnIndex& index = it->second;
    Prepare(index);
    const auto end = std::upper_bound(index.entries.begin(), index.entries.end(), row,
                                      [](long r, const ColumnIndex::Entry& e) { return r < e.row1; });
    const std::size_t count = static_cast<std::size_t>(end - index.entries.begin());
    if (count > 0) Collect(index, 1, 0, index.leaves, count, static_cast<std::int32_t>(row), visit);
  }
  for (const auto& [p, node] : wide_)
    if (p.sheet == sheet && row >= p.row1 && row <= p.row2 && col >= p.col1 && col <= p.col2 && nodes_[node].alive)
      visit(node);
}

void DependencyGraph::ForEachTouching(int sheet, const Area& area, const std::function<void(Node)>& visit) const {
  for (Node n = 0; n < nodes_.size(); ++n) {
    const Formula& f = nodes_[n];
    if (!f.alive) continue;
    bool touches = f.sheet == sheet && area.Contains(f.row, f.col);
    for (std::size_t i = 0; !touches && i < f.reads.areas.size(); ++i) touches = f.reads.areas[i].Intersects(sheet, area);
    if (touches) visit(n);
  }
}

void DependencyGraph::ForEachVolatile(const std::function<void(Node)>& visit) const {
  for (Node n : volatile_)
    if (nodes_[n].alive) visit(n);
}

void DependencyGraph::ForEachNameUser(const std::function<void(Node)>& visit) const {
  for (Node n : nameUsers_)
    if (nodes_[n].alive) visit(n);
}

}  // namespace xl::formula
