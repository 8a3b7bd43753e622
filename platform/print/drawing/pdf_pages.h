// The pages of a PDF document as pictures, read with poppler and drawn with cairo.
#pragma once

#include <string>

namespace print {

// Page `page` (from 1) of the PDF file at path as a PNG picture at 96 pixels per inch, on white
// paper; empty when the file is no readable PDF document or has no such page.
std::string PdfPagePng(const std::string& path, int page);

}  // namespace print
