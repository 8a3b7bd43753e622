// Form controls on a worksheet: check boxes and option buttons laid over cells, the group boxes that
// gather option buttons, their collections (ActiveSheet.CheckBoxes, ActiveSheet.OptionButtons) and
// the sheet's drawing objects with the host's type names. The .xlsx files keep them both ways
// (platform/xl/files: the sheet's legacy drawing, its controls and their properties).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/xl/model/range.h"
#include "platform/xl/model/shape.h"

namespace xl {

class Worksheet;

// A box's Value: ticked, unticked (0 is taken as unticked too), and the grey state of a check box
// a file may give.
inline constexpr int xlOn = 1;
inline constexpr int xlOff = -4146;
inline constexpr int xlMixed = 2;

class FormControl : public Shape {
 public:
  enum class Kind { CheckBox, OptionButton, GroupBox };
  explicit FormControl(Kind k) : kind(k) { type = msoFormControl; }
  std::shared_ptr<Shape> Clone() const override { return std::make_shared<FormControl>(*this); }

  Kind kind;
  std::string caption;     // Characters.Text
  std::string linkedCell;  // as set: "$A$1", "Sheet1!$A$1" or empty
  bool printObject = true;
  int value = xlOff;
  bool display3DShading = false;
  std::string onAction;  // the macro a click runs, as the file names it ("" for none)
  // What a file gave the box beyond what the host models, written back with it: the other elements
  // of its legacy client data (text alignment, locks, …) and the attributes of its caption's font,
  // each as XML.
  std::vector<std::string> fileClientData;
  std::string fileCaptionFont;
};

// The host's type name of a drawing object: "CheckBox", "OptionButton", "GroupBox", "Picture",
// "TextBox", "Rectangle" (for an auto shape) or "Drawing" for any other kind.
std::string DrawingTypeName(const Shape& shape);

// One check box or option button of a sheet, as the object model hands it out.
class FormControlObject {
 public:
  FormControlObject(std::shared_ptr<Worksheet> sheet, std::shared_ptr<FormControl> control)
      : sheet_(std::move(sheet)), control_(std::move(control)) {}

  FormControl& Data() const { return *control_; }
  const std::string& Name() const { return control_->name; }
  void SetName(const std::string& name) const { control_->name = name; }
  std::string CharactersText() const { return control_->caption; }
  void SetCharactersText(const std::string& text) const { control_->caption = text; }
  std::string LinkedCell() const { return control_->linkedCell; }
  // Links the box to a cell (an address of the box's sheet or with a sheet name; "" unlinks).
  // Raises HostError for an address the host cannot read.
  void SetLinkedCell(const std::string& address) const;
  bool PrintObject() const { return control_->printObject; }
  void SetPrintObject(bool on) const { control_->printObject = on; }
  // xlOn or xlOff (xlMixed for a grey check box a file gave).
  int Value() const { return control_->value; }
  // Ticks (xlOn) or unticks (0, xlOff) the box; a linked check box writes TRUE or FALSE into its
  // cell as any write does (a table's header cell takes it as its column's name), which raises
  // HostError when that cell is locked on a protected sheet.
  void SetValue(int value) const;
  // Whether the linked cell holds what the box writes there as it stands: a check box's TRUE when
  // ticked and FALSE when not, the number of the choice of an option button that is on. A cell a
  // person filled otherwise, or a formula, holds none of it.
  bool LinkedCellHoldsItsValue() const;
  xl::Range TopLeftCell() const;
  // Makes the box the sheet's selection; raises HostError unless its sheet is the active one.
  void Select() const;
  // Removes the box from its sheet; raises HostError when the sheet protects its drawing objects.
  void Delete() const;

 private:
  std::shared_ptr<Worksheet> sheet_;
  std::shared_ptr<FormControl> control_;
};

// ActiveSheet.CheckBoxes or ActiveSheet.OptionButtons: the sheet's boxes of one kind, in the
// order they were added.
class FormControls {
 public:
  FormControls(std::shared_ptr<Worksheet> sheet, FormControl::Kind kind) : sheet_(std::move(sheet)), kind_(kind) {}

  // A new box at left, top (points) of width and height, captioned with the kind's name and a
  // number; raises HostError for a width or height of 0 or less and on a sheet that protects its
  // drawing objects.
  FormControlObject Add(double left, double top, double width, double height) const;
  long Count() const;
  // From 1; raises HostError outside 1 … Count.
  FormControlObject Item(long index) const;
  // CheckBoxes.Value = v: every box of the collection.
  void SetValue(int value) const;

 private:
  std::vector<std::shared_ptr<FormControl>> Boxes() const;
  std::shared_ptr<Worksheet> sheet_;
  FormControl::Kind kind_;
};

FormControls CheckBoxes(Worksheet& sheet);
FormControls OptionButtons(Worksheet& sheet);

// ActiveSheet.DrawingObjects: every drawing object of the sheet, in order, as the host's name, type
// name and top left cell; a form control among them can be taken as a FormControlObject.
struct DrawingObject {
  std::shared_ptr<Worksheet> sheet;
  std::shared_ptr<Shape> shape;
  std::string TypeName() const { return DrawingTypeName(*shape); }
  xl::Range TopLeftCell() const;
  // The form control behind the object; raises HostError for another kind.
  FormControlObject AsControl() const;
};
std::vector<DrawingObject> DrawingObjects(Worksheet& sheet);

// Selects the drawing object of the active sheet with that name; false when there is none.
bool SelectShape(Worksheet& sheet, const std::string& name);

}  // namespace xl
