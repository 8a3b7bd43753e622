// A sheet part's defaults (<sheetFormatPr>) and columns (<cols>) written from the model: widths in
// the file's units, as the file the sheet came from gave them while the model's width is still the
// one read from there, so that a width between two whole pixels comes back as it was.
#include <algorithm>
#include <charconv>
#include <iterator>

#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/files/parts/xlsx_write.h"

namespace xl::xlsx {
namespace {

// Builds two pieces of a sheet part as text from the model: its default format and its column
// list. Numbers in both go through AppendAttribute as doubles. Columns first pass through
// ForEachColumnRange, so neighbours with equal settings share one element. Outline levels are held
// to 0 to 7 in both pieces.
void AppendAttribute(std::string& out, const char* name, double value) {
  char buffer[32];
  // Without a precision this gives the shortest text that reads back as the same double, with a
  // dot in any locale.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out += ' ';
  out += name;
  out += "=\"";
  out.append(buffer, ec == std::errc() ? end : buffer);
  out += '"';
}

template <class Infos>
int DeepestOutline(const Infos& infos) {
  int level = 0;
  // Levels 0, 3 and 9 give 7; no infos give 0, and the caller then leaves the attribute out.
  for (const auto& [at, info] : infos) level = std::max(level, std::clamp(info.outlineLevel, 0, 7));
  return level;
}

}  // namespace

// Returns -1, so that no defaultColWidth is written, when the file gave no width and the model
// still has the built-in one.
double SheetCells::FileStandardWidth() const {
  const bool given = sheet_.Defaults().fileStandardWidth >= 0;
  return given || sheet_.StandardWidth() != kStandardColumnWidth ? StandardFileWidth(sheet_) : -1;
}

std::string SheetCells::SheetFormatXml() const {
  const SheetDefaults& d = sheet_.Defaults();
  std::string out = "<sheetFormatPr";
  if (d.baseColumnWidth >= 0) AppendAttribute(out, "baseColWidth", d.baseColumnWidth);
  if (const double width = FileStandardWidth(); width >= 0) AppendAttribute(out, "defaultColWidth", width);
  AppendAttribute(out, "defaultRowHeight", sheet_.StandardHeight());
  if (d.customHeight) out += " customHeight=\"1\"";
  if (d.rowsHidden) out += " zeroHeight=\"1\"";
  if (d.thickTop) out += " thickTop=\"1\"";
  if (d.thickBottom) out += " thickBottom=\"1\"";
  if (const int level = DeepestOutline(sheet_.RowInfos())) AppendAttribute(out, "outlineLevelRow", level);
  if (const int level = DeepestOutline(sheet_.ColumnInfos())) AppendAttribute(out, "outlineLevelCol", level);
  return out + "/>";
}

void ForEachColumnRange(const std::map<long, ColumnInfo>& columns,
                        const std::function<void(long first, long last, const ColumnInfo& info)>& each) {
  for (auto it = columns.begin(); it != columns.end();) {
    auto last = it;
    // Ranges break at a gap in the numbers or a change of settings: equal columns 2, 3 and 5 give
    // 2-3 and 5-5.
    while (std::next(last) != columns.end() && std::next(last)->first == last->first + 1 &&
           std::next(last)->second == it->second)
      ++last;
    each(it->first, last->first, it->second);
    it = std::next(last);
  }
}

std::string SheetCells::ColumnsXml() const {
  const auto& cols = sheet_.ColumnInfos();
  if (cols.empty()) return "";
  const double standard = StandardFileWidth(sheet_);
  std::string out = "<cols>";
  ForEachColumnRange(cols, [&](long first, long last, const ColumnInfo& info) {
    double width = standard;
    bool custom = false;
    // The file's width is used only while converting it again gives the model's width; once that
    // has changed, the model's is converted instead. With neither, the standard width stays, not
    // marked custom.
    if (info.fileWidth >= 0 && info.width == ColumnWidthRead(info.fileWidth, info.hidden)) {
      width = info.fileWidth;
      custom = info.fileCustomWidth;
    } else if (info.width >= 0) {
      width = FileWidth(info.width);
      custom = true;
    }
    AppendAttribute(out += "<col", "min", first);
    AppendAttribute(out, "max", last);
    AppendAttribute(out, "width", width);
    if (const int xf = Xf(info.style, kPlain); xf != 0) AppendAttribute(out, "style", xf);
    if (info.hidden) out += " hidden=\"1\"";
    if (custom) out += " customWidth=\"1\"";
    if (info.outlineLevel > 0) AppendAttribute(out, "outlineLevel", std::clamp(info.outlineLevel, 0, 7));
    if (info.collapsed) out += " collapsed=\"1\"";
    out += "/>";
  });
  return out + "</cols>";
}

}  // namespace xl::xlsx
