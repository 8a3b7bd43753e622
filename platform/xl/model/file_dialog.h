// Application.FileDialog: the host's own file and folder pickers as the object model offers them
// (Title, InitialFileName, Show, SelectedItems). The folder picker is the common folder picker of
// the forms layer, answered by the UI driver.
#pragma once

#include <string>
#include <vector>

namespace xl {

inline constexpr int msoFileDialogOpen = 1;
inline constexpr int msoFileDialogSaveAs = 2;
inline constexpr int msoFileDialogFilePicker = 3;
inline constexpr int msoFileDialogFolderPicker = 4;

class FileDialog {
 public:
  explicit FileDialog(int kind) : kind_(kind) {}
  int Kind() const { return kind_; }
  std::string Title;
  // The folder (or file) the dialog starts at; empty: the picker's own choice.
  std::string InitialFileName;
  bool AllowMultiSelect = false;

  // Shows the dialog: -1 when the person chose something, 0 when they cancelled.
  int Show();
  // The chosen items, from 1; raises HostError for an index outside them.
  long SelectedCount() const { return static_cast<long>(selected_.size()); }
  const std::string& SelectedItems(long index) const;

 private:
  int kind_;
  std::vector<std::string> selected_;
};

}  // namespace xl
