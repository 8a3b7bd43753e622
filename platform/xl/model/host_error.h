// Errors the host raises. A host call that fails throws xl::HostError with the host's error number
// and text, so that a "resume next" caller can catch it and go on.
#pragma once

#include <stdexcept>
#include <string>

namespace xl {

// Texts of the errors the host raises.
inline constexpr const char* kProtectedCellText = "单元格或图表受保护";
inline constexpr const char* kNoCellsFoundText = "未找到单元格";
inline constexpr const char* kSubscriptText = "下标越界";
// What the host says to an edit or a paste that would cut a merged area.
inline constexpr const char* kMergeCutText = "无法对合并单元格执行此操作。";
// What SaveAs raises when the person declines to replace an existing file.
inline constexpr const char* kSaveAsDeclinedText = "Workbook 类的 SaveAs 方法无效";
inline constexpr const char* kBadPasswordText = "密码不正确。请确认没有按下 CapsLock 键，并使用正确的大小写。";

// The host's general failure number ("application-defined or object-defined error").
inline constexpr int kHostErrorNumber = 1004;
inline constexpr int kSubscriptOutOfRange = 9;

class HostError : public std::runtime_error {
 public:
  HostError(int number, const std::string& text) : std::runtime_error(text), number_(number) {}
  explicit HostError(const std::string& text) : HostError(kHostErrorNumber, text) {}
  int Number() const { return number_; }
  std::string Description() const { return what(); }

 private:
  int number_;
};

// An open refused for the workbook's open password: the password given or typed is not the
// workbook's, or the person cancelled the host's password box. The host raises the same text to
// code either way; Cancelled tells the person's own road (nothing more to say) from a wrong one.
class PasswordRefused : public HostError {
 public:
  explicit PasswordRefused(bool cancelled) : HostError(kBadPasswordText), cancelled_(cancelled) {}
  bool Cancelled() const { return cancelled_; }

 private:
  bool cancelled_;
};

// A file that could not be written (a folder the person may not write, a full disk, a file marked
// read-only): the text names it and why.
class FileNotWritten : public HostError {
 public:
  using HostError::HostError;
};

// A picture refused before it is drawn: the machine has not the memory it would take.
class PictureTooLarge : public HostError {
 public:
  using HostError::HostError;
};

// A save refused because its file is read-only: the text names the file and offers a save under
// another name. The person's own save shows it and the workbook stays open, unsaved.
class ReadOnlyRefused : public HostError {
 public:
  using HostError::HostError;
};

}  // namespace xl
