// What the windows' designs say of their looks: the text boxes and pages drawn without a border of
// their own, the print dialogs' captions in the window's 宋体 10.5 pt, the about window's white
// product name readable on its dark banner, the contact window's pictures, the client area of the
// dynamic list set-up, the query dialog's heading over its block, the output settings' display boxes
// and their notice on red, and a caption that stands on one line of its button.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addin/input/frm_input_movelist.h"
#include "addin/input/frm_input_reject.h"
#include "addin/input/frm_input_set.h"
#include "addin/input/frm_input_simplelist.h"
#include "addin/input/frm_input_single.h"
#include "addin/input/frm_input_single_set.h"
#include "addin/input/frm_input_singlemany_set.h"
#include "addin/pictures/frm_comment_set.h"
#include "addin/pictures/frm_picture_insert.h"
#include "addin/print/frm_print_both.h"
#include "addin/print/frm_print_selectarea.h"
#include "addin/print/frm_printset.h"
#include "addin/records/editing/frm_colour.h"
#include "addin/records/editing/frm_data_all_set.h"
#include "addin/records/output/frm_data_out.h"
#include "addin/records/query/frm_query.h"
#include "addin/records/templates/frm_data_input_set.h"
#include "addin/records/templates/frm_data_output_set.h"
#include "addin/system/form_favorites.h"
#include "addin/system/frm_about.h"
#include "addin/system/frm_author.h"
#include "addin/tools/frm_calendar.h"
#include "addin/tools/frm_cell_replace.h"
#include "addin/tools/frm_cell_same.h"
#include "addin/tools/frm_cell_single.h"
#include "addin/tools/frm_cell_splittofill.h"
#include "addin/tools/frm_data_lookup_input.h"
#include "addin/tools/frm_datamail_merges.h"
#include "addin/tools/frm_light_cellcol_color.h"
#include "platform/forms/controls.h"
#include "platform/forms/desktop.h"
#include "platform/forms/picture.h"
#include "platform/forms/script_driver.h"
#include "platform/forms/window_look.h"
#include "tests/support/png_pixels.h"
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
      {Make<qor::Frm_data_all_set>(), {"Text1", "Text2"}},
      {Make<qor::frm_input_singlemany_set>(), {"Text1(0)", "Text1(1)"}},
      {Make<qor::Frm_cell_same>(), {"Text5(0)", "Text5(1)"}},
      {Make<qor::Frm_cell_single>(), {"Text5(0)", "Text5(1)"}},
      {Make<qor::Frm_data_Lookup_input>(), {"Text1(0)", "Text1(1)", "Text1(2)"}},
      {Make<qor::Frm_Comment_set>(), {"Picture1(1)", "Picture1(2)", "Picture1(3)"}},
      {Make<qor::Frm_Picture_Insert>(), {"Text3"}},
      {Make<qor::Form_favorites>(), {"Text1", "Text2"}},
      {Make<qor::Frm_Author>(), {"Text1(0)", "Text1(1)", "Text1(2)"}},
      {Make<qor::Frm_input_movelist>(), {"Text1(0)", "Text1(1)", "Text2(0)", "Picture2"}},
      {Make<qor::Frm_data_input_set>(), {"Text1(0)", "Text1(1)", "Text1(2)"}},
      {Make<qor::Frm_data_output_set>(), {"Text1(0)", "Text1(1)", "Text1(2)"}},
      {Make<qor::Frm_colour>(), {"Text1(0)", "Text1(3)", "Text1(4)"}},
      {Make<qor::Frm_data_out>(), {"Text1"}},
      {Make<qor::Frm_input_single>(), {"Text1", "Picture1"}},
      {Make<qor::Frm_input_set>(), {"Text1"}},
      {Make<qor::Frm_input_single_set>(), {"Text1", "Text2"}},
      {Make<qor::Frm_input_simplelist>(), {"Text1(0)", "Text1(1)", "Picture1"}},
      {Make<qor::Frm_input_reject>(), {"Text1", "Text2", "Picture1"}},
      {Make<qor::Frm_cell_replace>(), {"Text1(0)", "Text1(1)", "Text2"}},
      {Make<qor::Frm_light_cellcol_color>(), {"Text2"}},
      {Make<qor::Frm_Query>(), {"Text1(0)", "Text1(3)", "Picture1"}},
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

