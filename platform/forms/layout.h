// The one layout rule of the toolbox's windows. A form names its rows and groups in a few lines
// and the rule places them; nobody types coordinates:
//
//   Frm_x::Frm_x() : Form("Frm_x") {
//     … captions and fonts first: the rule measures them …
//     forms::Layout(*this)
//         .Field(Label1, Text1)                          // a label before its box
//         .Field(Label2, {forms::Cell(Text2).Width(3000), Command3})  // a box with a button after it
//         .Row({Check1, Check2})                          // controls side by side
//         .Group(Frame1, [&](forms::Layout& g) {          // related controls in their frame
//           g.Row({Option1[0], Option1[1]}).Field(Label3, forms::Cell(Combo1).Stretch());
//         })
//         .Buttons({Command1, Command2})                   // the buttons in a row at the bottom
//         .Apply();                                        // places everything, sizes the window
//   }
//
// What the rule does:
// - Rows run down from the top, one under the other, 8 px from the edges and 6 px apart; the
//   controls of a row run left to right 6 px apart, centred on the row's middle.
// - A control with a caption takes the size its caption needs in its font (the forms layer's fixed
//   metric, CaptionWidthTwips): a label exactly its caption (a word-wrapped label keeps its size), a
//   check box or option button its box and caption, a command button its caption with room around
//   it and at least 75 × 25 px. A one-line text box or combo box is one text line high with room for
//   its border and keeps its own width; anything else keeps its own size. Cell(…).Width/Height give a
//   size of the form's own (twips), Stretch() lets a control take the room its row leaves over.
// - Field: the labels of the fields of one layout (or group) share one column, so the boxes after
//   them line up.
// - Group: the frame (or picture box) becomes the container of the controls of its rows (their
//   Container is set, their places are within it), is as wide as the widest row of the layout it
//   lies in and as high as its rows need; a frame leaves room for its caption at the top and is at
//   least as wide as the caption.
// - Pages: containers laid at one place and given one size, the largest their rows need (the pages
//   behind a tab strip, of which one is shown at a time).
// - Buttons: one row, after everything else, 12 px below it, right-aligned; the buttons are equally
//   wide (the widest caption's width).
// - Apply on a form sizes its client area to hold all of it (Form::SetClientSize): the window is its
//   client area and the frame round it.
// Window sizes: a size the form gives for its window (its design size) is a client size, set with
// Form::SetClientSize; Form::Width and Height are the outer size, frame and caption included, as in
// code that moves a window at run time.
// Controls the layout does not name keep their places (hidden state labels, timers, menus).
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "platform/forms/controls.h"

namespace forms {

class Form;
class Layout;

// A container control with rows of its own: Row({Label1, forms::Group(Frame1, [&](Layout& g) {…})}).
struct Group {
  Group(Control& container, std::function<void(Layout&)> rows);
  Control* container;
  std::shared_ptr<Layout> inner;
};

// One control in a row, with what the form says of its size.
class Cell {
 public:
  Cell(Control& control);  // NOLINT: a control stands for its own cell
  Cell(const Group& group);  // NOLINT
  // A width or height of the form's own, in twips.
  Cell& Width(long twips);
  Cell& Height(long twips);
  // Takes what its row leaves over of the layout's width (shared with the row's other stretching cells).
  Cell& Stretch();

 private:
  friend class Layout;
  Control* control_ = nullptr;
  std::shared_ptr<Layout> inner_;  // a group: the rows inside control_
  std::optional<long> width_, height_;
  bool stretch_ = false;
  long w_ = 0, h_ = 0;  // the size measured, twips
};

class Layout {
 public:
  // The rows of the form's client area.
  explicit Layout(Form& form);
  ~Layout();
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  // Controls side by side.
  Layout& Row(std::initializer_list<Cell> cells);
  // A label before its box (or before several cells: a box and its button).
  Layout& Field(Control& label, Cell box);
  Layout& Field(Control& label, std::initializer_list<Cell> cells);
  // A frame or picture box holding rows of its own, as wide as the layout.
  Layout& Group(Control& container, const std::function<void(Layout&)>& rows);
  // Containers at one place with one size (tab pages); each function lays out the page of the same
  // position. The pages are as wide as the layout.
  Layout& Pages(std::initializer_list<::forms::Group> pages);
  // The buttons in a row at the bottom, right-aligned and equally wide.
  Layout& Buttons(std::initializer_list<Cell> buttons);

  // Places every named control and sizes the form's client area to hold them (a layout made for a
  // container alone sizes the container where it lies).
  void Apply();

  // The rows inside a container (Group makes these).
  explicit Layout(Control& container);

 private:
  enum class RowKind { Cells, Field, Pages, Buttons };
  struct RowSpec {
    RowKind kind;
    std::vector<Cell> cells;
    long height = 0;
  };

  // Measures every cell and returns the width the rows need.
  long Measure();
  // The insets of this layout's container: left/right, top, bottom.
  long InsetPixels() const;
  long InsetSide() const;
  long InsetTop() const;
  long InsetBottom() const;
  // Places the rows within a content width; returns the height they take.
  long Place(long contentWidth);
  void PlaceCell(Cell& cell, long x, long y, long width, long rowHeight);
  static void MeasureCell(Cell& cell);

  Form* form_;
  Control* container_ = nullptr;
  std::vector<RowSpec> rows_;
  long labelColumn_ = 0;
};

}  // namespace forms
