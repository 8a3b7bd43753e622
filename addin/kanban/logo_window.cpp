// The LOGO window: the LOGO loaded and sized (pictureshow), the window dragged with the system's
// move loop and kept on the main screen unless "调整" is checked, its place saved at every mouse
// move, and the board menu on a click.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/settings_fields.h"
#include "common/resume_next.h"
#include "common/settings_file.h"
#include "platform/forms/desktop.h"
#include "platform/forms/picture.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

constexpr long kLogoMargin = 230;
constexpr long kImageInset = 80;

// A LOGO size of [workarea] in tens of twips, as twips; one past 16 bits raises, and so does a
// size below 0, which no window can have.
std::int16_t LogoSize(const char* key, const char* fallback) {
  auto tens = Whole16(vb::Val(ReadKanbanKey(kKanbanSection, key, fallback)));
  if (!tens || *tens * 10 > 32767 || *tens < 0) throw std::out_of_range("LOGO size past 16 bits");
  return static_cast<std::int16_t>(*tens * 10);
}

// A picture file of the picture folder that the LOGO may show: a bare file name of more than 3
// characters, no hidden file.
std::optional<std::filesystem::path> LogoFile(const std::string& logoPicture) {
  if (vb::Len(vb::Trim(logoPicture)) <= 3) return std::nullopt;
  return PictureFolderFile(logoPicture);
}

}  // namespace

void Frm_workarea::BindLogoMouse() {
  forms::On(Picture5, &forms::Control::MouseDown, this, &Frm_workarea::LogoMouseDown);
  forms::On(Picture5, &forms::Control::MouseMove, this, &Frm_workarea::LogoMouseMove);
  Image1.Bind([this](forms::Image& image) {
    image.MouseDown = [this](int button, int shift, float x, float y) { LogoMouseDown(button, shift, x, y); };
    image.MouseMove = [this](int button, int shift, float x, float y) { LogoMouseMove(button, shift, x, y); };
    image.Click = [this] { PopupMenu(Menu_show); };
  });
  Picture5.Click = [this] { PopupMenu(Menu_show); };
}

void Frm_workarea::pictureshow(const std::string& displayFlags, const std::string& logoPicture) {
  try {
    const std::optional<std::filesystem::path> file = LogoFile(logoPicture);
    if (!file) throw std::invalid_argument("no LOGO file");
    const forms::StdPicture picture = forms::LoadPicture(file->string());
    Picture5.Picture = file->string();
    Picture5.ScaleMode = forms::vbPixels;
    // The given size only with "宽" on; otherwise the picture's own size, whatever is stored.
    if (displayFlags.size() < 2 || displayFlags[1] < '1' || displayFlags[1] > '9') {
      Picture5.AutoSize = true;
      Picture5.Width = picture.Width * forms::TwipsPerPixelX();
      Picture5.Height = picture.Height * forms::TwipsPerPixelY();
    } else {
      const long width = LogoSize("Clo_display0", "400"), height = LogoSize("Clo_display1", "300");
      Picture5.AutoSize = false;
      Picture5.Width = width;
      Picture5.Height = height;
    }
    Picture5.Cls();
    Picture5.PaintPicture(picture, 0, 0, Picture5.ScaleWidth(), Picture5.ScaleHeight());
  } catch (...) {
    Picture5.Visible = false;
    Image1(0).Move(kImageInset, kImageInset);
    Height = Image1(0).Height() + kLogoMargin;
    Width = Image1(0).Width() + kLogoMargin;
    return;
  }
  // A video LOGO is not played: a file that loads as a picture shows as one.
  Height = Picture5.Height();
  Width = Picture5.Width();
  Picture5.Visible = true;
}

void Frm_workarea::LogoMouseDown(int button, int /*shift*/, float x, float y) {
  if (button != forms::vbLeftButton) return;
  LogoMouseDownX = x;
  LogoMouseDownY = y;
}

void Frm_workarea::Form_MouseMove(int button, int shift, float x, float y) { LogoMouseMove(button, shift, x, y); }

void Frm_workarea::LogoMouseMove(int button, int /*shift*/, float x, float y) {
  if (button == forms::vbLeftButton) {
    BeginSystemMove();
    if (!rules_font(1).Checked()) {
      const long screenWidth = WorkAreaScreenWidthPixels * forms::TwipsPerPixelX();
      const long screenHeight = WorkAreaScreenHeightPixels * forms::TwipsPerPixelY();
      long left = vb::CLng(vb::Variant(static_cast<double>(Left() + x - LogoMouseDownX)));
      long top = vb::CLng(vb::Variant(static_cast<double>(Top() + y - LogoMouseDownY)));
      if (left < 0) left = 0;
      if (left > screenWidth - Width()) left = screenWidth - Width();
      if (top < 0) top = 0;
      if (top > screenHeight - Height()) top = screenHeight - Height();
      Move(left, top);
    }
  }
  write_clock_site_process(Left(), Top());
}

void Frm_workarea::write_clock_site_process(long clockLeft, long clockTop) {
  const bool extended = rules_font(3).Checked();
  ResumeNext([&] {
    AccessIniFile("write", SettingsFile(), kKanbanPositionSection, extended ? "clockleft1" : "clockleft",
                  std::to_string(clockLeft));
  });
  ResumeNext([&] {
    AccessIniFile("write", SettingsFile(), kKanbanPositionSection, extended ? "clocktop1" : "clocktop",
                  std::to_string(clockTop));
  });
}

}  // namespace qor
