/*
 * Sums up the cells of a range by fill or font colour and writes the result as a small table on a
 * sheet. WriteColourStatistics narrows the data to visible used cells, tallies them by colour in
 * one walk, gets maxima and minima from two further walks by ColourExtremes, and then writes
 * header, body and colour samples. NumericValue decides for all these walks what counts as a
 * number, so average, maximum and minimum rest on the same cells. Host events and screen drawing
 * are off while it works, and host writes go through one WriteRefusals.
 */
#include "addin/tools/colour_statistics.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/tools/dialog_idioms.h"
#include "addin/tools/write_refusals.h"
#include "platform/vb/color.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/worksheet.h"

namespace qor::tools {

std::string ColourKey(long colour) { return std::to_string(colour); }

// Only an exact match has a name; a shade one step away from a listed colour already gives "其它".
std::string ColourName(long colour) {
  static const struct {
    long colour;
    const char* name;
  } kNames[] = {
      {vb::RGB(0, 0, 0), "黑色"},       {vb::RGB(255, 192, 0), "橙色"},   {vb::RGB(255, 0, 0), "红色"},
      {vb::RGB(0, 176, 80), "绿色"},    {vb::RGB(146, 208, 80), "浅绿色"}, {vb::RGB(0, 112, 192), "蓝色"},
      {vb::RGB(0, 176, 240), "浅蓝色"}, {vb::RGB(255, 255, 0), "黄色"},   {vb::RGB(255, 255, 255), "白色"},
  };
  for (const auto& entry : kNames)
    if (entry.colour == colour) return entry.name;
  return "其它";
}

// Cells come area by area in the range's own order and row by row within each, which fixes the
// order in which colours are first met and so the order of the result rows.
void ForEachCell(const xl::Range& range, const std::function<void(const xl::Range& cell)>& visit) {
  for (const xl::Area& area : range.AreaList())
    for (long r = area.row1; r <= area.row2; ++r)
      for (long c = area.col1; c <= area.col2; ++c) visit(range.Parent().Cells(r, c));
}

long CellColour(const xl::Range& cell, bool fontColour) {
  return fontColour ? cell.Font().Color() : cell.Interior().Color();
}

namespace {

// The numeric value of a cell when it counts as a number: a number, a logical value, a blank or a
// text that reads as one; its value is that of the leading digits of its text (a blank and a logical
// value are 0).
std::optional<double> NumericValue(const vb::Variant& value) {
  if (!vb::IsNumeric(value)) return std::nullopt;
  return vb::Val(vb::CStr(value));
}

// The average stays empty until a first numeric cell arrives, which keeps a colour holding only
// texts apart from one whose numbers average 0.
struct ColourTally {
  long colour = 0;
  double sum = 0;
  long count = 0;
  long nonNumeric = 0;
  std::optional<double> average;
};

// The cells the statistics visit: those of the data range inside its sheet's used range that are
// not hidden. Nothing when there is none.
xl::Range VisitedCells(const xl::Range& data) {
  xl::Worksheet& sheet = data.Parent();
  // Cutting the data to the used range keeps a pick of whole columns or rows from visiting every
  // cell of the sheet.
  const xl::Range inside = Host().Intersect(data, sheet.UsedRange());
  if (inside.IsNothing()) return inside;
  if (inside.AreasCount() == 1 && inside.FirstArea().IsSingleCell()) {
    // A single cell counts alone (the host's visible-cell request would widen it to the sheet).
    const bool hidden = inside.EntireRow().Hidden() || inside.EntireColumn().Hidden();
    return hidden ? xl::Range() : inside;
  }
  try {
    return inside.SpecialCells(xl::xlCellTypeVisible);
  } catch (...) {
    // The host raises an error when no cell is visible; here that becomes the same empty range as
    // data outside the used range.
    return xl::Range();
  }
}

}  // namespace

// A colour with no numeric cell gets no entry, so the caller must look colours up rather than
// assume they are there.
std::map<long, double> ColourExtremes(const xl::Range& cells, bool fontColour, bool largest) {
  std::map<long, double> extremes;
  ForEachCell(cells, [&](const xl::Range& cell) {
    const std::optional<double> number = NumericValue(cell.Value());
    if (!number) return;
    const long colour = CellColour(cell, fontColour);
    auto [it, added] = extremes.emplace(colour, *number);
    // The first number of a colour is its starting value, so no artificial minimum or maximum is
    // needed, and negative numbers compare correctly.
    if (!added && (largest ? *number > it->second : *number < it->second)) it->second = *number;
  });
  return extremes;
}

// Only the top left cell of the target matters; the table grows from there by one row per colour.
// With cells 4, 8 and a blank of one colour, the blank counts as 0: sum 12, count 3, average 4,
// maximum 8, minimum 0.
bool WriteColourStatistics(const xl::Range& data, const xl::Range& target, const StatisticsChoice& choice) {
  State().EventsSuspended = true;
  Host().SetScreenUpdating(false);
  const char* const statistics[5] = {"求和", "计数", "平均值", "最大值", "最小值"};
  // Holds the positions of the ticked statistics in ascending order, and header and body both go
  // through it, so their columns line up. With the first and third ticked it is 0 and 2, and the
  // table is four columns wide.
  std::vector<int> ticked;
  for (int i = 0; i < 5; ++i)
    if (choice.ticked[i]) ticked.push_back(i);
  const xl::Range corner = target.Parent().Cells(target.Row(), target.Column());
  const long width = static_cast<long>(ticked.size()) + 2;
  vb::Array header(1, 1, 1, width);
  header(1, 1) = "颜色";
  header(1, 2) = "颜 色";
  for (std::size_t k = 0; k < ticked.size(); ++k) header(1, long(k) + 3) = statistics[ticked[k]];
  // A write the host refuses (a protected target) is skipped; when it refused them all, the person
  // is told why no statistics appeared.
  WriteRefusals refusals;
  refusals.Run([&] { xl::PutEntered(corner.Resize(1, width), vb::Variant(header)); });

  const xl::Range cells = VisitedCells(data);
  if (cells.IsNothing()) return false;
  std::vector<ColourTally> tallies;
  // Maps a colour to its index in the tallies and not to an address, because the vector may move
  // its elements as it grows. The vector itself keeps the colours in the order they were first
  // met.
  std::unordered_map<long, std::size_t> byColour;
  ForEachCell(cells, [&](const xl::Range& cell) {
    const long colour = CellColour(cell, choice.fontColour);
    auto [it, added] = byColour.emplace(colour, tallies.size());
    if (added) {
      ColourTally first;
      first.colour = colour;
      tallies.push_back(first);
    }
    ColourTally& tally = tallies[it->second];
    ++tally.count;
    if (const std::optional<double> number = NumericValue(cell.Value()))
      tally.sum += *number;
    else
      ++tally.nonNumeric;
    // The test avoids a division by zero while a colour has only non-numeric cells. Texts are part
    // of the count but not of the divisor.
    if (tally.count - tally.nonNumeric > 0) tally.average = tally.sum / (tally.count - tally.nonNumeric);
  });
  const std::map<long, double> maxima = ColourExtremes(cells, choice.fontColour, true);
  const std::map<long, double> minima = ColourExtremes(cells, choice.fontColour, false);

  const long rows = static_cast<long>(tallies.size());
  // One column narrower than the header, since the first column of the table takes a fill colour
  // and no value; the body therefore starts one row down and one column right of the corner.
  vb::Array body(1, rows, 1, width - 1);
  for (long r = 1; r <= rows; ++r) {
    const ColourTally& tally = tallies[r - 1];
    body(r, 1) = ColourName(tally.colour);
    // A colour without numbers gives an empty value here, so its maximum and minimum stay blank
    // instead of showing 0.
    auto found = [&](const std::map<long, double>& map) {
      auto it = map.find(tally.colour);
      return it == map.end() ? vb::Variant() : vb::Variant(it->second);
    };
    // The order must match the names in the statistics array and the positions in choice.ticked,
    // since the same index picks from all three.
    const vb::Variant values[5] = {vb::Variant(tally.sum), vb::Variant(tally.count),
                                   tally.average ? vb::Variant(*tally.average) : vb::Variant(), found(maxima),
                                   found(minima)};
    for (std::size_t k = 0; k < ticked.size(); ++k) body(r, long(k) + 2) = values[ticked[k]];
  }
  refusals.Run([&] { xl::PutEntered(corner.Offset(1, 1).Resize(rows, width - 1), vb::Variant(body)); });
  // Each sample is a write of its own, so one refused cell does not keep the other rows from
  // getting their colour.
  for (long r = 1; r <= rows; ++r)
    refusals.Run([&] { corner.Offset(r, 0).Interior().SetColor(tallies[r - 1].colour); });

  // Drawing and events are back on before the refusals are told, so the person sees the sheet as
  // it now stands behind the notice.
  Host().SetScreenUpdating(true);
  State().EventsSuspended = false;
  refusals.TellWhenNothingWritten();
  return true;
}

}  // namespace qor::tools
