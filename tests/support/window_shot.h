// A window's snapshot read back: its pixels, and where its controls lie in them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/forms/desktop.h"
#include "platform/forms/form.h"
#include "platform/forms/window_look.h"
#include "tests/support/png_pixels.h"

namespace qortest {

class WindowShot {
 public:
  // The form drawn into file, as the snapshot line draws it.
  WindowShot(const forms::Form& form, const std::filesystem::path& file) : form_(form), png_(Drawn(form, file)) {}

  const Png& Pixels() const { return png_; }

  // A control's box in the picture, in whole pixels: its place within its containers, inside the
  // window's frame (as wide at the left as at the right and the bottom, any caption bar above).
  struct Box {
    long x = 0, y = 0, w = 0, h = 0;
  };
  Box Of(const forms::Control& c) const {
    const long tx = forms::TwipsPerPixelX(), ty = forms::TwipsPerPixelY();
    const long frame = (png_.Width() - form_.ScaleWidth() / tx) / 2;
    Box box{frame, png_.Height() - form_.ScaleHeight() / ty - frame, c.Width() / tx, c.Height() / ty};
    long left = c.Left(), top = c.Top();
    for (const forms::Control* holder = form_.FindControl(c.Container()); holder != nullptr;
         holder = form_.FindControl(holder->Container())) {
      left += holder->Left();
      top += holder->Top();
    }
    box.x += left / tx;
    box.y += top / ty;
    return box;
  }

 private:
  static std::filesystem::path Drawn(const forms::Form& form, const std::filesystem::path& file) {
    std::string error;
    EXPECT_TRUE(forms::SnapshotForm(form, file, &error)) << error;
    return file;
  }

  const forms::Form& form_;
  Png png_;
};

}  // namespace qortest
