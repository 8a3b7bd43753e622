// The workbooks the host saved in a test's folder, checked as other programs read them.
#pragma once

#include <filesystem>

namespace qortest {

// Each XML part of every workbook package the host's writer made under folder parses with a strict
// XML parser; a part that the host's own lenient reader takes but a strict one refuses (an attribute
// written twice, bytes that are no UTF-8) fails the running test. Packages other programs made, and
// parts no XML reader takes (a test's damaged fixture), are left alone.
void ExpectSavedWorkbooksWellFormed(const std::filesystem::path& folder);

}  // namespace qortest
