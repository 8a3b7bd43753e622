// The content types of workbook packages: which part is the workbook and what kind of workbook
// ([Content_Types].xml) the package holds.
#pragma once

#include <filesystem>
#include <string>

namespace xl::xlsx {

class ZipPackage;

// Finds the workbook part through the package relationships and tells the file format its content
// type stands for (51, 52 or 54). False with a reason for packages that hold no workbook the host
// reads (documents, binary workbooks, damaged packages).
bool FindMainPart(const ZipPackage& zip, std::string& mainPart, int& fileFormat, std::string& error);

// Gives the workbook part of a written package the content type of a file format (52 marks it
// macro-enabled, 54 a template); 51 leaves the package as it is.
bool SetMainContentType(const std::filesystem::path& file, int fileFormat, std::string& error);

}  // namespace xl::xlsx
