// The zip package of a workbook file, read part by part into memory through libzip. Parts are
// looked up by their names inside the package; nothing is ever extracted to disk.
#pragma once

#include <filesystem>
#include <string>

struct zip;

namespace xl::xlsx {

class ZipPackage {
 public:
  ZipPackage() = default;
  ~ZipPackage();
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  // Opens a file for reading; false with libzip's reason when it is no zip archive.
  bool Open(const std::filesystem::path& file, std::string& error);
  bool Has(const std::string& part) const;
  // Reads a part whole; false when it is missing or damaged.
  bool Read(const std::string& part, std::string& out) const;

 private:
  zip* archive_ = nullptr;
};

// Replaces (or adds) one part of an existing package in place; false with a reason.
bool ReplacePart(const std::filesystem::path& file, const std::string& part, const std::string& content,
                 std::string& error);

}  // namespace xl::xlsx
