// Frm_about "关于": the about page of the set-up centre; it stays loaded, its close button leads back
// to the general page and all three contact links to the contact page.
#pragma once

#include "common/about_window.h"

namespace qor::setup {

class Frm_about : public AboutWindow {
 public:
  Frm_about();

 protected:
  // Maximised in the main window's work area: the banner and the two lines go across the page, and
  // the product name stays on the banner.
  void Form_Resize() override;
};

}  // namespace qor::setup
