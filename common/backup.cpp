#include "common/backup.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/data_files_reach.h"
#include "common/data_paths.h"
#include "common/file_helpers.h"
#include "common/network_rights.h"
#include "common/settings_file_kind.h"
#include "common/timed_msgbox.h"
#include "platform/db/catalog.h"
#include "platform/db/compact.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/forms/msgbox.h"
#include "platform/system/clock.h"
#include "platform/system/filelock.h"
#include "platform/system/files.h"
#include "platform/system/temporary_file.h"
#include "platform/vb/dates.h"
#include "platform/vb/strings.h"

namespace qor {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kFilter = "文件(*.db)|*.db";
constexpr std::string_view kNotice = "提示";
constexpr std::string_view kOnlySystemFiles = "仅支持对系统文件进行操作";
constexpr std::string_view kFileOpen = "文件已打开不能操作";

// A backup or restore needs the input, modify and delete rights of network mode; the first check
// that fails has told the user.
bool NetworkRightsAllowBackup() { return CheckInputRight() && CheckModifyRight() && CheckDeleteRight(); }

bool IsSystemFile(std::string_view name) { return name == "QORBase.db" || name == "Data.db" || name == "TimeData.db"; }
bool IsDatabaseFile(std::string_view name) { return name == "QORBase.db" || name == "Data.db"; }

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

bool SameBytes(const fs::path& a, const fs::path& b) {
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  if (!fa || !fb) return false;
  return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(fb), std::istreambuf_iterator<char>());
}

// Copies from over to: the copy is written in a folder of its own made new beside to (the data and
// backup folders may be shared: no one else can leave a link at the name the copy is written to),
// checked (a database must pass its integrity check, any other file must equal its source) and only
// then renamed over to. A database is copied through the database itself, so that a save another
// program makes meanwhile is wholly in the copy or not at all. On failure to is unchanged and false
// comes back.
bool CopyChecked(const fs::path& from, const fs::path& to, bool isDatabase) {
  std::error_code ec;
  const fs::path folder = sys::MakePrivateFolder(to.parent_path(), "qor-", ec);
  if (folder.empty()) return false;
  const fs::path aside = folder / to.filename();
  bool ok = true;
  if (isDatabase) {
    try {
      db::CopyDatabase(from, aside);
    } catch (const db::Error&) {
      ok = false;
    }
  } else {
    ok = fs::copy_file(from, aside, ec) && !ec && SameBytes(from, aside);
  }
  ok = ok && sys::ReplaceWithFinishedFile(aside, to, ec);
  fs::remove_all(folder, ec);
  return ok;
}

// Puts a dated copy back over the live file. A live database takes the copy's content in one
// transaction of its own, so that a program using it meanwhile waits and then sees the restored
// data (a file renamed over an open database would be written on by that program unseen); a live
// database that is missing or does not open is replaced by a checked copy. The settings file is
// replaced while its writers are held off.
bool RestoreChecked(const fs::path& from, const fs::path& live, bool isDatabase) {
  if (!isDatabase) {
    const sys::WaitingLock writers(live.parent_path(), sys::LockTarget::Folder);
    return CopyChecked(from, live, false);
  }
  if (!db::IsWholeDatabase(from)) return false;
  if (!db::IsWholeDatabase(live)) return CopyChecked(from, live, true);
  try {
    db::ReplaceDatabaseContent(live, from);
    return true;
  } catch (const db::Error&) {
    return false;
  }
}

fs::path BackupFolder(const std::string& dataFolder) { return fs::path(dataFolder) / "backup"; }

bool EnsureBackupFolder(const std::string& dataFolder) {
  std::error_code ec;
  fs::create_directories(BackupFolder(dataFolder), ec);
  return fs::is_directory(BackupFolder(dataFolder), ec);
}

bool HasDatabaseExtension(std::string_view chosen) {
  const std::string ext = vb::LCase(GetFileExtension(chosen));
  return ext == "db" || ext == "mdb";
}

// The folder a chosen file lies in, with its separator; the data folder for a bare name.
std::string FolderOf(const std::string& chosen, const std::string& dataFolder) {
  const fs::path folder = fs::path(chosen).parent_path();
  return folder.empty() ? dataFolder : WithSeparator(folder.string());
}

// What a database file holds, known by its tables: the system database holds the settings rows
// and the key lists; the record database holds none of them (only record tables, or nothing yet).
enum class DatabaseKind { Unreadable, System, Records };

DatabaseKind KindOf(const fs::path& file) {
  try {
    db::Connection cn = db::Connection::OpenFile(file);
    if (!db::IsWholeDatabase(cn)) return DatabaseKind::Unreadable;
    const db::Catalog cat(cn);
    int systemTables = 0;
    for (std::string_view t : {"colourset", "目录清单", "录入模板清单", "输出模板清单"}) systemTables += cat.HasTable(t);
    if (systemTables == 4) return DatabaseKind::System;
    return systemTables == 0 ? DatabaseKind::Records : DatabaseKind::Unreadable;
  } catch (const std::exception&) {
    return DatabaseKind::Unreadable;
  }
}

