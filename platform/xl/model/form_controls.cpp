/*
 * Lets the object model work on a worksheet's form controls and on its drawing objects in general.
 * The handles share ownership of the sheet and of the shape itself, so what is set through one
 * handle is seen in the sheet's shape list and through other handles to the same box. The
 * collections keep just the sheet and a kind, and gather their boxes from the shape list on each
 * call. Setting a check box also writes to its linked cell; the link is kept as text and resolved
 * when it is used, not when it is stored.
 */
#include "platform/xl/model/form_controls.h"

#include <algorithm>

#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/range_support.h"
#include "platform/xl/model/table_columns.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl {
namespace {

const char* KindName(FormControl::Kind kind) {
  switch (kind) {
    case FormControl::Kind::CheckBox:
      return "CheckBox";
    case FormControl::Kind::OptionButton:
      return "OptionButton";
    default:
      return "GroupBox";
  }
}

// The collection's own name in the host's error texts.
std::string CollectionName(FormControl::Kind kind) {
  switch (kind) {
    case FormControl::Kind::CheckBox:
      return "CheckBoxes";
    case FormControl::Kind::OptionButton:
      return "OptionButtons";
    default:
      return "GroupBoxes";
  }
}

// The cell a box is linked to: its sheet (the box's own or the one the link names) and the cell;
// nullptr when the box is unlinked or its link names no worksheet of the workbook.
Worksheet* LinkedCellOf(const std::shared_ptr<Worksheet>& sheet, const FormControl& control, Area& cell) {
  Reference ref;
  if (control.linkedCell.empty() || !ParseReference(control.linkedCell, ref) || ref.areas.empty()) return nullptr;
  Worksheet* target = sheet.get();
  // A link without a sheet name, or with the name of the box's own sheet, needs no lookup, so it
  // also works for a sheet that has no workbook.
  if (!ref.sheet.empty() && ref.sheet != sheet->Name()) {
    Workbook* book = sheet->Parent();
    Sheet* named = book != nullptr ? book->FindSheet(ref.sheet) : nullptr;
    if (named == nullptr || !named->IsWorksheet()) return nullptr;
    target = static_cast<Worksheet*>(named);
  }
  // A link to a larger area stands for its top left cell: B2:C5 is taken as B2.
  cell = CellArea(ref.areas.front().row1, ref.areas.front().col1);
  return target;
}

xl::Range CellOf(const std::shared_ptr<Worksheet>& sheet, const Shape& shape) {
  return xl::Range(sheet, CellArea(shape.topLeftRow, shape.topLeftColumn));
}

}  // namespace

std::string DrawingTypeName(const Shape& shape) {
  // The cast comes before the switch because form controls carry the type msoFormControl, which
  // the switch would answer with "Drawing".
  if (const auto* control = dynamic_cast<const FormControl*>(&shape)) return KindName(control->kind);
  switch (shape.type) {
    case msoPicture:
      return "Picture";
    case msoTextBox:
      return "TextBox";
    case msoAutoShape:
      return "Rectangle";
    default:
      return "Drawing";
  }
}

// ---------- one box ----------

void FormControlObject::SetLinkedCell(const std::string& address) const {
  if (!address.empty()) {
    Reference ref;
    // This checks that the address can be read and names a single area. Whether a named sheet
    // exists is not checked here: such a link is stored, and LinkedCellOf treats the box as
    // unlinked for as long as the sheet is not found.
    if (!ParseReference(address, ref) || ref.areas.size() != 1) 
      throw HostError("不能设置类 " + std::string(KindName(control_->kind)) + " 的 LinkedCell 属性");
  }
  control_->linkedCell = address;
}

void FormControlObject::SetValue(int value) const {
  // 0 is accepted and stored as xlOff, so the box holds one unticked value. xlMixed is refused
  // here, although a box read from a file may hold it.
  const int stored = value == xlOn ? xlOn : xlOff;
  if (value != xlOn && value != xlOff && value != 0)
    throw HostError("不能设置类 " + std::string(KindName(control_->kind)) + " 的 Value 属性");
  control_->value = stored;
  // Option buttons and group boxes end here: for them nothing is written into the linked cell.
  if (control_->kind != FormControl::Kind::CheckBox) return;
  // The linked cell follows the box: TRUE or FALSE, written as the control writes it (no change
  // event, formulas evaluated again under automatic calculation). A table's header cell keeps its
  // table whole as under any write: the value becomes the column's name.
  Area cell;
  Worksheet* target = LinkedCellOf(sheet_, *control_, cell);
  if (target == nullptr) return;
  // The check comes before the write, so a locked cell keeps its old content when the sheet
  // refuses it.
  target->CheckWritable({cell});
  WriteCell(*target, cell.row1, cell.col1, vb::Variant(stored == xlOn));
  KeepTableHeaders(*target, {cell});
  MarkChanged(*target);
  Application* app = target->App();
  // A sheet without an application counts as calculating automatically. In the other calculation
  // modes the workbook is not marked, so this write alone asks for no recalculation.
  if (app == nullptr || app->Calculation() == xlCalculationAutomatic) {
    if (target->Parent() != nullptr) target->Parent()->MarkCalculationDirty();
  }
}

