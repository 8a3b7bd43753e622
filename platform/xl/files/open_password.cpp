#include "platform/xl/files/open_password.h"

#include <optional>
#include <string>

#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/workbook_files.h"

namespace xl {

std::string OpenPasswordPrompt(const std::filesystem::path& file) {
  return "\"" + file.filename().string() + "\"有密码保护。";
}

std::shared_ptr<Workbook> ReadWorkbookAskingPassword(Application* app, const std::filesystem::path& file) {
  // The empty password first: a file that is no encrypted workbook (or a damaged one) is read or
  // refused as it would be without the box, so only a workbook that needs a password asks for one.
  try {
    return ReadWorkbookFile(file);
  } catch (const PasswordRefused&) {
  }
  const std::optional<std::string> typed = app ? app->PasswordBox(OpenPasswordPrompt(file), kOpenPasswordTitle)
                                               : std::nullopt;
  if (!typed) throw PasswordRefused(true);
  return ReadWorkbookFile(file, *typed);
}

}  // namespace xl
