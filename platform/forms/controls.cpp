/*
 * Carries out what a form's controls do when code changes them. Most of the behaviour sits in
 * hooks handed to the properties in the constructors: a hook runs with the new value already
 * stored, puts the old one back if the new one is out of range, updates whatever depends on it,
 * then raises the event. SetQuietly stores a value without running the hook, which keeps linked
 * properties from setting each other off or raising extra events. List controls keep each entry
 * across parallel vectors indexed alike, and a timer lives as a registration on the system clock
 * between Restart and Stop.
 */
#include "platform/forms/controls.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/desktop.h"
#include "platform/forms/form.h"
#include "platform/system/clock.h"
#include "platform/vb/compare.h"
#include "platform/vb/errors.h"
#include "platform/vb/strings.h"

namespace forms {

namespace {
constexpr int kInvalidPropertyValue = 380;

[[noreturn]] void ThrowInvalidValue() { throw vb::RuntimeError(kInvalidPropertyValue, "无效的属性值"); }
}  // namespace

Label::Label(Form* form, std::string name, int index)
    : Control(form, std::move(name), index),
      Caption(this, "", [this](const std::string&) { ApplyAutoSize(); }),
      AutoSize(this, false, [this](const bool&) { ApplyAutoSize(); }) {
  // Both dimensions share one hook, so reading either brings both up to date.
  Width.SetReadHook(&Label::FollowCaption, this);
  Height.SetReadHook(&Label::FollowCaption, this);
}

long LineHeightTwips(const Font& font) {
  // The 1e-9 keeps floating-point noise from pushing an exact pixel count up to the next one. 9
  // points at 96 DPI are 12 pixels, which at 15 twips a pixel gives 180.
  const double pixels = std::ceil(font.Size * ScreenDpi() / 72.0 - 1e-9);
  return static_cast<long>(pixels) * TwipsPerPixelY();
}

int CaptionLineCount(std::string_view text) {
  // A newline at the end opens another, empty line: "a\n" counts as 2.
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Adds up ems line by line and converts the widest total at the end. "Ab" and one CJK character
// make 0.5 + 0.5 + 1 = 2 ems; at 9 points and 96 DPI that is 24 pixels, or 360 twips at 15 a
// pixel.
long CaptionWidthTwips(const Font& font, std::string_view text) {
  double widest = 0, ems = 0;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    // The length of the UTF-8 sequence, told from its lead byte, so a character of several bytes
    // is measured once.
    const std::size_t len = ch < 0x80 ? 1 : ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
    if (ch == '\n') ems = 0;
    else if (ch != '\r') ems += ch < 0x80 ? 0.5 : 1.0;
    // Updated at each character, so the last line counts without needing a newline after it.
    widest = std::max(widest, ems);
    i += len;
  }
  const double pixels = std::ceil(widest * font.Size * ScreenDpi() / 72.0 - 1e-9);
  return static_cast<long>(pixels) * TwipsPerPixelX();
}

void Label::ApplyAutoSize() {
  // Remembered first: the size set below is read back through the same hook.
  sized_ = true;
  sizedCaption_ = Caption.Get();
  sizedFont_ = Font;
  if (!AutoSize.Get()) return;
  Width.Set(CaptionWidthTwips(Font, sizedCaption_));
  Height.Set(LineHeightTwips(Font) * CaptionLineCount(sizedCaption_));
}

void Label::FollowCaption(void* self) {
  auto* label = static_cast<Label*>(self);
  if (!label->AutoSize.Get()) return;
  // With caption and font unchanged the size is left alone, so a Width or Height set by code on an
  // AutoSize label stays until one of them changes.
  if (label->sized_ && label->sizedFont_ == label->Font && label->sizedCaption_ == label->Caption.Get()) return;
  label->ApplyAutoSize();
}

void Label::RestoreDesign() {
  Control::RestoreDesign();
  // Forgets the last measurement, so the next read of an AutoSize label's size measures again even
  // when caption and font match the remembered ones. Cleared after the base call so that a sizing
  // during it does not count.
  sized_ = false;
}

void Label::CopyStateFrom(const Control& other) {
  Control::CopyStateFrom(other);
  sized_ = false;
}

TextBox::TextBox(Form* form, std::string name, int index)
    : Control(form, std::move(name), index),
      Text(this, "", [this](const std::string&) { Change.Raise(); }) {
  BackColor.SetQuietly(vbWindowBackground);
  ForeColor.SetQuietly(vbWindowText);
}

std::string TextBox::ShownText() const {
  if (PasswordChar().empty()) return Text();
  // Just the first character masks: with "*#" the text "abc" shows as "***". The mask is a string
  // because one character may take several bytes.
  const std::string mask = vb::Left(PasswordChar(), 1);
  std::string out;
  for (long i = vb::Len(Text()); i > 0; --i) out += mask;
  return out;
}

// ---- lists ----

ListControl::ListControl(Form* form, std::string name, int index)
    : Control(form, std::move(name), index),
      ListIndex(this, -1, [this](const int& before) {
        // With 3 entries, -1 to 2 are accepted. For 3 the old index goes back quietly before the
        // throw, so a caller that catches the error finds the control unchanged and no Click was
        // raised.
        if (ListIndex() < -1 || ListIndex() >= ListCount()) {
          ListIndex.SetQuietly(before);
          ThrowInvalidValue();
        }
        // Runs before Click so that a handler already reads the new Text of a combo box.
        ListIndexChanged();
        Click.Raise();
      }) {
  BackColor.SetQuietly(vbWindowBackground);
  ForeColor.SetQuietly(vbWindowText);
}

void ListControl::CheckIndex(int index) const {
  if (index < 0 || index >= ListCount()) ThrowInvalidValue();
}

std::string ListControl::List(int index) const {
  if (index < 0 || index >= ListCount()) return {};
  return items_[index];
}

void ListControl::SetList(int index, const std::string& text) {
  CheckIndex(index);
  items_[index] = text;
}

void ListControl::AddItem(const std::string& text, int index) {
  // An index equal to ListCount appends. An explicit index is used as given even when the list is
  // Sorted; -1 leaves the place to the list.
  if (index > ListCount() || index < -1) ThrowInvalidValue();
  if (index < 0) {
    index = ListCount();
    if (Sorted()) {
      // The search relies on the entries being in text order already. An equal entry goes after
      // those present: adding "A" to "a", "c" gives index 1.
      auto it = std::upper_bound(items_.begin(), items_.end(), text,
                                 [](const std::string& a, const std::string& b) {
                                   return vb::StrComp(a, b, vb::CompareMethod::Text) < 0;
                                 });
      index = static_cast<int>(it - items_.begin());
    }
  }
  // The four vectors must grow at the same index, or item data, columns and selection would belong
  // to the wrong entries.
  items_.insert(items_.begin() + index, text);
  moreColumns_.insert(moreColumns_.begin() + index, std::vector<std::string>{});
  itemData_.insert(itemData_.begin() + index, 0);
  selected_.insert(selected_.begin() + index, false);
  newIndex_ = index;
  // The current entry keeps pointing at the same text.
  if (ListIndex() >= index) ListIndex.SetQuietly(ListIndex() + 1);
}

void ListControl::RemoveItem(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
  moreColumns_.erase(moreColumns_.begin() + index);
  itemData_.erase(itemData_.begin() + index);
  selected_.erase(selected_.begin() + index);
  // Removing the current entry leaves none current. Removing one before it shifts the index down:
  // 4 becomes 3 when entry 1 goes.
  if (ListIndex() == index) ListIndex.SetQuietly(-1);
  else if (ListIndex() > index) ListIndex.SetQuietly(ListIndex() - 1);
}

void ListControl::Clear() {
  items_.clear();
  moreColumns_.clear();
  itemData_.clear();
  selected_.clear();
  ListIndex.SetQuietly(-1);
  newIndex_ = -1;
  // Called directly because the quiet set above bypasses the hook. A combo box empties its Text
  // here, with neither Click nor Change.
  ListIndexChanged();
}

long ListControl::ItemData(int index) const {
  CheckIndex(index);
  return itemData_[index];
}

void ListControl::SetItemData(int index, long value) {
  CheckIndex(index);
  itemData_[index] = value;
}

int ListControl::FindItem(const std::string& text) const {
  // Compares exactly, case included, and returns the first of equal entries.
  for (int i = 0; i < ListCount(); ++i)
    if (items_[i] == text) return i;
  return -1;
}

void ListControl::SaveDesign() {
  // Read before the base call so that it tells of earlier saves. The first save fixes the design
  // entries; later calls leave them as they are.
  bool first = !DesignSaved();
  Control::SaveDesign();
  if (!first) return;
  designItems_ = items_;
  designItemData_ = itemData_;
}

void ListControl::RestoreDesign() {
  Control::RestoreDesign();
  items_ = designItems_;
  itemData_ = designItemData_;
  // Selection marks and further columns are not saved with the design, so they start blank, sized
  // to the restored entries to keep the vectors equally long.
  selected_.assign(items_.size(), false);
  moreColumns_.assign(items_.size(), {});
  newIndex_ = -1;
}

void ListControl::CopyStateFrom(const Control& other) {
  // The cast is unchecked: other must be a list control.
  const auto& o = static_cast<const ListControl&>(other);
  items_ = o.items_;
  itemData_ = o.itemData_;
  selected_.assign(items_.size(), false);
  moreColumns_ = o.moreColumns_;
}

ComboBox::ComboBox(Form* form, std::string name, int index)
    : ListControl(form, std::move(name), index),
      Text(this, "", [this](const std::string&) {
        // Typing an entry's text makes it the current entry, without a Click.
        ListIndex.SetQuietly(FindItem(Text()));
        Change.Raise();
      }) {}

// Set quietly so that choosing an entry raises no Change and does not look the text up again: of
// two equal entries, choosing the second would otherwise jump back to the first.
void ComboBox::ListIndexChanged() { Text.SetQuietly(List(ListIndex())); }

ListBox::ListBox(Form* form, std::string name, int index)
    : ListControl(form, std::move(name), index) {}

bool ListBox::Selected(int index) const {
  CheckIndex(index);
  // A plain list keeps its selection in ListIndex alone; check-box and multi-select lists use
  // selected_. The other selection methods make the same split.
  if (MultiSelect() == vbMultiSelectNone && Style() != 1) return ListIndex() == index;
  return index < static_cast<int>(selected_.size()) && selected_[index];
}

void ListBox::SetSelected(int index, bool selected) {
  CheckIndex(index);
  if (MultiSelect() == vbMultiSelectNone && Style() != 1) {
    // These assignments run the ListIndex hook, which raises Click. Deselecting an entry that is
    // not current does nothing.
    if (selected) ListIndex = index;
    else if (ListIndex() == index) ListIndex = -1;
    return;
  }
  if (selected_[index] == selected) return;
  selected_[index] = selected;
  ListIndex.SetQuietly(index);
  Click.Raise();
}

int ListBox::SelCount() const {
  if (MultiSelect() == vbMultiSelectNone && Style() != 1) return ListIndex() >= 0 ? 1 : 0;
  return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

std::string ListBox::List(int row, int column) const {
  if (row < 0 || row >= ListCount() || column < 0) return {};
  if (column == 0) return items_[row];
  const auto& more = moreColumns_[row];
  // Column n is stored at n - 1, as column 0 lives in items_. A column beyond those stored reads
  // as empty.
  return static_cast<std::size_t>(column) <= more.size() ? more[column - 1] : std::string();
}

void ListBox::SetList(int row, int column, const std::string& text) {
  CheckIndex(row);
  if (column < 0) ThrowInvalidValue();
  if (column == 0) {
    items_[row] = text;
    return;
  }
  auto& more = moreColumns_[row];
  // Grows but never shrinks. Setting column 3 of an entry with no further columns makes three
  // texts, the first two empty.
  if (more.size() < static_cast<std::size_t>(column)) more.resize(column);
  more[column - 1] = text;
}

void ListBox::SetListRows(std::vector<std::vector<std::string>> rows) {
  Clear();
  items_.reserve(rows.size());
  moreColumns_.reserve(rows.size());
  for (auto& row : rows) {
    // The first text becomes the entry and is then dropped, leaving the rest as columns from 1: a,
    // b, c gives entry a with b, c. Rows keep their given order, even in a Sorted list.
    items_.push_back(row.empty() ? std::string() : std::move(row[0]));
    if (!row.empty()) row.erase(row.begin());
    moreColumns_.push_back(std::move(row));
  }
  itemData_.assign(items_.size(), 0);
  selected_.assign(items_.size(), false);
}

std::vector<double> ListBox::ColumnWidthPoints() const {
  std::vector<double> widths;
  std::string text = ColumnWidths();
  std::size_t start = 0;
  // An empty setting gives no widths at all. Otherwise each separator starts another part, even at
  // the end: "60,,40" gives 60, 0, 40 and "60," gives 60, 0.
  while (start <= text.size() && !text.empty()) {
    std::size_t end = text.find_first_of(",;", start);
    std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    double w = 0;
    try {
      w = std::stod(part);
    } catch (...) {
      w = 0;
    }
    widths.push_back(w);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return widths;
}

void ListBox::ClickEntry(int index) {
  CheckIndex(index);
  if (Style() == 1 || MultiSelect() != vbMultiSelectNone) {
    selected_[index] = !selected_[index];
    ListIndex.SetQuietly(index);
    Click.Raise();
  } else {
    // The hook of ListIndex raises Click here, so raising it again would double it.
    ListIndex = index;
  }
}

// ---- buttons ----

CheckBox::CheckBox(Form* form, std::string name, int index)
    : Control(form, std::move(name), index), Value(this, vbUnchecked, [this](const int& before) {
        if (Value() < vbUnchecked || Value() > vbGrayed) {
          Value.SetQuietly(before);
          ThrowInvalidValue();
        }
        Click.Raise();
      }) {}

OptionButton::OptionButton(Form* form, std::string name, int index)
    : Control(form, std::move(name), index), Value(this, false, [this](const bool&) {
        // Switching off raises nothing. Switching on clears the others quietly first, so one Click
        // is raised and its handler finds a single button of the container on.
        if (!Value()) return;
        // The other option buttons of the same container go off.
        for (Control* c : Parent().Controls()) {
          auto* other = dynamic_cast<OptionButton*>(c);
          if (other && other != this && other->Container() == Container())
            other->Value.SetQuietly(false);
        }
        Click.Raise();
      }) {}

CommandButton::CommandButton(Form* form, std::string name, int index)
    : Control(form, std::move(name), index), Value(this, false, [this](const bool&) {
        if (!Value()) return;
        // Reset before the event, so a Click handler already reads False.
        Value.SetQuietly(false);
        Click.Raise();
      }) {}

Frame::Frame(Form* form, std::string name, int index) : Control(form, std::move(name), index) {}
Image::Image(Form* form, std::string name, int index) : Control(form, std::move(name), index) {}
Shape::Shape(Form* form, std::string name, int index) : Control(form, std::move(name), index) {}

// ---- timer ----

Timer::Timer(Form* form, std::string name, int index)
    : Control(form, std::move(name), index),
      Interval(this, 0, [this](const long&) { Restart(); }) {
  // Enabled comes from the base class, so its hook is attached here rather than in the initialiser
  // list.
  Enabled.SetHook([this](const bool&) { Restart(); });
}

// The clock's callback holds this pointer and must be gone before the timer is.
Timer::~Timer() { Stop(); }

void Timer::Stop() {
  if (clockId_ != 0) sys::Clock::Instance().RemoveTimer(clockId_);
  clockId_ = 0;
}

void Timer::Restart() {
  // Dropping the old registration first keeps at most one per timer. Before the form is loaded
  // nothing is registered; FormLoaded comes back here to start the count.
  Stop();
  if (!Parent().Loaded() || !Enabled() || Interval() <= 0) return;
  clockId_ = sys::Clock::Instance().AddTimer(Interval(), [this] { Tick.Raise(); });
}

// ---- scroll bar and menu ----

ScrollBar::ScrollBar(Form* form, std::string name, int index)
    : Control(form, std::move(name), index), Value(this, 0, [this](const long& before) {
        // Min may be greater than Max: 100 and 0 accept the same values as 0 and 100.
        long lo = std::min(Min(), Max()), hi = std::max(Min(), Max());
        if (Value() < lo || Value() > hi) {
          Value.SetQuietly(before);
          ThrowInvalidValue();
        }
        Change.Raise();
      }) {}

MenuItem::MenuItem(Form* form, std::string name, int index)
    : Control(form, std::move(name), index) {}

}  // namespace forms
