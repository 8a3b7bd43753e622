// The ribbon command "文件浏览": checks the file list of the active sheet's key or group and opens
// the viewer that fits it.
#pragma once

namespace qor {

// Opens the PDF viewer for a single PDF file, the picture viewer for anything else, once every
// listed file is found in the record picture folder; refusals are timed notices.
void BrowseRecordFiles();

}  // namespace qor
