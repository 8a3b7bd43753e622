/*
 * Judges one cell's entry against a rule row and turns the result into marks on the cell.
 * CheckCellTolerance sorts out empty entries and rules holding "/", strips the affixes, splits the
 * entry and passes the values through JudgeValue, which carries a mark from one value to the next.
 * MarkResult, or the function for a text mismatch or a non-number, then hands over to Alert. The
 * separator comes from the innermost ToleranceCheckRun, reached through a shared static pointer,
 * or from the settings when no run lives.
 */
#include "addin/records/editing/tolerance_check.h"

#include <optional>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/editing/cell_marks.h"
#include "addin/records/store/data_options.h"
#include "addin/records/store/item_detail_table.h"
#include "common/settings_file.h"
#include "common/timed_msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

// Columns of a rule row.
enum RuleColumn : long { PrefixColumn = 1, ReferenceColumn, UpperColumn, UpperControlColumn, LowerControlColumn,
                         LowerColumn, SuffixColumn };

constexpr double kCommentWidthFactor = 1.5;
constexpr double kAlertHeightFactor = 1.75;
constexpr double kNumberErrorHeightFactor = 1.49;
constexpr long kPopupMilliseconds = 2500;

// A character past the end of the string reads as empty and so as off: "01" writes only the
// comment.
struct AlertFlags {
  bool popup, comment, fill;
  explicit AlertFlags(const std::string& flags)
      : popup(vb::Mid(flags, 1, 1) == "1"), comment(vb::Mid(flags, 2, 1) == "1"), fill(vb::Mid(flags, 3, 1) == "1") {}
};

// Pop-up, comment and fill of an alert, each as the flags allow, in this order.
void Alert(const CellMarks& cell, const AlertFlags& flags, const std::string& text, const std::string& title,
           double heightFactor, const vb::Variant& colourRows, ColourCell colour) {
  if (flags.popup) TimedMsgBox(text, title, 0, kPopupMilliseconds);
  if (flags.comment) cell.WriteComment(text, kCommentWidthFactor, heightFactor);
  if (flags.fill) cell.Fill(colourRows, colour);
}

// A deviation field holding a marker: exactly that text (a Null field holds none).
bool Holds(const vb::Variant& field, std::string_view marker) { return field.IsString() && field.AsString() == marker; }

// Absolute values, with the reference already added, so that an entry can be compared with them
// directly.
struct Limits {
  double lowerDeviation, lowerControl, upperControl, upperDeviation;
};

// The limits of a rule row; an empty or Null field reads as 0.
Limits LimitsOf(const vb::Variant& rules) {
  auto read = [&](long column) { return vb::Val(FieldText(FieldAt(rules, column, 0))); };
  // With reference 10 and deviations -0.5, -0.3, 0.3 and 0.5 the limits become 9.5, 9.7, 10.3 and
  // 10.5. The lower fields are added too, so they must carry their own minus sign.
  const double reference = read(ReferenceColumn);
  return {reference + read(LowerColumn), reference + read(LowerControlColumn), reference + read(UpperControlColumn),
          reference + read(UpperColumn)};
}

// The entry without its suffix and prefix, each taken off the entry trimmed of blanks when it is there.
std::string WithoutAffixes(std::string entry, const std::string& prefix, const std::string& suffix) {
  // The suffix goes first, then the prefix from what is left: "R12.5mm" with prefix "R" and suffix
  // "mm" becomes "R12.5", then "12.5". An entry with neither comes back untrimmed.
  if (!suffix.empty()) {
    const std::string trimmed = vb::Trim(entry);
    if (trimmed.ends_with(suffix)) entry = vb::Left(trimmed, vb::Len(trimmed) - vb::Len(suffix));
  }
  if (!prefix.empty()) {
    const std::string trimmed = vb::Trim(entry);
    if (trimmed.starts_with(prefix)) entry = vb::Mid(trimmed, vb::Len(prefix) + 1);
  }
  return entry;
}

// Returns the static pointer by reference so that a run's constructor and destructor can replace
// it; null means that no run lives.
ToleranceCheckRun*& CurrentRun() {
  static ToleranceCheckRun* run = nullptr;
  return run;
}

// The separator of several values in one cell; empty: one value per cell.
std::string ValueSeparator() {
  if (const ToleranceCheckRun* run = CurrentRun()) return run->Separator();
  return ReadDataOptionSeparator();
}

std::vector<std::string> SplitValues(const std::string& entry, const std::string& separator) {
  if (separator.empty()) return {entry};
  return vb::Split(entry, separator);
}

// The limits summary that follows the result lines in the comment, with the host's line breaks.
std::string LimitsSummary(const Limits& l, const std::string& reference) {
  const bool wps = State().HostName == "WPS";
  const std::string afterLines = wps ? "\r\r" : "\r\n\n";
  const std::string line = wps ? "\r" : "\r\n";
  const std::string afterRange = wps ? "\r\n" : "\r\n\n";
  const std::string ld = vb::NumberText(l.lowerDeviation), lc = vb::NumberText(l.lowerControl),
                    uc = vb::NumberText(l.upperControl), ud = vb::NumberText(l.upperDeviation);
  return afterLines + "基准值：" + reference + line + "取值范围：" + ld + "－" + ud + afterRange + "超上偏差：>" + ud +
         line + "超上内控：" + uc + "－" + ud + line + "超下内控：" + ld + "－" + lc + line + "超下偏差：<" + ld;
}

