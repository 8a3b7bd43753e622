/*
 * Turns the rows a form declares into positions and sizes in twips, in two passes. The row methods
 * only record cells; nothing is measured or moved until Apply. Measure then works from the
 * innermost groups outwards, leaving each cell's size, each row's height and the width of the
 * label column in the layout. Place reads those results on the way back in, handing every group
 * the width its row has settled on. Measure must therefore run before Place, and captions and
 * fonts must be set before Apply.
 */
#include "platform/forms/layout.h"

#include <algorithm>

#include "platform/forms/desktop.h"
#include "platform/forms/form.h"

namespace forms {

namespace {

// The rule's distances, in pixels.
constexpr long kMargin = 8;        // from the edges of a window or container
constexpr long kGap = 6;           // between the controls of a row, and between rows
constexpr long kButtonGap = 12;    // above the row of buttons
constexpr long kCheckMark = 17;    // a check box's or option button's box and the room after it
constexpr long kButtonPadding = 16;  // round a button's caption, both sides together
constexpr long kButtonWidth = 75;  // the least width and height of a command button
constexpr long kButtonHeight = 25;
constexpr long kBoxPadding = 6;    // above and below the text of a one-line box, both together

long Px(long pixels) { return pixels * TwipsPerPixelX(); }
long Py(long pixels) { return pixels * TwipsPerPixelY(); }

// Rounds a length down to whole pixels across / down.
long WholeX(long twips) { return twips / TwipsPerPixelX() * TwipsPerPixelX(); }
long WholeY(long twips) { return twips / TwipsPerPixelY() * TwipsPerPixelY(); }

// A layout of a form's client area has a null container_, and the cast of null gives null, so
// callers can pass container_ unchecked.
const Frame* AsFrame(const Control* c) { return dynamic_cast<const Frame*>(c); }

// The size a control takes by its kind (see the header), in twips.
void NaturalSize(const Control& c, long& w, long& h) {
  // The present size is the starting point: kinds not matched below keep it, as do the early
  // returns.
  w = c.Width();
  h = c.Height();
  const long line = LineHeightTwips(c.Font);
  if (const auto* label = dynamic_cast<const Label*>(&c)) {
    if (label->WordWrap()) return;
    w = CaptionWidthTwips(c.Font, label->Caption());
    h = line * CaptionLineCount(label->Caption());
  } else if (const auto* check = dynamic_cast<const CheckBox*>(&c)) {
    w = Px(kCheckMark + 2) + CaptionWidthTwips(c.Font, check->Caption());
    h = std::max(line, Py(13)) + Py(2);
  } else if (const auto* option = dynamic_cast<const OptionButton*>(&c)) {
    w = Px(kCheckMark + 2) + CaptionWidthTwips(c.Font, option->Caption());
    h = std::max(line, Py(13)) + Py(2);
  } else if (const auto* button = dynamic_cast<const CommandButton*>(&c)) {
    if (button->Caption().empty()) return;  // a picture button keeps its size
    // A caption 40 px wide needs 56 px and gets the least width of 75; one 70 px wide gets 86.
    w = std::max(Px(kButtonWidth), CaptionWidthTwips(c.Font, button->Caption()) + Px(kButtonPadding));
    h = std::max(Py(kButtonHeight), line * CaptionLineCount(button->Caption()) + Py(10));
  } else if (const auto* text = dynamic_cast<const TextBox*>(&c)) {
    if (!text->MultiLine()) h = line + Py(kBoxPadding);
  } else if (dynamic_cast<const ComboBox*>(&c) != nullptr) {
    h = line + Py(kBoxPadding);
  }
}

}  // namespace

// Runs the rows function at once, so what it captures is needed only during this call. Copies of
// the group, and the cells made from it, share the one inner layout, so sizes measured through one
// copy are there when another is placed.
Group::Group(Control& container, std::function<void(Layout&)> rows)
    : container(&container), inner(std::make_shared<Layout>(container)) {
  if (rows) rows(*inner);
}

Cell::Cell(Control& control) : control_(&control) {}
Cell::Cell(const Group& group) : control_(group.container), inner_(group.inner) {}

Cell& Cell::Width(long twips) {
  width_ = twips;
  return *this;
}

Cell& Cell::Height(long twips) {
  height_ = twips;
  return *this;
}

Cell& Cell::Stretch() {
  stretch_ = true;
  return *this;
}

Layout::Layout(Form& form) : form_(&form) {}
Layout::Layout(Control& container) : form_(&container.Parent()), container_(&container) {}
Layout::~Layout() = default;

Layout& Layout::Row(std::initializer_list<Cell> cells) {
  rows_.push_back({RowKind::Cells, cells});
  return *this;
}

Layout& Layout::Field(Control& label, Cell box) { return Field(label, {box}); }

Layout& Layout::Field(Control& label, std::initializer_list<Cell> cells) {
  // The label has to be the first cell: Measure takes the column's width from it and Place sets it
  // apart from the boxes.
  RowSpec row{RowKind::Field, {Cell(label)}};
  row.cells.insert(row.cells.end(), cells.begin(), cells.end());
  rows_.push_back(std::move(row));
  return *this;
}

Layout& Layout::Group(Control& container, const std::function<void(Layout&)>& rows) {
  // The struct needs its full name here because the method of the same name hides it. A group is
  // an ordinary row of one stretching cell, which is how it comes to fill the layout's width.
  Cell cell{::forms::Group(container, rows)};
  cell.Stretch();
  rows_.push_back({RowKind::Cells, {cell}});
  return *this;
}

Layout& Layout::Pages(std::initializer_list<::forms::Group> pages) {
  RowSpec row{RowKind::Pages, {}};
  for (const ::forms::Group& page : pages) row.cells.emplace_back(page);
  rows_.push_back(std::move(row));
  return *this;
}

Layout& Layout::Buttons(std::initializer_list<Cell> buttons) {
  // The row stays where it was added among the rows, so it ends up at the bottom only when the
  // form names it last.
  rows_.push_back({RowKind::Buttons, buttons});
  return *this;
}

long Layout::InsetPixels() const {
  // A picture box: the margin inside its border.
  const auto* box = dynamic_cast<const PictureBox*>(container_);
  return kMargin + (box != nullptr && box->BorderStyle() == 1 ? 2 : 0);
}

long Layout::InsetSide() const { return Px(InsetPixels()); }

long Layout::InsetTop() const {
  // A captioned frame starts its rows below the caption line plus 4 px instead of below the usual
  // margin.
  if (const Frame* frame = AsFrame(container_); frame != nullptr && !frame->Caption().empty())
    return LineHeightTwips(frame->Font) + Py(4);
  return Py(InsetPixels());
}

long Layout::InsetBottom() const { return Py(InsetPixels()); }

void Layout::MeasureCell(Cell& cell) {
  if (cell.inner_) {
    Layout& inner = *cell.inner_;
    // Measuring the inner layout also fills in its row heights, which the sum below reads, so this
    // call comes first.
    cell.w_ = inner.Measure() + 2 * inner.InsetSide();
    if (const Frame* frame = AsFrame(cell.control_); frame != nullptr && !frame->Caption().empty())
      cell.w_ = std::max(cell.w_, CaptionWidthTwips(frame->Font, frame->Caption()) + Px(kButtonPadding));
    // The height the rows take does not depend on the width they get.
    long h = inner.InsetTop();
    // These gaps must match the ones Place adds, or the container would not fit its rows. Rows of
    // 20, 20 and a button row of 25 px in a frame without a caption give 8 + 20 + 6 + 20 + 12 + 25
    // + 8 = 99 px.
    for (std::size_t i = 0; i < inner.rows_.size(); ++i)
      h += inner.rows_[i].height + (i == 0 ? 0 : Py(inner.rows_[i].kind == RowKind::Buttons ? kButtonGap : kGap));
    cell.h_ = h + inner.InsetBottom();
  } else {
    NaturalSize(*cell.control_, cell.w_, cell.h_);
  }
  // A size given by the form wins over the measured one, for groups too.
  if (cell.width_) cell.w_ = *cell.width_;
  if (cell.height_) cell.h_ = *cell.height_;
}

long Layout::Measure() {
  labelColumn_ = 0;
  for (RowSpec& row : rows_) {
    for (Cell& cell : row.cells) MeasureCell(cell);
    if (row.kind == RowKind::Field) labelColumn_ = std::max(labelColumn_, row.cells.front().w_);
  }
  long width = 0;
  for (RowSpec& row : rows_) {
    long w = 0, h = 0, widest = 0;
    for (const Cell& cell : row.cells) {
      h = std::max(h, cell.h_);
      widest = std::max(widest, cell.w_);
      w += cell.w_;
    }
    // The size is unsigned, so an empty row must not reach the subtraction.
    const long gaps = row.cells.empty() ? 0 : Px(kGap) * static_cast<long>(row.cells.size() - 1);
    switch (row.kind) {
      case RowKind::Cells: w += gaps; break;
      // The label counts with the column's width, not its own: with labels of 40 and 60 px, a 100
      // px box after the shorter one needs 60 + 6 + 100 = 166 px.
      case RowKind::Field: w += gaps - row.cells.front().w_ + labelColumn_; break;
      case RowKind::Pages: w = widest; break;
      case RowKind::Buttons: w = widest * static_cast<long>(row.cells.size()) + gaps; break;
    }
    row.height = h;
    width = std::max(width, w);
  }
  return width;
}

void Layout::PlaceCell(Cell& cell, long x, long y, long width, long rowHeight) {
  Control& c = *cell.control_;
  const long height = cell.h_;
  c.Container = container_ != nullptr ? container_->FullName() : std::string();
  // Half the spare height goes above the control, cut to whole pixels: 20 px in a row of 25 starts
  // 2 px down.
  c.Move(x, y + WholeY((rowHeight - height) / 2), width, height);
  // Only now is the group's final width known, so its rows are placed here, within what its insets
  // leave.
  if (cell.inner_) cell.inner_->Place(width - 2 * cell.inner_->InsetSide());
}

long Layout::Place(long contentWidth) {
  long y = InsetTop();
  const long left = InsetSide();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    RowSpec& row = rows_[i];
    if (i > 0) y += Py(row.kind == RowKind::Buttons ? kButtonGap : kGap);
    if (row.kind == RowKind::Pages) {
      for (Cell& cell : row.cells) {
        // Every page takes the tallest page's height, which also leaves PlaceCell nothing to
        // centre.
        cell.h_ = row.height;
        PlaceCell(cell, left, y, contentWidth, row.height);
      }
    } else if (row.kind == RowKind::Buttons) {
      long widest = 0;
      for (const Cell& cell : row.cells) widest = std::max(widest, cell.w_);
      const long n = static_cast<long>(row.cells.size());
      // In 300 px, two buttons of 75 px start at 144 and 225 px from the left inset, and the
      // second ends at the right edge.
      long x = left + contentWidth - (widest * n + Px(kGap) * (n - 1));
      for (Cell& cell : row.cells) {
        PlaceCell(cell, x, y, widest, row.height);
        x += widest + Px(kGap);
      }
    } else {
      std::size_t first = 0;
      long x = left, used = 0;
      if (row.kind == RowKind::Field) {
        PlaceCell(row.cells.front(), x, y, row.cells.front().w_, row.height);
        // The boxes start after the shared column, however short this row's own label is.
        x += labelColumn_ + Px(kGap);
        used = labelColumn_ + Px(kGap);
        first = 1;
      }
      long stretching = 0;
      for (std::size_t k = first; k < row.cells.size(); ++k) {
        used += row.cells[k].w_ + (k > first ? Px(kGap) : 0);
        if (row.cells[k].stretch_) ++stretching;
      }
      // When the cells need more than the width given, nothing is shared out; they keep their
      // sizes and are not shrunk.
      long extra = std::max(0L, contentWidth - used);
      for (std::size_t k = first; k < row.cells.size(); ++k) {
        Cell& cell = row.cells[k];
        long width = cell.w_;
        if (cell.stretch_) {
          // Each share is cut to whole pixels and the last stretching cell takes the remainder, so
          // the row ends exactly at the content width: 100 px among three cells go out as 33, 33
          // and 34.
          const long share = stretching == 1 ? extra : WholeX(extra / stretching);
          width += share;
          extra -= share;
          --stretching;
        }
        PlaceCell(cell, x, y, width, row.height);
        x += width + Px(kGap);
      }
    }
    y += row.height;
  }
  return y + InsetBottom();
}

void Layout::Apply() {
  long width = Measure() + 2 * InsetSide();
  // Widening for the caption comes before Place, so stretching cells and right-aligned buttons use
  // the wider frame.
  if (const Frame* frame = AsFrame(container_); frame != nullptr && !frame->Caption().empty())
    width = std::max(width, CaptionWidthTwips(frame->Font, frame->Caption()) + Px(kButtonPadding));
  const long height = Place(width - 2 * InsetSide());
  if (container_ == nullptr) {
    form_->SetClientSize(width, height);
  } else {
    // The rows of a container alone: the container is sized to hold them where it lies.
    container_->Width = width;
    container_->Height = height;
  }
}

}  // namespace forms
