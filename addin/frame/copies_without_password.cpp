/*
 * Asks for consent before copies lose a workbook's open password, and agrees without asking when
 * there is nothing to lose.
 */
#include "addin/frame/copies_without_password.h"

#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/xl/files/workbook_file.h"
#include "platform/xl/model/workbook.h"

namespace qor {

std::string CopiesWithoutPasswordText(const std::string& workbookName) {
  return "工作簿\"" + workbookName + "\"有打开密码，生成的新文件将不带密码，任何人都能打开。是否继续？";
}

bool AgreeToCopiesWithoutPassword(const xl::Workbook* source) {
  // Null is tested first, as the pointer is dereferenced for OpenedWithPassword.
  if (source == nullptr || !xl::OpenedWithPassword(*source)) return true;
  return forms::MsgBox(CopiesWithoutPasswordText(source->Name()), forms::vbYesNo | forms::vbQuestion,
                       "Morvel工具箱") == forms::vbYes;
}

}  // namespace qor
