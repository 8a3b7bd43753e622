/*
 * Checks one value against one item rule and returns the value to write, its alert colour and
 * whether it was corrected. The text is cut into parts at the separator, and the rule's reference
 * value plus its four offsets give the limits. With auto-correct on, parts are pulled back or
 * replaced and rejoined; otherwise the class is carried from part to part and turned into a colour
 * at the last one. The rules come from the caller or, for the group record sheet kinds, from the
 * shared slots. An empty separator is filled in for the caller too, so one variable can serve a
 * whole run of values.
 */
#include "addin/records/output/value_formatting.h"

#include <exception>
#include <vector>

#include "addin/records/output/item_rule_slots.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/sheet_kind.h"
#include "common/notice.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

// Fields of an item row the formatter reads.
enum RuleField : long { ReferenceField = 5, UpperDeviationField, UpperInternalField, LowerInternalField,
                        // The five run on without gaps from 5 to 9: the formatter loops from the
                        // first to the last, so fields[0] is the reference and fields[1] to
                        // fields[4] are the limits from upper deviation down to lower deviation.
                        LowerDeviationField };

// Where the colours stand in the colourset rows: (field, row).
struct ColourCell {
  long field, row;
};
constexpr ColourCell kAlertColours[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}};  // 超上偏差, 超上内控, 超下内控, 超下偏差
constexpr ColourCell kMismatchColour{2, 2};

vb::Variant ClassColour(const vb::Variant& colourRows, ToleranceClass cls) {
  switch (cls) {
    case AboveUpperDeviation: return FieldAt(colourRows, kAlertColours[0].field, kAlertColours[0].row);
    case AboveUpperInternal: return FieldAt(colourRows, kAlertColours[1].field, kAlertColours[1].row);
    case BelowLowerInternal: return FieldAt(colourRows, kAlertColours[2].field, kAlertColours[2].row);
    case BelowLowerDeviation: return FieldAt(colourRows, kAlertColours[3].field, kAlertColours[3].row);
    case WithinLimits: break;
  }
  return vb::Variant(0);
}

// Null is turned into an empty text, which ColourNumber reads as 0, so a missing colour leaves the
// cell uncoloured.
vb::Variant MismatchColour(const vb::Variant& colourRows) {
  const vb::Variant colour = FieldAt(colourRows, kMismatchColour.field, kMismatchColour.row);
  return colour.IsNull() ? vb::Variant("") : colour;
}

// The parts of a value's text between separators; a separator at the very start belongs to the first
// part (a leading "-" is the sign of a negative number, not an empty first part).
std::vector<std::string> SplitParts(const std::string& text, const std::string& separator) {
  if (text.empty()) return {};
  // With "-" as separator, "-5-3" loses its first "-", splits into "5" and "3", and gets the sign
  // back on the front: "-5" and "3".
  const bool leading = text.starts_with(separator);
  std::vector<std::string> parts = vb::Split(leading ? text.substr(separator.size()) : text, separator);
  if (leading) {
    // A text that is nothing but the separator leaves nothing to split, so one empty part is made
    // to carry it.
    if (parts.empty()) parts.emplace_back();
    parts.front() = separator + parts.front();
  }
  return parts;
}

// The decimals a number was written with: the digits after its point, so 0.5 keeps 1, 12.50 keeps
// 2 and 12 none. A number written with an exponent (1.5E-06) has none to add: it is written as it is.
int DecimalsWritten(const std::string& part) {
  const std::size_t point = part.find('.');
  if (point == std::string::npos || part.find_first_of("Ee") != std::string::npos) return 0;
  int d = 0;
  for (std::size_t i = point + 1; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i) ++d;
  return d;
}

// The whole value written with d decimals (halves to even); with none, its ordinary text. A value
// that does not read as a number comes back unchanged.
vb::Variant WithDecimals(const vb::Variant& value, int d) {
  if (!vb::IsNumeric(value)) return value;
  // The trailing zeros come back here: 12.5 written as "12.50" has d = 2 and gives "12.50". A text
  // of several parts such as "1.2-3.45" is not numeric as a whole and has already been returned as
  // it came.
  if (d == 0) return vb::Variant(vb::CStr(value));
  return vb::Variant(vb::FixedText(vb::Round(vb::CDbl(value), d), d));
}

struct Limits {
  double lowerDeviation, lowerInternal, upperInternal, upperDeviation;
};

ToleranceClass ClassOf(double v, const Limits& limits, ToleranceClass cls) {
  if (v < limits.lowerDeviation) return BelowLowerDeviation;
  if (v < limits.lowerInternal) return cls == WithinLimits ? BelowLowerInternal : cls;
  if (v <= limits.upperInternal) return cls;
  if (v <= limits.upperDeviation) return cls == WithinLimits ? AboveUpperInternal : cls;
  return AboveUpperDeviation;
}

}  // namespace

