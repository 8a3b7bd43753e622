// Sheets and cells copied into another workbook: their tables under free names, their references
// to the sheets they leave behind as links to their workbook, the names their formulas use.
#include "platform/xl/model/copy_into_book.h"

#include <algorithm>
#include <charconv>

#include "platform/vb/compare.h"
#include "platform/xl/model/copy_links.h"
#include "platform/xl/model/linked_books.h"
#include "platform/xl/model/range_edit_arrays.h"
#include "platform/xl/model/structure_change.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl {
namespace {

bool Same(std::string_view a, std::string_view b) { return vb::StrComp(a, b, vb::CompareMethod::Text) == 0; }

// The file a link to a workbook names: its file, or its name while it has none.
std::string LinkTarget(const Workbook& wb) { return wb.File().empty() ? wb.Name() : wb.File().string(); }

}  // namespace

void FreeCopiedTableNames(Worksheet& copy, const Workbook& into) { FreeCopiedTableNames({&copy}, into); }

void FreeCopiedTableNames(const std::vector<Worksheet*>& copies, const Workbook& into) {
  const std::vector<std::shared_ptr<Worksheet>> sheets = into.Worksheets();
  std::vector<std::string> taken;
  for (const auto& ws : sheets)
    for (const ListObjectData& t : ws->ListObjectList()) taken.push_back(t.name);
  for (const DefinedName& n : into.Names()) taken.push_back(n.name);
  // The copies' own names are kept out too, so that no renaming meets another of their tables.
  for (const Worksheet* copy : copies)
    for (const ListObjectData& t : copy->ListObjectList()) taken.push_back(t.name);
  auto free = [&](const std::string& name) {
    return std::none_of(taken.begin(), taken.end(), [&](const std::string& t) { return Same(t, name); });
  };
  for (Worksheet* copy : copies) {
    for (ListObjectData& table : copy->ListObjectList()) {
      const bool clash = std::any_of(sheets.begin(), sheets.end(), [&](const auto& ws) {
        return std::any_of(ws->ListObjectList().begin(), ws->ListObjectList().end(),
                           [&](const ListObjectData& t) { return Same(t.name, table.name); });
      }) || std::any_of(into.Names().begin(), into.Names().end(), [&](const DefinedName& n) { return Same(n.name, table.name); });
      if (!clash) continue;
      std::string name;
      for (long n = 2; name.empty() || !free(name); ++n) name = table.name + std::to_string(n);
      taken.push_back(name);
      StructureChange renamed;
      renamed.kind = StructureChange::Kind::RenameTable;
      renamed.sheet = table.name;
      renamed.newName = name;
      table.name = name;
      // The copies lie in no workbook yet: only their own formulas are rewritten.
      for (Worksheet* each : copies) MoveWorkbookReferences(*each, renamed);
    }
  }
}

CopyIntoBook::CopyIntoBook(Workbook& source, Workbook& target) : source_(source), target_(target) {
  // The values a link keeps are the ones the source shows now.
  source_.EnsureCalculated();
}

long CopyIntoBook::LinkTo(const std::string& file, const std::string& sheet) {
  LinkedBooks& links = target_.Links();
  std::size_t at = 0;
  // A link the host made to the same file takes the sheet; a link the file came with is left as it
  // was read.
  while (at < links.size() && !((!links[at].madePart.empty() || changed_.count(at)) && links[at].target == file)) ++at;
  if (at == links.size()) {
    LinkedBook& made = links.emplace_back();
    made.target = file;
    changed_.insert(at);
  }
  LinkedBook& book = links[at];
  if (!book.Sheet(sheet)) {
    book.sheets.push_back({sheet, true, {}});
    book.IndexNames();
    changed_.insert(at);
  }
  return static_cast<long>(at + 1);
}

void CopyIntoBook::Keep(long book, const std::string& sheet, const std::pair<long, long>& cell, const vb::Variant& value) {
  const std::size_t at = static_cast<std::size_t>(book - 1);
  LinkedSheet& kept = const_cast<LinkedSheet&>(*target_.Links()[at].Sheet(sheet));
  auto [it, fresh] = kept.cells.try_emplace(cell, value);
  if (!fresh && it->second == value) return;
  it->second = value;
  // Only a link whose values grew is written again.
  changed_.insert(at);
}

