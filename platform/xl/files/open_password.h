// The host's password box of an Open that gave no password: a workbook file with an open password
// asks the person for it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace xl {

class Application;
class Workbook;

// The title and text of the host's password box for a workbook file.
inline constexpr const char* kOpenPasswordTitle = "密码";
std::string OpenPasswordPrompt(const std::filesystem::path& file);

// Reads a workbook file as ReadWorkbookFile does; a workbook with an open password first shows the
// host's password box and is read with the password typed, which is tried once, as the host does.
// Raises PasswordRefused for a wrong password and, marked cancelled, for a cancelled box (or an
// application without a hook to answer it); every other failure as ReadWorkbookFile raises it.
std::shared_ptr<Workbook> ReadWorkbookAskingPassword(Application* app, const std::filesystem::path& file);

}  // namespace xl
