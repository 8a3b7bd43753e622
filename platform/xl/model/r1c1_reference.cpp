#include "platform/xl/model/r1c1_reference.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl {
namespace {

// One corner: "R2C3", "R2" or "C3". A missing row or column is 0.
bool ParseCorner(std::string_view text, long& row, long& col) {
  row = col = 0;
  std::size_t i = 0;
  auto number = [&](long limit, long& out) {
    std::size_t start = i;
    long value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i - start < 8)
      value = value * 10 + (text[i++] - '0');
    if (i == start || (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))) return false;
    out = value;
    return value >= 1 && value <= limit;
  };
  if (i < text.size() && std::toupper(static_cast<unsigned char>(text[i])) == 'R') {
    ++i;
    if (!number(kMaxRows, row)) return false;
  }
  if (i < text.size() && std::toupper(static_cast<unsigned char>(text[i])) == 'C') {
    ++i;
    if (!number(kMaxColumns, col)) return false;
  }
  return i == text.size() && (row > 0 || col > 0);
}

}  // namespace

std::string AreaAddressR1C1(const Area& area) {
  if (area.IsEntireRows()) {
    const std::string first = "R" + std::to_string(area.row1);
    return area.row1 == area.row2 ? first : first + ":R" + std::to_string(area.row2);
  }
  if (area.IsEntireColumns()) {
    const std::string first = "C" + std::to_string(area.col1);
    return area.col1 == area.col2 ? first : first + ":C" + std::to_string(area.col2);
  }
  const std::string first = "R" + std::to_string(area.row1) + "C" + std::to_string(area.col1);
  if (area.IsSingleCell()) return first;
  return first + ":R" + std::to_string(area.row2) + "C" + std::to_string(area.col2);
}

bool ParseAreaR1C1(std::string_view text, Area& out) {
  const std::size_t colon = text.find(':');
  long r1 = 0, c1 = 0, r2 = 0, c2 = 0;
  if (!ParseCorner(text.substr(0, colon), r1, c1)) return false;
  if (colon == std::string_view::npos) {
    r2 = r1, c2 = c1;
  } else if (!ParseCorner(text.substr(colon + 1), r2, c2)) {
    return false;
  }
  // Both corners of one kind: cells, whole rows or whole columns.
  if ((r1 > 0) != (r2 > 0) || (c1 > 0) != (c2 > 0)) return false;
  if (r1 == 0) r1 = 1, r2 = kMaxRows;
  if (c1 == 0) c1 = 1, c2 = kMaxColumns;
  out = Area{std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
  return true;
}

std::string AddressR1C1(const Range& range, bool external) {
  std::string address;
  for (const Area& a : range.AreaList()) address += (address.empty() ? "" : ",") + AreaAddressR1C1(a);
  if (!external || range.IsNothing()) return address;
  // The A1 address with its sheet prefix gives the prefix.
  const std::string a1 = range.Address(true, true, true);
  return a1.substr(0, a1.rfind('!') + 1) + address;
}

void Goto(Application& app, const std::string& reference) {
  const char* const kRefused = "应用程序定义或对象定义错误";
  std::string text = reference;
  if (!text.empty() && text.front() == '=') text.erase(0, 1);
  const std::size_t bang = text.rfind('!');
  Worksheet* sheet = app.ActiveWorksheet();
  if (bang != std::string::npos) {
    std::string name = text.substr(0, bang);
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') {
      name = name.substr(1, name.size() - 2);
      for (std::size_t at = name.find("''"); at != std::string::npos; at = name.find("''", at + 1)) name.erase(at, 1);
    }
    Workbook* book = app.ActiveWorkbook();
    if (!name.empty() && name.front() == '[') {
      const std::size_t close = name.find(']');
      book = close == std::string::npos ? nullptr : app.Workbooks().Find(name.substr(1, close - 1));
      if (close != std::string::npos) name.erase(0, close + 1);
    }
    Sheet* named = book ? book->FindSheet(name) : nullptr;
    if (named == nullptr || !named->IsWorksheet()) throw HostError(kRefused);
    sheet = static_cast<Worksheet*>(named);
    text.erase(0, bang + 1);
  }
  if (sheet == nullptr) throw HostError(kRefused);
  std::vector<Area> areas;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    Area area;
    if (!ParseAreaR1C1(std::string_view(text).substr(start, comma - start), area)) throw HostError(kRefused);
    areas.push_back(area);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  app.Goto(Range(sheet->Self(), areas));
}

}  // namespace xl
