// The file dialog, the file-in-use tests and the path helpers every tool uses.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

// The common open (save false) or save dialog with multi-selection. filter is pairs of
// description and pattern separated by "|" ("文件(*.db)|*.db"). The result is the full path of
// one chosen file; for several files the folder, a NUL character and the file names separated by
// NUL characters; an empty text when cancelled. An initial file name of more than 950 characters
// shows "Filename Length Overflow" and gives an empty text without a dialog.
std::string ShowFileDialog(bool save, std::string_view title, std::string_view filter,
                           std::string_view initialFileName, std::string_view defaultExtension,
                           std::string_view initialFolder);

// True when the file cannot be opened for reading and writing with no sharing: held by another
// program, read-only, inaccessible, or missing.
bool IsFileLocked(std::string_view path);
// True only when another program holds the file (a sharing violation); a missing, read-only or
// free file gives False.
bool IsFileInUse(std::string_view path);

// Whether a file (not a folder) is at the path; a path that cannot be looked at counts as none.
bool FileExists(const std::filesystem::path& path);

// The text after the last path separator; the whole text when it has none.
std::string GetFileNameOfPath(std::string_view path);
// The text after the last "." when no separator follows it (without the dot, letter case kept);
// otherwise empty.
std::string GetFileExtension(std::string_view path);

// What a writer says of the files marked read-only that it left as they were: "以下文件是只读文件，
// 已保留原文件，" and what was not done (notDone), then each file's name on a line of its own.
std::string KeptReadOnlyText(const std::vector<std::filesystem::path>& files, std::string_view notDone);

}  // namespace qor
