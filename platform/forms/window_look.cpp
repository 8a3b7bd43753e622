/*
 * Describes a form and its controls as text lines, and can also draw the form to a file.
 * LookWindow writes one line for the form, then two for each control: LookLine gives place, size
 * and shown text, LookDetail gives font, colours, state and what the control's kind adds.
 * Positions and sizes are divided by the twips per pixel, so they come out in pixels. Each
 * finished line passes through OneLine, so a line break in a caption cannot split it.
 */
#include "platform/forms/window_look.h"

#include <cstdio>
#include <exception>
#include <filesystem>

#include "platform/forms/controls.h"
#include "platform/forms/desktop.h"
#include "platform/forms/form.h"
#include "platform/forms/picture.h"
#include "platform/forms/render_form.h"
#include "platform/forms/script_driver.h"

namespace forms {
namespace {

// What a person reads on a control: a caption, a box's text, a list's current entry.
std::string ShownText(const Control& control) {
  // The first cast that succeeds decides. A kind not listed here, such as a picture box or scroll
  // bar, gives an empty text, and its look line then ends after the height.
  if (const auto* label = dynamic_cast<const Label*>(&control)) return label->Caption();
  if (const auto* text = dynamic_cast<const TextBox*>(&control)) return text->ShownText();
  if (const auto* button = dynamic_cast<const CommandButton*>(&control)) return button->Caption();
  if (const auto* check = dynamic_cast<const CheckBox*>(&control)) return check->Caption();
  if (const auto* option = dynamic_cast<const OptionButton*>(&control)) return option->Caption();
  if (const auto* frame = dynamic_cast<const Frame*>(&control)) return frame->Caption();
  if (const auto* combo = dynamic_cast<const ComboBox*>(&control)) return combo->Text();
  if (const auto* list = dynamic_cast<const ListBox*>(&control)) return list->Text();
  if (const auto* menu = dynamic_cast<const MenuItem*>(&control)) return menu->Caption();
  return {};
}

// A word of the detail line: quoted when it has blanks or quotes (\" and \\ inside, as scripts
// write them).
std::string Word(const std::string& text) {
  // An empty text falls through to the quoted form and becomes "", so the field still has a value.
  // Courier New is written as "Courier New", and a"b as "a\"b".
  if (!text.empty() && text.find_first_of(" \t\"\\") == std::string::npos) return text;
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "\"";
}

// The colour is resolved first, then read with red in the lowest byte and blue in the third, so a
// resolved 255 gives #FF0000. Masking each part to one byte keeps the text at seven characters,
// which with the terminating zero just fills the buffer.
std::string Hex(long colour) {
  const long rgb = ResolveColor(colour);
  char text[8];
  std::snprintf(text, sizeof text, "#%02lX%02lX%02lX", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  return text;
}

// Trailing zeros are dropped: 9.0 is written as 9, and 8.25 stays 8.25.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

const char* AlignName(int alignment) { return alignment == 1 ? "right" : alignment == 2 ? "centre" : "left"; }

// The picture's file name; "missing" after it when no picture can be loaded from the path.
std::string PictureName(const std::string& path) {
  if (path.empty()) return {};
  std::string out = " picture=" + Word(std::filesystem::path(path).filename().string());
  // The loaded picture is discarded; only whether loading throws matters. Everything is caught, so
  // one bad file marks its control and the rest of the listing goes on.
  try {
    LoadPicture(path);
  } catch (...) {
    out += " missing";
  }
  return out;
}

// What the kind of control adds to the detail line.
std::string KindDetail(const Control& c) {
  // Each piece begins with its own blank, so the caller can append the result directly, even when
  // it is empty.
  if (const auto* check = dynamic_cast<const CheckBox*>(&c))
    return check->Value() == vbChecked ? " ticked" : check->Value() == vbGrayed ? " grayed" : " unticked";
  if (const auto* option = dynamic_cast<const OptionButton*>(&c)) return option->Value() ? " ticked" : " unticked";
  if (const auto* text = dynamic_cast<const TextBox*>(&c)) {
    std::string out = " border=" + std::to_string(text->BorderStyle()) + " align=" + AlignName(text->Alignment());
    if (text->Locked()) out += " locked";
    if (text->MultiLine()) out += " multiline";
    if (!text->PasswordChar().empty()) out += " password";
    return out;
  }
  if (const auto* label = dynamic_cast<const Label*>(&c)) {
    std::string out = std::string(" align=") + AlignName(label->Alignment());
    if (label->AutoSize()) out += " autosize";
    if (label->WordWrap()) out += " wrap";
    return out;
  }
  if (const auto* list = dynamic_cast<const ListControl*>(&c)) {
    std::string out = " entries=" + std::to_string(list->ListCount());
    // A negative index means no current entry, and the word is left out.
    if (list->ListIndex() >= 0) out += " current=" + std::to_string(list->ListIndex());
    // Only a list box with style 1 or multiple selection lists its selected entries: with entries
    // 0 and 2 selected it adds chosen=0,2.
    if (const auto* box = dynamic_cast<const ListBox*>(&c); box && (box->Style() == 1 || box->MultiSelect() != 0)) {
      std::string chosen;
      for (int i = 0; i < box->ListCount(); ++i)
        if (box->Selected(i)) chosen += (chosen.empty() ? "" : ",") + std::to_string(i);
      if (!chosen.empty()) out += " chosen=" + chosen;
    }
    return out;
  }
  if (const auto* button = dynamic_cast<const CommandButton*>(&c)) {
    std::string out = PictureName(button->Picture());
    if (button->Default()) out += " default";
    if (button->Cancel()) out += " cancel";
    return out;
  }
  if (const auto* frame = dynamic_cast<const Frame*>(&c)) return " border=" + std::to_string(frame->BorderStyle());
  if (const auto* box = dynamic_cast<const PictureBox*>(&c))
    return " border=" + std::to_string(box->BorderStyle()) + PictureName(box->Picture());
  if (const auto* image = dynamic_cast<const Image*>(&c))
    return PictureName(image->Picture()) + (image->Stretch() ? " stretch" : "");
  // The border colour is written even when noborder follows; the fill colour appears only for fill
  // style 0.
  if (const auto* shape = dynamic_cast<const Shape*>(&c))
    return " border=" + Hex(shape->BorderColor()) + (shape->BorderStyle() == 0 ? " noborder" : "") +
           (shape->FillStyle() == 0 ? " fill=" + Hex(shape->FillColor()) : "");
  if (const auto* bar = dynamic_cast<const ScrollBar*>(&c))
    return " value=" + std::to_string(bar->Value()) + " min=" + std::to_string(bar->Min()) +
           " max=" + std::to_string(bar->Max());
  return {};
}

// Only labels and shapes can be reported as transparent; LookDetail still writes their back
// colour.
bool Transparent(const Control& c) {
  if (const auto* label = dynamic_cast<const Label*>(&c)) return label->BackStyle() == 0;
  if (const auto* shape = dynamic_cast<const Shape*>(&c)) return shape->BackStyle() == 0;
  return false;
}

}  // namespace

std::string LookLine(const std::string& formName, const std::string& controlName, const Control& control) {
  const long x = TwipsPerPixelX(), y = TwipsPerPixelY();
  // The shown text comes last and unquoted because it may hold blanks; the fields before it are
  // separated by single blanks.
  return OneLine("look " + formName + " " + controlName + " " + (control.Visible() ? "visible" : "hidden") + " " +
                 std::to_string(control.Left() / x) + " " + std::to_string(control.Top() / y) + " " +
                 std::to_string(control.Width() / x) + " " + std::to_string(control.Height() / y) + " " +
                 ShownText(control));
}

std::string LookDetail(const Control& c) {
  std::string out = std::string("  ") + c.Kind();
  if (!c.Container().empty()) out += " in=" + Word(c.Container());
  out += " font=" + Word(c.Font.Name) + " size=" + Number(c.Font.Size);
  if (c.Font.Bold) out += " bold";
  if (c.Font.Italic) out += " italic";
  if (c.Font.Underline) out += " underline";
  out += " colour=" + Hex(c.ForeColor()) + " back=" + Hex(c.BackColor());
  if (Transparent(c)) out += " transparent";
  out += c.Enabled() ? " enabled" : " disabled";
  // A pointer of 0 and an empty icon path are left out, so only settings that differ from these
  // lengthen the line.
  if (c.MousePointer() != 0) out += " pointer=" + std::to_string(c.MousePointer());
  if (!c.MouseIcon().empty()) out += " mouseicon=" + Word(std::filesystem::path(c.MouseIcon()).filename().string());
  return OneLine(out + KindDetail(c));
}

std::vector<std::string> LookWindow(const std::string& formName, const Form& form) {
  const long x = TwipsPerPixelX(), y = TwipsPerPixelY();
  // The word client stands where a control's name would, followed by the inner width and height
  // and the caption.
  std::vector<std::string> lines{OneLine("look " + formName + " client " + std::to_string(form.ScaleWidth() / x) + " " +
                                         std::to_string(form.ScaleHeight() / y) + " " + form.Caption())};
  // Controls keep the order the form holds them in, and each must be non-null. A form with three
  // controls gives seven lines.
  for (const Control* c : form.Controls()) {
    lines.push_back(LookLine(formName, c->FullName(), *c));
    lines.push_back(LookDetail(*c));
  }
  return lines;
}

bool SnapshotForm(const Form& form, const std::filesystem::path& file, std::string* error) {
  try {
    // Failures derived from std::exception become false plus a message, if the caller passed a
    // place for it; anything else thrown passes through. On success *error is left untouched, so
    // the return value is what to test.
    RenderForm(form, file);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  return true;
}

}  // namespace forms