// The pictures the windows show where a picture stands alone: each a drawn file of the program
// folder, as large as its place (the favourites window's an icon of its own, not a ribbon tile).
TEST(WindowLooksTest, ThePicturesOfTheirPlacesExist) {
  qortest::TempMachine machine(true);
  const qor::Frm_input_single single;
  const qor::Frm_input_simplelist simple;
  const qor::Form_favorites favorites;
  struct Shown {
    std::string file;
    long width, height;  // the place, in pixels
  };
  const long tx = forms::TwipsPerPixelX(), ty = forms::TwipsPerPixelY();
  const Shown shown[] = {{single.Image1.Picture(), 380 / tx, 380 / ty},
                         {simple.Picture2.Picture(), 3900 / tx, 5640 / ty},
                         {favorites.Image1.Picture(), 480 / tx, 480 / ty}};
  for (const Shown& s : shown) {
    ASSERT_TRUE(fs::exists(s.file)) << s.file;
    const forms::StdPicture picture = forms::LoadPicture(s.file);
    EXPECT_EQ(picture.Width, s.width) << s.file;
    EXPECT_EQ(picture.Height, s.height) << s.file;
  }
  EXPECT_EQ(fs::path(favorites.Image1.Picture()).parent_path().filename(), "picture");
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
  // The client area lies inside the window's frame, as wide on the left as on the right and at the
  // bottom, under the caption bar.
  const long tx = forms::TwipsPerPixelX(), ty = forms::TwipsPerPixelY();
  const long ox = (cairo_image_surface_get_width(png) - about.ScaleWidth() / tx) / 2;
  const long oy = cairo_image_surface_get_height(png) - about.ScaleHeight() / ty - ox;
  // Within the product name's box: the banner's darkest pixel and the name's lightest.
  const forms::Label& name = about.lblProduct;
  double darkest = 1, lightest = 0;
  long light = 0;
  for (long y = oy + name.Top() / ty; y < oy + (name.Top() + name.Height()) / ty; ++y)
    for (long x = ox + name.Left() / tx; x < ox + (name.Left() + name.Width()) / tx; ++x) {
      const double l = qortest::Png::Luminance(at(x, y));
      darkest = std::min(darkest, l);
      lightest = std::max(lightest, l);
      light += l > 0.8;
    }
  const double corner = qortest::Png::Luminance(at(ox + 2, oy + 2));
  cairo_surface_destroy(png);
  // The contrast ratio of the web's accessibility rules; 4.5 is enough for ordinary text.
  EXPECT_GE((lightest + 0.05) / (darkest + 0.05), 7.0);
  EXPECT_GT(light, 30) << "the name's white strokes";
  // The banner behind the name is dark: its corner, away from the text.
  EXPECT_LT(corner, 0.1);
}

}  // namespace

