#include "addin/system/frm_about.h"

#include "addin/system/frm_author.h"
#include "common/open_in_shell.h"
#include "common/web_addresses.h"

namespace qor {
namespace {

void OpenArticleCollection(AboutWindow&) {
  try {
    OpenInShell(WebAddress(web_address::ArticleCollection));
  } catch (...) {
    // The window stays open whether or not the page could be opened.
  }
}

// Closes the about window and shows the contact window in its place.
void ShowContactInstead(AboutWindow& about) {
  about.Unload();
  Frm_Author author;
  author.Show(forms::vbModal);
}

// A dialog of 6435 × 4680 twips; captions and the version line in the default 9 pt.
constexpr AboutWindowParts kParts{
    .width = 6435, .height = 4680, .bannerWidth = 6741, .productLeft = 3360, .titleTop = 1080, .versionTop = 1320,
    .firstLineTop = 2040, .contactTop = 2160, .captionTops = {2280, 2720, 3160, 3600},
    .valueTops = {2280, 2715, 3165, 3600}, .secondLineTop = 3960, .closeButton = {5040, 4080, 855, 464},
    .articleCaption = "公众号：", .textSize = 9,
    .close = [](AboutWindow& about) { about.Unload(); }, .article = OpenArticleCollection,
    .contact = ShowContactInstead};

}  // namespace

frmAbout::frmAbout() : AboutWindow("frmAbout", kParts) {
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::vbStartUpOwner;
}

}  // namespace qor
