#include "addin/pictures/picture_calls.h"

#include "addin/frame/pending_calls.h"
#include "addin/pictures/frm_celltopicture.h"
#include "addin/pictures/frm_comment_set.h"
#include "addin/pictures/frm_picture_insert.h"
#include "addin/pictures/frm_picturetopicture.h"
#include "addin/tools/tool_dialogs.h"

namespace qor {

void InstallPictureCalls() {
  pending::ToolCommands commands = pending::Tools();
  commands.showPictureImport = [] { tools::OpenToolDialog<Frm_Picture_Insert>(); };
  // Every opening is a fresh manager: its load reads the sheet's comments again.
  commands.showCommentManager = [] {
    Frm_Comment_set manager;
    manager.Show(forms::vbModal);
  };
  // A run that ended hidden leaves the dialog loaded: the next opening shows it as it was.
  commands.showCellToPicture = [] { tools::OpenToolDialog<Frm_CelltoPicture>(); };
  commands.showShapesToPicture = [] {
    Frm_PicturetoPicture dialog;
    dialog.Show(forms::vbModal);
  };
  pending::SetToolCommands(commands);
}

}  // namespace qor
