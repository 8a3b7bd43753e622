/*
 * Gives a sheet a picture by writing a tiny embedded PNG to disk and inserting that file.
 */
#include "tests/walk/walk_file_sheets.h"

#include <fstream>
#include <string>

#include "platform/xl/model/picture.h"

namespace qortest {

// The length 69 is needed: the bytes hold zeros, and without it the string would end after 8.
void AddPersonsPicture(xl::Worksheet& sheet, const std::filesystem::path& folder) {
  // One green pixel.
  static const std::string kPng(
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00"
      "\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x00\x03\x01\x01\x00\xc9"
      "\xfe\x92\xef\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
      69);
  // The folder must already exist; the temporary stream closes before AddPicture runs.
  const std::filesystem::path file = folder / "person.png";
  std::ofstream(file, std::ios::binary) << kPng;
  xl::AddPicture(sheet, file.string(), 0, -1, 300, 10, 40, 40);
}

}  // namespace qortest
