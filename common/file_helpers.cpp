/*
 * Packs the file picker's choice into one text, probes whether a file can be opened, and cuts
 * names and extensions out of paths. The two path cutters search the text alone and need no file
 * on disk, and ShowFileDialog uses one of them to build its name list. No state is kept between
 * calls.
 */
#include "common/file_helpers.h"

#include <filesystem>
#include <vector>

#include "platform/forms/msgbox.h"
#include "platform/forms/pickers.h"
#include "platform/system/filelock.h"
#include "platform/vb/strings.h"

namespace qor {

namespace {
constexpr long kFileBufferLength = 950;
constexpr char kSeparator = '/';
}  // namespace

std::string ShowFileDialog(bool save, std::string_view title, std::string_view filter,
                           std::string_view initialFileName, std::string_view defaultExtension,
                           std::string_view initialFolder) {
  if (vb::Len(initialFileName) > kFileBufferLength) {
    forms::MsgBox("Filename Length Overflow", forms::vbExclamation,
                  forms::AppTitle() + " - FileDialog Function");
    return {};
  }
  forms::FileDialogRequest request;
  request.save = save;
  request.title = std::string(title);
  request.filter = std::string(filter);
  request.initialFile = std::string(initialFileName);
  request.defaultExt = std::string(defaultExtension);
  request.initialFolder = std::string(initialFolder);
  request.multiSelect = true;
  std::vector<std::string> files = forms::PickFiles(request);
  if (files.empty()) return {};
  if (files.size() == 1) return files[0];
  // Several files lie in one folder: the folder, then the names, separated by NUL characters.
  std::string result = std::filesystem::path(files[0]).parent_path().string();
  // The NUL must be a char: as the literal "\0" it would add nothing and the names would run
  // together. /d/a.db and /d/b.db give "/d", NUL, "a.db", NUL, "b.db".
  for (const auto& f : files) result += '\0' + GetFileNameOfPath(f);
  return result;
}

bool IsFileLocked(std::string_view path) {
  return sys::ProbeFileAccess(std::filesystem::path(path)) != sys::FileAccess::Free;
}

bool IsFileInUse(std::string_view path) {
  return sys::ProbeFileAccess(std::filesystem::path(path)) == sys::FileAccess::InUse;
}

std::string GetFileNameOfPath(std::string_view path) {
  auto at = path.rfind(kSeparator);
  if (at == std::string_view::npos) return std::string(path);
  return std::string(path.substr(at + 1));
}

std::string GetFileExtension(std::string_view path) {
  auto dot = path.rfind('.');
  auto sep = path.rfind(kSeparator);
  if (dot == std::string_view::npos) return {};
  // A dot before the last separator belongs to a folder: "/v1.2/data" has its separator at 5 and
  // its dot at 3, so the result is empty.
  if (sep != std::string_view::npos && sep > dot) return {};
  return std::string(path.substr(dot + 1));
}

bool FileExists(const std::filesystem::path& path) {
  std::error_code ec;
  // The error_code overload returns false where the other would throw, for instance on a folder
  // that denies access.
  return std::filesystem::is_regular_file(path, ec);
}

std::string KeptReadOnlyText(const std::vector<std::filesystem::path>& files, std::string_view notDone) {
  std::string text = "以下文件是只读文件，已保留原文件，" + std::string(notDone) + "：";
  for (const std::filesystem::path& file : files) text += "\r" + file.filename().string();
  return text;
}

}  // namespace qor
