#include "addin/frame/ribbon_xml.h"

#include "addin/frame/addin_state.h"
#include "addin/frame/ribbon_document.h"

namespace qor {

// The whole ribbon document with the favourites read when the host asked for the ribbon.
std::string BuildRibbonXml() { return BuildRibbonDocument(State().FavoriteRows); }

}  // namespace qor