long CopyIntoBook::Link(std::string_view prefix, const Area& cells) {
  if (prefix.empty()) return 0;
  if (prefix.front() == '[') {
    // A sheet of a workbook the source links to itself: the target links to that workbook, with
    // the values the source keeps of it.
    const std::size_t close = prefix.find(']');
    if (close == std::string_view::npos) return 0;
    std::size_t number = 0;
    const std::string_view digits = prefix.substr(1, close - 1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || number < 1 || number > source_.Links().size())
      return 0;
    const LinkedBook& from = source_.Links()[number - 1];
    const LinkedSheet* sheet = from.Sheet(prefix.substr(close + 1));
    if (from.target.empty() || !sheet) return 0;
    const long book = LinkTo(from.target, sheet->name);
    for (const auto& [cell, value] : sheet->cells)
      if (cells.Contains(cell.first, cell.second)) Keep(book, sheet->name, cell, value);
    return book;
  }
  Sheet* found = source_.FindSheet(std::string(prefix));
  if (!found || !found->IsWorksheet()) return 0;
  const auto& ws = static_cast<const Worksheet&>(*found);
  const long book = LinkTo(LinkTarget(source_), ws.Name());
  ws.Store().ForEachIn(cells, [&](const CellEntry& e) {
    if (!e.value.IsEmpty()) Keep(book, ws.Name(), {e.row, e.col}, e.value);
  });
  return book;
}

std::string CopyIntoBook::Formula(const std::string& formula, const std::string& fromSheet, const std::string& toSheet,
                                  long sourceRow) {
  CopiedReferences refs;
  refs.row = sourceRow;
  refs.fromSheet = fromSheet;
  refs.toSheet = toSheet;
  refs.source = &source_;
  refs.ownTables = ownTables_;
  refs.link = [&](std::string_view sheet, const Area& cells) { return Link(sheet, cells); };
  refs.name = [&](const std::string& name) {
    if (std::none_of(names_.begin(), names_.end(), [&](const std::string& n) { return Same(n, name); }))
      names_.push_back(name);
  };
  return LinkCopiedFormula(formula, refs);
}

void CopyIntoBook::LinkSheet(Worksheet& copy, const std::string& fromSheet) {
  for (const ListObjectData& t : copy.ListObjectList()) ownTables_.push_back(t.name);
  // Its dynamic arrays named the cell metadata of the workbook left behind: they are marked anew.
  for (ArrayFormulaData& a : copy.ArrayFormulas())
    if (IsDynamicArray(a)) a.cellMetadata = kEnteredDynamicArray;
  std::vector<std::pair<std::pair<long, long>, std::string>> linked;
  copy.Store().ForEachFormula([&](long row, long col, const std::string& formula) {
    std::string text = Formula(formula, fromSheet, copy.Name(), row);
    if (text != formula) linked.push_back({{row, col}, std::move(text)});
  });
  // The formula reads the link, its last value stays: the value the person saw.
  for (const auto& [cell, text] : linked)
    copy.Store().SetFormula(cell.first, cell.second, text, copy.Store().Value(cell.first, cell.second));
  // The formulas of its rules too (a literal list "a,b,c" holds no references).
  auto rule = [&](std::string& formula) {
    if (formula.starts_with("=")) formula = Formula(formula, fromSheet, copy.Name());
  };
  for (FormatConditionRule& r : copy.FormatConditionRules()) {
    rule(r.formula1);
    rule(r.formula2);
  }
  for (ValidationRule& r : copy.Validations()) {
    rule(r.formula1);
    rule(r.formula2);
  }
}

void CopyIntoBook::Finish(long localSheet, const std::string& fromSheet, const std::string& toSheet) {
  const Sheet* from = fromSheet.empty() ? nullptr : source_.FindSheet(fromSheet);
  const long fromPosition = from ? source_.PositionOf(*from) + 1 : 0;
  // The names a sheet copy took along, local to it, read the sheets left behind through the link
  // too; they name the copy already.
  if (from)
    for (DefinedName& n : target_.Names())
      if (n.localSheet == localSheet) n.refersTo = Formula(n.refersTo, toSheet, toSheet);
  // Names met in the names copied are copied too: the list grows as it is gone through.
  for (std::size_t i = 0; i < names_.size(); ++i) {
    const std::string name = names_[i];
    const DefinedName* def = nullptr;
    for (const DefinedName& n : source_.Names())
      if (Same(n.name, name) && (n.localSheet == 0 || n.localSheet == fromPosition))
        if (!def || n.localSheet != 0) def = &n;
    if (!def || (def->localSheet != 0 && from)) continue;
    DefinedName copied = *def;
    copied.refersTo = Formula(def->refersTo, fromSheet, toSheet);
    // A name the sheet has already, or the workbook's own of the same meaning, is used as it is.
    bool held = false, workbookWide = false;
    for (const DefinedName& n : target_.Names()) {
      if (!Same(n.name, name)) continue;
      held = held || n.localSheet == localSheet || (n.localSheet == 0 && n.refersTo == copied.refersTo);
      workbookWide = workbookWide || n.localSheet == 0;
    }
    if (held) continue;
    copied.localSheet = workbookWide ? localSheet : 0;
    target_.Names().push_back(std::move(copied));
  }
  for (std::size_t at : changed_) KeepMadeLink(target_, at);
  changed_.clear();
}

}  // namespace xl
