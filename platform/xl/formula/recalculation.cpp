#include "platform/xl/formula/recalculation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/vb/compare.h"
#include "platform/xl/formula/dependencies.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/formula/formula_lexer.h"
#include "platform/xl/formula/formula_value.h"
#include "platform/xl/formula/range_index.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl::formula {

std::size_t AreaSums::Hash::operator()(const Key& k) const {
  std::size_t h = static_cast<std::size_t>(k.sheet);
  for (long part : {k.row1, k.col1, k.row2, k.col2}) h = h * 1000003u ^ static_cast<std::size_t>(part);
  return h;
}

bool AreaSums::Find(int sheet, const Area& a, Sum& out) const {
  const auto it = sums_.find({sheet, a.row1, a.col1, a.row2, a.col2});
  if (it == sums_.end()) return false;
  out = it->second;
  return true;
}

void AreaSums::Keep(int sheet, const Area& a, const Sum& sum) { sums_[{sheet, a.row1, a.col1, a.row2, a.col2}] = sum; }

AreaSums*& CurrentAreaSums() {
  thread_local AreaSums* current = nullptr;
  return current;
}

namespace {

using Node = DependencyGraph::Node;
using SheetList = std::vector<std::pair<const Sheet*, std::string>>;

// A formula cell by its sheet and place.
using CellKey = std::tuple<const Sheet*, long, long>;

// What the engine keeps of a workbook between calculations.
struct BookState : CalculationState {
  bool built = false;
  DependencyGraph graph;
  SheetList sheets;                 // the sheets the graph numbers, with their names
  std::vector<DefinedName> names;  // the names it resolved
  // The formula cells of the workbook as read whose formula calls a function the host does not
  // compute (one of a macro workbook or an add-in), with that formula: the result the file gave them
  // stands at every calculation for as long as the formula does.
  std::map<CellKey, std::string> fileResults;
  // The indexes of long rows and columns that lookups and criteria read.
  RangeIndexes indexes;
};

SheetList SheetsOf(const Workbook& wb) {
  SheetList list;
  for (const auto& s : wb.Sheets()) list.emplace_back(s.get(), s->Name());
  return list;
}

Worksheet* WorksheetAt(const Workbook& wb, int sheet) {
  return dynamic_cast<Worksheet*>(wb.Sheets()[static_cast<std::size_t>(sheet)].get());
}

BookState& StateOf(Workbook& wb) {
  auto& data = wb.CalculationData();
  if (!dynamic_cast<BookState*>(data.get())) data = std::make_unique<BookState>();
  return static_cast<BookState&>(*data);
}

// Whether a formula calls a function the host does not compute: a name called as a function that
// is neither the host's nor a defined name of the workbook.
bool CallsFunctionBeyondHost(const std::string& formula, const Workbook& wb) {
  std::vector<Token> tokens;
  std::string error;
  if (!Tokenize(formula.starts_with('=') ? std::string_view(formula).substr(1) : formula, tokens, error)) return false;
  for (const Token& t : tokens) {
    if (t.kind != TokenKind::Function || HostHasFunction(t.text)) continue;
    const bool named = std::any_of(wb.Names().begin(), wb.Names().end(), [&](const DefinedName& n) {
      return vb::StrComp(n.name, t.text, vb::CompareMethod::Text) == 0;
    });
    if (!named) return true;
  }
  return false;
}

// Reads every formula of the workbook anew; the cell stores note changes from here on. The indexes
// of sheets that are gone go.
void Build(BookState& st, const Workbook& wb) {
  st.graph.Clear();
  st.sheets = SheetsOf(wb);
  st.names = wb.Names();
  std::vector<std::uint64_t> stores;
  for (int i = 0; i < static_cast<int>(st.sheets.size()); ++i) {
    Worksheet* ws = WorksheetAt(wb, i);
    if (!ws) continue;
    stores.push_back(ws->Store().Identity());
    ws->Store().StartChangeNotes();
    ws->Store().ForEachFormula(
        [&](long row, long col, const std::string& text) { st.graph.Add(i, row, col, ReadsOf(text, wb, i)); });
  }
  st.indexes.KeepOnly(stores);
  st.built = true;
}

// Makes the sums of one calculation those SUM finds, for as long as it runs.
class SumsInUse {
 public:
  explicit SumsInUse(AreaSums& sums) : before_(CurrentAreaSums()) { CurrentAreaSums() = &sums; }
  ~SumsInUse() { CurrentAreaSums() = before_; }
  SumsInUse(const SumsInUse&) = delete;
  SumsInUse& operator=(const SumsInUse&) = delete;

