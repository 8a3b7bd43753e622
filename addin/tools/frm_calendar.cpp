#include "addin/tools/frm_calendar.h"

#include <algorithm>
#include <cmath>

#include "addin/tools/dialog_idioms.h"
#include "common/resume_next.h"
#include "common/settings_file.h"
#include "common/timed_msgbox.h"
#include "common/window_helpers.h"
#include "platform/forms/desktop.h"
#include "platform/system/clock.h"
#include "platform/vb/color.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/date_system.h"
#include "platform/xl/model/typed_input.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using tools::Host;

namespace {

// The number formats the list offers, in their order.
const char* const kDateFormatList[] = {
    "yyyy/mm/dd",        "yyyy.mm.dd",         "yyyy-mm-dd",
    "[DBNum1][$-804]yyyy年m月d日;@",           "[$-F800]dddd, mmmm dd, yyyy",
    "mmm d, yyyy",       "mdyy",               "mdyyyy",
    "mmddyy",            "mmddyyyy",           "mmmm dd, yyyy",
    "dddd, mmmm d, yyyy", "ddd, mmm d, yyyy",  "mmm-dd-yy (ddd)",
    "md",                "mmm d",              "d mmm, yyyy",
    "dmyy",              "dmyyyy",             "ddmmyy",
    "ddmmyyyy",          "dd mmmm yyyy",       "dddd, d mmmm, yyyy",
    "ddd, d mmm, yyyy",  "dd-mmm-yy (ddd)",    "dm",
    "d mmm",             "mmm-yy",             "mmm-yyyy",
    "mmyyyy",            "m",                  "mm",
    "mmm",               "mmmm",               "d",
    "ddd",               "dddd",               "yy",
    "yyyy"};

// Where the active cell goes after a date is written: 向下, 向右, 向上, 向左, 不移动.
const char* const kMoveDirections[] = {"向下", "向右", "向上", "向左", "不移动"};

constexpr long kGridColour = vb::RGB(182, 189, 210);
constexpr long kWhite = vb::RGB(255, 255, 255);
constexpr long kBlack = vb::RGB(0, 0, 0);
constexpr long kRed = vb::RGB(255, 0, 0);
constexpr long kBlue = vb::RGB(0, 0, 255);

// The spinners count the other way round: up (a lower value) is a later year or month.
constexpr int kYearSpinnerBase = 3949;
constexpr int kMonthSpinnerBase = 13;

// A number made whole as VB makes it: a half goes to the even neighbour.
long Whole(double value) { return static_cast<long>(std::nearbyint(value)); }

vb::DateParts Today() { return vb::SplitDate(sys::Clock::Instance().Now()); }

std::string ReadSetting(const char* section, const char* key) {
  return vb::CStr(AccessIniFile("readpart", SettingsFile(), section, key, "0"));
}
void WriteSetting(const char* section, const char* key, const std::string& value) {
  AccessIniFile("write", SettingsFile(), section, key, value);
}

// The chosen day as the cell takes it, by the host's rule for typed dates; a day the workbook's
// count cannot hold (before 1904 in a 1904 workbook) is kept as the text of the day in the cell's
// pattern, as the host keeps such a typed date, whatever that text reads like.
vb::Variant DayFor(const xl::Range& cell, int year, int month, int day, const std::string& shown) {
  double serial = 0;
  if (xl::DateSerial(year, month, day, serial) && xl::CountHoldsDay(serial, xl::Uses1904Dates(cell.Parent())))
    return vb::Variant::Date(serial);
  return vb::Variant(cell.NumberFormat() == "@" ? shown : "'" + shown);
}

}  // namespace

