// The rules of the picture viewer that do not depend on its window: turning through the list,
// the rotation angle, the zoom factor and the name of a rotated copy.
#pragma once

#include <string>

namespace qor {

// The index after current among count pieces, back to the first after the last.
int NextPictureIndex(int current, int count);
// The index before current, to the last before the first.
int PreviousPictureIndex(int current, int count);

// Rotation commands and the quarter turns they add.
enum class PictureTurn { Clockwise = 90, Anticlockwise = 270, HalfTurn = 180 };
// The angle after a turn, in 0 … 359.
int TurnedAngle(int angle, PictureTurn turn);

// The zoom factor's limit: zoom in enlarges only below it.
inline constexpr double kMaxZoomFactor = 5.0;
inline constexpr double kZoomStep = 1.2;
// Zoom out shrinks only a box at least this wide and high (twips).
inline constexpr long kMinZoomOutTwips = 2000;

// The name of the rotated copy of a piece: name without extension, "_", the angle, "." and the
// extension in lower case ("门头.JPG" at 90 degrees: "门头_90.jpg").
std::string RotatedCopyName(const std::string& piece, int angle);

}  // namespace qor
