// Form controls on a worksheet: check boxes and option buttons laid over cells, their collections
// (ActiveSheet.CheckBoxes, ActiveSheet.OptionButtons) and the sheet's drawing objects with the
// host's type names. They live in the workbook in memory only; the .xlsx writer leaves them out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/xl/model/range.h"
#include "platform/xl/model/shape.h"

namespace xl {

class Worksheet;

// A box's Value: ticked, unticked (0 is taken as unticked too).
inline constexpr int xlOn = 1;
inline constexpr int xlOff = -4146;

class FormControl : public Shape {
 public:
  enum class Kind { CheckBox, OptionButton };
  explicit FormControl(Kind k) : kind(k) { type = msoFormControl; }
  std::shared_ptr<Shape> Clone() const override { return std::make_shared<FormControl>(*this); }

  Kind kind;
  std::string caption;     // Characters.Text
  std::string linkedCell;  // as set: "$A$1", "Sheet1!$A$1" or empty
  bool printObject = true;
  int value = xlOff;
};

// The host's type name of a drawing object: "CheckBox", "OptionButton", "Picture", "TextBox",
// "Rectangle" (for an auto shape) or "Drawing" for any other kind.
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
  // xlOn or xlOff.
  int Value() const { return control_->value; }
  // Ticks (xlOn) or unticks (0, xlOff) the box; a linked check box writes TRUE or FALSE into its
  // cell, which raises HostError when that cell is locked on a protected sheet.
  void SetValue(int value) const;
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
