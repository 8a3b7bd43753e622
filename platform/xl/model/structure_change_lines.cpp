// Where the positions of a row or column change go: inserted positions push those after them on,
// deleted runs close up, each position moved once however many runs the change deletes.
#include <algorithm>

#include "platform/xl/model/structure_change.h"

namespace xl {

// A deletion of 3 positions at 5 becomes the single run 5…7. With a count of 0 or less no run is
// made, so RunCount() is 0 and every position stays where it is.
StructureChange StructureChange::Lines(bool rows, bool insert, const std::string& sheet, long at, long count,
                                       long bandLo, long bandHi) {
  StructureChange c;
  c.kind = rows ? Kind::Rows : Kind::Columns;
  c.sheet = sheet;
  c.insert = insert;
  c.at = at;
  c.count = count;
  c.bandLo = bandLo;
  c.bandHi = bandHi;
  if (!insert && count > 0) {
    c.runs = std::make_shared<const std::vector<DeletedRun>>(1, DeletedRun{at, at + count - 1, 0});
    c.runEnd = 1;
  }
  return c;
}

// Adds up the lengths as it goes: runs 3…4 and 8…8 get before 0 and 2, and count becomes 3.
StructureChange StructureChange::DeletedRows(const std::string& sheet, const std::vector<std::pair<long, long>>& runs) {
  std::vector<DeletedRun> deleted;
  deleted.reserve(runs.size());
  long before = 0;
  for (const auto& [first, last] : runs) {
    deleted.push_back({first, last, before});
    before += last - first + 1;
  }
  // The count of 0 keeps Lines from making a run of its own; count and runs are set below.
  StructureChange c = Lines(true, false, sheet, deleted.empty() ? 0 : deleted.front().first, 0, 1, kMaxColumns);
  c.count = before;
  c.runEnd = deleted.size();
  c.runs = std::make_shared<const std::vector<DeletedRun>>(std::move(deleted));
  return c;
}

DeletedRun StructureChange::Run(std::size_t i) const {
  DeletedRun run = (*runs)[runBegin + i];
  run.before = DeletedBefore(i);
  return run;
}

// The part shares the run list and narrows only the window runBegin…runEnd. Both bounds are
// clamped, and a to below from gives an empty part.
StructureChange StructureChange::Runs(std::size_t from, std::size_t to) const {
  StructureChange part = *this;
  part.runBegin = runBegin + std::min(from, RunCount());
  part.runEnd = std::max(part.runBegin, runBegin + std::min(to, RunCount()));
  part.at = part.RunCount() > 0 ? part.Run(0).first : at;
  part.count = part.DeletedBefore(part.RunCount());
  return part;
}

// The stored before counts from the start of the shared list, so the window's first run is
// subtracted. An i of RunCount() or more gives the whole window's total.
long StructureChange::DeletedBefore(std::size_t i) const {
  if (i == 0 || RunCount() == 0) return 0;
  const DeletedRun& first = (*runs)[runBegin];
  if (i < RunCount()) return (*runs)[runBegin + i].before - first.before;
  const DeletedRun& last = (*runs)[runEnd - 1];
  return last.before - first.before + (last.last - last.first + 1);
}

std::size_t StructureChange::RunFrom(long p) const {
  if (RunCount() == 0) return 0;
  const auto begin = runs->begin() + static_cast<std::ptrdiff_t>(runBegin);
  const auto end = runs->begin() + static_cast<std::ptrdiff_t>(runEnd);
  // A binary search, which needs the runs ascending and apart.
  return static_cast<std::size_t>(std::partition_point(begin, end, [p](const DeletedRun& r) { return r.last < p; }) - begin);
}

long StructureChange::RunHolding(long p) const {
  if (insert) return -1;
  const std::size_t i = RunFrom(p);
  return i < RunCount() && (*runs)[runBegin + i].first <= p ? static_cast<long>(i) : -1;
}

// With runs 3…4 and 8…8 deleted, 4 gives 0, 6 gives 4 and 9 gives 6.
long StructureChange::Moved(long p) const {
  if (insert) return p >= at ? p + count : p;
  const std::size_t i = RunFrom(p);
  if (i < RunCount() && (*runs)[runBegin + i].first <= p) return 0;
  return p - DeletedBefore(i);
}

long StructureChange::MovedOrNext(long p) const {
  const long run = RunHolding(p);
  if (run < 0) return Moved(p);
  return (*runs)[runBegin + static_cast<std::size_t>(run)].first - DeletedBefore(static_cast<std::size_t>(run));
}

long StructureChange::MovedOrPrevious(long p) const { return RunHolding(p) < 0 ? Moved(p) : MovedOrNext(p) - 1; }

// With runs 3…4 and 8…8 deleted, the span 3…8 becomes 3…5. The span 3…4 gives 3 and 2, which
// cross, so the result is false and p1 and p2 keep their values.
bool StructureChange::MovedSpan(long& p1, long& p2) const {
  const long n1 = MovedOrNext(p1), n2 = MovedOrPrevious(p2);
  if (n2 < n1) return false;
  p1 = n1;
  p2 = n2;
  return true;
}

// One run decides: runs stand apart, so unless the first one reaching p1 covers the whole span,
// some position of it survives.
bool StructureChange::DeletesPartOf(long p1, long p2) const {
  if (insert) return false;
  const std::size_t i = RunFrom(p1);
  if (i >= RunCount()) return false;
  const DeletedRun& run = (*runs)[runBegin + i];
  if (run.first > p2) return false;
  return !(run.first <= p1 && run.last >= p2);
}

}  // namespace xl