 private:
  AreaSums* before_;
};

// The workbook's settings for circular references: iterate or not, how often, to what change.
struct Iteration {
  bool on = false;
  long count = 100;
  double delta = 0.001;
};

Iteration IterationOf(const Workbook& wb) {
  Iteration it;
  for (const auto& [name, value] : wb.Carried().calcPrAttributes) {
    if (name == "iterate") it.on = value == "1" || value == "true";
    else if (name == "iterateCount") it.count = std::clamp(std::atol(value.c_str()), 1L, 32767L);
    else if (name == "iterateDelta") it.delta = std::atof(value.c_str());
  }
  return it;
}

// One calculation: the formulas to evaluate, the order they read each other in, and the
// evaluation.
class Plan {
 public:
  Plan(Workbook& wb, BookState& st) : wb_(wb), graph_(st.graph), st_(st) {}

  void Seed(Node n) { IndexOf(n, true); }
  void SeedAll() {
    for (Node n = 0; n < graph_.Size(); ++n)
      if (graph_.Get(n).alive) Seed(n);
  }
  void SeedReadersOf(int sheet, long row, long col) {
    graph_.ForEachReader(sheet, row, col, [&](Node n) { Seed(n); });
  }
  // The dynamic arrays whose spill is blocked, to find whether their cells have come free.
  void SeedBlockedSpills() {
    for (int sheet = 0; sheet < wb_.SheetCount(); ++sheet) {
      const Worksheet* ws = WorksheetAt(wb_, sheet);
      if (!ws) continue;
      for (const ArrayFormulaData& a : ws->ArrayFormulas()) {
        const vb::Variant v = ws->Store().Value(a.area.row1, a.area.col1);
        Node n = 0;
        if (!a.cellMetadata.empty() && v.IsError() && v.AsErrorCode() == kErrSpill &&
            graph_.At(sheet, a.area.row1, a.area.col1, n))
          Seed(n);
      }
    }
  }

  // The cells whose values changed because a dynamic array's area did (cells it spills into anew,
  // or left behind), by sheet: the formulas reading them are not among those this plan took.
  const std::vector<std::pair<int, Area>>& Spilled() const { return spilled_; }

