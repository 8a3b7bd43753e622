// A password typed into the login window is drawn as its masks, one for each character typed, and
// never as the text: the window looks exactly as it would with the masks typed as plain text, and
// `look` reads the masks off it.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "addin/system/frm_start_login.h"
#include "platform/forms/form_actions.h"
#include "platform/forms/script_driver.h"
#include "platform/forms/window_look.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

// The pixels of a snapshot of the window, row by row; empty when it cannot be taken or read.
std::vector<std::uint32_t> Snapshot(const forms::Form& form, const fs::path& file) {
  std::string error;
  if (!forms::SnapshotForm(form, file, &error)) return {};
  cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
  std::vector<std::uint32_t> pixels;
  if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(png);
    const int width = cairo_image_surface_get_width(png), height = cairo_image_surface_get_height(png);
    const unsigned char* data = cairo_image_surface_get_data(png);
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(png));
      pixels.insert(pixels.end(), row, row + width);
    }
  }
  cairo_surface_destroy(png);
  return pixels;
}

TEST(PasswordBoxTest, ATypedPasswordShowsOneMaskForEachCharacterAndNeverItsText) {
  qortest::TempMachine machine(true);
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  const struct {
    const char* password;
    const char* masks;
  } cases[] = {{"密码ab1", "*****"}, {"éa码", "***"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password);
    qor::frm_start_login login;
    login.Show(forms::vbModeless);
    forms::TextBox& box = login.txtPassword;
    ASSERT_EQ(box.PasswordChar(), "*");
    std::string error;
    ASSERT_TRUE(forms::ApplyFormAction(login, {"set", "txtPassword", c.password}, &error)) << error;
    ASSERT_EQ(box.Text(), c.password);
    const std::vector<std::uint32_t> typed = Snapshot(login, machine.Root() / "typed.png");
    ASSERT_FALSE(typed.empty());
    // What `look` reads off the box is what the window shows: the masks.
    const std::string look = forms::LookLine(login.Name(), "txtPassword", box);
    EXPECT_NE(look.find(c.masks), std::string::npos) << look;
    EXPECT_EQ(look.find(c.password), std::string::npos) << look;
    // The same box without a mask, holding the masks, then the password, as plain text.
    box.PasswordChar = "";
    box.Text = c.masks;
    EXPECT_TRUE(Snapshot(login, machine.Root() / "masks.png") == typed);
    box.Text = c.password;
    const std::vector<std::uint32_t> plain = Snapshot(login, machine.Root() / "plain.png");
    EXPECT_EQ(plain.size(), typed.size());
    EXPECT_FALSE(plain == typed);
    login.Unload();
  }
}

}  // namespace
