/*
 * Collects file paths from a file or folder dialog and appends them to the print list sheet as
 * rows of path, waiting state and one copy. Both add commands open the list sheet first, read the
 * paths already on it into a set, and then ask the user. The set keeps a path from being entered
 * twice and grows as new paths are accepted. Chosen files are written row by row, whereas a
 * folder's files are gathered first and written as one block.
 */
#include "addin/print/print_list.h"

#include <array>
#include <memory>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/frame/pending_calls.h"
#include "addin/print/print_host.h"
#include "common/file_helpers.h"
#include "common/timed_msgbox.h"
#include "platform/forms/pickers.h"
#include "platform/system/folder_listing.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr const char* kFileFilter =
    "file(*.doc*),*.xls*,*.txt,*.csv,*.pdf,*.jpg,*.bmp,*.png,*.gif)|*.doc*;*.xls*;*.txt;*.csv;*.pdf;*.jpg;*.bmp;"
    "*.png;*.gif";
// Extensions are compared whole, without wildcards, so each variant such as docx or docm needs its
// own entry.
constexpr std::array<const char*, 13> kFolderExtensions = {"doc", "docx", "docm", "xls", "xlsx", "xlsm", "txt",
                                                           "csv", "pdf", "jpg", "bmp", "png", "gif"};

// Host events are ignored while rows are written; cleared on every way out.
class SuspendEvents {
 public:
  // The flag is a plain on/off switch, not a counter: the destructor turns it off whatever it was
  // before, so these objects must not be nested.
  SuspendEvents() { State().EventsSuspended = true; }
  ~SuspendEvents() { State().EventsSuspended = false; }
};

// Ends the folder in exactly one added '/' where it has none, so that a name can be appended
// directly: "/a" and "/a/" both give "/a/".
std::string WithSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// The paths of A2 down to the list end, compared exactly.
std::unordered_set<std::string> ListedPaths(xl::Worksheet& sheet, long end) {
  std::unordered_set<std::string> listed;
  // An end of 1 means there are no entries below the heading row.
  if (end < 2) return listed;
  const vb::Variant block = sheet.Range(sheet.Cells(2, 1), sheet.Cells(end, 1)).Value();
  // With end 2 the range is the single cell A2, whose value comes back as a plain value and not as
  // an array.
  if (!block.IsArray()) {
    listed.insert(vb::CStr(block));
    return listed;
  }
  const vb::Array& cells = block.AsArray();
  for (long r = cells.LBound(1); r <= cells.UBound(1); ++r) listed.insert(vb::CStr(cells(r, cells.LBound(2))));
  return listed;
}

void WriteEntry(xl::Worksheet& sheet, long row, const std::string& path) {
  xl::PutEntered(sheet.Cells(row, 1), vb::Variant(path));
  xl::PutEntered(sheet.Cells(row, 2), vb::Variant(kWaitingState));
  sheet.Cells(row, 3).SetValue(1);
}

// The paths below the list end, in one write.
void WriteEntries(xl::Worksheet& sheet, const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  // With the list ending at row 5 and three paths, first is 6 and the block covers rows 6 to 8,
  // columns A to C.
  const long first = PrintListEnd(sheet) + 1, count = static_cast<long>(paths.size());
  auto rows = std::make_shared<vb::Array>(1, count, 1, 3);
  for (long i = 0; i < count; ++i) {
    (*rows)(i + 1, 1) = vb::Variant(paths[static_cast<std::size_t>(i)]);
    (*rows)(i + 1, 2) = vb::Variant(kWaitingState);
    (*rows)(i + 1, 3) = vb::Variant(1);
  }
  xl::PutEntered(sheet.Range(sheet.Cells(first, 1), sheet.Cells(first + count - 1, 3)), vb::Variant(rows));
}

bool AcceptedFromFolder(const std::string& name) {
  // The accepted extensions are ASCII, so folding the ASCII letters compares them as lower case.
  const std::string extension = vb::AsciiLower(GetFileExtension(name));
  for (const char* accepted : kFolderExtensions)
    if (extension == accepted) return true;
  return false;
}

