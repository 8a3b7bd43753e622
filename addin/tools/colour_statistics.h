// Statistics of cells by colour: sum, count, average, maximum and minimum of the visible cells of a
// range per fill or font colour, written as a small table with a swatch and the colour's name.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/xl/model/range.h"

namespace qor::tools {

// The decimal text of a colour number (the key of a colour).
std::string ColourKey(long colour);
// The Chinese name of the ten colours the table knows, "其它" for any other.
std::string ColourName(long colour);

// Every cell of a range, area by area, row by row, left to right.
void ForEachCell(const xl::Range& range, const std::function<void(const xl::Range& cell)>& visit);

// The fill colour of a cell, or its font colour.
long CellColour(const xl::Range& cell, bool fontColour);

// The largest (or smallest) numeric value of each colour among the numeric cells of a range.
std::map<long, double> ColourExtremes(const xl::Range& cells, bool fontColour, bool largest);

struct StatisticsChoice {
  bool fontColour = false;
  bool ticked[5] = {};  // 求和, 计数, 平均值, 最大值, 最小值
};

// Writes the header at the target's first cell, then, for the visible cells of the data range
// inside its sheet's used range, one row per colour in the order first met, with the colours as
// fills in the target's column. False, after the header, when no such cell is there. Sets
// EventsSuspended and turns screen updating off while it writes; a completed run clears and turns
// them back. When the host refused every write (a protected target), its refusal is told once.
bool WriteColourStatistics(const xl::Range& data, const xl::Range& target, const StatisticsChoice& choice);

}  // namespace qor::tools