Frm_Calendar::Frm_Calendar() : Form("Frm_Calendar") {
  tools::SetUpToolWindow(*this, "日期输入");
  SetClientSize(5280, 3780);
  const char* yearMonth[] = {"2020", "年", "02", "月"};
  for (int i = 0; i < 4; ++i) {
    Label2[i].Caption = yearMonth[i];
    Label2[i].Font.Size = 10.5;
    Label2[i].AutoSize = true;
  }
  // The year, its spinner and 年, then the month spinner at its designed place. Between 年 and that
  // spinner a month of two digits has no room (as designed, 12 began inside 年), so the month
  // stands after its spinner, and 月 after the month.
  Label2[0].Move(1800, 120);
  Label2[1].Move(2535, 120);
  Label2[2].Move(3135, 120);
  Label2[3].Move(3345, 120);
  VScroll1[0].Move(2280, 63, 255, 325);
  VScroll1[0].Min = 1900;
  VScroll1[0].Max = 2048;
  VScroll1[0].Value.SetQuietly(1900);
  VScroll1[1].Move(2880, 63, 255, 325);
  VScroll1[1].Min = 0;
  VScroll1[1].Max = 13;
  picMain.Move(120, 480, 5055, 2730);
  picMain.BackColor = kWhite;
  picMain.ScaleMode = forms::vbPixels;
  picMain.AutoRedraw = true;
  picMain.Font.Name = "宋体";
  picMain.Font.Size = 9;
  Label1.Move(1680, 3390);
  Label1.AutoSize = true;
  Check1.Caption = "格式";
  Check1.Move(240, 3360);
  Command1.Caption = "关闭";
  Command1.Move(4320, 3300, 855, 375);
  Label3.Caption = "输入后移动方向";
  Label3.Move(5520, 135);
  Combo1.Style = forms::vbComboDropdownList;
  Combo1.Move(6960, 75, 1095, 300);
  List1.Move(5400, 480, 2655, 1740);
  List1.Font.Size = 10.5;
  Label4.Caption = "预览";
  Label4.Move(6517, 2400);
  Text1.Move(5400, 2760, 2655, 375);
  Text1.Alignment = 2;  // the preview stands centred
  Command2.Caption = "应用格式";
  Command2.Move(6120, 3300, 1215, 375);
  Label3.AutoSize = true;
  Label4.AutoSize = true;
  ShowFormatPanel(false);
  Timer1.Interval = 1000;
  Timer1.Enabled = false;
  On(VScroll1, &forms::Control::Change, this, &Frm_Calendar::VScroll1_Change);
  On(picMain, &forms::Control::MouseDown, this, &Frm_Calendar::picMain_MouseDown);
  On(picMain, &forms::Control::Click, this, &Frm_Calendar::picMain_Click);
  On(Timer1, &forms::Timer::Tick, this, &Frm_Calendar::Timer1_Timer);
  On(Label1, &forms::Control::Click, this, &Frm_Calendar::Label1_Click);
  On(List1, &forms::Control::Click, this, &Frm_Calendar::List1_Click);
  On(Combo1, &forms::Control::Click, this, &Frm_Calendar::Combo1_Click);
  On(Command2, &forms::Control::Click, this, &Frm_Calendar::Command2_Click);
  On(Check1, &forms::Control::Click, this, &Frm_Calendar::Check1_Click);
  On(Command1, &forms::Control::Click, this, &Frm_Calendar::Command1_Click);
}

clsDate& Frm_Calendar::Calendar() {
  if (!calendar_) calendar_ = std::make_unique<clsDate>();
  return *calendar_;
}

std::string Frm_Calendar::DateText() const {
  return std::to_string(displayYear_) + "-" + std::to_string(displayMonth_) + "-" + std::to_string(chosenDay_);
}

int Frm_Calendar::FirstWeekday() const {
  return vb::Weekday(vb::Variant::Date(vb::SerialOfDay(displayYear_, displayMonth_, 1)));
}

float Frm_Calendar::HeaderHeight() { return static_cast<float>(picMain.TextHeight("星期")); }

std::int16_t Frm_Calendar::GetMonthDayCount(std::int16_t year, std::int16_t month) {
  if (month < 1 || month > 12) return 0;
  if (month == 2) return year % 4 == 0 ? 29 : 28;
  if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
  return 31;
}

void Frm_Calendar::Form_Load() {
  ResumeNext([this] { SetWindowTopmost(*this); });
  warningTicks_ = 3;
  ShowToday();
  ResumeNext([this] { Label1.Caption = "今日：" + DateText(); });
  ResumeNext([this] { Text1.Text = DateText(); });
  ResumeNext([this] { ReDrawCalendar(); });
  ResumeNext([this] {
    List1.Clear();
    for (const char* pattern : kDateFormatList) List1.AddItem(pattern);
    List1.ToolTipText = "选择日期格式";
  });
  // A stored index outside the list leaves it without a choice.
  ResumeNext([this] { List1.ListIndex = vb::CLng(vb::Variant(ReadSetting("QORTools", "Calendar"))); });
  ResumeNext([this] {
    Combo1.Clear();
    for (const char* direction : kMoveDirections) Combo1.AddItem(direction);
  });
  ResumeNext([this] {
    std::int16_t n = 0;
    try {
      n = static_cast<std::int16_t>(vb::CInt(vb::Variant(ReadSetting("MainField", "Calendarcombo"))));
    } catch (...) {
      n = 0;
    }
    Combo1.ListIndex = n < 5 ? n : 0;
  });
}