// The accepted files of folder not yet listed, in the listing's order, then those of its
// subfolders, depth first. The listing tells each entry's kind: a link to a folder is neither file
// nor folder there, so it is not followed.
void CollectFolderFiles(const std::string& folder, std::unordered_set<std::string>& listed,
                        std::vector<std::string>& found) {
  // Subfolders are set aside and walked after the loop, so this folder's own files come before
  // theirs.
  std::vector<std::string> subfolders;
  for (const sys::FolderEntry& entry : sys::ListFolderEntries(folder, "*", true)) {
    std::string path = folder + entry.name;
    if (entry.isFolder) {
      // The insert both tests and records the path: second is false for one already listed, which
      // is then skipped.
      subfolders.push_back(std::move(path) + '/');
    } else if (AcceptedFromFolder(entry.name) && listed.insert(path).second) {
      found.push_back(std::move(path));
    }
  }
  for (const std::string& sub : subfolders) CollectFolderFiles(sub, listed, found);
}

}  // namespace

xl::Worksheet* OpenPrintListSheet() {
  // The hook may be unset; the name check below then decides by whichever sheet happens to be
  // active.
  if (auto open = pending::RecordStore().openTableOnSheet) open(kPrintListSheet);
  xl::Worksheet* sheet = print_tools::Host().ActiveWorksheet();
  if (sheet == nullptr || sheet->Name() != kPrintListSheet) return nullptr;
  return sheet;
}

// New entries go to the row after this one, so the first entry of an empty list lands in row 2.
long PrintListEnd(xl::Worksheet& sheet) { return sheet.Cells(xl::kMaxRows, 1).End(xl::xlUp).Row(); }

void AddFilesToPrintList() {
  SuspendEvents busy;
  xl::Worksheet* sheet = OpenPrintListSheet();
  if (sheet == nullptr) return;
  long row = PrintListEnd(*sheet);
  std::unordered_set<std::string> listed = ListedPaths(*sheet, row);
  // Events run normally while the dialog is open and are suspended again before the rows are
  // written.
  State().EventsSuspended = false;
  const std::string chosen = ShowFileDialog(false, "选择文件", kFileFilter, "", "", "");
  if (chosen.empty()) {
    TimedMsgBox("没有选择文件", "选择提醒", 0, 2500);
    return;
  }
  State().EventsSuspended = true;
  // A single choice is one full path. Several come as the folder followed by the names, separated
  // by NUL characters: "/a", "x.doc", "y.pdf" become "/a/x.doc" and "/a/y.pdf".
  std::vector<std::string> parts = vb::Split(chosen, std::string(1, '\0'));
  std::vector<std::string> paths;
  if (parts.size() == 1) {
    paths.push_back(parts[0]);
  } else {
    const std::string folder = WithSeparator(parts[0]);
    for (std::size_t i = 1; i < parts.size(); ++i)
      if (!parts[i].empty()) paths.push_back(folder + parts[i]);
  }
  for (const std::string& path : paths) {
    if (vb::LCase(GetFileExtension(path)) == "lnk" || listed.count(path) != 0) continue;
    // The row advances only for accepted paths, so skipped ones leave no gaps.
    WriteEntry(*sheet, ++row, path);
    listed.insert(path);
  }
}

void AddFolderToPrintList() {
  SuspendEvents busy;
  xl::Worksheet* sheet = OpenPrintListSheet();
  if (sheet == nullptr) return;
  std::unordered_set<std::string> listed = ListedPaths(*sheet, PrintListEnd(*sheet));
  // As with the file dialog, events are let through while the user picks a folder.
  State().EventsSuspended = false;
  forms::FolderDialogRequest request;
  request.title = "选择";
  const std::string folder = forms::PickFolder(request);
  if (folder.empty()) return;
  State().EventsSuspended = true;
  AddFolderFilesToPrintList(*sheet, folder, listed);
}

void AddFolderFilesToPrintList(xl::Worksheet& sheet, std::string folder, std::unordered_set<std::string>& listed) {
  // The flag is still set on return; AddFolderToPrintList clears it through its SuspendEvents
  // object.
  State().EventsSuspended = true;
  std::vector<std::string> found;
  // The separator is added once here; the walk then passes each subfolder on with its '/' already
  // in place.
  CollectFolderFiles(WithSeparator(std::move(folder)), listed, found);
  WriteEntries(sheet, found);
}

}  // namespace qor
