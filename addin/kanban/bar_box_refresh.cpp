/*
 * Sizes a caption's box and paints it with the matching part of the bar's background.
 * RefreshBarBox fixes the box's size first, because PieceBehindBox works from it; PieceBehindBox
 * treats width and height separately through PieceAlong.
 */
#include "addin/kanban/bar_box_refresh.h"

#include "platform/forms/desktop.h"

namespace qor {
namespace {

// One direction of the piece: where it starts and how long it is drawn.
void PieceAlong(double surface, double picture, double at, double length, double& source, double& drawn) {
  if (surface <= picture) {
    source = at;
    drawn = length;
  } else {
    // A surface of 3000 over a picture of 1500 doubles it: a box at 600 with length 300 starts at
    // 300 in the picture, and its 300 of source are drawn 600 long. The picture's size must not be
    // zero here.
    source = at * picture / surface;
    drawn = length * surface / picture;
  }
}

}  // namespace

BackgroundPiece PieceBehindBox(double surfaceWidth, double surfaceHeight, double pictureWidth,
                               double pictureHeight, double x, double y, double w, double h) {
  BackgroundPiece piece;
  PieceAlong(surfaceWidth, pictureWidth, x, w, piece.sourceX, piece.drawnWidth);
  PieceAlong(surfaceHeight, pictureHeight, y, h, piece.sourceY, piece.drawnHeight);
  piece.sourceWidth = w;
  piece.sourceHeight = h;
  return piece;
}

void RefreshBarBox(forms::PictureBox& box, forms::Label& caption, const BarSurface& bar, bool sizeWidth) {
  if (caption.Caption().empty()) return;
  // The label must take its text's size before its height and width are used for the box.
  caption.ApplyAutoSize();
  box.Height = caption.Height() + 40;
  if (sizeWidth) box.Width = caption.Width() + 300;
  box.AutoRedraw = true;
  box.Cls();
  if (bar.hasPicture) {
    const forms::StdPicture& picture = bar.background;
    const BackgroundPiece piece =
        PieceBehindBox(bar.surface.Width(), bar.surface.Height(), bar.picture.Width(), bar.picture.Height(), box.Left(),
                       box.Top(), box.Width(), box.Height());
    // The picture's own pixels for the source, the box's scale for where it is drawn.
    const double perPixelX = forms::TwipsPerPixelX(), perPixelY = forms::TwipsPerPixelY();
    box.PaintPicture(picture, 0, 0, piece.drawnWidth, piece.drawnHeight, piece.sourceX / perPixelX,
                     piece.sourceY / perPixelY, piece.sourceWidth / perPixelX, piece.sourceHeight / perPixelY);
  } else {
    box.BackColor = bar.surface.BackColor();
  }
  box.Visible = true;
  box.AutoRedraw = false;
}

}  // namespace qor
