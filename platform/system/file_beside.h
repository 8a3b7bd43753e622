// A file written as every writer of a person's files writes one: into a new file beside its name,
// put in place whole once it is written.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace sys {

// A new file beside path (CreateFileBeside: created anew, never through a link, with the mode the
// umask gives or the mode of the regular file it is to replace), to be written through Fd() or
// Path() and then put in path's place by Commit (ReplaceWithFinishedFile: a file marked read-only is
// not replaced). A FileBeside that is not committed takes its file away again.
class FileBeside {
 public:
  // suffix: an extension a writer goes by. Ok() tells whether the file could be made (Error() why not).
  explicit FileBeside(const std::filesystem::path& path, std::string_view suffix = {});
  ~FileBeside();
  FileBeside(const FileBeside&) = delete;
  FileBeside& operator=(const FileBeside&) = delete;

  bool Ok() const { return fd_ >= 0; }
  const std::error_code& Error() const { return ec_; }
  int Fd() const { return fd_; }
  const std::filesystem::path& Path() const { return aside_; }
  // Writes all of data through Fd(); false (Error() set) when it could not.
  bool Write(std::string_view data);
  // Closes the file and puts it in path's place (flushFolder as ReplaceWithFinishedFile). False, the
  // file taken away and path unchanged, when it cannot be (EACCES for a file marked read-only).
  bool Commit(bool flushFolder = true);

 private:
  bool Close();
  std::filesystem::path path_, aside_;
  int fd_ = -1;
  bool committed_ = false;
  std::error_code ec_;
};

// Copies the regular file from (of at most kLargestReadFile bytes) into a new file at to, as
// FileBeside writes one: the copy takes the mode the umask gives (not from's), or the mode of the
// file it replaces; a link at to is replaced; a file marked read-only is not (EACCES). False with ec
// set when it could not be done; to is then unchanged.
bool CopyFileBeside(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec);

}  // namespace sys
