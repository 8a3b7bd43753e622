// Indexes of the values of long lines of cells (a part of one column or one row of a sheet), so that
// exact lookups (VLOOKUP, MATCH, XLOOKUP, …) and criteria (COUNTIF, SUMIFS, the database functions,
// …) find the cells holding a value without reading every cell of their range.
//
// An index hands over candidates: the places whose value hashes as the value sought (EqualityHash),
// a superset of those equal to it; the function then tests each candidate with its own rule (a
// lookup's equality, Criterion::Matches), so that what it finds is what reading every cell finds,
// in the same order. An index is kept with the stamps its cells' columns had when it was made
// (CellStore::StampOf): any change of a cell's value in those columns, a formula's result written
// into one included, and any move of cells (rows or columns inserted or deleted) give them a new
// stamp, and the index is made again on its next use. It belongs to the store by the store's
// identity, never by the sheet's name or place, so renamed, moved and deleted sheets need nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/vb/variant.h"
#include "platform/xl/model/address.h"

namespace xl {
class CellStore;
}

namespace xl::formula {

// The cells of one line that hold a value, by the hash of their value.
class LineIndex {
 public:
  // Reads the line's cells from the store; false when one of them is a formula without a value
  // (one not evaluated yet: reading the cells evaluates it).
  bool Read(const CellStore& store, const Area& line);
  // The places (0-based along the line, ascending) of the cells whose value hashes as v does:
  // every cell holding a value equal to v, of v's kind, is among them.
  std::span<const std::uint32_t> Candidates(const vb::Variant& v) const;
  // The places of the cells holding a text, ascending.
  std::span<const std::uint32_t> Texts() const { return texts_; }
  // The memory the index takes.
  std::size_t Bytes() const;

 private:
  std::vector<std::uint64_t> hashes_;  // ascending
  std::vector<std::uint32_t> places_;  // beside hashes_, ascending within one hash
  std::vector<std::uint32_t> texts_;
};

// The indexes kept of a workbook's lines.
class RangeIndexes {
 public:
  // The index of a line of a store's cells. A line is indexed the second time it is asked for with
  // its columns' stamps unchanged (a range read once is read faster than indexed; one whose cells
  // change between reads, as a running count over the cells above it, never is). Null when there is
  // no index to use: the line is short, asked for the first time since its cells changed, or holds
  // a formula without a value; the caller then reads the cells.
  std::shared_ptr<const LineIndex> Find(const CellStore& store, const Area& line);
  // Forgets the indexes of every store but those of these identities (the sheets that remain).
  void KeepOnly(std::span<const std::uint64_t> identities);
  // The memory the indexes take, and how many there are.
  std::size_t Bytes() const { return bytes_; }
  std::size_t Count() const;

 private:
  struct Key {
    std::uint64_t store;
    long row1, col1, row2, col2;
    bool operator==(const Key&) const = default;
  };
  struct Hash {
    std::size_t operator()(const Key& k) const;
  };
  struct Entry {
    std::uint64_t stamp = 0;                  // the columns' stamp when the line was last asked for
    std::shared_ptr<const LineIndex> index;   // null until made
    bool unreadable = false;                  // held a formula without a value at that stamp
    std::uint64_t lastUse = 0;
  };
  void Drop(Entry& e);
  // Forgets the least recently used indexes while they take more memory, or lines more room, than
  // the bounds allow.
  void Trim();

  std::unordered_map<Key, Entry, Hash> entries_;
  std::uint64_t uses_ = 0;
  std::size_t bytes_ = 0;
};

// Whether functions use the indexes at all (on unless a comparison with reading every cell, in a
// test or a benchmark, switches them off).
bool& RangeIndexesInUse();

}  // namespace xl::formula
