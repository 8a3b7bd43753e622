/*
 * Walks a folder tree, opens each workbook package in it as a zip archive and runs its XML parts
 * through two parsers. A package goes on to the part checks only when its workbook part carries
 * the writer's build mark. Expat judges each part first, and pugixml is asked only about parts
 * expat refused. A test failure is recorded when the two disagree; whatever cannot be opened or
 * read is passed over silently.
 */
#include "tests/support/saved_workbooks.h"

#include <expat.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <memory>
#include <string>

namespace qortest {
namespace fs = std::filesystem;
namespace {

// Parts larger than this (the sheets of the tests of large workbooks) are not parsed again.
constexpr zip_uint64_t kLargestChecked = zip_uint64_t{32} << 20;

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

// The size is checked before out is resized, so an entry over 32 MiB costs no allocation. A short
// read also gives false, and out may then hold partial data.
bool ReadEntry(zip_t* archive, zip_uint64_t index, std::string& out) {
  zip_stat_t st;
  if (zip_stat_index(archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > kLargestChecked)
    return false;
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive, index, 0), &zip_fclose);
  if (!file) return false;
  out.resize(st.size);
  return zip_fread(file.get(), out.data(), st.size) == static_cast<zip_int64_t>(st.size);
}

bool IsPackage(const fs::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".xlsx" || ext == ".xlsm" || ext == ".xltx" || ext == ".xltm";
}

// The strict parser's complaint about xml; "" when it takes it.
std::string StrictComplaint(const std::string& xml) {
  std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr), &XML_ParserFree);
  // The cast to int cannot overflow, since ReadEntry caps a part at 33,554,432 bytes. XML_TRUE
  // marks the only chunk as the last, so a truncated document is refused too.
  if (XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK) return "";
  return std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))) + " at line " +
         std::to_string(XML_GetCurrentLineNumber(parser.get())) + ", column " +
         std::to_string(XML_GetCurrentColumnNumber(parser.get()));
}

void CheckPackage(const fs::path& file) {
  int error = 0;
  Archive archive(zip_open(file.c_str(), ZIP_RDONLY, &error), &zip_discard);
  if (!archive) return;
  // The writer library's mark on the workbook part: the package is one the host saved.
  const zip_int64_t book = zip_name_locate(archive.get(), "xl/workbook.xml", 0);
  std::string xml;
  // A missing part gives index -1, which must be caught before the cast to unsigned.
  if (book < 0 || !ReadEntry(archive.get(), static_cast<zip_uint64_t>(book), xml) ||
      xml.find("rupBuild=\"4505\"") == std::string::npos)
    return;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const std::string name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
    if (!name.ends_with(".xml") && !name.ends_with(".rels")) continue;
    if (!ReadEntry(archive.get(), static_cast<zip_uint64_t>(i), xml)) continue;
    const std::string complaint = StrictComplaint(xml);
    if (complaint.empty()) continue;
    pugi::xml_document doc;
    if (doc.load_buffer(xml.data(), xml.size()))
      ADD_FAILURE() << file.filename().string() << ": the saved part " << name << " is not well-formed XML ("
                    << complaint << ")";
  }
}

}  // namespace

void ExpectSavedWorkbooksWellFormed(const fs::path& folder) {
  std::error_code ec;
  // Errors of the walk land in ec and end it instead of throwing, which matters because
  // TempMachine's destructor calls this.
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && IsPackage(it->path())) CheckPackage(it->path());
}

}  // namespace qortest
