// What the windows' designs say of their looks: the text boxes and pages drawn without a border of
// their own, the print dialogs' captions in the window's 宋体 10.5 pt, and the about window's white
// product name readable on its dark banner.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addin/pictures/frm_comment_set.h"
#include "addin/pictures/frm_picture_insert.h"
#include "addin/print/frm_print_selectarea.h"
#include "addin/print/frm_printset.h"
#include "addin/system/form_favorites.h"
#include "addin/system/frm_about.h"
#include "addin/system/frm_author.h"
#include "addin/tools/frm_cell_same.h"
#include "addin/tools/frm_cell_single.h"
#include "addin/tools/frm_cell_splittofill.h"
#include "addin/tools/frm_data_lookup_input.h"
#include "platform/forms/controls.h"
#include "platform/forms/desktop.h"
#include "platform/forms/script_driver.h"
#include "platform/forms/window_look.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

// A control's border style, whatever its kind; -1 for a kind without one.
int BorderOf(const forms::Control& control) {
  if (const auto* box = dynamic_cast<const forms::TextBox*>(&control)) return box->BorderStyle();
  if (const auto* box = dynamic_cast<const forms::PictureBox*>(&control)) return box->BorderStyle();
  return -1;
}

struct Borderless {
  std::function<std::unique_ptr<forms::Form>()> make;
  std::vector<const char*> controls;
};

template <class F>
std::function<std::unique_ptr<forms::Form>()> Make() {
  return [] { return std::make_unique<F>(); };
}

TEST(WindowLooksTest, TheBoxesDesignedWithoutBorderHaveNone) {
  qortest::TempMachine machine(true);
  const Borderless cases[] = {
      {Make<qor::Frm_cell_splittofill>(), {"Text1", "Text2"}},
      {Make<qor::Frm_cell_same>(), {"Text5(0)", "Text5(1)"}},
      {Make<qor::Frm_cell_single>(), {"Text5(0)", "Text5(1)"}},
      {Make<qor::Frm_data_Lookup_input>(), {"Text1(0)", "Text1(1)", "Text1(2)"}},
      {Make<qor::Frm_Comment_set>(), {"Picture1(1)", "Picture1(2)", "Picture1(3)"}},
      {Make<qor::Frm_Picture_Insert>(), {"Text3"}},
      {Make<qor::Form_favorites>(), {"Text1", "Text2"}},
      {Make<qor::Frm_Author>(), {"Text1(0)", "Text1(1)", "Text1(2)"}},
  };
  for (const Borderless& c : cases) {
    const std::unique_ptr<forms::Form> form = c.make();
    for (const char* name : c.controls) {
      const forms::Control* control = form->FindControl(name);
      ASSERT_NE(control, nullptr) << form->Name() << " " << name;
      EXPECT_EQ(BorderOf(*control), 0) << form->Name() << " " << name;
    }
  }
}

// Every caption a person reads: labels, check boxes, option buttons, buttons and frames.
bool HasCaption(const forms::Control& c) {
  return dynamic_cast<const forms::Label*>(&c) != nullptr || dynamic_cast<const forms::CheckBox*>(&c) != nullptr ||
         dynamic_cast<const forms::OptionButton*>(&c) != nullptr ||
         dynamic_cast<const forms::CommandButton*>(&c) != nullptr || dynamic_cast<const forms::Frame*>(&c) != nullptr;
}

TEST(WindowLooksTest, ThePrintDialogsCaptionsAreInTheirWindowsFont) {
  qortest::TempMachine machine(true);
  const std::unique_ptr<forms::Form> dialogs[] = {std::make_unique<qor::Frm_print_selectArea>(),
                                                  std::make_unique<qor::Frm_printset>()};
  for (const auto& dialog : dialogs) {
    int captions = 0;
    for (const forms::Control* c : dialog->Controls()) {
      if (!HasCaption(*c)) continue;
      ++captions;
      EXPECT_EQ(c->Font.Name, "宋体") << dialog->Name() << " " << c->FullName();
      EXPECT_EQ(c->Font.Size, 10.5) << dialog->Name() << " " << c->FullName();
    }
    EXPECT_GT(captions, 5) << dialog->Name();
  }
}

// The relative luminance of a colour 0xRRGGBB (sRGB), 0 black to 1 white.
double Luminance(std::uint32_t rgb) {
  auto channel = [](unsigned v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) + 0.0722 * channel(rgb & 0xFF);
}

TEST(WindowLooksTest, TheAboutWindowsProductNameStandsOutOfItsBanner) {
  qortest::TempMachine machine(true);
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  qor::frmAbout about;
  about.Load();
  const fs::path shot = machine.Root() / "about.png";
  std::string error;
  ASSERT_TRUE(forms::SnapshotForm(about, shot, &error)) << error;

  cairo_surface_t* png = cairo_image_surface_create_from_png(shot.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  cairo_surface_flush(png);
  const unsigned char* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  auto at = [&](long x, long y) {
    return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
  };
  // Within the product name's box: the banner's darkest pixel and the name's lightest.
  const long tx = forms::TwipsPerPixelX(), ty = forms::TwipsPerPixelY();
  const forms::Label& name = about.lblProduct;
  double darkest = 1, lightest = 0;
  long light = 0;
  for (long y = name.Top() / ty; y < (name.Top() + name.Height()) / ty; ++y)
    for (long x = name.Left() / tx; x < (name.Left() + name.Width()) / tx; ++x) {
      const double l = Luminance(at(x, y));
      darkest = std::min(darkest, l);
      lightest = std::max(lightest, l);
      light += l > 0.8;
    }
  cairo_surface_destroy(png);
  // The contrast ratio of the web's accessibility rules; 4.5 is enough for ordinary text.
  EXPECT_GE((lightest + 0.05) / (darkest + 0.05), 7.0);
  EXPECT_GT(light, 30) << "the name's white strokes";
  // The banner behind the name is dark: its corner, away from the text.
  EXPECT_LT(Luminance(at(2, 2)), 0.1);
}

}  // namespace
