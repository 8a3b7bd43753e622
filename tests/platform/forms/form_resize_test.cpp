// Form_Resize: raised once for each change of a loaded window's size, whichever way the size
// changes (Width, Height, Move, SetClientSize) and whichever of the two it changes; never for a
// move that keeps the size, never before the window is loaded.
#include <gtest/gtest.h>

#include <functional>

#include "platform/forms/form.h"

namespace {

class Frm_sized : public forms::Form {
 public:
  Frm_sized() : Form("Frm_sized") {}
  int resizes = 0;
  // The size the handler saw, both halves of a change made at once.
  long seenWidth = 0, seenHeight = 0;

 protected:
  void Form_Resize() override {
    ++resizes;
    seenWidth = Width();
    seenHeight = Height();
  }
};

struct Change {
  const char* what;
  std::function<void(Frm_sized&)> make;
  int resizes;  // on a loaded window
};

TEST(FormResizeTest, RaisedOnceForEachChangeOfALoadedWindowsSize) {
  const Change changes[] = {
      {"Width", [](Frm_sized& f) { f.Width = f.Width() + 300; }, 1},
      {"Height", [](Frm_sized& f) { f.Height = f.Height() + 300; }, 1},
      {"Width to what it is", [](Frm_sized& f) { f.Width = f.Width(); }, 0},
      {"Move, width only", [](Frm_sized& f) { f.Move(f.Left(), f.Top(), f.Width() + 300); }, 1},
      {"Move, height only", [](Frm_sized& f) { f.Move(f.Left(), f.Top(), f.Width(), f.Height() + 300); }, 1},
      {"Move, height only, width left out", [](Frm_sized& f) { f.Move(f.Left(), f.Top(), std::nullopt, f.Height() + 300); }, 1},
      {"Move, both", [](Frm_sized& f) { f.Move(f.Left(), f.Top(), f.Width() + 300, f.Height() + 300); }, 1},
      {"Move, neither", [](Frm_sized& f) { f.Move(f.Left() + 600, f.Top() + 600, f.Width(), f.Height()); }, 0},
      {"Move, a place only", [](Frm_sized& f) { f.Move(-600, 200); }, 0},
      {"Move, a negative size", [](Frm_sized& f) { f.Move(0, 0, -1, -1); }, 0},
      {"SetClientSize, width only", [](Frm_sized& f) { f.SetClientSize(f.ScaleWidth() + 300, f.ScaleHeight()); }, 1},
      {"SetClientSize, height only", [](Frm_sized& f) { f.SetClientSize(f.ScaleWidth(), f.ScaleHeight() + 300); }, 1},
      {"SetClientSize, both", [](Frm_sized& f) { f.SetClientSize(f.ScaleWidth() + 300, f.ScaleHeight() + 300); }, 1},
      {"SetClientSize, neither", [](Frm_sized& f) { f.SetClientSize(f.ScaleWidth(), f.ScaleHeight()); }, 0},
      {"two changes",
       [](Frm_sized& f) {
         f.Width = f.Width() + 300;
         f.Move(0, 0, f.Width(), f.Height() + 300);
       },
       2},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // Before Load nothing is raised, and Load raises nothing for what changed before it. Every
    // change is made from the size the window has, so that it changes the size each time.
    Frm_sized f;
    c.make(f);
    EXPECT_EQ(f.resizes, 0);
    f.Load();
    EXPECT_EQ(f.resizes, 0);
    c.make(f);
    EXPECT_EQ(f.resizes, c.resizes);
    if (c.resizes > 0) {
      // The handler sees the new size whole.
      EXPECT_EQ(f.seenWidth, f.Width());
      EXPECT_EQ(f.seenHeight, f.Height());
    }
    // Unloaded, the window goes back to its design without a resize, and changes raise none.
    const int loaded = f.resizes;
    f.Unload();
    c.make(f);
    EXPECT_EQ(f.resizes, loaded);
  }
}

}  // namespace
