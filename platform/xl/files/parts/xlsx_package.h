// The content types of workbook packages: which part is the workbook and what kind of workbook
// ([Content_Types].xml) the package holds.
#pragma once

#include <filesystem>
#include <string>

namespace xl::xlsx {

class ZipPackage;

// Finds the workbook part through the package relationships and tells the file format its content
// type stands for (51, 52, 54 or 55, an add-in). False with a reason for packages that hold no workbook the host
// reads (documents, binary workbooks, damaged packages).
bool FindMainPart(const ZipPackage& zip, std::string& mainPart, int& fileFormat, std::string& error);

// The content types of a written package with its workbook part given the content type of a file
// format (52 marks it macro-enabled, 54 a template, 55 an add-in); types is left empty for 51, which leaves the
// package as it is. False with a reason.
bool MainContentTypes(const ZipPackage& zip, int fileFormat, std::string& types, std::string& error);

}  // namespace xl::xlsx