  // Finds which formulas read which (with follow: takes in every formula reading a formula taken,
  // and on, until nothing more reads them).
  // An array formula is read through every cell of its area.
  void Link(bool follow) {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
      const DependencyGraph::Formula& f = graph_.Get(nodes_[i]);
      auto link = [&](long row, long col) {
        graph_.ForEachReader(f.sheet, row, col, [&](Node reader) {
          const long j = IndexOf(reader, follow);
          if (j >= 0) edges_.emplace_back(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j));
        });
      };
      const ArrayFormulaData* array = ArrayAt(static_cast<std::uint32_t>(i));
      if (!array) {
        link(f.row, f.col);
        continue;
      }
      const Area area = array->area;
      for (long row = area.row1; row <= area.row2; ++row)
        for (long col = area.col1; col <= area.col2; ++col) link(row, col);
    }
  }

  // Evaluates the formulas taken, each after those it reads. keepNameErrors: a #NAME? the host
  // gives leaves the result the cell had (a workbook just read keeps what its program computed).
  void Run(bool keepNameErrors) {
    Order();
    old_.assign(nodes_.size(), std::nullopt);
    // Results of what is evaluated go first, so that a formula reading a cell its text does not name
    // (INDIRECT, OFFSET) evaluates that cell rather than seeing its old value.
    for (const auto& component : components_) {
      if (Circular(component)) continue;
      const std::uint32_t i = component.front();
      if (Evaluable(i)) {
        CellStore& store = SheetOf(i).Store();
        const DependencyGraph::Formula& f = graph_.Get(nodes_[i]);
        old_[i] = store.Value(f.row, f.col);
        store.SetFormulaValue(f.row, f.col, vb::Variant());
      }
    }
    AreaSums sums;
    SumsInUse inUse(sums);
    const Iteration iteration = IterationOf(wb_);
    std::vector<bool> readsCircle(nodes_.size(), false);
    for (const auto& component : components_) {
      const bool circular = Circular(component);
      if (circular && iteration.on) {
        Iterate(component, iteration, sums);
      } else if (circular || readsCircle[component.front()]) {
        // Without iteration a circular reference keeps the values it had, and so does every formula
        // that reads it, directly or through others (one without a value shows 0), as the
        // spreadsheet program leaves them.
        for (std::uint32_t i : component) {
          if (old_[i]) {
            const DependencyGraph::Formula& f = graph_.Get(nodes_[i]);
            SheetOf(i).Store().SetFormulaValue(f.row, f.col, old_[i]->IsEmpty() ? vb::Variant(0.0) : *old_[i]);
          }
          for (std::uint32_t e = begin_[i]; e < begin_[i + 1]; ++e) readsCircle[targets_[e]] = true;
        }
      } else {
        Evaluate(component.front(), keepNameErrors);
      }
    }
  }

 private:
  long IndexOf(Node n, bool add) {
    const auto it = dense_.find(n);
    if (it != dense_.end()) return it->second;
    if (!add) return -1;
    dense_.emplace(n, static_cast<std::uint32_t>(nodes_.size()));
    nodes_.push_back(n);
    return static_cast<long>(nodes_.size() - 1);
  }

  Worksheet& SheetOf(std::uint32_t i) const { return *WorksheetAt(wb_, graph_.Get(nodes_[i]).sheet); }

  // The array formula whose area a taken cell anchors; null for a formula of one cell.
  ArrayFormulaData* ArrayAt(std::uint32_t i) {
    const DependencyGraph::Formula& f = graph_.Get(nodes_[i]);
    auto arrays = arrays_.find(f.sheet);
    if (arrays == arrays_.end()) {
      std::map<std::pair<long, long>, std::size_t> anchors;
      const auto& list = SheetOf(i).ArrayFormulas();
      for (std::size_t k = 0; k < list.size(); ++k)
        if (!list[k].dataTable) anchors.emplace(std::pair{list[k].area.row1, list[k].area.col1}, k);
      arrays = arrays_.emplace(f.sheet, std::move(anchors)).first;
    }
    const auto it = arrays->second.find({f.row, f.col});
    return it == arrays->second.end() ? nullptr : &SheetOf(i).ArrayFormulas()[it->second];
  }

  // The formula of a taken cell when the host evaluates it: one calling no function the host lacks.
  const std::string* Evaluable(std::uint32_t i) {
    if (evaluable_.size() != nodes_.size()) evaluable_.assign(nodes_.size(), std::nullopt);
    if (!evaluable_[i]) evaluable_[i] = FindEvaluable(i);
    return *evaluable_[i];
  }
  const std::string* FindEvaluable(std::uint32_t i) {
    const DependencyGraph::Formula& f = graph_.Get(nodes_[i]);
    Worksheet& ws = SheetOf(i);
    const std::string* text = ws.Store().Formula(f.row, f.col);
    return text && HostEvaluates(*text) ? text : nullptr;
  }

  // Whether a taken cell keeps the result its file gave it (see BookState::fileResults).
  bool KeepsFileResult(std::uint32_t i) const {
    if (st_.fileResults.empty()) return false;
    const DependencyGraph::Formula& f = graph_.Get(nodes_[i]);
    const auto kept = st_.fileResults.find({st_.sheets[static_cast<std::size_t>(f.sheet)].first, f.row, f.col});
    if (kept == st_.fileResults.end()) return false;
    const std::string* text = SheetOf(i).Store().Formula(f.row, f.col);
    return text && *text == kept->second;
  }

  bool Circular(const std::vector<std::uint32_t>& component) const {
    if (component.size() > 1) return true;
    const std::uint32_t v = component.front();
    for (std::uint32_t e = begin_[v]; e < begin_[v + 1]; ++e)
      if (targets_[e] == v) return true;
    return false;
  }

  // The strongly connected parts of the taken formulas (Tarjan's, without recursion), those read
  // first: a part of one formula that does not read itself is an ordinary formula, any other a
  // circular reference.
  void Order() {
    const std::size_t n = nodes_.size();
    begin_.assign(n + 1, 0);
    for (const auto& [from, to] : edges_) ++begin_[from + 1];
    for (std::size_t i = 0; i < n; ++i) begin_[i + 1] += begin_[i];
    targets_.assign(edges_.size(), 0);
    std::vector<std::uint32_t> fill(begin_.begin(), begin_.end() - 1);
    for (const auto& [from, to] : edges_) targets_[fill[from]++] = to;
    edges_.clear();
    edges_.shrink_to_fit();

    // Started from the last cell in storage order, so that formulas that read nothing of each other
    // come out in storage order (running totals then meet the sum of the area before theirs).
    std::vector<std::uint32_t> starts(n);
    for (std::uint32_t i = 0; i < n; ++i) starts[i] = i;
    auto position = [&](std::uint32_t i) {
      const DependencyGraph::Formula& f = graph_.Get(nodes_[i]);
      return std::tuple(f.sheet, f.row, f.col);
    };
    std::sort(starts.begin(), starts.end(), [&](std::uint32_t a, std::uint32_t b) { return position(a) > position(b); });

    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> index(n, kNone), low(n, 0);
    std::vector<bool> onStack(n, false);
    std::vector<std::uint32_t> stack;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> calls;  // node, next edge
    std::uint32_t counter = 0;
    std::vector<std::vector<std::uint32_t>> emitted;
    for (std::uint32_t s : starts) {
      if (index[s] != kNone) continue;
      auto enter = [&](std::uint32_t v) {
        index[v] = low[v] = counter++;
        stack.push_back(v);
        onStack[v] = true;
        calls.emplace_back(v, begin_[v]);
      };
      enter(s);
      while (!calls.empty()) {
        auto& [v, next] = calls.back();
        if (next < begin_[v + 1]) {
          const std::uint32_t w = targets_[next++];
          if (index[w] == kNone) enter(w);
          else if (onStack[w]) low[v] = std::min(low[v], index[w]);
          continue;
        }
        const std::uint32_t done = v;
        calls.pop_back();
        if (!calls.empty()) low[calls.back().first] = std::min(low[calls.back().first], low[done]);
        if (low[done] != index[done]) continue;
        std::vector<std::uint32_t> component;
        for (;;) {
          const std::uint32_t w = stack.back();
          stack.pop_back();
          onStack[w] = false;
          component.push_back(w);
          if (w == done) break;
        }
        std::sort(component.begin(), component.end(), [&](std::uint32_t a, std::uint32_t b) { return position(a) < position(b); });
        emitted.push_back(std::move(component));
      }
    }
    // Tarjan's gives a part after every part that reads it.
    components_.assign(std::make_move_iterator(emitted.rbegin()), std::make_move_iterator(emitted.rend()));
  }

  void Evaluate(std::uint32_t i, bool keepNameErrors) {
    const std::string* text = Evaluable(i);
    if (!text) return;
    const DependencyGraph::Formula& f = graph_.Get(nodes_[i]);
    Worksheet& ws = SheetOf(i);
    // An array placed earlier in this pass may have covered the cell with one of its values, which
    // takes the cell's own formula away: there is nothing left to evaluate.
    if (ws.Store().Formula(f.row, f.col) != text) return;
    const vb::Variant before = old_[i] ? *old_[i] : vb::Variant();
    // What the file gave a formula calling a function the host lacks stays, over every cell of an
    // array formula too.
    if (KeepsFileResult(i)) {
      ws.Store().SetFormulaValue(f.row, f.col, before);
      return;
    }
    if (ArrayFormulaData* array = ArrayAt(i)) return EvaluateArray(i, *array, *text, keepNameErrors);
    const std::optional<vb::Variant> v = EvaluateKnownFormula(ws, f.row, f.col, *text);
    // A value the host cannot tell (a cell it reads calls a function the host lacks) stays as it was.
    const bool nameError = v && v->IsError() && v->AsErrorCode() == kErrName;
    const bool keep = !v || (keepNameErrors && nameError && !before.IsEmpty());
    ws.Store().SetFormulaValue(f.row, f.col, keep ? before : *v);
  }

  // An array formula: its values over its area. A dynamic array's area first follows the size of
  // its result.
  void EvaluateArray(std::uint32_t i, ArrayFormulaData& array, const std::string& text, bool keepNameErrors) {
    const DependencyGraph::Formula& f = graph_.Get(nodes_[i]);
    Worksheet& ws = SheetOf(i);
    const std::optional<ArrayValues> v = EvaluateKnownArrayFormula(ws, f.row, f.col, text);
    const vb::Variant before = old_[i] ? *old_[i] : vb::Variant();
    const bool nameError = v && v->rows == 1 && v->cols == 1 && v->At(0, 0).IsError() && v->At(0, 0).AsErrorCode() == kErrName;
    if (!v || (keepNameErrors && nameError && !before.IsEmpty())) {
      ws.Store().SetFormulaValue(f.row, f.col, before);
      return;
    }
    if (!array.cellMetadata.empty() && !Spill(f.sheet, ws, array, *v)) return;
    Place(ws.Store(), array.area, *v);
  }

  // Fills an area with an array's values: an array of one row (one column) repeats down the rows
  // (across the columns), a single value fills the area, and a place the array lacks is #N/A.
  static void Place(CellStore& store, const Area& area, const ArrayValues& v) {
    for (long r = 0; r < area.Rows(); ++r)
      for (long c = 0; c < area.Columns(); ++c) {
        const long ir = v.rows == 1 ? 0 : r, ic = v.cols == 1 ? 0 : c;
        const vb::Variant item = ir < v.rows && ic < v.cols ? v.At(ir, ic) : vb::Variant::Error(kErrNA);
        if (r == 0 && c == 0) store.SetFormulaValue(area.row1, area.col1, item);
        else store.SetValue(area.row1 + r, area.col1 + c, item);
      }
  }

  // Gives a dynamic array the area of its result: the cells it needs beyond its area must be empty
  // and no other array's, else it keeps its first cell alone, which shows #SPILL!; the cells it
  // leaves are emptied. False when the spill is blocked.
  bool Spill(int sheet, Worksheet& ws, ArrayFormulaData& array, const ArrayValues& v) {
    const Area old = array.area;
    Area wanted{old.row1, old.col1, old.row1 + v.rows - 1, old.col1 + v.cols - 1};
    if (wanted == old) return true;
    CellStore& store = ws.Store();
    bool free = wanted.row2 <= kMaxRows && wanted.col2 <= kMaxColumns;
    // A dynamic array spills into no table, nor out of one.
    for (const ListObjectData& table : ws.ListObjectList())
      if (table.range.Intersects(wanted)) free = false;
    if (free)
      store.ForEachIn(wanted, [&](const CellEntry& e) {
        if (!old.Contains(e.row, e.col) && (!e.value.IsEmpty() || e.formula)) free = false;
      });
    for (const ArrayFormulaData& other : ws.ArrayFormulas())
      if (free && &other != &array && other.area.Intersects(wanted)) free = false;
    if (!free) wanted = CellArea(old.row1, old.col1);
    std::vector<std::pair<long, long>> left;
    store.ForEachIn(old, [&](const CellEntry& e) {
      if (!wanted.Contains(e.row, e.col)) left.emplace_back(e.row, e.col);
    });
    for (const auto& [row, col] : left) store.ClearContents(row, col);
    array.area = wanted;
    spilled_.emplace_back(sheet, Area{old.row1, old.col1, std::max(old.row2, wanted.row2), std::max(old.col2, wanted.col2)});
    if (!free) store.SetFormulaValue(old.row1, old.col1, vb::Variant::Error(kErrSpill));
    return free;
  }

  // A circular reference evaluated again and again, each formula in storage order, until no value
  // moves by more than the workbook's delta or the count is used up.
  void Iterate(const std::vector<std::uint32_t>& component, const Iteration& iteration, AreaSums& sums) {
    for (long round = 0; round < iteration.count; ++round) {
      double largest = 0;
      for (std::uint32_t i : component) {
        // An array formula in a circular reference keeps its values.
        const std::string* text = Evaluable(i);
        if (!text || ArrayAt(i) || KeepsFileResult(i)) continue;
        const DependencyGraph::Formula& f = graph_.Get(nodes_[i]);
        Worksheet& ws = SheetOf(i);
        sums.Clear();
        const std::optional<vb::Variant> v = EvaluateKnownFormula(ws, f.row, f.col, *text);
        if (!v) continue;
        const vb::Variant before = ws.Store().Value(f.row, f.col);
        const double change = before.IsNumber() && v->IsNumber() ? std::fabs(v->NumberOrZero() - before.NumberOrZero())
                              : before == *v                       ? 0.0
                                                                   : std::numeric_limits<double>::infinity();
        largest = std::max(largest, change);
        ws.Store().SetFormulaValue(f.row, f.col, *v);
      }
      if (largest < iteration.delta) break;
    }
    sums.Clear();
  }

  Workbook& wb_;
  DependencyGraph& graph_;
  const BookState& st_;
  std::vector<Node> nodes_;  // the formulas taken, by their place in this plan
  std::unordered_map<Node, std::uint32_t> dense_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges_;  // (read, reader)
  std::vector<std::uint32_t> begin_, targets_;                  // the edges by the formula read
  std::vector<std::vector<std::uint32_t>> components_;
  std::vector<std::optional<vb::Variant>> old_;
  std::vector<std::optional<const std::string*>> evaluable_;  // Evaluable's answers, once found
  std::unordered_map<int, std::map<std::pair<long, long>, std::size_t>> arrays_;  // anchors by sheet
  std::vector<std::pair<int, Area>> spilled_;
};

