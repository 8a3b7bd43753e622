// The attachment picker of the outbox: chosen files' paths appended to the selected cells of the
// attachment column (F) of the sheet 发件箱.
#pragma once

#include <string>

namespace qor {

void PickMailAttachments();

// The ";"-separated paths of a file dialog's answer: one full path, or a folder, NUL and names.
std::string AttachmentList(const std::string& answer);

}  // namespace qor
