// The pages of a PDF document as pictures, read with poppler and drawn with cairo.
#pragma once

#include <string>

namespace print {

// Page `page` (from 1) of the PDF file at path as a PNG picture on white paper: at 96 pixels per
// inch, or, with a box of width × height pixels, as large as fits whole in the box (its shape
// kept); empty when the file is no readable PDF document or has no such page.
std::string PdfPagePng(const std::string& path, int page, int width = 0, int height = 0);

// The number of pages of the PDF file at path; 0 when it is no readable PDF document.
int PdfPageCount(const std::string& path);

}  // namespace print