DatabaseKind KindOfName(std::string_view name) { return name == "QORBase.db" ? DatabaseKind::System : DatabaseKind::Records; }

// Whether a file is of the kind the system file of that name holds: a database of its kind, or a
// settings file of this system.
bool IsKindOf(const fs::path& file, std::string_view name) {
  return IsDatabaseFile(name) ? KindOf(file) == KindOfName(name) : IsSettingsFileOfThisSystem(file);
}

// Whether a chosen copy is plainly not of the kind the system file of that name holds. A database
// copy that does not open is not known to be of another kind: its restore fails after the question,
// as a restore that cannot complete.
bool OfAnotherKind(const fs::path& file, std::string_view name) {
  if (!IsDatabaseFile(name)) return !IsSettingsFileOfThisSystem(file);
  const DatabaseKind kind = KindOf(file);
  return kind != DatabaseKind::Unreadable && kind != KindOfName(name);
}

// The name the live file is kept under while a restore replaces it ("Data还原前.db").
fs::path KeptName(const fs::path& live) { return live.parent_path() / (live.stem().string() + "还原前" + live.extension().string()); }

// Keeps the live file beside itself before a restore replaces it; a database that does not open as
// one is kept byte for byte. True when there is nothing to keep or it was kept.
bool KeepReplaced(const fs::path& live, const fs::path& kept, bool isDatabase) {
  if (!Exists(live)) return true;
  if (CopyChecked(live, kept, isDatabase)) return true;
  if (!isDatabase) return false;
  std::error_code ec;
  return fs::copy_file(live, kept, fs::copy_options::overwrite_existing, ec) && !ec && SameBytes(live, kept);
}

// The data folder with its separator; empty when there is none (network folder not available).
std::string DataFolderWithSeparator() {
  const std::string folder = GetDataFolder();
  return folder.empty() ? std::string() : WithSeparator(folder);
}

}  // namespace

std::string BackupFileName(std::string_view fileName, double dateSerial) {
  const vb::DateParts d = vb::SplitDate(dateSerial);
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", d.year, d.month, d.day);
  const auto dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return std::string(fileName) + date;
  return std::string(fileName.substr(0, dot)) + date + std::string(fileName.substr(dot));
}

std::string RestoreFileName(std::string_view fileName) {
  const std::string ext = vb::LCase(GetFileExtension(fileName));
  const long cut = ext == "mdb" ? 14 : 13;
  const long length = vb::Len(fileName);
  if (length <= cut) return std::string(fileName);
  return vb::Left(fileName, length - cut) + "." + ext;
}

bool CompactJetDatabase(std::string_view source, std::string_view target) {
  const fs::path to(target);
  if (Exists(to)) {
    if (forms::MsgBox("此压缩文件已存在是否将其覆盖？", forms::vbYesNo + forms::vbQuestion, "压缩工程数据文件") != forms::vbYes)
      return false;
    std::error_code ec;
    if (!fs::remove(to, ec)) return false;
  }
  try {
    db::CompactDatabase(fs::path(source), to);  // written to a new file and checked
    return true;
  } catch (const db::Error&) {
    return false;
  }
}

CompactResult CompactDatabaseFile(std::string_view dataFolder, std::string_view chosen) {
  const std::string d = WithSeparator(std::string(dataFolder));
  // Without its backup folder nothing can be compacted: the dated copy has nowhere to go.
  if (!EnsureBackupFolder(d)) return CompactResult::Failed;
  if (chosen.empty()) return CompactResult::Refused;
  if (chosen.find('\0') != std::string_view::npos) {
    TimedMsgBox("需逐个选择文件进行压缩", kNotice, 64, 3000);
    return CompactResult::Refused;
  }
  const std::string name = GetFileNameOfPath(chosen);
  const std::string dated = BackupFileName(name, sys::Clock::Instance().Now());
  const fs::path source = d + name;
  const fs::path backup = BackupFolder(d) / dated;
  if ((Exists(source) && IsFileLocked(source.string())) || (Exists(backup) && IsFileLocked(backup.string()))) {
    TimedMsgBox(kFileOpen, kNotice, 64, 2000);
    return CompactResult::Refused;
  }
  // The uncompacted state of the day goes to the backup folder first.
  if (!CopyChecked(source, backup, true)) return CompactResult::Failed;
  // The live file is compacted in place, in one transaction: a program saving into it meanwhile
  // waits and loses nothing, and a failure leaves the file as it was.
  try {
    db::CompactInPlace(source);
  } catch (const db::Error&) {
    std::error_code ec;
    fs::remove(backup, ec);
    return CompactResult::Failed;
  }
  return CompactResult::Compacted;
}

