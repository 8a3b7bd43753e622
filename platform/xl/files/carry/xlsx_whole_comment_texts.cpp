// Comments whose texts the writer library took cut short (platform/xl/files/parts/xlsx_library_limits.h)
// written whole into the comments part it made.
#include "platform/xl/files/carry/xlsx_relationships_doc.h"
#include "platform/xl/files/parts/xlsx_carry.h"
#include "platform/xl/files/parts/xlsx_library_limits.h"
#include "platform/xl/files/parts/xlsx_package.h"
#include "platform/xl/files/parts/xlsx_write.h"

namespace xl::xlsx {

void CarryWriter::WriteWholeCommentTexts(const Worksheet& ws, const std::string& part) {
  const std::string target = RelationshipsDoc(Existing(RelationshipsPart(part))).TargetOf("comments");
  if (target.empty()) return;
  const std::string comments = ResolveTarget(part.substr(0, part.rfind('/') + 1), target);
  parts_[comments] = PatchCommentTexts(WithWholeCommentTexts(Existing(comments), ws));
}

}  // namespace xl::xlsx
