// A form drawn as a person sees it, into a PNG picture of its window's size in pixels.
#pragma once

#include <filesystem>

#include "platform/forms/font.h"
#include "platform/print/page_canvas.h"

namespace forms {

class Form;

// The style a control's text is drawn in, in a picture whose unit is a pixel: its font's size at
// the screen's DPI, bold, italic and underlined, in the forms' fixed pitch (print::kFixedPitchFace, whatever
// face the font names), in the VB colour given. What measures a window's text measures it so.
print::TextStyle ControlTextStyle(const Font& font, long colour);

// The pixels between a text box's left or right edge and its text: its border and a margin of 2
// pixels inside a border; a box without a border draws its text from its very edge, as the windows'
// designs measure their borderless boxes.
double TextBoxInset(int borderStyle);

// Draws the window as a person sees it: with a border, its frame and caption bar (its icon unless it
// is a fixed dialog, caption text, close box and the minimise and maximise boxes it keeps, the one of
// the two it lacks greyed; none for a window without caption and control box) and the client area
// inside, its picture at the top left; then the controls of the client area, each container before
// what it holds and clipped to it, the graphical controls (labels, images, shapes) of a container
// under its windowed ones. Every control in its font (name, size, bold, italic), colours and enabled
// state (the text of a disabled one grey): picture boxes with their picture and drawing list, images,
// labels, text boxes (text, border, alignment, password mask), command buttons (caption, picture,
// the default one's edge), check boxes and option buttons (state and caption; a disabled check box
// greyed whole), combo boxes (the text shown, the drop-down button, a simple one's open list), list
// boxes (entries from the top one, the selection, ticks on rows with room between their boxes,
// columns, the text after a tab inside the list); every list's entry whole in its row, what hangs
// under the line included, its line breaks shown as blanks on its one line; frames (border and caption), shapes and lines (a pixel wide however thin their
// box; a shape's edges on the whole pixels it covers, all four inside its clip), scroll bars and
// spinners (arrow buttons, thumb). Raises std::runtime_error when the file cannot be written.
void RenderForm(const Form& form, const std::filesystem::path& png);

}  // namespace forms