// Step of the number check for one value: the mark after it and the ending of its result line (none
// when it is in range).
struct ValueResult {
  // The sign gives the side, negative below and positive above; 2 stands for a control limit, 3
  // for a deviation limit, 0 for in range. MarkResult switches on these numbers.
  int mark;
  const char* ending;
};
ValueResult JudgeValue(double v, const Limits& l, int mark) {
  if (l.lowerDeviation > v) return {-3, "，超下偏差"};
  if (l.lowerControl > v) return {-2, "，超下内控"};
  if (!(l.upperControl < v)) return {mark, nullptr};
  if (!(l.upperDeviation < v)) return {mark == 0 ? 2 : mark, "，超上内控"};
  return {3, "，超上偏差"};
}

void CheckTextRule(const CellMarks& cell, const AlertFlags& flags, const std::string& entry,
                   const vb::Variant& rules, const vb::Variant& colourRows) {
  const std::string reference = FieldText(FieldAt(rules, ReferenceColumn, 0));
  // Removed before the comparison: a match must not keep an old comment, and after a mismatch the
  // flags decide whether a new one is written.
  cell.RemoveComment();
  if (vb::Trim(reference) == entry) {
    cell.ClearFill();
    return;
  }
  const std::string text = "实际值：" + entry + "，与设定值" + reference + "不符";
  Alert(cell, flags, text, "超差提示", kAlertHeightFactor, colourRows, kMismatchColour);
}

void ReportNumberError(const CellMarks& cell, const AlertFlags& flags, const vb::Variant& colourRows) {
  cell.RemoveComment();
  Alert(cell, flags, "要求录入数字，录入出错", "提示", kNumberErrorHeightFactor, colourRows, kAboveDeviationColour);
}

void MarkResult(const CellMarks& cell, const AlertFlags& flags, int mark, const std::string& text,
                const vb::Variant& colourRows) {
  cell.RemoveComment();
  switch (mark) {
    case -3: return Alert(cell, flags, text, "超下偏差提示", kAlertHeightFactor, colourRows, kBelowDeviationColour);
    case -2: return Alert(cell, flags, text, "超下内控提示", kAlertHeightFactor, colourRows, kBelowControlColour);
    case 2: return Alert(cell, flags, text, "超上内控提示", kAlertHeightFactor, colourRows, kAboveControlColour);
    case 3: return Alert(cell, flags, text, "超上偏差提示", kAlertHeightFactor, colourRows, kAboveDeviationColour);
    // Mark 0 ends here; the old comment is already gone, so clearing the fill completes the reset.
    default: cell.ClearFill();
  }
}

}  // namespace

// The run it replaces is remembered in outer_ before the pointer moves to this one; the other
// order would make the run its own outer run.
ToleranceCheckRun::ToleranceCheckRun() : separator_(ReadDataOptionSeparator()), outer_(CurrentRun()) {
  CurrentRun() = this;
}

// This holds only while runs end in the reverse order of their creation, as objects in nested
// scopes do.
ToleranceCheckRun::~ToleranceCheckRun() { CurrentRun() = outer_; }

void CheckCellTolerance(std::string entry, long row, int column, const vb::Variant& ruleRows,
                        const vb::Variant& colourRows, const std::string& alertFlags, const std::string& sheetName) {
  try {
    const CellMarks cell(sheetName, row, column);
    const AlertFlags flags(alertFlags);
    if (entry.empty() || entry == "/") return cell.Clear();

    auto field = [&](long c) { return FieldAt(ruleRows, c, 0); };
    const bool skip = Holds(field(UpperColumn), "/") || Holds(field(UpperControlColumn), "/") ||
                      Holds(field(LowerControlColumn), "/") || Holds(field(LowerColumn), "/");
    // One "/" among the four limit fields switches the numeric check off. The cell then keeps the
    // marks it has, unless the fields read "//", "/", "/", "/" from upper deviation to lower
    // deviation: that pattern asks for a comparison with the reference as text.
    if (skip) {
      const bool textRule = Holds(field(UpperColumn), "//") && Holds(field(UpperControlColumn), "/") &&
                            Holds(field(LowerControlColumn), "/") && Holds(field(LowerColumn), "/");
      if (textRule) CheckTextRule(cell, flags, entry, ruleRows, colourRows);
      return;
    }
    // Fetched only past the skip, so outside a run a rule without numeric limits costs no read of
    // the settings.
    const std::string separator = ValueSeparator();
    // The affixes come off the whole entry once, before it is split: with "R" and "mm", and ";" as
    // separator, "R10;11mm" gives the values 10 and 11.
    entry = WithoutAffixes(entry, FieldText(field(PrefixColumn)), FieldText(field(SuffixColumn)));
    if (entry.empty()) return cell.Clear();

    const Limits limits = LimitsOf(ruleRows);
    int mark = 0;
    std::string lines;
    for (const std::string& value : SplitValues(entry, separator)) {
      // One value that is not a number ends the check for the whole cell; result lines gathered
      // from earlier values are dropped.
      if (!vb::IsNumeric(vb::Variant(value))) return ReportNumberError(cell, flags, colourRows);
      const ValueResult result = JudgeValue(vb::Val(value), limits, mark);
      mark = result.mark;
      if (result.ending) lines += (lines.empty() ? "" : "\r") + ("实际值：" + value + result.ending);
    }
    // An entry in range only has its marks cleared: it needs no text.
    const std::string text = mark == 0 ? std::string() : lines + LimitsSummary(limits, FieldText(field(ReferenceColumn)));
    MarkResult(cell, flags, mark, text, colourRows);
  } catch (const std::exception&) {
    // The check never fails its caller.
  }
}

}  // namespace qor
