// A file marked immutable (as chattr +i marks it) while the object lives: nobody, root included, may
// change, replace, rename or remove it. Where the file system or the process cannot set the mark,
// Marked() is false and the test skips with kNoImmutableFiles; the mark always comes off again.
#pragma once

#include <filesystem>

namespace qortest {

class ImmutableFile {
 public:
  explicit ImmutableFile(std::filesystem::path path);
  ~ImmutableFile();
  ImmutableFile(const ImmutableFile&) = delete;
  ImmutableFile& operator=(const ImmutableFile&) = delete;

  bool Marked() const { return marked_; }
  // Takes the mark off (also done at the end of the object's life).
  void Release();

  static constexpr const char* kNoImmutableFiles =
      "files cannot be marked immutable here (chattr +i needs CAP_LINUX_IMMUTABLE and a file system "
      "with the flag, such as ext4)";

 private:
  std::filesystem::path path_;
  bool marked_ = false;
};

}  // namespace qortest
