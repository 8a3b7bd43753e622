// The controls of a form: Label, TextBox, ComboBox, ListBox, CheckBox, OptionButton,
// CommandButton, Frame, Image, PictureBox, Shape, Timer, ScrollBar and menu items.
//
// As with the Windows controls, code that changes a value raises the event a user's change would:
// setting Text raises Change, setting a CheckBox's or OptionButton's Value raises Click, setting
// ListIndex or Selected raises Click, setting a ScrollBar's Value raises Change. A value the
// control cannot take (a list index or scroll value out of range) throws vb::RuntimeError 380.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/constants.h"
#include "platform/forms/control.h"
#include "platform/forms/picture.h"

namespace forms {

class Label : public Control {
 public:
  Label(Form* form, std::string name, int index = -1);
  const char* Kind() const override { return "Label"; }
  Property<std::string> Caption;
  Property<bool> AutoSize;
  Property<int> BackStyle{this, 1};  // 0 transparent, 1 opaque
  Property<int> Alignment{this, 0};
  Property<bool> WordWrap{this, false};
  // An AutoSize label takes the size of its caption in its font: at once when its caption or
  // AutoSize changes, and when its size is next read after its font changed (the font tells no
  // one). Its height is a text line (LineHeightTwips) for each line of the caption, its width the
  // widest line by the fixed metric (CaptionWidthTwips); an empty caption is 0 wide. Calling it
  // sizes the label now.
  void ApplyAutoSize();

  void RestoreDesign() override;

 protected:
  void CopyStateFrom(const Control& other) override;

 private:
  // Sizes an AutoSize label again when its caption or font differ from those it was sized for.
  static void FollowCaption(void* label);
  bool sized_ = false;
  std::string sizedCaption_;
  ::forms::Font sizedFont_;
};

// The height of one line of text in a font, in twips: the cell height of 宋体, the face the windows
// were designed in, which is its em: the font's size in points at the screen's DPI, rounded up to
// whole pixels (12 points at 96 DPI: 16 pixels, 240 twips; 10.5 points: 14 pixels, 210 twips).
long LineHeightTwips(const Font& font);

// The forms layer's fixed text metric, the same on every machine: an ASCII character is half an em
// wide, any other character (CJK, and the symbols, Greek and Cyrillic that 宋体 draws full-width
// too) an em, the em being the font's size at the screen's DPI (宋体 9 pt at 96 DPI: 12 pixels);
// bold adds nothing. Windows draw their text in a face with these advances (render_form.h). The width of the widest line of
// a text (lines end at "\n", a "\r" before it is no character), rounded up to whole pixels, in twips.
long CaptionWidthTwips(const Font& font, std::string_view text);
// The lines of a text as CaptionWidthTwips counts them (an empty text is one line).
int CaptionLineCount(std::string_view text);

class TextBox : public Control {
 public:
  TextBox(Form* form, std::string name, int index = -1);
  const char* Kind() const override { return "TextBox"; }
  Property<std::string> Text;  // raises Change
  Property<int> BorderStyle{this, 1};  // 1: a fixed single border; 0: none
  Property<int> Alignment{this, 0};    // 0 left, 1 right, 2 centred (vbLeftJustify, vbRightJustify, vbCenter)
  Property<bool> Locked{this, false};
  Property<long> MaxLength{this, 0};
  Property<bool> MultiLine{this, false};
  Property<std::string> PasswordChar{this};
  Property<long> SelStart{this, 0};
  Property<long> SelLength{this, 0};
  // The text as the box shows it: a password box shows its mask character once for each character.
  std::string ShownText() const;
};

// What ComboBox and ListBox share: the list entries with their item data and the current entry.
class ListControl : public Control {
 public:
  ListControl(Form* form, std::string name, int index);

  // The current entry, -1 for none; setting it raises Click (out of range: error 380).
  Property<int> ListIndex;
  Property<bool> Sorted{this, false};
  Property<int> TopIndex{this, 0};

  int ListCount() const { return static_cast<int>(items_.size()); }
  // The entry at index; an empty text outside the list, as VB reads it.
  std::string List(int index) const;
  void SetList(int index, const std::string& text);
  // Adds an entry at index (at the end, or in order when Sorted); NewIndex tells where.
  void AddItem(const std::string& text, int index = -1);
  void RemoveItem(int index);
  void Clear();
  long ItemData(int index) const;
  void SetItemData(int index, long value);
  int NewIndex() const { return newIndex_; }
  // The index of the entry whose text equals text, or -1.
  int FindItem(const std::string& text) const;
  const std::vector<std::string>& Items() const { return items_; }

  void SaveDesign() override;
  void RestoreDesign() override;

