// The repaint of a status bar's box so that it looks transparent over the bar's background: the
// piece of the background picture behind the box, or the surface's back colour. Shared by the
// bottom and the top bar, which pass their own surface and picture.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/picture.h"

namespace qor {

// The piece of the background picture behind a box, in twips: where it starts in the picture at
// its natural size, how large it is there (the box's own size), and how large it is drawn into the
// box. The bar shows the picture stretched in each direction in which the surface is larger.
struct BackgroundPiece {
  double sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
  double drawnWidth = 0, drawnHeight = 0;
};
BackgroundPiece PieceBehindBox(double surfaceWidth, double surfaceHeight, double pictureWidth,
                               double pictureHeight, double x, double y, double w, double h);

// The bar's surface and its background picture at natural size, as a box refresh reads them.
struct BarSurface {
  const forms::PictureBox& surface;
  const forms::PictureBox& picture;  // holds the picture at its natural size
  bool hasPicture = false;
  const forms::StdPicture& background;  // the picture as the bar read it when it was shown
};

// A box's refresh: nothing when its caption is empty; else the box takes its caption's height +
// 40 (and its width + 300 when sizeWidth), is cleared and painted with the piece behind it or the
// surface's back colour, and shown. Raises when a step fails.
void RefreshBarBox(forms::PictureBox& box, forms::Label& caption, const BarSurface& bar, bool sizeWidth);

}  // namespace qor