// Today in the grid, on the year and month labels and on the spinners.
void Frm_Calendar::ShowToday() {
  const vb::DateParts today = Today();
  displayYear_ = static_cast<std::int16_t>(today.year);
  displayMonth_ = static_cast<std::int16_t>(today.month);
  chosenDay_ = static_cast<std::int16_t>(today.day);
  ResumeNext([this] {
    Label2[0].Caption = std::to_string(displayYear_);
    Label2[2].Caption = std::to_string(displayMonth_);
  });
  const int year = displayYear_, month = displayMonth_;
  ResumeNext([this, year] { VScroll1[0].Value = kYearSpinnerBase - year; });
  ResumeNext([this, month] { VScroll1[1].Value = kMonthSpinnerBase - month; });
}

void Frm_Calendar::Form_Unload(int&) { calendar_.reset(); }

void Frm_Calendar::ReDrawCalendar() {
  const double h = HeaderHeight();
  const double w = picMain.ScaleWidth(), fullHeight = picMain.ScaleHeight();
  using LineKind = forms::PictureBox::LineKind;
  picMain.Cls();
  picMain.Line(0, 0, w, h + 4, kWhite, LineKind::FilledBox);
  picMain.Line(0, h + 5, w, h + 5, kGridColour, LineKind::FilledBox);
  cellWidth_ = static_cast<float>(w / 7);
  cellHeight_ = static_cast<float>((fullHeight - h - 4) / 6);

  const int first = FirstWeekday();
  const int days = static_cast<int>(vb::SerialOfDay(displayYear_, displayMonth_ + 1, 1) -
                                    vb::SerialOfDay(displayYear_, displayMonth_, 1));
  clsDate& calendar = Calendar();
  for (int d = 1; d <= days; ++d) {
    const int k = first - 1 + d - 1;
    const long x = Whole(cellWidth_ * (k % 7) + 1);
    const long y = Whole(h + 6 + cellHeight_ * (k / 7));
    picMain.Line(x, y, x + cellWidth_, y + cellHeight_, kWhite, LineKind::FilledBox);
    picMain.ForeColor = d == chosenDay_ ? kRed : kBlack;
    if (calendar.IsToday(displayYear_, displayMonth_, d)) picMain.ForeColor = kBlue;
    calendar.sInitDate(displayYear_, displayMonth_, d);
    picMain.CurrentX = x + 4;
    picMain.CurrentY = y + 4;
    picMain.Print(std::to_string(d) + " " + calendar.CDayStr(calendar.lDay()));
  }

  for (int i = 1; i <= 7; ++i) picMain.Line(i * cellWidth_, 0, i * cellWidth_, fullHeight, kGridColour);
  for (int i = 1; i <= 6; ++i)
    picMain.Line(0, h + 4 + i * cellHeight_, w, h + 4 + i * cellHeight_, kGridColour);

  picMain.ForeColor = kBlack;
  picMain.Font.Bold = false;
  for (int i = 1; i <= 7; ++i) {
    picMain.CurrentX = (i - 1) * cellWidth_ + 3;
    picMain.CurrentY = 3;
    picMain.Print(vb::ChineseWeekdayName(i));
  }
  picMain.ForeColor = kGridColour;
  calendar.sInitDate(displayYear_, displayMonth_, chosenDay_);
}

// A change of either spinner, by the person or by code. A month past December or before January
// carries into the year; a carry beyond the years shown stops here and the shown month stays.
void Frm_Calendar::VScroll1_Change(int index) {
  try {
    if (index == 1) {
      if (VScroll1[1].Value() == 0) {
        VScroll1[0].Value = VScroll1[0].Value() - 1;
        VScroll1[1].Value = VScroll1[1].Value() + 12;
      } else if (VScroll1[1].Value() == 13) {
        VScroll1[0].Value = VScroll1[0].Value() + 1;
        VScroll1[1].Value = VScroll1[1].Value() - 12;
      }
      Label2[2].Caption = std::to_string(kMonthSpinnerBase - VScroll1[1].Value());
    } else {
      Label2[0].Caption = std::to_string(kYearSpinnerBase - VScroll1[0].Value());
    }
    displayYear_ = static_cast<std::int16_t>(vb::CInt(vb::Variant(Label2[0].Caption())));
    displayMonth_ = static_cast<std::int16_t>(vb::CInt(vb::Variant(Label2[2].Caption())));
    // Today's day of the month, but never beyond the shown month's last day: a click must write a
    // real date.
    chosenDay_ = std::min<std::int16_t>(static_cast<std::int16_t>(Today().day),
                                        GetMonthDayCount(displayYear_, displayMonth_));
    ReDrawCalendar();
  } catch (...) {
  }
}

