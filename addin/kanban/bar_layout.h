// What the two status bars lay out the same way: a box's saved place and font from its section of
// the settings file (read afresh at every layout, no cache), a picture box sized to its picture and
// the background picture of a bar, read once when the bar is shown.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/picture.h"

namespace qor {

// The saved place of box `item` (key name + item), rounded half to even; "-100" when never saved.
long BarPosition(const char* section, const char* name, int item);

// The six font keys of box `item` in their order (FontName, colour, FontItalic, FontWeight,
// FontCharset, size) on a label or a box; a key that does not convert leaves its property. A text
// colour never saved is one that reads on the box's background: white on a dark one, black on a
// light one.
void ApplyBarFont(forms::Label& label, const char* section, int item, long background);
void ApplyBarFont(forms::PictureBox& box, const char* section, int item);

// The layout of one box with its label: the label shown by its caption and given its font, the
// box placed at its saved place when that lies inside the bar (top below 0 and above the bar's
// bottom less the label; left past 0 and short of the screen's width plus the label's), else 100
// from the top and the label centred on the screen; given its font, sized round its label and
// shown with a caption. Each step that fails is skipped. True when the box stands at its saved
// left.
bool LayOutBarBox(forms::PictureBox& box, forms::Label& label, const char* section, int item, long barHeight,
                  long screenWidth);

// The shown boxes that have no saved left, in the order given, when there are two or more: laid
// apart in a row across the screen, 200 twips between them, the row centred (from the left edge
// when it is wider than the screen). Without it they would all stand centred, one over another.
void SpreadUnsavedBoxes(const std::vector<forms::PictureBox*>& boxes, long screenWidth);

// A picture box sized to the picture it shows (AutoSize), as read once; nothing without one.
void SizeToPicture(forms::PictureBox& box, const forms::StdPicture& picture);

// The bars' background setting ("colour\\picture"): the picture file, when it names one
// (PictureFolderFile), read once into `picture` and set on the surface and on its hidden copy, which
// is sized to it (true); else both without a picture, `picture` empty, and colour set from the
// setting (false). Throws, both without a picture, when the setting has no "\\" or the file is no
// picture. The bar keeps `picture` while it is shown: its layout and repaints draw what was read,
// never the file again.
bool LoadBarBackground(forms::PictureBox& surface, forms::PictureBox& hidden, forms::StdPicture& picture, long& colour);

// The surface laid over its bar: as large as the bar, or as the background picture where that is
// larger, with the picture (as read by LoadBarBackground) stretched over it; the bar keeps barHeight.
void StretchBarSurface(forms::Form& bar, forms::PictureBox& surface, const forms::PictureBox& hidden,
                       const forms::StdPicture& picture, long barHeight);

}  // namespace qor