// Formulas reading cells whose values a dynamic array's new area changed, evaluated in turn (a few
// rounds at most: a spill changing another's area again and again stops there).
void FollowSpills(Workbook& wb, BookState& st, std::vector<std::pair<int, Area>> spilled) {
  for (int round = 0; round < 8 && !spilled.empty(); ++round) {
    Plan next(wb, st);
    for (const auto& [sheet, area] : spilled)
      for (long row = area.row1; row <= area.row2; ++row)
        for (long col = area.col1; col <= area.col2; ++col) next.SeedReadersOf(sheet, row, col);
    next.Link(true);
    next.Run(false);
    spilled = next.Spilled();
  }
}

// The values a calculation wrote into the cells of array formulas are noted as changes of those
// cells; what they change was evaluated with them, so the notes go.
void ForgetOwnWrites(const Workbook& wb) {
  for (int i = 0; i < wb.SheetCount(); ++i)
    if (Worksheet* ws = WorksheetAt(wb, i); ws && ws->Store().TakingChangeNotes()) ws->Store().TakeChanges();
}

// A graph with more removed formulas than live ones is read anew.
bool Worn(const DependencyGraph& graph) { return graph.Size() > 2 * graph.Alive() + 4096; }

struct SheetChanges {
  int sheet;
  CellStore::Changes changes;
};

}  // namespace

