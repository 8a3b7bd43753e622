#include "setup/frm_about.h"

#include <algorithm>
#include <initializer_list>

#include "setup/frm_author_wx.h"
#include "setup/pages.h"

namespace qor::setup {
namespace {

void ShowContactPage(AboutWindow&) { ShowPage(forms::DefaultInstance<Frm_Author_wx>()); }

// A page of 7140 × 6495 twips with a wider banner; captions and the version line in 10.5 pt. The
// page stays loaded behind the general page.
constexpr AboutWindowParts kParts{
    .width = 7140, .height = 6495, .bannerWidth = 7140, .productLeft = 3600, .titleTop = 1100, .versionTop = 1475,
    .firstLineTop = 2250, .contactTop = 2370, .captionTops = {2490, 2930, 3370, 3810},
    .valueTops = {2490, 2930, 3370, 3810}, .secondLineTop = 4095, .closeButton = {5400, 4635, 1145, 435},
    .articleCaption = " 公众号：", .textSize = 10.5,
    .close = [](AboutWindow&) { ShowGeneralPage(); }, .article = ShowContactPage, .contact = ShowContactPage};

}  // namespace

Frm_about::Frm_about() : AboutWindow("Frm_about", kParts) {
  MakePage(*this);
  ControlBox = false;
}

void Frm_about::Form_Resize() {
  const long width = ScaleWidth();
  for (forms::Control* across : std::initializer_list<forms::Control*>{&Image1, &Line1, &Line2}) across->Width = width;
  lblProduct.Left = std::max(0L, std::min(kParts.productLeft, width - lblProduct.Width()));
}

}  // namespace qor::setup
