// Frm_input_manydata "多列录入": the multi-column pop-up beside the selected cell. It lists the records
// of the table ManyDataTableName under a header row of display names (a record table's columns
// take the aliases of its key's items), narrows them by a search text in one chosen column, and
// writes the chosen record (or the selected records) into the row: in mode 2 as one block at the
// active cell, in modes 5 and 6 column by column into the areas of the sheet's multi-column rules.
// Laid out in points as designed (× 20 = twips).
#pragma once

#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/vb/variant.h"
#include "platform/xl/model/paste_values.h"

namespace xl {
class Worksheet;
}

namespace qor {

class Frm_input_manydata : public forms::Form {
 public:
  Frm_input_manydata();

  forms::ComboBox ComboBox1{this, "ComboBox1"};  // the search column
  forms::TextBox Text1{this, "Text1"};           // the search text
  forms::Image Image1{this, "Image1"};           // takes the selected records, or the help
  forms::ListBox List1{this, "List1"};           // row 0: the header row
  forms::TextBox Text2{this, "Text2"};           // the display name of the search column
  forms::Label Label1{this, "Label1"};           // screen x of the window, in pixels
  forms::Label Label2{this, "Label2"};           // screen y
  forms::Label Label3{this, "Label3"};           // the row the WPS keys moved to

  // A column of the list: its display name, type name, width in points, and the kind its values
  // take in a cell: its item's, or for a column no item describes its own type's.
  struct ListColumn {
    std::string name;
    std::string type;
    double width = 60;
    xl::ValueKind kind = xl::ValueKind::None;
  };
  const std::vector<ListColumn>& ListColumns() const { return listColumns_; }

  // Sizes the window to enclose List1.
  void ww();
  // Writes the current record into the sheet and closes the pop-up.
  void closefrom();
  // Where a rule's area takes the value of a row: (row, column, usable); a one-cell area moves
  // the row to its own.
  struct Position {
    long row = 0;
    long column = 0;
    bool usable = false;
  };
  Position Range_Position(const std::string& areaText, long& row);
  void Hotkey_set();
  // The WPS key actions: 1 up, 2 down, 3 escape, 4 enter.
  void keywps(int key);
  // The records of the table whose column contains the text (all records for an empty text), as
  // a (field, row) array; Empty for none or on any failure. Names must be in the catalog.
  static vb::Variant tablelist(const std::string& database, const std::string& table, const std::string& column,
                               const std::string& text);

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;
  void ComboBox1_Click();
  void Text1_Change();
  void Text1_KeyDown(int& keyCode, int shift);
  void Text1_KeyPress(int& keyAscii);
  void Text1_KeyUp(int& keyCode, int shift);
  void Text1_MouseUp(int button, int shift, float x, float y);
  void List1_MouseDown(int button, int shift, float x, float y);
  void List1_KeyPress(int& keyAscii);
  void List1_DblClick();
  void Image1_Click();

 private:
  void JumpIntoList();
  void FillList(const vb::Variant& records, bool limit);
  void WriteRecords(int mode, long n, bool currentOnly);
  // Puts the list's texts (a (row, column) table of list columns from the first) into the cells
  // from (row, column), each by its list column's kind (xl::EnteredValue).
  void PutListTexts(xl::Worksheet& sheet, long row, long column, vb::Array texts, int firstColumn) const;

  std::vector<ListColumn> listColumns_;
};

}  // namespace qor