namespace {

TEST(WindowLooksTest, TheDynamicListSetUpOpensAtItsDesignedClientArea) {
  qortest::TempMachine machine(true);
  const qor::Frm_input_movelist dialog;
  const std::vector<std::string> look = forms::LookWindow("Frm_input_movelist", dialog);
  // 7920 × 5415 twips; the right-hand panel on the window background.
  EXPECT_EQ(look.front(), "look Frm_input_movelist client 528 361 动态下拉列表");
  EXPECT_NE(forms::LookDetail(dialog.Picture1).find(" back=#FFFFFF "), std::string::npos);
}

TEST(WindowLooksTest, TheDatePreviewStandsCentred) {
  qortest::TempMachine machine(true);
  const qor::Frm_Calendar calendar;
  EXPECT_NE(forms::LookDetail(calendar.Text1).find(" align=centre"), std::string::npos);
}

// The top row of the date dialog: both spinners at their designed places, and the year, 年, the
// month and 月 each clear of the others and of the spinners, for the widest year and month shown.
TEST(WindowLooksTest, TheDateSpinnersStandAtTheirPlacesClearOfTheLabels) {
  qortest::TempMachine machine(true);
  qor::Frm_Calendar calendar;
  calendar.Label2[0].Caption = "2049";
  calendar.Label2[2].Caption = "12";
  EXPECT_EQ(calendar.VScroll1[0].Left(), 2280);
  EXPECT_EQ(calendar.VScroll1[1].Left(), 2880);
  const forms::Control* row[] = {&calendar.Label2[0], &calendar.Label2[1], &calendar.Label2[2],
                                 &calendar.Label2[3], &calendar.VScroll1[0], &calendar.VScroll1[1]};
  for (const forms::Control* a : row)
    for (const forms::Control* b : row)
      if (a != b)
        EXPECT_TRUE(a->Left() + a->Width() <= b->Left() || b->Left() + b->Width() <= a->Left())
            << a->FullName() << " " << a->Left() << "+" << a->Width() << " / " << b->FullName() << " " << b->Left() << "+"
            << b->Width();
}

// A window of one label, the query dialog's heading as it stands there alone.
struct LoneHeading : forms::Form {
  LoneHeading() : Form("LoneHeading") {
    BorderStyle = 0;
    SetClientSize(2000, 600);
  }
  forms::Label Heading{this, "Heading"};
};

// Pixels of the heading's highlight colour: bluer than they are red.
bool Highlighted(unsigned p) { return (p & 0xFF) > ((p >> 16) & 0xFF) + 60; }

TEST(WindowLooksTest, TheQueryDialogsHeadingStandsWholeOverItsBlock) {
  qortest::TempMachine machine(true);
  const qor::Frm_Query query;
  LoneHeading alone;
  alone.Heading.Caption = query.Label25.Caption();
  alone.Heading.ForeColor = query.Label25.ForeColor();
  alone.Heading.AutoSize = true;
  alone.Heading.Move(query.Label25.Left(), query.Label25.Top());
  const fs::path shot = machine.Root() / "query.png", lone = machine.Root() / "heading.png";
  std::string error;
  ASSERT_TRUE(forms::SnapshotForm(query, shot, &error)) << error;
  ASSERT_TRUE(forms::SnapshotForm(alone, lone, &error)) << error;
  // The heading at the place its design gives, every pixel of it as it is drawn alone.
  EXPECT_EQ(query.Label25.Top(), 90);
  const long tx = forms::TwipsPerPixelX(), ty = forms::TwipsPerPixelY();
  const long x = query.Label25.Left() / tx, y = query.Label25.Top() / ty;
  const long w = query.Label25.Width() / tx + 1, h = query.Label25.Height() / ty + 1;
  const qortest::Png drawn(shot), reference(lone);
  const long ox = (drawn.Width() - query.ScaleWidth() / tx) / 2, oy = drawn.Height() - query.ScaleHeight() / ty - ox;
  const long whole = reference.CountIn(x, y, w, h, Highlighted);
  EXPECT_GT(whole, 40);
  EXPECT_EQ(drawn.CountIn(ox + x, oy + y, w, h, Highlighted), whole);
}

}  // namespace

namespace {

// The template fill by category at its designed size, its tabs at their places; the duplicate
// values dialog at its size, each colour box under its check box and the cell mode beside the
// buttons.
TEST(WindowLooksTest, TheTemplateFillAndTheDuplicatesDialogStandAsDesigned) {
  qortest::TempMachine machine(true);
  const qor::Frm_DataMail_Merges merges;
  EXPECT_EQ(merges.ScaleWidth(), 7305);
  EXPECT_EQ(merges.ScaleHeight(), 4185);
  const long tops[] = {0, 380, 740};
  for (int i = 0; i <= 2; ++i) {
    const forms::Image& tab = merges.Image1[i];
    EXPECT_EQ(tab.Left(), -50) << i;
    EXPECT_EQ(tab.Top(), tops[i]) << i;
    EXPECT_EQ(tab.Width(), 3000) << i;
    EXPECT_EQ(tab.Height(), 400) << i;
  }
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(merges.Picture1[i].Left(), 1200) << i;
    EXPECT_LE(merges.Picture1[i].Left() + merges.Picture1[i].Width(), merges.ScaleWidth()) << i;
    EXPECT_LE(merges.Picture1[i].Top() + merges.Picture1[i].Height(), merges.Command6.Top()) << i;
  }
  EXPECT_LE(merges.Command8.Top() + merges.Command8.Height(), merges.ScaleHeight());

