// What the tool dialogs share: the host they work on, hiding a dialog for a question and showing it
// again, the range box, the folder box, the colour box and the exclusive check-box group.
#pragma once

#include <string>

#include "platform/forms/form.h"
#include "platform/xl/model/range.h"

namespace xl {
class Application;
class Workbook;
class Worksheet;
}

namespace qor::tools {

inline constexpr const char* kAppTitle = "Morvel工具箱";

// The host the add-in is connected to; raises when there is none.
xl::Application& Host();

// The window of every tool dialog: fixed, without minimise and maximise buttons, no taskbar entry,
// centred on the screen.
void SetUpToolWindow(forms::Form& dialog, const std::string& caption);

// The tab dialogs (the comment manager, the template fill), after their layout has placed the pages
// at one place and the buttons below them: everything moves right to leave room for the tab column
// on the left, whose tab pictures (tabWidth × tabHeight twips, stretched) stand one below the other
// from the pages' top, each with its caption centred on it; the window grows by the column.
void AddTabColumn(forms::Form& dialog, forms::ControlArray<forms::Image>& tabs,
                  forms::ControlArray<forms::Label>& captions, long tabWidth, long tabHeight, long pagesTop);

// The keep boxes of the split dialogs: "保留公式" and "保留格式", both ticked.
void SetUpKeepBoxes(forms::CheckBox& formulas, forms::CheckBox& formats);

// What the keep boxes ask of a result sheet: without formulas its used range becomes its own values,
// without formats the used range's formats are cleared.
void ApplyKeepBoxes(xl::Worksheet& sheet, bool keepFormulas, bool keepFormats);

// The used range of a result sheet given its own values as the program's paste of values leaves
// them: each formula becomes its value, every value keeps its kind (a text is never read as typed).
void KeepValuesOnly(xl::Worksheet& sheet);

// The key filter of a number box: Enter, backspace and the digits pass, every other key is discarded.
void KeepDigitKeys(int& keyAscii);

// A drop-down list of the row counts "0" to "10", with the given one chosen.
void FillRowCounts(forms::ComboBox& box, int chosen);

// Shows a dialog that hid itself for a question again. A dialog opened modally is still inside its
// modal show, which goes on as soon as the dialog is visible again; a modeless one is simply shown.
void ShowAgain(forms::Form& dialog);

// The range box: hides the dialog and asks the host for a range (input box of type 8). Nothing when
// the person cancelled or the answer was no range. The caller shows the dialog again.
xl::Range AskRange(forms::Form& dialog, const std::string& prompt, const std::string& title,
                   const std::string& defaultText);

// Whether the range spans whole rows or whole columns of its sheet (its row count is the sheet's
// or its column count is), which the cell-by-cell tools refuse.
bool WholeRowsOrColumns(const xl::Range& range);
inline constexpr const char* kWholeRowsOrColumnsText = "不要整行整列操作，选择目标区域即可！";

// "Sheet!$A$1:$B$2" as the range boxes write a range: the sheet's name and the address as the host
// writes a reference, the name quoted when it holds a comma, "!", a blank or an apostrophe
// ('A,B'!$A$1:$B$2), so that FieldRange reads it back on every sheet the host allows.
std::string RangeBoxText(const xl::Range& range);
// Whether a box's range text names several areas: a comma outside a quoted sheet name.
bool NamesSeveralAreas(const std::string& text);

// ---------- range fields ----------
// The form in which a range field writes its range. Sheet and workbook names are quoted as the host
// quotes them in references, so that any name reads back.
enum class RangeTextForm {
  Sheet,     // Sheet!$A$1:$B$2
  Workbook,  // '[Book.xlsx]Sheet'!$A$1:$B$2
  Address,   // $A$1:$B$2 alone, read back on the sheet active at run time
};
std::string RangeFieldText(const xl::Range& range, RangeTextForm form);

// One range field of a dialog: the question, the form written, and the rules for several areas and
// for a cancelled question.
struct RangeField {
  const char* prompt;
  const char* title;
  bool selectionAsDefault;          // the question's default: the current selection's address
  RangeTextForm form;
  const char* severalAreasRefusal;  // nullptr: several areas are taken; else the refusal notice
  bool emptyOnCancel;               // a cancel empties the box (else the box keeps its text)
};
enum class RangePick { Picked, Cancelled, Refused };

// The pick of a range field: hides the dialog and asks the host for a range. A picked range is
// written into the box in the field's form; a range of several areas that the field refuses shows
// its notice (error icon, 2000 ms) and leaves the box as it was; a cancel empties the box when the
// field says so. The caller does its own part and then shows the dialog again (ShowAgain).
RangePick PickRangeInto(forms::Form& dialog, forms::TextBox& box, const RangeField& field, xl::Range& picked);

// The range a field's text names, read by the host in the workbook active now or in the one the
// text names, every area on the sheet the text names (addin/frame/picked_sheet.h); raises when the text names
// nothing the host can find (an empty text included).
xl::Range FieldRange(const std::string& text);

// The folder box: the box is cleared, the folder picker shown, and a picked folder written with a
// trailing separator. True when a folder was picked.
bool PickFolderInto(forms::TextBox& box);

// Makes every missing level of a folder path. A level that cannot be made (a file in its place, no
// right to write, no such drive) shows kFolderNotMadeText with the folder, in an ordinary message
// box, and gives false; the file system's own text is never shown.
bool MakeFolderPath(const std::string& folder);
std::string FolderNotMadeText(const std::string& folder);

// The colour box: the colour picker, its custom colours black at every opening; on OK the box takes
// the chosen colour as its back colour.
void PickColourInto(forms::TextBox& box);

// A click on box index of an exclusive check-box group: every box is unticked and disabled, the
// clicked one ticked, and all enabled again. The clicks raised meanwhile arrive at disabled boxes and
// return false, so that the owner's handler ignores them; true for the person's own click.
bool ExclusiveCheckClick(forms::ControlArray<forms::CheckBox>& boxes, int index);

}  // namespace qor::tools
