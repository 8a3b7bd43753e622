// The content types of workbook packages: which part is the workbook and what kind of workbook
// ([Content_Types].xml) the package holds.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace xl::xlsx {

class ZipPackage;

// The content types of a package's parts ([Content_Types].xml): overrides by part, else defaults
// by extension.
class ContentTypes {
 public:
  // False when the package has no content types part that can be read.
  bool Load(const ZipPackage& zip);
  std::string Of(const std::string& part) const;

 private:
  std::map<std::string, std::string> overrides_, defaults_;
};

// Resolves a relationship target against the folder of the part that holds it ("xl/").
std::string ResolveTarget(const std::string& baseFolder, const std::string& target);

// Finds the workbook part through the package relationships and tells the file format its content
// type stands for (51, 52, 54 or 55, an add-in). False with a reason for packages that hold no workbook the host
// reads (documents, binary workbooks, damaged packages).
bool FindMainPart(const ZipPackage& zip, std::string& mainPart, int& fileFormat, std::string& error);

// The content types of a written package with its workbook part given the content type of a file
// format (52 marks it macro-enabled, 54 a template, 55 an add-in); types is left empty for 51, which leaves the
// package as it is. False with a reason.
bool MainContentTypes(const ZipPackage& zip, int fileFormat, std::string& types, std::string& error);

}  // namespace xl::xlsx
