// The primary screen: its size in pixels, the client area of a full-screen window and the
// twips per pixel. The host program and tests set them; the defaults are a 1920 × 1080 screen
// at 96 DPI with a task bar.
#pragma once

namespace sys {

struct ScreenMetrics {
  int width = 1920;                  // SM_CXSCREEN
  int height = 1080;                 // SM_CYSCREEN
  int fullScreenClientWidth = 1920;  // SM_CXFULLSCREEN
  int fullScreenClientHeight = 1017; // SM_CYFULLSCREEN: screen less task bar and caption
  int twipsPerPixelX = 15;
  int twipsPerPixelY = 15;
  // A second monitor right of the primary one, in pixels; 0 wide when there is none.
  int secondWidth = 0;
  int secondHeight = 0;
};

ScreenMetrics Screen();
void SetScreen(const ScreenMetrics& metrics);

// GetSystemMetrics for the indexes the system asks for; 0 for any other index.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;
int GetSystemMetrics(int index);

}  // namespace sys
