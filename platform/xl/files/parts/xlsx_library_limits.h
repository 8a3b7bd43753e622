// What the writer library refuses or cuts short although a file holds it: a text of more characters
// than the library's limit (a comment of 40,000 characters opens, and must save), a number format
// code or font name longer than the library's fields. Such a text is given to the library cut short
// or as a stand-in, and put whole into the part the library wrote as the package is finished, so
// that every workbook that opens also saves, as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace xl {
class StyleTable;
class Worksheet;
}

namespace xl::xlsx {

// The most characters (Unicode code points) the library takes in a text.
inline constexpr std::size_t kLibraryTextLimit = 32767;

// Whether the library refuses the text: it holds more characters than the limit.
bool BeyondLibraryLimit(std::string_view text);
// The text as the library takes it: its first kLibraryTextLimit characters.
std::string WithinLibraryLimit(std::string_view text);

// The text of a comment as it goes into the file: the characters a part cannot hold as escapes.
std::string CommentFileText(const std::string& text);
// Whether a sheet has a comment whose text the library takes cut short.
bool HasCommentsBeyondLibraryLimit(const Worksheet& sheet);
// The library's comments part of a sheet with each comment it took cut short given its whole text;
// the part unchanged when it cannot be read.
std::string WithWholeCommentTexts(const std::string& commentsXml, const Worksheet& sheet);

// The most bytes the library keeps of a number format code or a font name (it cuts a longer one
// short without a word).
inline constexpr std::size_t kLibraryFieldBytes = 127;
// A number format code or font name as the library is given it: the text itself when the library
// keeps it whole, else a stand-in of its own.
std::string LibraryFormatText(const std::string& text);
// The library's styles part with each stand-in for a number format code or a font name of the
// workbook's styles given its whole text; false (and the part unchanged) when the part holds none.
bool PutWholeFormatTexts(std::string& stylesXml, const StyleTable& table);

}  // namespace xl::xlsx
