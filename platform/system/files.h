// File writes that either complete or leave the old file in place.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace sys {

// Whether a file is marked read-only: its mode does not let its owner write it, or the person
// running the program may not write it. Read from the mode, never from whether a write would
// succeed: root, who may write anything, leaves such a file as it is too. A missing file is not.
// Follows symbolic links (a link is as writable as the file it names).
bool IsMarkedReadOnly(const std::filesystem::path& path);
// Whether a regular file (not a link) marked read-only stands at path: the file a writer that puts a
// new file in path's place leaves as it is. A link at path is replaced, never written through,
// whatever it names.
bool IsReadOnlyFileAt(const std::filesystem::path& path);

// Makes a new file beside path to be renamed over it: a fresh name in path's folder, short enough
// for any name path may have, created anew (never an existing file, never through a link) and open
// for writing. It takes the mode the umask gives a new file; when path is a regular file, its mode
// and, where the process may, its owner and group instead. The name ends in suffix (an extension a
// writer goes by). A folder marked read-only (IsMarkedReadOnly: its mode, root running the program
// or not) takes none (EACCES). Gives the open descriptor, or -1 with ec set.
int CreateFileBeside(const std::filesystem::path& path, std::filesystem::path& created, std::error_code& ec,
                     std::string_view suffix = {});

// The largest picture, template or attachment a reader takes whole; a larger file is passed over as
// a missing one.
inline constexpr std::uint64_t kLargestReadFile = std::uint64_t{256} << 20;

// Reads the whole of a regular file of at most maxBytes bytes; false (errno set) for anything else:
// a missing file, a folder, a named pipe or a device (EINVAL, never waited on), a larger file (EFBIG).
bool ReadRegularFile(const std::filesystem::path& path, std::string& out,
                     std::uint64_t maxBytes = UINT64_MAX);

// Writes data to a temporary file beside path (CreateFileBeside), flushes it to disk and renames it
// over path (with flushFolder, the folder is flushed too: see ReplaceWithFinishedFile); a symbolic
// link at path is replaced, never written through. A file marked read-only is not replaced (EACCES).
// On failure path is unchanged, the temporary file is removed and false is returned with ec set.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data, std::error_code& ec,
                         bool flushFolder = true);

// Reads size bytes of an open file from offset at; false (errno set, EIO when the file ends
// first) unless every byte came.
bool ReadFully(int fd, char* data, std::size_t size, std::uint64_t at);

// Whether a name can stand as one file name in a folder, on this machine and on the desktop the
// files are shared with: no \ / : * ? " < > | and no control character, not "." or "..", not ending
// in a dot or a blank, and no device name (CON, PRN, AUX, NUL, COM1–COM9, LPT1–LPT9, with or without
// an extension, in any letter case). An empty name is none either.
bool IsValidFileName(std::string_view name);

// Whether a name taken from a stored list or rule (a template, a picture, a record file) names a file
// of the folder it is joined to: not empty, no path separator ("/" or "\\", so never absolute) and
// no "..". The one check every road applies before it joins such a name to its folder.
bool NamesFileInFolder(std::string_view name);

// A file that a person would see was written (a report, a PDF, a copied template): the observer set
// by the host program prints it. An empty function removes the observer.
void SetFileWrittenObserver(std::function<void(const std::filesystem::path&)> observer);
void NoteFileWritten(const std::filesystem::path& path);

// Copies a file over any file of the target's name as CopyFileBeside (file_beside.h) does and notes
// the written file; false with ec set when it could not be copied.
bool CopyFileNoted(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec);

// Puts a finished file (written beside path) in the place of path: flushes it to disk and renames
// it over path, so that after a crash path is the old file or the new one, whole. A file marked
// read-only is not replaced (EACCES). flushFolder also
// flushes the folder, so that the new name itself survives a crash (the old file is back without
// it). On failure path is unchanged, the finished file is left to the caller, and false is returned
// with ec set.
bool ReplaceWithFinishedFile(const std::filesystem::path& finished, const std::filesystem::path& path,
                             std::error_code& ec, bool flushFolder = true);

// While one lives, files put in place on this thread by WriteFileAtomically and
// ReplaceWithFinishedFile in the folder it covers are not flushed one by one: the folder's file
// system is flushed once, at Flush or when it ends. For a run that writes many files of its own
// making into one folder (reports made fresh from a template): a crash during the run can leave
// some of them incomplete, as the run itself is; a flush per file would cost the run most of its
// time. Files elsewhere (the settings, the databases) are flushed as always.
class DeferredFlush {
 public:
  DeferredFlush();
  ~DeferredFlush();
  DeferredFlush(const DeferredFlush&) = delete;
  DeferredFlush& operator=(const DeferredFlush&) = delete;

  // Files put in place in this folder from now on wait for the flush.
  void Cover(const std::filesystem::path& folder);
  // Flushes what waits.
  void Flush();
  // Whether a file to be put in place at path waits for the flush of a live one (which then flushes).
  static bool Defers(const std::filesystem::path& path);

 private:
  DeferredFlush* outer_;
  std::filesystem::path folder_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  bool covering_ = false, waiting_ = false;
};

}  // namespace sys