 protected:
  void CopyStateFrom(const Control& other) override;
  virtual void ListIndexChanged() {}
  void CheckIndex(int index) const;

  std::vector<std::string> items_;
  std::vector<long> itemData_;
  std::vector<bool> selected_;  // the selection of a multi-select list box, the ticks of a check-box list
  std::vector<std::vector<std::string>> moreColumns_;  // the texts of columns 1 … of each entry
  int newIndex_ = -1;

 private:
  std::vector<std::string> designItems_;
  std::vector<long> designItemData_;
};

class ComboBox : public ListControl {
 public:
  ComboBox(Form* form, std::string name, int index = -1);
  const char* Kind() const override { return "ComboBox"; }
  // The text in the edit field; setting it raises Change and makes an equal entry the current one.
  Property<std::string> Text;
  Property<int> Style{this, 0};  // vbComboDropdown, vbComboSimple, vbComboDropdownList
  Property<bool> Locked{this, false};

 protected:
  void ListIndexChanged() override;
};

// A list box. With Style 1 each entry has a check box: Selected tells and sets its tick (whatever
// MultiSelect is), as the tick and the selection are one in such a list.
// Several columns: ColumnCount columns, ColumnWidths the widths in points ("60,60,60"); List(row)
// and a script's choose or pick address an entry by its first column.
class ListBox : public ListControl {
 public:
  ListBox(Form* form, std::string name, int index = -1);
  const char* Kind() const override { return "ListBox"; }
  Property<int> MultiSelect{this, 0};  // vbMultiSelectNone, …Simple, …Extended
  Property<int> Style{this, 0};        // 1: a check box beside each entry
  Property<int> ColumnCount{this, 1};
  Property<std::string> ColumnWidths{this};

  // The text of the current entry.
  std::string Text() const { return List(ListIndex()); }
  bool Selected(int index) const;
  // Selects or deselects an entry; raises Click when it changes.
  void SetSelected(int index, bool selected);
  int SelCount() const;

  using ListControl::List;
  using ListControl::SetList;
  // The text of a column of an entry (columns from 0); empty outside the list.
  std::string List(int row, int column) const;
  void SetList(int row, int column, const std::string& text);
  // The whole list at once (List = array): one entry per row, its columns in order.
  void SetListRows(std::vector<std::vector<std::string>> rows);
  // The column widths in points, read from ColumnWidths (a missing or unreadable width is 0).
  std::vector<double> ColumnWidthPoints() const;
  // A click on an entry as a person makes it: a check-box or multi-select list toggles the entry's
  // tick or selection, a plain list makes it the current entry; Click is raised either way.
  void ClickEntry(int index);
};

class CheckBox : public Control {
 public:
  CheckBox(Form* form, std::string name, int index = -1);
  const char* Kind() const override { return "CheckBox"; }
  Property<std::string> Caption{this};
  Property<int> Value;  // vbUnchecked, vbChecked, vbGrayed; a change raises Click
};

class OptionButton : public Control {
 public:
  OptionButton(Form* form, std::string name, int index = -1);
  const char* Kind() const override { return "OptionButton"; }
  Property<std::string> Caption{this};
  // Setting True clears the other option buttons of the same container and raises Click.
  Property<bool> Value;
};

class CommandButton : public Control {
 public:
  CommandButton(Form* form, std::string name, int index = -1);
  const char* Kind() const override { return "CommandButton"; }
  Property<std::string> Caption{this};
  Property<bool> Default{this, false};
  Property<bool> Cancel{this, false};
  Property<int> Style{this, 0};
  Property<std::string> Picture{this};
  // Setting True presses the button: Click is raised and Value reads False again.
  Property<bool> Value;
};

class Frame : public Control {
 public:
  Frame(Form* form, std::string name, int index = -1);
  const char* Kind() const override { return "Frame"; }
  Property<std::string> Caption{this};
  Property<int> BorderStyle{this, 1};
};

class Image : public Control {
 public:
  Image(Form* form, std::string name, int index = -1);
  const char* Kind() const override { return "Image"; }
  Property<std::string> Picture{this};  // the file the picture came from; empty: none
  Property<bool> Stretch{this, false};
  Property<int> BorderStyle{this, 0};
};

// What a picture box has drawn since its last Cls, in its scale units (see PictureBox).
struct Drawn {
  enum class Kind { Line, Box, FilledBox, Text, Picture };
  Kind kind = Kind::Line;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a text: x1, y1 is where it starts
  long colour = 0;
  std::string text;  // a picture: the file it came from
  bool bold = false;
  // A picture: the part of it drawn into (x1, y1)-(x2, y2), in its pixels; a width of 0 or less
  // takes the whole picture.
  double sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
};

// A picture box. Its drawing is kept as a list (Drawing()) in place of pixels, so that what code
// drew can be read back. Coordinates are in twips, or in pixels with ScaleMode vbPixels; the inner
// area lies within a border of 2 pixels a side when BorderStyle is 1. Text is measured with a fixed
// metric: one line is the font's size in pixels high (宋体 9 pt at 96 DPI: 12 pixels), a CJK
// character as wide as the line is high, other characters half as wide.
class PictureBox : public Control {
 public:
  enum class LineKind { Line, Box, FilledBox };  // Line …, Line … , B and Line …, BF

