// frmAbout "关于": the add-in's about dialog, modal and centred on its owner. Its close button
// unloads it; the article link opens the maker's article collection and leaves it open; the two
// contact links close it before the contact window opens.
#pragma once

#include "common/about_window.h"

namespace qor {

class frmAbout : public AboutWindow {
 public:
  frmAbout();
};

}  // namespace qor
