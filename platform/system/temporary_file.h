// A temporary file of the program's own: made in a folder of its own that only this process may
// write, so that no other user of the machine can guess its name or leave a link where it will be.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace sys {

// Makes a new folder in folder, of mode 0700, named prefix and six random characters (mkdtemp:
// never an existing folder or a link). Gives its path, or an empty path with ec set.
std::filesystem::path MakePrivateFolder(const std::filesystem::path& folder, std::string_view prefix,
                                        std::error_code& ec);

// A file named name (an extension a library goes by) inside a private folder made new in folder
// (the machine's temporary folder when none is given), created exclusively (O_EXCL|O_NOFOLLOW, mode
// 0600) and open for reading and writing. A library that opens files by name is given Path(): no one
// else can put anything in its folder. Its folder goes when it ends, with the file unless the file was
// moved out of it.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string_view name, const std::filesystem::path& folder = {});
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool Ok() const { return !path_.empty(); }
  const std::error_code& Error() const { return ec_; }
  const std::filesystem::path& Path() const { return path_; }
  int Fd() const { return fd_; }
  // Writes all of data through Fd(); false (Error() set) when it could not.
  bool Write(std::string_view data);
  // Closes Fd(), for a library that opens Path() itself; the file stays until the end.
  void Close();

 private:
  std::filesystem::path folder_, path_;
  int fd_ = -1;
  std::error_code ec_;
};

}  // namespace sys
