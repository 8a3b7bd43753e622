// What the tests of the status bars share: a machine of their own with the board's default
// settings, the host application and the script driver in place, the bar and the kanban window
// unloaded afterwards; and the colour of a pixel of a drawn PNG.
#pragma once

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <filesystem>

#include "addin/frame/addin_state.h"
#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/status_bars.h"
#include "platform/forms/script_driver.h"
#include "platform/xl/model/application.h"
#include "tests/support/temp_machine.h"

namespace kanbantest {

template <class Bar>
class BarFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::SetUiDriver(&driver);
    qor::State().HostApplication = &app;
    qor::BoardState() = qor::KanbanState{};
    qor::LoadKanbanSettings();  // the defaults: no settings file
  }
  void TearDown() override {
    bar.Unload();
    w.Unload();
    qor::State().HostApplication = nullptr;
    forms::SetUiDriver(nullptr);
  }
  // The bar loaded afresh from the board's state.
  void ShowBar() {
    bar.Unload();
    bar.Show(forms::vbModeless);
  }

  qortest::TempMachine machine;
  forms::ScriptDriver driver;
  xl::Application app;
  qor::Frm_workarea& w = qor::Frm_workarea::Instance();
  Bar& bar = Bar::Instance();
};

// The bottom bar's tests.
using BottomBarFixture = BarFixture<qor::Frm_ScrollBar>;

// The colour of a pixel of a PNG as 0xRRGGBB; 0 when the file cannot be read.
inline unsigned PixelAt(const std::filesystem::path& png, int x, int y) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  unsigned pixel = 0;
  if (data != nullptr) pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
  cairo_surface_destroy(image);
  return pixel;
}

}  // namespace kanbantest
