// The ribbon document of the add-in: the tab "Morvel工具箱" after the host's Home tab, its fixed
// groups and controls, and the favourites entries made from the rows of table 收藏夹.
#pragma once

#include <string>

#include "platform/vb/variant.h"

namespace qor {

// The customUI document, one text without line breaks, with the favourites entries of
// favoriteRows (the rows of 收藏夹 as a (field, row) array: 分组, 标题, 路径; Empty for none).
// Favourite values are escaped where they hold characters of the document's own syntax, so the
// document is well-formed whatever the table holds. An empty text when building fails.
std::string BuildRibbonDocument(const vb::Variant& favoriteRows);

// A copy of the favourites rows made fit for the ribbon: Null becomes an empty text; a value
// holding an unsafe character becomes one blank; an empty title or path becomes one blank; a value
// of exactly two characters gets one blank appended. An input that is not an array gives Empty.
vb::Variant SanitizeFavoriteRows(const vb::Variant& rows);

// True when text, trimmed of blanks, is not empty and holds a character that would break the
// ribbon's handling of a favourite ("&").
bool ContainsUnsafeXmlChar(const std::string& text);

}  // namespace qor
