// The directory of a compound file, read and checked here before the compound-file library reads
// the file: the library walks the directory by recursion, one call per entry, and keeps each
// storage's entries in a list it sorts by insertion, so a file of many nested or side-by-side
// entries would run it out of stack or hold it for minutes. The reader here walks the directory
// without recursion, in time and memory in proportion to the file.
#pragma once

#include <cstddef>
#include <string_view>

namespace xl {

// What a sound directory holds at most. An encrypted workbook's compound file holds about ten
// entries two or three storages deep; these bounds leave room for any file a spreadsheet program
// writes and keep the library's walk short.
inline constexpr std::size_t kCompoundMaxEntries = 2048;
// Links from the root to an entry (a child, a left or a right sibling each count one), as deep as
// the library's recursion goes.
inline constexpr std::size_t kCompoundMaxLinkDepth = 128;

struct CompoundDirectory {
  std::size_t entries = 0;    // entries reached from the root, the root among them
  std::size_t linkDepth = 0;  // the longest chain of links from the root
};

// Reads the directory of a compound file's bytes: the header, the sector allocation table (with its
// extension), the directory's chain of sectors and the tree of entries from the root. False when any
// of them is damaged or out of bounds: a sector outside the file, a chain that loops, an entry
// reached twice (a cycle) or of an unknown kind, a stream larger than the file, more entries or
// deeper links than the bounds above.
bool ReadCompoundDirectory(std::string_view file, CompoundDirectory& directory);

}  // namespace xl
