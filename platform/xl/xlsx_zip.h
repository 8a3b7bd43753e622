// The zip package of a workbook file, read part by part into memory through libzip. Parts are
// looked up by their names inside the package; nothing is ever extracted to disk.
//
// A part is inflated whole into memory, so the sizes a part may inflate to are limited: a package
// whose part would grow beyond them (a "zip bomb": a few megabytes that inflate to gigabytes of
// blanks) is refused as damaged before it is inflated, and a part that inflates to more than it
// declares is cut off at once. The limits leave room for large real workbooks: their sheets
// compress some 8 to 15 times, and 400,000 rows of 5 cells make some 100 MB of sheet.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct zip;

namespace xl::xlsx {

// The largest part a package may hold, inflated.
inline constexpr std::uint64_t kMaxPartSize = std::uint64_t{1} << 30;
// Parts up to this size may compress at any ratio; larger ones at most kMaxCompressionRatio to 1.
inline constexpr std::uint64_t kRatioFreePartSize = std::uint64_t{16} << 20;
inline constexpr std::uint64_t kMaxCompressionRatio = 100;

class ZipPackage {
 public:
  ZipPackage() = default;
  ~ZipPackage();
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  // Opens a file for reading; false with libzip's reason when it is no zip archive.
  bool Open(const std::filesystem::path& file, std::string& error);
  bool Has(const std::string& part) const;
  // Reads a part whole; false when it is missing or damaged, or would inflate beyond the limits.
  bool Read(const std::string& part, std::string& out) const;

 private:
  zip* archive_ = nullptr;
};

// Replaces (or adds) one part of an existing package in place; false with a reason.
bool ReplacePart(const std::filesystem::path& file, const std::string& part, const std::string& content,
                 std::string& error);

}  // namespace xl::xlsx
