/*
 * Transfers six page setup values, each in a ResumeNext of its own, so that a refused paper size,
 * for instance, does not keep the zoom from being copied.
 */
#include "addin/print/paper_settings_copy.h"

#include "common/resume_next.h"
#include "platform/xl/model/page_setup.h"

namespace qor {

void CopyPaperSettings(const xl::PageSetup& from, xl::PageSetup& to) {
  ResumeNext([&] { to.SetDraft(from.Draft()); });
  ResumeNext([&] { to.SetPaperSize(from.PaperSize()); });
  ResumeNext([&] { to.SetFirstPageNumber(from.FirstPageNumber()); });
  ResumeNext([&] { to.SetOrder(from.Order()); });
  ResumeNext([&] { to.SetBlackAndWhite(from.BlackAndWhite()); });
  ResumeNext([&] { to.SetZoom(from.Zoom()); });
}

}  // namespace qor
