// The dialog "日期输入": a month of the solar calendar with the lunar day names, floating above the
// host. A click on a day writes that date into the active cell in the chosen format and moves the
// active cell one step, so that repeated clicks fill a column or a row with dates.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "addin/tools/cls_date.h"
#include "platform/forms/form.h"

namespace qor {

class Frm_Calendar : public forms::Form {
 public:
  Frm_Calendar();

  forms::ControlArray<forms::Label> Label2{this, "Label2", 0, 3};           // year, 年, month, 月
  forms::ControlArray<forms::ScrollBar> VScroll1{this, "VScroll1", 0, 1};  // year and month spinners
  forms::PictureBox picMain{this, "picMain"};                              // the month grid
  forms::Label Label1{this, "Label1"};                                     // 今日：…, the warning
  forms::CheckBox Check1{this, "Check1"};                                  // 格式
  forms::CommandButton Command1{this, "Command1"};                         // 关闭
  forms::Label Label3{this, "Label3"};
  forms::ComboBox Combo1{this, "Combo1"};  // the direction of the move
  forms::ListBox List1{this, "List1"};     // the date formats
  forms::Label Label4{this, "Label4"};
  forms::TextBox Text1{this, "Text1"};  // preview
  forms::CommandButton Command2{this, "Command2"};  // 应用格式
  forms::Timer Timer1{this, "Timer1"};              // the whole-row/column warning

  // Redraws the grid of the shown month with the chosen day marked; the calendar is left set to
  // the chosen date.
  void ReDrawCalendar();
  // Days of a solar month; 0 for a month outside 1 to 12.
  static std::int16_t GetMonthDayCount(std::int16_t year, std::int16_t month);

  std::int16_t DisplayYear() const { return displayYear_; }
  std::int16_t DisplayMonth() const { return displayMonth_; }
  std::int16_t ChosenDay() const { return chosenDay_; }
  float CellWidth() const { return cellWidth_; }
  float CellHeight() const { return cellHeight_; }

 protected:
  void Form_Load() override;
  void Form_Unload(int& cancel) override;

 private:
  void VScroll1_Change(int index);
  void picMain_MouseDown(int button, int shift, float x, float y);
  void picMain_Click();
  void Timer1_Timer();
  void Label1_Click();
  void List1_Click();
  void Combo1_Click();
  void Command2_Click();
  void Check1_Click();
  void Command1_Click();
  // The format panel right of the calendar: shown while 格式 widens the window to hold it.
  void ShowFormatPanel(bool shown);

  clsDate& Calendar();
  // "2024-3-5": the shown year and month and the chosen day.
  std::string DateText() const;
  // The weekday of day 1 of the shown month, Sunday = 1.
  int FirstWeekday() const;
  float HeaderHeight();
  void ShowToday();

  std::int16_t displayYear_ = 0, displayMonth_ = 0, chosenDay_ = 0;
  float cellWidth_ = 0, cellHeight_ = 0;
  std::int16_t warningTicks_ = 3;
  std::unique_ptr<clsDate> calendar_;
};

}  // namespace qor
