// Drawing objects of a worksheet (pictures, text boxes, check boxes, …). A sheet keeps them in
// order; each kind adds its own data on top of the common position and size.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace xl {

// msoShapeType values of the kinds the host layer knows.
inline constexpr int msoAutoShape = 1;
inline constexpr int msoFormControl = 8;
inline constexpr int msoPicture = 13;
inline constexpr int msoTextBox = 17;
inline constexpr int msoComment = 4;

// How a shape follows the cells under it (Shape.Placement): it moves with them and takes their size,
// it moves with its top left cell keeping its size, or it stays where it is.
inline constexpr int xlMoveAndSize = 1;
inline constexpr int xlMove = 2;
inline constexpr int xlFreeFloating = 3;

class Shape {
 public:
  virtual ~Shape() = default;
  // A copy of the shape with its kind's own data (sheet copies use it).
  virtual std::shared_ptr<Shape> Clone() const { return std::make_shared<Shape>(*this); }
  std::string name;
  int type = msoAutoShape;
  // Position and size in points from the sheet's top left corner.
  double left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
  // The cell the shape's top left corner sits on (its TopLeftCell), from 1.
  long topLeftRow = 1, topLeftColumn = 1;
  int placement = xlMoveAndSize;
  std::string alternativeText;
};

using ShapeList = std::vector<std::shared_ptr<Shape>>;

}  // namespace xl
