/*
 * Shows the pictures set for the viewed sheet's key or group one at a time, with zooming,
 * dragging, turning and full screen. The state lives in hidden labels: Lab_all holds the file
 * list, Lab_now the zero-based place in it, Label1 the angle and Label2 the zoom factor. Loading
 * the form fills the list and shows its first picture; paging then goes through ShowPiece, which
 * resets angle and zoom. Picture4 is what the person sees, while the hidden Picture2 keeps the
 * unrotated picture at natural size as the measure for zooming.
 */
#include "addin/records/editing/frm_size_picture.h"

#include <filesystem>
#include <system_error>

#include "addin/records/editing/image_file.h"
#include "addin/records/templates/record_file_list.h"
#include "common/data_paths.h"
#include "common/file_helpers.h"
#include "common/timed_msgbox.h"
#include "common/window_helpers.h"
#include "platform/forms/desktop.h"
#include "platform/system/temporary_file.h"
#include "platform/vb/convert.h"

namespace qor {
namespace {

constexpr long kCloseNoticeMilliseconds = 2000;
constexpr long kScreenMargin = 100;
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

// The gaps 2, 5 and 9 are the separators in the constructor's captions. The numbers are places in
// that array, so an entry added there shifts the values here and, at the end, the loop bound
// FullScreenItem.
enum MenuIndex { PreviousItem = 0, NextItem = 1, ZoomInItem = 3, ZoomOutItem = 4, ClockwiseItem = 6,
                 AnticlockwiseItem = 7, HalfTurnItem = 8, FullScreenItem = 10 };

constexpr const char* kFullScreen = "全屏显示";
constexpr const char* kLeaveFullScreen = "退出全屏";

}  // namespace

Frm_size_picture::Frm_size_picture() : Form("Frm_size_picture") {
  Caption = "图片浏览";
  Icon = ProgramFolder() + "picture/picture_viewer.bmp";
  SetClientSize(12315, 8730);
  for (forms::PictureBox* box : {&Picture1, &Picture4, &Picture2}) box->BorderStyle = 0;
  Picture4.AutoRedraw = true;
  // The display box lies on the background box, which covers the client area from its top-left
  // corner: its places are the same in either.
  Picture4.Container = "Picture1";
  Picture4.AutoSize = true;
  Picture2.AutoSize = true;
  Picture4.ToolTipText = "图片：鼠标双击切换，按左键拖动查看，右键可缩放";
  for (forms::Label* label : {&Lab_all, &Lab_now, &Label1, &Label2}) label->Visible = false;
  big_small.Caption = "放大缩小";
  big_small.Visible = false;
  const char* captions[] = {"上一张", "下一张", "-", "放大", "缩小", "-", "顺时针旋转", "逆时针旋转", "水平旋转", "-",
                            kFullScreen};
  for (int i = 0; i <= FullScreenItem; ++i) {
    picture_ml[i].Caption = captions[i];
    // The items hang under big_small, which is hidden as a menu and opened by PopupMenu on a right
    // click.
    picture_ml[i].ParentMenu = "big_small";
  }
  On(picture_ml, &forms::Control::Click, this, &Frm_size_picture::picture_ml_Click);
  On(Picture1, &forms::Control::Click, this, &Frm_size_picture::Picture1_Click);
  On(Picture1, &forms::Control::MouseDown, this, &Frm_size_picture::Picture1_MouseDown);
  On(Picture4, &forms::Control::MouseDown, this, &Frm_size_picture::Picture4_MouseDown);
  On(Picture4, &forms::Control::MouseMove, this, &Frm_size_picture::Picture4_MouseMove);
  On(Picture4, &forms::Control::DblClick, this, &Frm_size_picture::Picture4_DblClick);
}

void Frm_size_picture::frmclose() {
  Unload();
  TimedMsgBox("图片设置不正确或图片不存在", "Morvel工具箱", 0, kCloseNoticeMilliseconds);
}

// An exception while loading, such as unreadable item rows or a first file that is no picture,
// closes the window through frmclose. The early returns of LoadFileList are no failures: the
// window stays open and is laid out by Form_Resize.
void Frm_size_picture::Form_Load() {
  try {
    SetWindowTopmost(*this);
    Label1.Caption = "0";
    Label2.Caption = "1";
    painted_ = false;
    LoadFileList();
    Form_Resize();
  } catch (const std::exception&) {
    frmclose();
  }
}

void Frm_size_picture::LoadFileList() {
  const std::string systemDatabase = GetSystemDatabasePath();
  if (systemDatabase.empty()) return;
  const std::optional<RecordFileOwner> owner = ViewedSheetOwner(systemDatabase, "不支持图片浏览功能");
  if (!owner) return;
  const auto fields = ReadRecordFileFields(systemDatabase, *owner, GroupRows::AllItemRows);
  if (!fields) throw std::runtime_error("the item rows cannot be read");
  if (fields->empty()) {
    RecordFileNotice(NoFilesSetText(*owner));
    return;
  }
  const std::string list = fields->front().IsNull() ? std::string() : vb::CStr(fields->front());
  if (list.empty()) {
    RecordFileNotice("【" + owner->name + "】没有设置文件");
    for (forms::PictureBox* box : {&Picture1, &Picture4, &Picture2}) ClearPicture(*box);
    return;
  }
  const std::string first = RecordPictureFile(SplitRecordFileList(list).front());
  // A first file that is gone leaves the boxes empty, but the list is still stored below, so the
  // person can page on to the others.
  if (FileExists(first)) {
    LoadPicture(Picture4, first);
    LoadPicture(Picture2, first);
  } else {
    ClearPicture(Picture4);
    ClearPicture(Picture2);
  }
  Lab_now.Caption = "0";
  Lab_all.Caption = list;
  Picture4.Move(0, 0);
  // Places the window at the top right of the screen: with a screen 28800 twips wide and a window
  // of 12500, its left edge is at 28800 - 12500 - 100 = 16200.
  Move(forms::ScreenWidthTwips() - Width() - kScreenMargin, kScreenMargin);
}

// Fits the background to the client area and brings the picture back to the top-left corner; its
// zoomed size is kept.
void Frm_size_picture::Form_Resize() {
  Picture1.Visible = true;
  Picture2.Visible = false;
  Picture1.Move(0, 0, ScaleWidth(), ScaleHeight());
  Picture4.Move(0, 0);
}

std::vector<std::string> Frm_size_picture::Pieces() const { return SplitRecordFileList(Lab_all.Caption()); }

int Frm_size_picture::CurrentIndex() const { return static_cast<int>(vb::Val(Lab_now.Caption())); }

// The size is read before the box is touched, so an unreadable file raises with the box unchanged.
// Pixels become twips: at 15 twips a pixel, a picture of 800 by 600 makes a box of 12000 by 9000.
void Frm_size_picture::LoadPicture(forms::PictureBox& box, const std::string& path) {
  const std::optional<PixelSize> size = ReadPictureSize(path);
  if (!size) throw std::runtime_error("not a readable picture: " + path);
  box.Picture = path;
  box.Width = size->width * forms::TwipsPerPixelX();
  box.Height = size->height * forms::TwipsPerPixelY();
}

void Frm_size_picture::ClearPicture(forms::PictureBox& box) { box.Picture = ""; }

double Frm_size_picture::ZoomFactor() const { return vb::Val(Label2.Caption()); }

void Frm_size_picture::SetZoomFactor(double factor) { Label2.Caption = vb::CStr(vb::Variant(factor)); }

void Frm_size_picture::picture_ml_Click(int index) {
  painted_ = false;
  switch (index) {
    case PreviousItem: ShowPrevious(); break;
    case NextItem: ShowNext(); break;
    case ZoomInItem: ZoomIn(); break;
    case ZoomOutItem: ZoomOut(); break;
    case ClockwiseItem: Turn(PictureTurn::Clockwise); break;
    case AnticlockwiseItem: Turn(PictureTurn::Anticlockwise); break;
    case HalfTurnItem: Turn(PictureTurn::HalfTurn); break;
    case FullScreenItem: ToggleFullScreen(); break;
    default: break;
  }
}

// Angle and zoom are reset even when the index is out of range and nothing else changes.
void Frm_size_picture::ShowPiece(int index) {
  Label1.Caption = "0";
  Label2.Caption = "1";
  painted_ = false;
  const std::vector<std::string> pieces = Pieces();
  if (index < 0 || index >= static_cast<int>(pieces.size())) return;
  // The place is stored before the file is tried, so a missing or unreadable picture still counts
  // as the current one and paging moves on from it.
  Lab_now.Caption = std::to_string(index);
  const std::string path = RecordPictureFile(pieces[index]);
  try {
    if (FileExists(path)) {
      LoadPicture(Picture4, path);
      LoadPicture(Picture2, path);
      return;
    }
  } catch (const std::exception&) {
    // A file that is no readable picture shows as a gone one.
  }
  ClearPicture(Picture4);
  ClearPicture(Picture2);
}

void Frm_size_picture::ShowNext() {
  const int count = static_cast<int>(Pieces().size());
  // A single file has no neighbour: place 0 is loaded again, which also undoes its zoom and turn.
  ShowPiece(count > 1 ? NextPictureIndex(CurrentIndex(), count) : 0);
}

void Frm_size_picture::ShowPrevious() {
  const int count = static_cast<int>(Pieces().size());
  ShowPiece(count > 1 ? PreviousPictureIndex(CurrentIndex(), count) : 0);
}

void Frm_size_picture::PaintStretched(long width, long height) {
  Picture4.Width = width;
  Picture4.Height = height;
  painted_ = true;
}

void Frm_size_picture::ZoomIn() {
  const double factor = ZoomFactor();
  // At the largest factor, or without a picture, the size stays as it is.
  if (factor >= kMaxZoomFactor || Picture4.Picture().empty()) {
    PaintStretched(Picture4.Width(), Picture4.Height());
    return;
  }
  PaintStretched(static_cast<long>(Picture4.Width() * kZoomStep), static_cast<long>(Picture4.Height() * kZoomStep));
  // The factor counts only steps beyond the unrotated picture's natural size.
  const int angle = static_cast<int>(vb::Val(Label1.Caption()));
  // After a quarter turn the original width lies along the height, so that side is compared with
  // Picture2. If the step were 1.25, a picture 12000 wide and shrunk to 7680 would grow to 9600
  // and 12000 with the factor still 1; the next step to 15000 would make it 1.25.
  const long shown = (angle == 90 || angle == 270) ? Picture4.Height() : Picture4.Width();
  if (shown > Picture2.Width()) SetZoomFactor(factor * kZoomStep);
}

void Frm_size_picture::ZoomOut() {
  // One side below the minimum is enough to stop shrinking, so a long, narrow picture stops early.
  if (Picture4.Width() < kMinZoomOutTwips || Picture4.Height() < kMinZoomOutTwips) return;
  if (!Picture4.Picture().empty())
    PaintStretched(static_cast<long>(Picture4.Width() / kZoomStep), static_cast<long>(Picture4.Height() / kZoomStep));
  const double factor = ZoomFactor();
  // Takes back one counted step. At 1 the factor stays, so shrinking below natural size does not
  // add to the steps that ZoomIn allows.
  if (factor > 1) SetZoomFactor(factor / kZoomStep);
}

// The new angle is the total turn from the source file, and the copy is made from that file, not
// from the picture shown. Two quarter turns the same way thus become one half turn of the source.
// The zoom factor goes back to 1 because LoadPicture gives the box the turned picture's natural
// size.
void Frm_size_picture::Turn(PictureTurn turn) {
  Label2.Caption = "1";
  const int angle = TurnedAngle(static_cast<int>(vb::Val(Label1.Caption())), turn);
  Label1.Caption = std::to_string(angle);
  const std::vector<std::string> pieces = Pieces();
  const int index = CurrentIndex();
  if (index < 0 || index >= static_cast<int>(pieces.size())) return;
  const std::string folder = RecordPictureFolder();
  const std::string source = RecordPictureFile(pieces[index]);
  if (source.empty() || !FileExists(source)) return;
  // The copy is made new in a folder of its own inside the picture folder, where no colleague
  // sharing the folder can leave a file or a link, written through the handle it was made with,
  // shown, and taken away with its folder; no file of the picture folder is touched.
  sys::TemporaryFile copy(RotatedCopyName(pieces[index], angle), folder);
  try {
    const std::string turned = RotatedPicture(source, angle);
    if (copy.Ok() && !turned.empty() && copy.Write(turned)) {
      // The writing handle is closed first because LoadPicture opens the copy again by its path.
      // Picture2 is not reloaded: ZoomIn needs the unrotated width there.
      copy.Close();
      LoadPicture(Picture4, copy.Path().string());
    }
  } catch (const std::exception&) {
  }
}

void Frm_size_picture::ToggleFullScreen() {
  forms::MenuItem& item = picture_ml[FullScreenItem];
  // The menu text itself is the state: it names what the next click will do. WindowState 2 is
  // maximized, 0 is normal.
  if (item.Caption() == kFullScreen) {
    item.Caption = kLeaveFullScreen;
    WindowState = 2;
  } else {
    item.Caption = kFullScreen;
    WindowState = 0;
  }
  Form_Resize();
}

// A click on the bare background brings back a picture that was dragged out of view.
void Frm_size_picture::Picture1_Click() { Picture4.Move(0, 0); }

void Frm_size_picture::Picture1_MouseDown(int button, int, float, float) {
  if (button == kRightButton) PopupMenu(big_small);
}

void Frm_size_picture::Picture4_MouseDown(int button, int, float x, float y) {
  // Keeps the point at which the picture was grabbed, measured within the picture box, for the
  // moves that follow.
  dragX_ = x;
  dragY_ = y;
  if (button == kRightButton) PopupMenu(big_small);
}

void Frm_size_picture::Picture4_MouseMove(int button, int, float x, float y) {
  if (button != kLeftButton) return;
  // Moves the box by the pointer's distance from the grabbed point: grabbed at x 500, with the
  // pointer now at 620, a box at left 100 goes to 220. The pointer is then over point 500 of the
  // box again, so dragX_ and dragY_ need no update during the drag.
  Picture4.Move(static_cast<long>(Picture4.Left() - dragX_ + x), static_cast<long>(Picture4.Top() - dragY_ + y));
}

void Frm_size_picture::Picture4_DblClick() { ShowNext(); }

}  // namespace qor