void Recalculate(Workbook& wb, bool full) {
  BookState& st = StateOf(wb);
  bool rebuild = !st.built || full || st.sheets != SheetsOf(wb) || Worn(st.graph);
  std::vector<SheetChanges> notes;
  bool moved = false;
  if (!rebuild) {
    for (int i = 0; i < static_cast<int>(st.sheets.size()); ++i) {
      Worksheet* ws = WorksheetAt(wb, i);
      if (!ws) continue;
      CellStore::Changes changes = ws->Store().TakeChanges();
      if (changes.everything) rebuild = true;
      if (!changes.areas.empty()) moved = true;
      if (!changes.cells.empty() || !changes.areas.empty()) notes.push_back({i, std::move(changes)});
    }
  }
  Plan plan(wb, st);
  if (rebuild) {
    Build(st, wb);
    plan.SeedAll();
  } else {
    const bool namesChanged = st.names != wb.Names();
    // Cells moved or names changed what references mean: every formula is read anew. Otherwise only
    // the formulas of the cells changed are.
    if (moved || namesChanged) {
      Build(st, wb);
    } else {
      for (const SheetChanges& n : notes) {
        const CellStore& store = WorksheetAt(wb, n.sheet)->Store();
        std::unordered_set<std::uint64_t> seen;
        for (const auto& [row, col] : n.changes.cells) {
          if (!seen.insert((static_cast<std::uint64_t>(row) << 16) | static_cast<std::uint64_t>(col)).second) continue;
          if (const std::string* text = store.Formula(row, col)) st.graph.Add(n.sheet, row, col, ReadsOf(*text, wb, n.sheet));
          else st.graph.Remove(n.sheet, row, col);
        }
      }
    }
    for (const SheetChanges& n : notes) {
      for (const auto& [row, col] : n.changes.cells) {
        // A cell given a formula or value of its own keeps no result of the file.
        st.fileResults.erase({st.sheets[static_cast<std::size_t>(n.sheet)].first, row, col});
        Node at = 0;
        if (st.graph.At(n.sheet, row, col, at)) plan.Seed(at);
        plan.SeedReadersOf(n.sheet, row, col);
      }
      for (const Area& area : n.changes.areas) st.graph.ForEachTouching(n.sheet, area, [&](Node m) { plan.Seed(m); });
    }
    if (namesChanged) st.graph.ForEachNameUser([&](Node m) { plan.Seed(m); });
    st.graph.ForEachVolatile([&](Node m) { plan.Seed(m); });
    plan.SeedBlockedSpills();
  }
  plan.Link(true);
  plan.Run(false);
  FollowSpills(wb, st, plan.Spilled());
  ForgetOwnWrites(wb);
}

