// The two viewers of record files, the picture viewer and the PDF viewer, belong to record editing,
// which is linked after the templates: editing hands them over when the add-in starts
// (InstallRecordEditingCalls). Until then the command "文件浏览" opens no viewer.
#pragma once

namespace qor {

struct RecordFileViewers {
  void (*closeAll)() = nullptr;           // unloads both viewers
  void (*showPdfViewer)() = nullptr;      // modeless; raises when the document cannot be shown
  void (*showPictureViewer)() = nullptr;  // modeless; raises after the viewer reported its failure
};
void SetRecordFileViewers(const RecordFileViewers& viewers);
const RecordFileViewers& HandedRecordFileViewers();

}  // namespace qor