// The press in the grid chooses the day under the pointer; the header band and the empty cells
// choose nothing.
void Frm_Calendar::picMain_MouseDown(int, int, float x, float y) {
  try {
    const double h = HeaderHeight();
    if (y < h + 6) return;
    const int diff = FirstWeekday() - 1;
    const long column = Whole(x + 1) / Whole(cellWidth_);
    const long row = Whole(y - (h + 6)) / Whole(cellHeight_);
    const long d = column + 1 + 7 * row - diff;
    if (d >= 1 && d <= GetMonthDayCount(displayYear_, displayMonth_)) chosenDay_ = static_cast<std::int16_t>(d);
  } catch (...) {
  }
  ResumeNext([this] { ReDrawCalendar(); });
}

// The click after the press writes the chosen date into the active cell and moves it on.
void Frm_Calendar::picMain_Click() {
  xl::Application* host = nullptr;
  try {
    host = &Host();
    if (host->ActiveWorkbook() == nullptr) return;
    const std::string pattern = List1.Text();
    Text1.Text = vb::Format(vb::Variant(DateText()), pattern + ";@");
    const xl::Range selection = host->Selection();
    if (tools::WholeRowsOrColumns(selection)) {
      Timer1.Enabled = true;
      return;
    }
    // The date itself goes into the cell, shown through the pattern (the host's short date when
    // no pattern is chosen); a formatted text would be read back as a number for some patterns.
    xl::Range cell = host->ActiveCell();
    const std::string format = pattern.empty() ? "yyyy/m/d" : pattern;
    cell.SetValue(DayFor(cell, displayYear_, displayMonth_, chosenDay_, vb::Format(vb::Variant(DateText()), format)));
    cell.SetNumberFormatLocal(format);
    switch (Combo1.ListIndex()) {
      case 0: cell.Offset(1, 0).Select(); break;
      case 1: cell.Offset(0, 1).Select(); break;
      case 2: cell.Offset(-1, 0).Select(); break;
      case 3: cell.Offset(0, -1).Select(); break;
      default: break;
    }
  } catch (...) {
    try {
      xl::Worksheet* sheet = host == nullptr ? nullptr : host->ActiveWorksheet();
      if (sheet == nullptr || !sheet->ProtectContents()) return;
      Hide();
      TimedMsgBox("当前工作表已保护", "不录入提示", 0, 2500);
      Show(forms::vbModeless);
    } catch (...) {
    }
  }
}

// One second after a refusal of whole rows or columns the warning shows, for about two seconds.
void Frm_Calendar::Timer1_Timer() {
  --warningTicks_;
  if (warningTicks_ > 0) {
    Label1.ForeColor = kRed;
    Label1.Caption = "只选目标区域，不选整行/列";
    return;
  }
  Label1.ForeColor = forms::vbButtonText;
  Label1.Caption = "今日：" + DateText();
  Timer1.Enabled = false;
  warningTicks_ = 3;
}

void Frm_Calendar::Label1_Click() {
  ShowToday();
  ResumeNext([this] { ReDrawCalendar(); });
}

void Frm_Calendar::List1_Click() { Text1.Text = vb::Format(vb::Variant(DateText()), List1.Text()); }

void Frm_Calendar::Combo1_Click() { WriteSetting("MainField", "Calendarcombo", std::to_string(Combo1.ListIndex())); }

void Frm_Calendar::Command2_Click() {
  ResumeNext([this] { WriteSetting("QORTools", "Calendar", std::to_string(List1.ListIndex())); });
  ResumeNext([this] { Host().Selection().SetNumberFormatLocal(List1.Text()); });
}

void Frm_Calendar::Check1_Click() {
  if (Check1.Value() == forms::vbChecked) Width = List1.Left() + List1.Width() + 350;
  else Width = Command1.Left() + Command1.Width() + 350;
  ShowFormatPanel(Check1.Value() == forms::vbChecked);
}

void Frm_Calendar::ShowFormatPanel(bool shown) {
  for (forms::Control* c : std::initializer_list<forms::Control*>{&Label3, &Combo1, &List1, &Label4, &Text1, &Command2})
    c->Visible = shown;
}

void Frm_Calendar::Command1_Click() { Unload(); }

}  // namespace qor