RangeIndexes* IndexesOf(const Workbook& wb) {
  auto* st = dynamic_cast<BookState*>(wb.CalculationData().get());
  return st ? &st->indexes : nullptr;
}

void CalculateRead(Workbook& wb, bool full) {
  BookState& st = StateOf(wb);
  Build(st, wb);
  st.fileResults.clear();
  for (Node n = 0; n < st.graph.Size(); ++n) {
    const DependencyGraph::Formula& f = st.graph.Get(n);
    const CellStore& store = WorksheetAt(wb, f.sheet)->Store();
    const std::string* text = store.Formula(f.row, f.col);
    if (text && !store.Value(f.row, f.col).IsEmpty() && CallsFunctionBeyondHost(*text, wb))
      st.fileResults.emplace(CellKey{st.sheets[static_cast<std::size_t>(f.sheet)].first, f.row, f.col}, *text);
  }
  Plan plan(wb, st);
  for (Node n = 0; n < st.graph.Size(); ++n) {
    const DependencyGraph::Formula& f = st.graph.Get(n);
    if (full || WorksheetAt(wb, f.sheet)->Store().Value(f.row, f.col).IsEmpty()) plan.Seed(n);
  }
  plan.Link(false);
  plan.Run(true);
  FollowSpills(wb, st, plan.Spilled());
  ForgetOwnWrites(wb);
}

}  // namespace xl::formula
