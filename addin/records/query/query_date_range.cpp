// The date range of the query dialog: six fields (year, month and day of the start and of the end
// date), each with a spinner. Every change of a field checks it at once, so that the fields always
// hold a year from 2000 to 2999, a month from 1 to 12, a day within its month, and an end date not
// before the start date.
#include <cmath>
#include <string>

#include "addin/records/query/frm_query.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "platform/forms/msgbox.h"
#include "platform/system/vbtime.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/numbers.h"

namespace qor {
namespace {

constexpr const char* kAppTitle = "Morvel工具箱";

enum class DatePart { Year, Month, Day };
DatePart PartOf(int field) { return field == 1 || field == 4 ? DatePart::Year : field == 2 || field == 5 ? DatePart::Month : DatePart::Day; }
// Spinner value v stands for base − v: the upper arrow (a smaller value) raises the number.
long SpinnerBase(int field) {
  switch (PartOf(field)) {
    case DatePart::Year: return 3000;
    case DatePart::Month: return 13;
    default: return 32;
  }
}
// The first field (the year) of the line a field lies on.
int LineStart(int field) { return field <= 3 ? 1 : 4; }

std::string NumberText(double v) { return std::to_string(static_cast<long long>(v)); }

}  // namespace

vb::Variant Frm_Query::monthlastday(const vb::Variant& date, const std::string& mode) const {
  const int year = vb::Year(date), month = vb::Month(date);
  if (mode == "now") return vb::DateAdd("d", -1, vb::DateSerial(year, month + 1, 1));
  if (mode == "before") return vb::DateAdd("d", -1, vb::DateSerial(year, month, 1));
  return vb::Variant::Date(0);
}

void Frm_Query::Check1_Click() {
  const bool on = Check1.Value == forms::vbChecked;
  for (int i = 1; i <= 6; ++i) {
    VScrol1[i].Enabled = on;
    Text2[i].Enabled = on;
  }
  for (int i = 0; i <= 7; ++i) Label1[i].Enabled = on;
}

void Frm_Query::VScrol1_Change(int index) {
  Text2[index].Text = NumberText(static_cast<double>(SpinnerBase(index) - VScrol1[index].Value));
}

// Sets a field's text; true when it changed, in which case its own check has run for the new text.
bool Frm_Query::SetDateField(int index, const std::string& text) {
  if (Text2[index].Text() == text) return false;
  Text2[index].Text = text;
  return true;
}

void Frm_Query::Text2_Change(int index) {
  ResumeNext([&] {
    const std::string text = Text2[index].Text();
    if (!vb::IsNumeric(vb::Variant(text)) || text.empty()) {
      // Treated as 0, which the check of "0" then finds too small.
      if (SetDateField(index, "0")) return;
    }
    const double v = text.empty() || !vb::IsNumeric(vb::Variant(text)) ? 0 : vb::CDbl(vb::Variant(text));
    const DatePart part = PartOf(index);
    double number = 0;
    if (part == DatePart::Year) {
      if (v > 2999 || v < 2000) {
        TimedMsgBox("取值范围2000-2999之间", kAppTitle, 0, 1000);
        if (SetDateField(index, std::to_string(vb::Year(vb::Date())))) return;
        number = vb::Year(vb::Date());
      } else {
        number = std::fabs(vb::Int(v));
        if (SetDateField(index, NumberText(number))) return;
      }
    } else if (part == DatePart::Month) {
      number = v > 12 ? 12 : v < 1 ? 1 : std::fabs(vb::Int(v));
      if (SetDateField(index, NumberText(number))) return;
    } else {
      const int start = LineStart(index);
      const vb::Variant first = vb::DateSerial(vb::CInt(vb::Variant(Text2[start].Text())),
                                               vb::CInt(vb::Variant(Text2[start + 1].Text())), 1);
      const double last = vb::Day(monthlastday(first, "now"));
      number = v > last ? last : v < 1 ? 1 : std::fabs(vb::Int(v));
      if (SetDateField(index, NumberText(number))) return;
    }
    ResumeNext([&] { VScrol1[index].Value = SpinnerBase(index) - static_cast<long>(number); });
    // A new month or year can leave the day beyond the month's end: the day is checked again, and
    // its check ends with the range check.
    if (part != DatePart::Day) return RecheckDay(LineStart(index) + 2);
    CheckDateRange();
  });
}

// Checks the day field again under the line's new month or year: a day beyond the month's end is
// brought back to it.
void Frm_Query::RecheckDay(int dayField) { Text2_Change(dayField); }

double Frm_Query::DateOfLine(int firstField) const {
  const std::string text = Text2[firstField].Text() + "-" + Text2[firstField + 1].Text() + "-" +
                           Text2[firstField + 2].Text();
  return vb::CDate(vb::Variant(text)).AsDateSerial();
}

void Frm_Query::CheckDateRange() {
  ResumeNext([&] {
    if (DateOfLine(4) - DateOfLine(1) >= 0) return;
    forms::MsgBox("结束日期要大于开始日期", forms::vbOKOnly, kAppTitle);
    for (int part = 0; part <= 2; ++part) {
      const int start = 1 + part, end = 4 + part;
      if (vb::Val(Text2[start].Text()) >= vb::Val(Text2[end].Text())) Text2[end].Text = Text2[start].Text();
    }
  });
}

void Frm_Query::SetDateDefaults() {
  const vb::Variant today = vb::Date();
  const std::string year = std::to_string(vb::Year(today)), month = std::to_string(vb::Month(today));
  Text2[4].Text = year;
  Text2[5].Text = month;
  Text2[6].Text = std::to_string(vb::Day(today));
  Text2[3].Text = "1";
  Text2[2].Text = month;
  Text2[1].Text = year;
}

}  // namespace qor
