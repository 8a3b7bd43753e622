#include "addin/frame/ribbon_xml.h"

namespace qor {

// For now the tab carries its first group with one command; the full set of groups, controls and
// favourites entries comes with the ribbon's commands.
std::string BuildRibbonXml() {
  return "<customUI xmlns=\"http://schemas.microsoft.com/office/2006/01/customui\" "
         "onLoad=\"rxiRibbonUI_onLoad\">"
         "<ribbon startFromScratch=\"false\"><tabs>"
         "<tab id=\"QORTab\" label=\"Morvel工具箱\" insertAfterMso=\"TabHome\">"
         "<group id=\"SampleGroup1\" label=\"系统\">"
         "<button id=\"Button10\" label=\"初始设置\" getImage=\"GetImage\" onAction=\"mybuttons\"/>"
         "</group>"
         "</tab></tabs></ribbon></customUI>";
}

}  // namespace qor