bool FormControlObject::LinkedCellHoldsItsValue() const {
  Area cell;
  Worksheet* target = LinkedCellOf(sheet_, *control_, cell);
  if (target == nullptr) return false;
  const xl::Range range(target->Self(), cell);
  // A formula is turned down before its result is looked at, so a cell with =TRUE() does not match
  // a ticked box.
  if (range.HasFormula()) return false;
  const vb::Variant held = range.Value2();
  switch (control_->kind) {
    case FormControl::Kind::CheckBox:
      // The cell must hold a real logical value; the number 1 or the text "TRUE" does not match a
      // ticked box.
      return held.IsBool() && held.AsBool() == (control_->value == xlOn);
    case FormControl::Kind::OptionButton:
      return control_->value == xlOn && held.IsNumber();
    default:
      return false;
  }
}

xl::Range FormControlObject::TopLeftCell() const { return CellOf(sheet_, *control_); }

void FormControlObject::Select() const {
  Application* app = sheet_->App();
  // The test is skipped for a sheet that has no application, since there is no active sheet to
  // compare with.
  if (app != nullptr && app->ActiveSheet() != sheet_.get())
    throw HostError(std::string(KindName(control_->kind)) + " 类的 Select 方法无效");
  sheet_->View().selectedShape = control_;
}

void FormControlObject::Delete() const {
  if (sheet_->ProtectDrawingObjects())
    throw HostError(std::string(KindName(control_->kind)) + " 类的 Delete 方法无效");
  ShapeList& shapes = sheet_->Shapes();
  // Shapes are compared by pointer, so another shape with the same name stays. This handle still
  // owns the control afterwards and can read it, though the sheet no longer lists it.
  shapes.erase(std::remove(shapes.begin(), shapes.end(), control_), shapes.end());
  MarkChanged(*sheet_);
}

// ---------- the collections ----------

std::vector<std::shared_ptr<FormControl>> FormControls::Boxes() const {
  std::vector<std::shared_ptr<FormControl>> boxes;
  // Other shapes and controls of other kinds are passed over, so an index into this list is not an
  // index into the sheet's shapes.
  for (const auto& shape : sheet_->Shapes())
    if (auto control = std::dynamic_pointer_cast<FormControl>(shape); control && control->kind == kind_)
      boxes.push_back(control);
  return boxes;
}

FormControlObject FormControls::Add(double left, double top, double width, double height) const {
  if (width <= 0 || height <= 0 || sheet_->ProtectDrawingObjects())
    throw HostError(CollectionName(kind_) + " 类的 Add 方法无效");
  auto control = std::make_shared<FormControl>(kind_);
  PlaceShape(*sheet_, *control, left, top, width, height);
  // The host names a new box after its kind and the count of drawing objects so far.
  const std::string word = kind_ == FormControl::Kind::CheckBox ? "Check Box " : "Option Button ";
  // The count takes in shapes of every kind: on a sheet with two pictures and one check box, the
  // next check box is named "Check Box 4". It is read before the new box joins the list, hence the
  // 1 added.
  control->name = word + std::to_string(sheet_->Shapes().size() + 1);
  control->caption = control->name;
  sheet_->Shapes().push_back(control);
  MarkChanged(*sheet_);
  return FormControlObject(sheet_, control);
}

long FormControls::Count() const { return static_cast<long>(Boxes().size()); }

FormControlObject FormControls::Item(long index) const {
  const auto boxes = Boxes();
  if (index < 1 || index > static_cast<long>(boxes.size())) throw HostError(kSubscriptText);
  return FormControlObject(sheet_, boxes[index - 1]);
}

void FormControls::SetValue(int value) const {
  // The boxes are set one after another; if a linked cell refuses the write, the error ends the
  // loop and the boxes before it keep their new value.
  for (const auto& box : Boxes()) FormControlObject(sheet_, box).SetValue(value);
}

FormControls CheckBoxes(Worksheet& sheet) { return FormControls(sheet.Self(), FormControl::Kind::CheckBox); }
FormControls OptionButtons(Worksheet& sheet) { return FormControls(sheet.Self(), FormControl::Kind::OptionButton); }

// ---------- drawing objects ----------

xl::Range DrawingObject::TopLeftCell() const { return CellOf(sheet, *shape); }

FormControlObject DrawingObject::AsControl() const {
  // The handle shares the control with the sheet, so changes made through it reach the sheet's own
  // shape.
  auto control = std::dynamic_pointer_cast<FormControl>(shape);
  if (!control) throw HostError("对象不支持该属性或方法");
  return FormControlObject(sheet, control);
}

std::vector<DrawingObject> DrawingObjects(Worksheet& sheet) {
  std::vector<DrawingObject> objects;
  for (const auto& shape : sheet.Shapes()) objects.push_back(DrawingObject{sheet.Self(), shape});
  return objects;
}

bool SelectShape(Worksheet& sheet, const std::string& name) {
  // Names are compared exactly, case included, and the first match in the sheet's order wins. When
  // none matches, the selection stays as it was.
  for (const auto& shape : sheet.Shapes())
    if (shape->name == name) {
      sheet.View().selectedShape = shape;
      return true;
    }
  return false;
}

}  // namespace xl
