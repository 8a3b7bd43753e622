/*
 * Runs the picker that fits the dialog's kind and keeps its answer, so the selected items are
 * those of the latest Show.
 */
#include "platform/xl/model/file_dialog.h"

#include "platform/forms/pickers.h"
#include "platform/xl/model/host_error.h"

namespace xl {

int FileDialog::Show() {
  // Cleared first, so a cancelled folder picker leaves nothing from an earlier Show.
  selected_.clear();
  if (kind_ == msoFileDialogFolderPicker) {
    std::string folder = forms::PickFolder({Title, InitialFileName});
    if (!folder.empty()) selected_.push_back(std::move(folder));
  } else {
    forms::FileDialogRequest request;
    request.save = kind_ == msoFileDialogSaveAs;
    request.title = Title;
    request.initialFile = InitialFileName;
    request.multiSelect = AllowMultiSelect;
    selected_ = forms::PickFiles(request);
  }
  return selected_.empty() ? 0 : -1;
}

const std::string& FileDialog::SelectedItems(long index) const {
  if (index < 1 || index > SelectedCount()) throw HostError("无效的过程调用或参数");
  // Items count from 1, the vector from 0.
  return selected_[index - 1];
}

}  // namespace xl