  PictureBox(Form* form, std::string name, int index = -1);
  const char* Kind() const override { return "PictureBox"; }
  Property<std::string> Picture{this};
  Property<bool> AutoRedraw{this, false};
  Property<bool> AutoSize{this, false};
  Property<int> BorderStyle{this, 1};
  Property<int> ScaleMode{this, vbTwips};

  // Where the next Print starts.
  double CurrentX = 0, CurrentY = 0;

  // Clears the drawing to the back colour; CurrentX and CurrentY go back to 0.
  void Cls();
  // Line (x1, y1)-(x2, y2), colour [, B | BF]; without a colour in ForeColor. CurrentX and
  // CurrentY move to (x2, y2).
  void Line(double x1, double y1, double x2, double y2, long colour, LineKind kind = LineKind::Line);
  void Line(double x1, double y1, double x2, double y2);
  // Print text: drawn at CurrentX, CurrentY in ForeColor and the font; then the next line.
  void Print(const std::string& text);
  double TextWidth(const std::string& text) const;
  double TextHeight(const std::string& text) const;
  // PaintPicture picture, x, y, width, height [, sourceX, sourceY, sourceWidth, sourceHeight]: the
  // picture (or the part of it in its pixels) stretched into the box, in scale units; the empty
  // picture draws nothing.
  void PaintPicture(const StdPicture& picture, double x, double y, double width, double height,
                    double sourceX = 0, double sourceY = 0, double sourceWidth = 0, double sourceHeight = 0);
  // The inner area in scale units.
  double ScaleWidth() const;
  double ScaleHeight() const;
  // A length in pixels across and down in the box's scale units (mouse positions come in those).
  double PixelsToScaleX(double pixels) const;
  double PixelsToScaleY(double pixels) const;

  const std::vector<Drawn>& Drawing() const { return drawing_; }

  void RestoreDesign() override;

 private:
  std::vector<Drawn> drawing_;
};

// A rectangle drawn on the form (the grey frame round a text box).
class Shape : public Control {
 public:
  Shape(Form* form, std::string name, int index = -1);
  const char* Kind() const override { return "Shape"; }
  Property<long> BorderColor{this, vbWindowText};
  Property<long> FillColor{this, 0};
  Property<int> FillStyle{this, 1};  // 1 transparent
  Property<int> BackStyle{this, 0};  // 0 transparent
  Property<int> BorderStyle{this, 1};
};

// A window timer on the system clock: while its form is loaded, Enabled and Interval > 0, Tick
// (VB's Timer event) is raised every Interval milliseconds. Enabling it or changing Interval
// starts the count again.
class Timer : public Control {
 public:
  Timer(Form* form, std::string name, int index = -1);
  ~Timer() override;
  const char* Kind() const override { return "Timer"; }
  Property<long> Interval;
  Event<> Tick;
  bool Running() const { return clockId_ != 0; }

  void FormLoaded() override { Restart(); }
  void FormUnloaded() override { Stop(); }

 private:
  void Restart();
  void Stop();
  int clockId_ = 0;
};

// A horizontal or vertical scroll bar (also a spin button): Value within Min and Max.
class ScrollBar : public Control {
 public:
  ScrollBar(Form* form, std::string name, int index = -1);
  const char* Kind() const override { return "ScrollBar"; }
  Property<long> Min{this, 0};
  Property<long> Max{this, 32767};
  Property<long> SmallChange{this, 1};
  Property<long> LargeChange{this, 1};
  // A change raises Change; a value outside Min…Max is refused (error 380).
  Property<long> Value;
  Event<> Scroll;
};

// A menu item: a top-level menu or an entry of one (Parent names the menu it belongs to).
class MenuItem : public Control {
 public:
  MenuItem(Form* form, std::string name, int index = -1);
  const char* Kind() const override { return "Menu"; }
  Property<std::string> Caption{this};
  Property<bool> Checked{this, false};
  Property<std::string> ParentMenu{this};
};

}  // namespace forms