long FormattedValue::ColourNumber() const {
  try {
    if (colour.IsLong() || colour.IsDouble()) return vb::CLng(colour);
    const std::string text = vb::Trim(vb::CStr(colour));
    return !text.empty() && vb::IsNumeric(vb::Variant(text)) ? vb::CLng(vb::Variant(text)) : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

FormattedValue FormatValueByItemRule(const vb::Variant& value, int item, bool autoCorrect, const vb::Variant& colourRows,
                                     const vb::Variant& ruleRows, int sheetKind, int slot, std::string& separator) {
  // Every early exit and the catch below return this copy, so a value that cannot be judged is
  // written as it came and without colour.
  const FormattedValue unformatted{value, vb::Variant(0), 0};
  const vb::Variant* rules = &ruleRows;
  if (sheetKind == GroupRecordSheet || sheetKind == GroupDirectRecordSheet) {
    if (slot < 0 || slot >= kItemRuleSlotCount) return unformatted;
    rules = &ItemRuleSlots()[static_cast<std::size_t>(slot)];
  }
  if (RowCount(*rules) == 0) {
    NoticeWindow().Label1.Caption = kKeyNotFirstRuleNotice;
    return unformatted;
  }
  try {
    const long row = item - 1;
    if (row < 0 || row >= RowCount(*rules)) return unformatted;
    std::vector<vb::Variant> fields;
    // All five fields must be present; one that is Null or Empty leaves the value unformatted.
    for (long f = ReferenceField; f <= LowerDeviationField; ++f) {
      fields.push_back(FieldAt(*rules, f, row));
      if (fields.back().IsNull() || fields.back().IsEmpty()) return unformatted;
    }
    const std::string reference = vb::CStr(fields[0]);
    auto isSlash = [&](std::size_t i) { return vb::CStr(fields[i]) == "/"; };
    // Four slashes mean the item has no limits at all, so neither correction nor colouring
    // applies.
    if (isSlash(1) && isSlash(2) && isSlash(3) && isSlash(4)) return unformatted;

    if (separator.empty()) separator = "-";
    const std::string text = value.IsNull() || value.IsEmpty() ? "" : vb::CStr(value);
    std::vector<std::string> parts = SplitParts(text, separator);
    if (parts.empty()) return unformatted;

    const double r = vb::Val(reference);
    // The rule stores offsets, not absolute limits: reference 10 with a lower deviation of -0.5
    // gives 9.5.
    const Limits limits{r + vb::Val(vb::CStr(fields[4])), r + vb::Val(vb::CStr(fields[3])),
                        r + vb::Val(vb::CStr(fields[2])), r + vb::Val(vb::CStr(fields[1]))};
    FormattedValue result = unformatted;

    // With deviation limits 8 and 12, "9-13" becomes "9-12" with corrected 1. The internal limits
    // play no part here, and the colour stays 0.
    if (autoCorrect) {
      vb::Variant single;
      std::string joined;
      for (std::size_t i = 0; i < parts.size(); ++i) {
        vb::Variant part(parts[i]);
        if (vb::IsNumeric(part)) {
          const double v = vb::Val(parts[i]);
          if (v < limits.lowerDeviation) part = vb::Variant(limits.lowerDeviation), result.corrected = 1;
          else if (v > limits.upperDeviation) part = vb::Variant(limits.upperDeviation), result.corrected = 1;
        } else {
          part = vb::Variant(reference);
          result.corrected = 1;
        }
        joined += (i > 0 ? separator : std::string()) + vb::CStr(part);
        if (i == 0) single = part;
      }
      // A lone part keeps its kind, so a pulled-back value is a number; several parts can only be
      // given back as one text.
      result.value = parts.size() == 1 ? single : vb::Variant(joined);
      return result;
    }

    ToleranceClass cls = WithinLimits;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (vb::IsNumeric(vb::Variant(parts[i]))) {
        cls = ClassOf(vb::Val(parts[i]), limits, cls);
        // The class is complete once the last part has been added, so the colour waits until then;
        // the decimals are those of this last part.
        if (i + 1 == parts.size()) {
          result.value = WithDecimals(value, DecimalsWritten(parts[i]));
          result.colour = ClassColour(colourRows, cls);
        }
      } else {
        result.value = value;
        result.colour = vb::Variant(0);
        result.corrected = 0;
        // The whole text is compared, not the part, so a text item that equals its reference stays
        // uncoloured.
        if (reference != text) result.colour = MismatchColour(colourRows);
      }
    }
    return result;
  } catch (const std::exception&) {
    return unformatted;
  }
}

}  // namespace qor
