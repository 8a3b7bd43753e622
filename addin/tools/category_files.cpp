/*
 * Shortens the caller's list of categories in place to those that may be saved, without touching a
 * file itself. It makes two passes, first over read-only files and then over existing ones; in
 * each, FilesThat collects the names to show and TakeOut removes the categories by the same test.
 */
#include "addin/tools/category_files.h"

#include <filesystem>
#include <system_error>

#include "addin/tools/dialog_idioms.h"
#include "common/file_helpers.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/system/files.h"

namespace qor::tools {
namespace fs = std::filesystem;
namespace {

// symlink_status looks at the link itself, so a link whose target is gone still counts as taken.
bool Taken(const std::string& file) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(file, ec));
}

// The files of the categories that are of a kind, in the order of the categories.
std::vector<fs::path> FilesThat(const std::string& folder, const std::vector<std::string>& categories,
                                bool (*kind)(const std::string&)) {
  std::vector<fs::path> files;
  for (const std::string& category : categories)
    if (kind(CategoryFilePath(folder, category))) files.emplace_back(CategoryFilePath(folder, category));
  return files;
}

void TakeOut(const std::string& folder, std::vector<std::string>& categories, bool (*kind)(const std::string&)) {
  std::erase_if(categories, [&](const std::string& c) { return kind(CategoryFilePath(folder, c)); });
}

bool ReadOnly(const std::string& file) { return sys::IsReadOnlyFileAt(file); }

}  // namespace

std::string CategoryFilePath(const std::string& folder, const std::string& category) {
  return folder + category + ".xlsx";
}

void SettleCategoryFiles(const std::string& folder, std::vector<std::string>& categories) {
  const std::vector<fs::path> kept = FilesThat(folder, categories, &ReadOnly);
  if (!kept.empty()) {
    forms::MsgBox(KeptReadOnlyText(kept, "不生成这些分类"), forms::vbOKOnly + forms::vbInformation, kAppTitle);
    // Done before the second pass, so the question about replacing does not offer the read-only
    // files just announced as kept.
    TakeOut(folder, categories, &ReadOnly);
  }
  const std::vector<fs::path> existing = FilesThat(folder, categories, &Taken);
  if (existing.empty()) return;
  std::string question = "保存路径中已有以下同名文件：";
  for (const fs::path& file : existing) question += "\r" + file.filename().string();
  question += "\r\r是否替换这些文件？\r选“否”跳过这些分类，原文件保留。";
  // No is the default: a person's file is replaced only when the person says so.
  if (forms::MsgBox(question, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, kAppTitle) == forms::vbYes)
    return;
  // Reached on any answer but Yes; after Yes the list keeps these categories.
  TakeOut(folder, categories, &Taken);
}

}  // namespace qor::tools
