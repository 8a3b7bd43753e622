#include "addin/system/listed_files.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/frame/open_target.h"
#include "common/data_paths.h"
#include "common/file_helpers.h"
#include "common/registry_access.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/forms/pickers.h"
#include "platform/system/folder_listing.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/sheet.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

bool IsFolder(const std::string& path) {
  std::error_code error;
  return fs::is_directory(fs::path(path), error);
}

std::string TemporaryFolder() {
  vb::Variant value = ReadSettingsRegistryValue(settings_value::favoritespath);
  if (!value.IsString()) return {};
  std::string text = value.AsString();
  return CutAtControlChar(text);
}

// Where a name that is not found as written is looked for, by the active sheet.
std::string SecondPlace(const std::string& dataFolder) {
  std::string sheetName;
  try {
    xl::Application* host = State().HostApplication;
    xl::Sheet* sheet = host != nullptr ? host->ActiveSheet() : nullptr;
    if (sheet != nullptr) sheetName = sheet->Name();
  } catch (...) {
  }
  if (sheetName == "项目明细规则") return dataFolder + "picture/";
  if (sheetName == "录入模板清单" || sheetName == "录入规则设置") return dataFolder + "录入模板/";
  if (sheetName == "输出模板清单" || sheetName == "输出规则设置") return dataFolder + "输出模板/";
  return TemporaryFolder() + "/";
}

// Turns the host's screen updating off and host events aside for a sheet listing, and back on
// however the listing ends.
class SheetWriteScope {
 public:
  explicit SheetWriteScope(xl::Application& host) : host_(host) {
    State().EventsSuspended = true;
    host_.SetScreenUpdating(false);
  }
  ~SheetWriteScope() {
    host_.SetScreenUpdating(true);
    State().EventsSuspended = false;
  }
  SheetWriteScope(const SheetWriteScope&) = delete;
  SheetWriteScope& operator=(const SheetWriteScope&) = delete;

 private:
  xl::Application& host_;
};

}  // namespace

void OpenListedFile(const std::string& text) {
  try {
    if (text.empty()) return;
    const std::string dataFolder = WithSeparator(GetDataFolder());
    const std::string extension = vb::UCase(GetFileExtension(GetFileNameOfPath(text)));
    std::string target = text;
    if (text.find("http") != std::string::npos) {
      // A web address is handed over untested.
    } else if (extension.empty()) {
      if (!IsFolder(text)) {
        TimedMsgBox("【" + text + "】不存在", "提示", forms::vbQuestion, 3000);
        return;
      }
    } else if (!FileExists(target)) {
      target = SecondPlace(dataFolder) + text;
      if (!FileExists(target)) {
        TimedMsgBox("文件【" + target + "】不存在", "提示", forms::vbOKOnly, 3000);
        return;
      }
    }
    OpenTargetByKind(target, true);
  } catch (...) {
  }
}

long LastRowOfColumnB(xl::Worksheet& sheet) { return sheet.Cells(xl::kMaxRows, 2).End(xl::xlUp).Row(); }

namespace {

// True when text is UTF-8 in its one well-formed encoding: no stray or missing continuation bytes,
// no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsWellFormedUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    const unsigned char second = length > 1 ? static_cast<unsigned char>(text[i + 1]) : 0;
    if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) || (c == 0xF0 && second < 0x90) ||
        (c == 0xF4 && second > 0x8F))
      return false;
    i += length;
  }
  return true;
}

// The path with every occurrence of root taken out, as vb::Replace takes them out. In well-formed
// UTF-8 every character has one encoding, so a byte search finds the same occurrences without
// decoding the path; other text goes through vb::Replace itself.
std::string WithoutRoot(const std::string& path, const std::string& root, bool rootWellFormed) {
  if (!rootWellFormed || !IsWellFormedUtf8(path)) return vb::Replace(path, root, "");
  if (root.empty()) return path;
  std::string out;
  std::size_t from = 0;
  for (std::size_t hit = path.find(root); hit != std::string::npos; hit = path.find(root, from)) {
    out.append(path, from, hit - from);
    from = hit + root.size();
  }
  return out.append(path, from, std::string::npos);
}

// Lists one folder below row, then its subfolders in the order found. Nothing but the listing
// writes column B meanwhile, so the last row is carried along instead of looked for each time.
void ListFolderTreeBelow(xl::Worksheet& sheet, const std::string& folder, const std::string& root,
                         bool rootWellFormed, long& row) {
  const std::string dir = WithSeparator(folder);
  const std::vector<sys::FolderEntry> entries = sys::ListFolderEntries(dir, "*", true);
  std::vector<std::string> subfolders, files;
  files.reserve(entries.size());
  for (const sys::FolderEntry& entry : entries) {
    const std::string path = dir + entry.name;
    if (entry.isFolder) subfolders.push_back(path);
    else files.push_back(WithoutRoot(path, root, rootWellFormed));
  }
  // The folder's own files in one write: each row numbered with the row above it.
  if (!files.empty()) {
    const long count = static_cast<long>(files.size());
    vb::Array block(1, count, 1, 2);
    for (long i = 0; i < count; ++i) {
      block(i + 1, 1) = vb::Variant(static_cast<std::int64_t>(row + i));
      block(i + 1, 2) = vb::Variant(std::move(files[i]));
    }
    sheet.Range(sheet.Cells(row + 1, 1), sheet.Cells(row + count, 2)).SetValue(vb::Variant(std::move(block)));
    row += count;
  }
  for (const std::string& subfolder : subfolders) ListFolderTreeBelow(sheet, subfolder, root, rootWellFormed, row);
}

}  // namespace

void ListFolderTreeOnSheet(xl::Worksheet& sheet, const std::string& folder, const std::string& root) {
  long row = LastRowOfColumnB(sheet);
  ListFolderTreeBelow(sheet, folder, root, IsWellFormedUtf8(root), row);
}

void ChooseTemporaryFolder() {
  xl::Application* host = State().HostApplication;
  if (host == nullptr) return;
  const std::string folder = forms::PickFolder({"选择临时路径", ""});
  if (folder.empty()) return;
  WriteSettingsRegistryValue(settings_value::favoritespath, folder, REG_SZ);
  TimedMsgBox("选中相应单元格，点击打开文件\r\r支持打开选中【\r" + folder + "\r】中对应文件", "提示", forms::vbOKOnly, 3000);
  const std::string root = WithSeparator(folder);
  SheetWriteScope scope(*host);
  xl::Worksheet* sheet = host->ActiveWorksheet();
  if (sheet == nullptr) return;
  sheet->Cells(1, 1).SetValue(vb::Variant(std::string("序号")));
  sheet->Cells(1, 2).SetValue(vb::Variant(std::string("文件名")));
  ListFolderTreeOnSheet(*sheet, folder, root);
}

}  // namespace qor
