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
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/sheet.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

// The header of a file listing: A1 and B1.
constexpr const char* kListingNumber = "序号";
constexpr const char* kListingName = "文件名";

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

// Collects the files of one folder, then of its subfolders in the order found, each path with root
// taken out: a folder's own files come before those of its subfolders.
void CollectFolderTree(const std::string& folder, const std::string& root, bool rootWellFormed,
                       std::vector<std::string>& files) {
  const std::string dir = WithSeparator(folder);
  std::vector<std::string> subfolders;
  for (const sys::FolderEntry& entry : sys::ListFolderEntries(dir, "*", true)) {
    const std::string path = dir + entry.name;
    if (entry.isFolder) subfolders.push_back(path);
    else files.push_back(WithoutRoot(path, root, rootWellFormed));
  }
  for (const std::string& subfolder : subfolders) CollectFolderTree(subfolder, root, rootWellFormed, files);
}

// The listing below row in one write: each file numbered with the row above it, its name as the
// text it is (1.50.txt, 0012.5, 'q'.txt and =1+2.txt stay those names, so that 打开文件 finds them).
void WriteListingBelow(xl::Worksheet& sheet, long row, std::vector<std::string> files) {
  if (files.empty()) return;
  const long count = static_cast<long>(files.size());
  vb::Array block(1, count, 1, 2);
  for (long i = 0; i < count; ++i) {
    block(i + 1, 1) = vb::Variant(static_cast<std::int64_t>(row + i));
    block(i + 1, 2) = vb::Variant(std::move(files[static_cast<std::size_t>(i)]));
  }
  xl::PutValues(sheet.Range(sheet.Cells(row + 1, 1), sheet.Cells(row + count, 2)), vb::Variant(std::move(block)));
}

bool IsBlankCell(xl::Worksheet& sheet, long row, long column) {
  xl::Range cell = sheet.Cells(row, column);
  const vb::Variant v = cell.Value();
  return !cell.HasFormula() && (v.IsEmpty() || (v.IsString() && v.AsString().empty()));
}

// Whether the listing can go onto the sheet without writing over anything a person put there: its
// header cells are empty or hold the listing's own header, and column A holds nothing below the last
// value of column B (where the rows go), as on an empty sheet or below an earlier listing.
bool ListingFitsOn(xl::Worksheet& sheet, long lastRowOfB) {
  const auto holds = [&](long column, const char* header) {
    const vb::Variant v = sheet.Cells(1, column).Value();
    return IsBlankCell(sheet, 1, column) || (v.IsString() && v.AsString() == header && !sheet.Cells(1, column).HasFormula());
  };
  if (!holds(1, kListingNumber) || !holds(2, kListingName)) return false;
  const long lastOfA = sheet.Cells(xl::kMaxRows, 1).End(xl::xlUp).Row();
  return lastOfA <= lastRowOfB;
}

}  // namespace

void ListFolderTreeOnSheet(xl::Worksheet& sheet, const std::string& folder, const std::string& root) {
  std::vector<std::string> files;
  CollectFolderTree(folder, root, IsWellFormedUtf8(root), files);
  WriteListingBelow(sheet, LastRowOfColumnB(sheet), std::move(files));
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
  if (sheet == nullptr || host->ActiveWorkbook() == nullptr) return;
  std::vector<std::string> files;
  CollectFolderTree(folder, root, IsWellFormedUtf8(root), files);
  // A sheet holding the person's own cells where the listing would go keeps them: the listing goes
  // onto a new sheet of its own beside it.
  long row = LastRowOfColumnB(*sheet);
  if (!ListingFitsOn(*sheet, row)) {
    sheet = &host->ActiveWorkbook()->AddWorksheet(nullptr, sheet);
    sheet->Activate();
    row = 1;
  }
  vb::Array header(1, 1, 1, 2);
  header(1, 1) = vb::Variant(std::string(kListingNumber));
  header(1, 2) = vb::Variant(std::string(kListingName));
  xl::PutValues(sheet->Range("A1:B1"), vb::Variant(std::move(header)));
  WriteListingBelow(*sheet, row, std::move(files));
}

}  // namespace qor