  const qor::Frm_cell_replace replace;
  EXPECT_EQ(replace.ScaleWidth(), 5340);
  EXPECT_EQ(replace.ScaleHeight(), 5385);
  for (int i = 0; i <= 1; ++i) {
    const forms::CheckBox& check = replace.Check3[i];
    const forms::TextBox& colour = replace.Text1[i];
    EXPECT_GE(colour.Top(), check.Top() + check.Height()) << i;
    EXPECT_GE(colour.Left(), check.Left()) << i;
    EXPECT_LT(colour.Left(), check.Left() + check.Width()) << i;
  }
  EXPECT_GT(replace.Check3[1].Left(), replace.Check3[0].Left() + replace.Check3[0].Width());
  const long middle = replace.Check1.Top() + replace.Check1.Height() / 2;
  for (int i = 0; i <= 1; ++i) {
    const forms::CommandButton& button = replace.Command1[i];
    EXPECT_GT(middle, button.Top()) << i;
    EXPECT_LT(middle, button.Top() + button.Height()) << i;
    EXPECT_GT(button.Left(), replace.Check1.Left() + replace.Check1.Width()) << i;
  }
}

// The rule set-up dialogs: the output rules' labels stand 240 twips in, the input rules' at the left
// edge; both end before the lists at 1080.
TEST(WindowLooksTest, TheRuleDialogsLabelsStandWhereEachDialogPutsThem) {
  qortest::TempMachine machine(true);
  const qor::Frm_data_output_set output;
  const qor::Frm_data_input_set input;
  const forms::Label* outputLabels[] = {&output.Label0, &output.Label3, &output.Label4, &output.Label1,
                                        &output.Label2, &output.Label5, &output.Label6};
  const forms::Label* inputLabels[] = {&input.Label0, &input.Label3, &input.Label4, &input.Label1,
                                       &input.Label2, &input.Label5, &input.Label6};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(outputLabels[i]->Left(), 240) << i;
    EXPECT_EQ(inputLabels[i]->Left(), 120) << i;
    EXPECT_LE(outputLabels[i]->Left() + outputLabels[i]->Width(), output.Combo3.Left()) << i;
    EXPECT_LE(inputLabels[i]->Left() + inputLabels[i]->Width(), input.Combo3.Left()) << i;
  }
}

// The live input settings' two separator lines, drawn across the window above the input ranges and
// above the preview.
TEST(WindowLooksTest, TheLiveInputSettingsDrawTheirSeparatorLines) {
  qortest::TempMachine machine(true);
  const qor::Frm_input_set dialog;
  const fs::path shot = machine.Root() / "input_set.png";
  std::string error;
  ASSERT_TRUE(forms::SnapshotForm(dialog, shot, &error)) << error;
  const qortest::Png png(shot);
  const long tx = forms::TwipsPerPixelX(), ty = forms::TwipsPerPixelY();
  const long ox = (png.Width() - dialog.ScaleWidth() / tx) / 2, oy = png.Height() - dialog.ScaleHeight() / ty - ox;
  struct Line {
    long y, x1, x2;  // twips
  } lines[] = {{3255, 120, 5880}, {5420, 120, 6000}};
  for (const Line& line : lines) {
    const long y = oy + line.y / ty, x = ox + line.x1 / tx, w = (line.x2 - line.x1) / tx;
    // Dark across its length, but for the caption that stands on it.
    EXPECT_GT(png.CountIn(x, y, w, 1, [](unsigned p) { return qortest::Png::Dark(p); }), w * 2 / 3) << line.y;
    EXPECT_LT(png.CountIn(x, y - 3, w, 1, [](unsigned p) { return qortest::Png::Dark(p); }), w / 3) << line.y;
  }
}

}  // namespace