void BackupDataFile() {
  if (!NetworkRightsAllowBackup() || !DataFolderReachable()) return;
  // A failure names the file backed up and the copy it was to make.
  const auto fail = [](const std::string& from, const fs::path& to) {
    TimedMsgBox("不能完成数据备份！\r" + from + " → " + to.string(), "运行错误", 64, 3000);
  };
  const std::string d = DataFolderWithSeparator();
  if (d.empty()) return TimedMsgBox("不能完成数据备份！", "运行错误", 64, 3000);
  const std::string chosen = ShowFileDialog(false, "选择备份文件", kFilter, "", "", d);
  if (chosen.empty()) return TimedMsgBox("没有选择文件", kNotice, 0, 3000);
  if (chosen.find('\0') != std::string::npos) return TimedMsgBox("请只选择一个文件", kNotice, 64, 3000);
  if (!HasDatabaseExtension(chosen)) return TimedMsgBox(kOnlySystemFiles, kNotice, 0, 2000);
  const std::string name = GetFileNameOfPath(chosen);
  if (!IsSystemFile(name)) return TimedMsgBox(kOnlySystemFiles, kNotice, 0, 2000);
  // The chosen file is compacted and backed up where it lies, into the backup folder of its own
  // folder: a file picked from another folder never takes the place of the data folder's dated copy.
  const std::string folder = FolderOf(chosen, d);
  const fs::path target = BackupFolder(folder) / BackupFileName(name, sys::Clock::Instance().Now());
  // A database marked read-only is never written: it is backed up as it stands, uncompacted.
  if (IsDatabaseFile(name) && !sys::IsMarkedReadOnly(chosen)) {
    switch (CompactDatabaseFile(folder, chosen)) {
      case CompactResult::Compacted: break;
      case CompactResult::Refused: return;
      case CompactResult::Failed: return fail(chosen, target);
    }
  }
  if (!EnsureBackupFolder(folder)) return fail(chosen, BackupFolder(folder));
  if (Exists(chosen) && IsFileLocked(chosen)) return TimedMsgBox(kFileOpen, kNotice, 64, 3000);
  // The compacted database (or the settings file) replaces that day's dated copy.
  if (!CopyChecked(chosen, target, IsDatabaseFile(name))) return fail(chosen, target);
  TimedMsgBox("数据已备份到  " + folder + "backup/", kNotice, 0, 3000);
}

void RestoreDataFile() {
  if (!NetworkRightsAllowBackup() || !DataFolderReachable()) return;
  const std::string d = DataFolderWithSeparator();
  // A failure names the copy and the file it was to replace.
  const auto fail = [](const std::string& from, const fs::path& to) {
    TimedMsgBox("不能完成数据还原，请进入系统后未做任何操作时进行！\r" + from + " → " + to.string(), "运行错误", 16,
                2000);
  };
  if (d.empty()) return TimedMsgBox("不能完成数据还原，请进入系统后未做任何操作时进行！", "运行错误", 16, 2000);
  EnsureBackupFolder(d);
  const std::string chosen = ShowFileDialog(false, "选择还原文件", kFilter, "", "", d + "backup");
  if (chosen.empty()) return TimedMsgBox("没有选择文件", kNotice, 0, 3000);
  if (chosen.find('\0') != std::string::npos) return TimedMsgBox("请选择单个文件进行还原", kNotice, 64, 3000);
  if (!HasDatabaseExtension(chosen)) return TimedMsgBox(kOnlySystemFiles, kNotice, 0, 2000);
  const std::string target = RestoreFileName(GetFileNameOfPath(chosen));
  if (!IsSystemFile(target)) return TimedMsgBox(kOnlySystemFiles, kNotice, 0, 2000);
  const fs::path live = d + target;
  if (Exists(live) && IsFileLocked(live.string())) return TimedMsgBox(kFileOpen, kNotice, 64, 2000);
  // The live file chosen as its own copy cannot be put back over itself (a database would only wait
  // for its own lock): the restore cannot complete.
  std::error_code same;
  if (fs::equivalent(chosen, live, same)) return fail(chosen, live);
  // A database takes only a copy of its own kind, whatever the copy's name says; the settings file
  // only a settings file of this system.
  const bool isDatabase = IsDatabaseFile(target);
  if (OfAnotherKind(chosen, target))
    return TimedMsgBox("所选文件不是" + target + "的备份，不能还原", kNotice, 64, 3000);
  // A file marked read-only is never replaced.
  if (!DataFileWritable(Exists(live) ? live.string() : std::string())) return;
  if (forms::MsgBox("还原后将覆盖原有数据，确定还原吗?", forms::vbYesNo + forms::vbInformation, kNotice) != forms::vbYes)
    return;
  // The replaced file stays beside the live one until the restored one has read as a file of its
  // kind; otherwise it is put back.
  const fs::path kept = KeptName(live);
  if (!IsKindOf(chosen, target) || !KeepReplaced(live, kept, isDatabase)) return fail(chosen, live);
  std::error_code ec;
  if (!RestoreChecked(chosen, live, isDatabase) || !IsKindOf(live, target)) {
    if (Exists(kept) && RestoreChecked(kept, live, isDatabase)) fs::remove(kept, ec);
    return fail(chosen, live);
  }
  fs::remove(kept, ec);
  TimedMsgBox("数据已经成功还原", kNotice, 0, 1500);
}

}  // namespace qor
