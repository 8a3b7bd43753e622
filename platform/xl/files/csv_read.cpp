#include "platform/xl/files/csv_read.h"

#include <fstream>
#include <sstream>

#include "platform/vb/cp936.h"
#include "platform/vb/utf8.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl {

namespace {

bool IsUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (more < 0 || i + more >= s.size()) return false;
    for (int k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += more + 1;
  }
  return true;
}

}  // namespace

std::string CsvFileText(const std::string& bytes) {
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return bytes.substr(3);
  if (IsUtf8(bytes)) return bytes;
  return vb::FromCp936(bytes);
}

std::vector<std::vector<std::string>> ParseCsv(std::string_view text, char separator) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false, fieldStarted = false;
  auto endField = [&] {
    record.push_back(std::move(field));
    field.clear();
    fieldStarted = false;
  };
  auto endRecord = [&] {
    endField();
    records.push_back(std::move(record));
    record.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
      continue;
    }
    if (c == '"' && !fieldStarted) {
      quoted = true;
      fieldStarted = true;
    } else if (c == separator) {
      endField();
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRecord();
    } else {
      field += c;
      fieldStarted = true;
    }
  }
  if (fieldStarted || !field.empty() || !record.empty()) endRecord();
  return records;
}

std::shared_ptr<Workbook> ReadCsvWorkbook(const std::filesystem::path& file, char separator) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw HostError("无法打开文件\"" + file.filename().string() + "\"。");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  auto wb = std::make_shared<Workbook>();
  auto ws = std::make_shared<Worksheet>(wb->StyleTablePtr());
  ws->SetNameUnchecked(vb::Utf16Left(file.stem().string(), xl::kMaxSheetNameUnits));
  wb->AppendSheet(ws);
  const auto records = ParseCsv(CsvFileText(bytes.str()), separator);
  for (std::size_t r = 0; r < records.size(); ++r)
    for (std::size_t c = 0; c < records[r].size(); ++c)
      if (!records[r][c].empty())
        ws->Cells(static_cast<long>(r) + 1, static_cast<long>(c) + 1).Type(records[r][c], false);
  return wb;
}

}  // namespace xl
