// Conditional formats: the rules a sheet keeps (each over a set of areas, as files keep them), the
// host's Range.FormatConditions on top of them, and the fill, font, borders and number format a
// cell shows once its rules are evaluated for it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/xl/model/address.h"
#include "platform/xl/model/style.h"
#include "platform/xl/model/validation.h"

namespace xl {

class Range;
class Worksheet;

// Condition types of the host.
inline constexpr int xlCellValue = 1;
inline constexpr int xlExpression = 2;
inline constexpr int xlColorScale = 3;
inline constexpr int xlDatabar = 4;
inline constexpr int xlTop10 = 5;
inline constexpr int xlIconSets = 6;
inline constexpr int xlUniqueValues = 8;
inline constexpr int xlTextString = 9;
inline constexpr int xlBlanksCondition = 10;
inline constexpr int xlTimePeriod = 11;
inline constexpr int xlAboveAverageCondition = 12;
inline constexpr int xlNoBlanksCondition = 13;
inline constexpr int xlErrorsCondition = 16;
inline constexpr int xlNoErrorsCondition = 17;

// Operators of a cell-value condition (xlBetween with the validation types).
inline constexpr int xlNotBetween = 2;
inline constexpr int xlEqual = 3;
inline constexpr int xlNotEqual = 4;
inline constexpr int xlGreater = 5;
inline constexpr int xlLess = 6;
inline constexpr int xlGreaterEqual = 7;
inline constexpr int xlLessEqual = 8;

// What a rule shows beside its fill while it holds, each part only where the rule sets it: the
// font's colour, bold and italic, the lines of the cell's four edges and the number format.
struct ConditionFormat {
  std::optional<long> fontColor;
  std::optional<bool> bold, italic;
  std::optional<BorderLine> borders[4];  // by kBorderLeft … kBorderBottom
  std::optional<std::string> numberFormat;
  bool Empty() const;
  bool operator==(const ConditionFormat&) const = default;
};

// One rule of a sheet. The formula is written as seen from the anchor cell; for every other cell of
// the areas its relative references shift, and ROW() and COLUMN() give that cell's place.
struct FormatConditionRule {
  int type = xlExpression;
  int op = 0;                         // xlCellValue: xlBetween … xlLessEqual
  std::string formula1;               // with a leading "="
  std::string formula2;               // the upper bound of xlBetween and xlNotBetween
  std::optional<long> interiorColor;  // the fill the rule shows; none when it sets no fill
  ConditionFormat format;             // what else it shows
  std::vector<Area> areas;
  long anchorRow = 1, anchorCol = 1;
  bool stopIfTrue = false;
  // The rule's priority as its file numbered it (rules stand in priority order); 0 for a rule made
  // here, numbered after the one before it.
  int priority = 0;
  // Where its file wrote the rule: the <conditionalFormatting> element (from 1, in the part's order)
  // and the rule's place in it, so that a save writes the rules where they stood; 0 for a rule
  // made here.
  int fileBlock = 0, filePlace = 0;
  // Kept as the file stored them: the rule's <cfRule> for every kind but expressions and cell
  // values (colour scales, data bars, icon sets, top/bottom, …) without its priority and format,
  // the extension form of the rule (<x14:cfRule>, for data bars and icon sets), and the
  // differential format it shows (<dxf>: font, fill, border, number format).
  std::string ruleXml;
  std::string extensionXml;
  std::string dxfXml;
  // What dxfXml gives beside the fill as it was read: a save writes the file's own elements again
  // for each part the rule still shows as read.
  ConditionFormat dxfFormat;
  bool operator==(const FormatConditionRule&) const = default;
};

// Whether the rule holds for cell (row, col): its formula, evaluated as if it stood in that cell,
// gives TRUE or a number other than 0.
bool ConditionHolds(const Worksheet& sheet, const FormatConditionRule& rule, long row, long col);

// What cell (row, col) shows of its conditional formats: each part (the fill, the font's colour,
// bold, …) from the first rule over the cell that holds and sets that part; the rules after one
// that holds and stops the others (stopIfTrue) are not evaluated.
struct ShownConditions {
  std::optional<long> fill;
  ConditionFormat format;
};
ShownConditions ConditionsShownAt(const Worksheet& sheet, long row, long col);

// The fill colour cell (row, col) shows: the colour of the first rule over it that holds and sets a
// fill, else the cell's own fill colour; xlNone when it shows no fill.
long DisplayedFillColor(const Worksheet& sheet, long row, long col);

// Takes the areas out of every rule of the sheet; a rule left without cells goes.
void RemoveConditionsIn(Worksheet& sheet, const std::vector<Area>& areas);

// The interior of one condition: the fill it shows while it holds.
class ConditionInterior {
 public:
  ConditionInterior(Worksheet& sheet, std::size_t rule) : sheet_(sheet), rule_(rule) {}
  // 16777215 (white) while the condition sets no fill, as an unfilled cell's Interior answers.
  long Color() const;
  void SetColor(long color) const;

 private:
  Worksheet& sheet_;
  std::size_t rule_;
};

// FormatConditions(index): one rule of the sheet.
class FormatCondition {
 public:
  FormatCondition(Worksheet& sheet, std::size_t rule, const Area& from) : sheet_(sheet), rule_(rule), from_(from) {}
  int Type() const;
  // As seen from the first cell of the range the collection was asked of.
  std::string Formula1() const;
  ConditionInterior Interior() const { return ConditionInterior(sheet_, rule_); }
  // The cells the rule applies to, "$B$3:$E$10" (areas joined by commas).
  std::string AppliesTo() const;
  // Removes the rule from every cell it applies to.
  void Delete() const;

 private:
  Worksheet& sheet_;
  std::size_t rule_;
  Area from_;
};

// Range.FormatConditions: the rules of the sheet that apply to a cell of the range, in the order
// they were made. Raises HostError as the host does: changes on a sheet whose contents are
// protected, Item beyond Count, Add of another type than an expression or a cell value compared
// with one bound, or without a formula.
class FormatConditions {
 public:
  explicit FormatConditions(const Range& range);

  long Count() const;
  FormatCondition Item(long index) const;  // from 1
  FormatCondition operator()(long index) const { return Item(index); }
  // Add(xlExpression, , "=formula") or Add(xlCellValue, xlGreater, "=10"): a new rule over the
  // range's cells, anchored at its first cell.
  FormatCondition Add(int type, int op = 0, const std::string& formula1 = "") const;
  // Removes the range's cells from every rule; a rule left without cells goes.
  void Delete() const;

 private:
  std::vector<std::size_t> Applying() const;
  Worksheet& sheet_;
  std::vector<Area> areas_;
};

}  // namespace xl
