/*
 * Runs a three-tab dialog over the active sheet's comments: browse and edit one, replace text in
 * all of them, or apply a set of options. The record number in Text2 drives browsing; it is kept
 * in step with the scroll bar and held within the current comment count. The hidden Label4 holds
 * the selected tab, and the confirm and delete buttons choose their work by it. Layout must be
 * finished before a tab is selected, because each page is moved to the position recorded then.
 * Comments are looked up afresh for each action, so the work follows whichever sheet is active.
 */
#include "addin/pictures/frm_comment_set.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "addin/tools/dialog_idioms.h"
#include "common/settings_file.h"
#include "common/typed_number.h"
#include "platform/forms/desktop.h"
#include "platform/forms/layout.h"
#include "platform/forms/msgbox.h"
#include "platform/system/machine.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using tools::Host;
using tools::kAppTitle;

namespace {

constexpr int xlCommentIndicatorOnly = -1;
constexpr int xlCommentAndIndicator = 1;
constexpr const char* kCellCaption = "条批注，单元格:";
constexpr const char* kNoComments = "当前表没有批注";

xl::Worksheet& ActiveSheet() {
  xl::Worksheet* sheet = Host().ActiveWorksheet();
  // Raising spares the callers a null check: ActiveCount turns it into 0 and Guarded into a
  // message.
  if (sheet == nullptr) throw std::runtime_error("no active worksheet");
  return *sheet;
}

// The active sheet's comment count; 0 when it cannot be read.
long ActiveCount() {
  try {
    return CommentCount(ActiveSheet());
  } catch (...) {
    return 0;
  }
}

xl::Comment CommentNumber(long number) {
  std::vector<xl::Comment> comments = ActiveSheet().Comments();
  // Numbers count from 1. An empty record box reads as 0 and is refused here, before the index
  // below could run off the front of the vector.
  if (number < 1 || number > static_cast<long>(comments.size())) throw std::out_of_range("no such comment");
  return comments[number - 1];
}

// The comment must come from the active sheet, since only its row and column are used. The address
// is relative, such as B3, and serves both for display and for finding the cell again when
// deleting.
std::string CellAddressOf(const xl::Comment& comment) {
  return ActiveSheet().Cells(comment.Row(), comment.Column()).Address(false, false);
}

// The bytes [from, to) of a comment's box text turned back into comment text: a two-blank marker
// that stood for one of the comment's own line feeds, and lies whole in the stretch, is a line feed
// again; every other byte (the comment's own blanks, half a marker cut by an edit) stays as shown.
std::string BoxStretchToComment(const std::string& shown, const std::vector<bool>& marker, std::size_t from,
                                std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to; ++i) {
    // Both halves must lie before the end of the stretch. With shown "a  b" and the stretch [0,
    // 2), only one half is inside, so the result is "a" and one blank, not a line feed.
    if (marker[i] && i + 1 < to && marker[i + 1]) {
      text += '\n';
      ++i;
    } else {
      text += shown[i];
    }
  }
  return text;
}

// The edited box turned back into a comment text. The box showed the comment with each line feed
// as two blanks; what the person left as it was (the longest unchanged beginning and end) takes the
// comment's own line feeds back, and what they typed in between is stored as typed, blanks and all.
std::string CommentFromBox(const std::string& comment, const std::string& box) {
  // Rebuilds what CommentForBox put into the box, noting which blanks came from line feeds. Both
  // must use the same two blanks, or unchanged text would no longer match and its line feeds would
  // be lost.
  std::string shown;
  std::vector<bool> marker;  // per byte of shown: half of a line feed's two blanks
  for (const char c : comment) {
    if (c == '\n') {
      shown += "  ";
      marker.insert(marker.end(), {true, true});
    } else {
      shown += c;
      marker.push_back(false);
    }
  }
  const std::size_t shorter = std::min(shown.size(), box.size());
  std::size_t head = 0;
  while (head < shorter && shown[head] == box[head]) ++head;
  // The end may only claim bytes that the beginning has not. With shown "aa" and box "a" the
  // beginning takes the one byte and the end gets none; without the limit that byte would count
  // twice and the unsigned length below would wrap.
  std::size_t tail = 0;
  while (tail < shorter - head && shown[shown.size() - 1 - tail] == box[box.size() - 1 - tail]) ++tail;
  // Comment "a", line feed, "b" is shown as "a  b". If the box now holds "a  bc", the unchanged
  // beginning is 4 bytes, the end 0, and the result is "a", line feed, "bc".
  return BoxStretchToComment(shown, marker, 0, head) + box.substr(head, box.size() - head - tail) +
         BoxStretchToComment(shown, marker, shown.size() - tail, shown.size());
}

std::string TabPicture(const char* name) { return (sys::ProgramFolder() / "picture" / name).string(); }

// A failing host call ends the action with the host's own text; the dialog stays open.
template <class F>
void Guarded(F&& action) {
  // Only exceptions derived from std::exception are turned into a message; anything else passes on
  // to the caller.
  try {
    action();
  } catch (const std::exception& error) {
    forms::MsgBox(error.what(), forms::vbOKOnly + forms::vbExclamation, kAppTitle);
  }
}

}  // namespace

long CommentCount(xl::Worksheet& sheet) { return static_cast<long>(sheet.CommentMap().size()); }

// Makes the text that the box shows and that an edited box is compared with. The way back is
// CommentFromBox, which needs the original comment to tell these blanks from the comment's own.
std::string CommentForBox(const std::string& text) { return vb::Replace(text, "\n", "  "); }

Frm_Comment_set::Frm_Comment_set() : Form("Frm_Comment_set") {
  tools::SetUpToolWindow(*this, "管理批注");
  const char* tabs[] = {"查看", "替换", "选项"};
  for (int k = 0; k < 3; ++k) {
    Lab_Tab[k].Caption = tabs[k];
    Lab_Tab[k].BackStyle = 0;
  }
  // Image3 is a hidden store of the three tab looks: 1 normal, 2 hovered, 3 selected. The tabs
  // copy their pictures from it, and ResetTabs compares with it to learn a tab's state.
  for (int i = 1; i <= 3; ++i) Image3[i].Visible = false;
  for (int i = 1; i <= 3; ++i) Picture1[i].BorderStyle = 0;  // the pages show no frame of their own
  Image3[1].Picture = TabPicture("tab_normal.bmp");
  Image3[2].Picture = TabPicture("tab_hover.bmp");
  Image3[3].Picture = TabPicture("tab_selected.bmp");
  Label2[1].Caption = "当前表共0条批注";
  Label2[0].Caption = "当前记录为第";
  Text2.Text = "0";
  VScroll1.Min = 0;
  VScroll1.Max = 32767;
  Label2[2].Caption = "条批注，单元格";
  Text3.MultiLine = true;
  Command5.Caption = "创建批注列表";
  Label1[0].Caption = "查找：";
  Label1[1].Caption = "替换：";
  Label5.Caption = "格式：用指定单元格批注格式化其他单元格批注";
  Command4.Caption = "指定单元格";
  // The position in this list is the index the two check handlers act on and the place of the
  // digit in the saved flags, so reordering the captions would change what stored settings mean.
  const char* options[] = {"批量添加图片批注", "自动调整批注大小", "显示所有批注 ", "删除选区批注", "修改批注用户名称"};
  for (int i = 0; i < 5; ++i) Check1[i].Caption = options[i];
  Label3.Caption = "用户名";
  Command6.Caption = "批量添加批注";
  Command2.Caption = "删除";
  Command1.Caption = "确定";
  Command3.Caption = "关闭";
  // Holds the selected tab's index as text; SelectTab writes it and Page reads it back.
  Label4.Caption = "0";
  Label4.Visible = false;
  LayOut();
  On(Image1, &forms::Control::Click, this, &Frm_Comment_set::SelectTab);
  On(Lab_Tab, &forms::Control::Click, this, &Frm_Comment_set::SelectTab);
  On(Image1, &forms::Control::MouseMove, this, &Frm_Comment_set::Image1_MouseMove);
  On(Picture1, &forms::Control::MouseMove, this, &Frm_Comment_set::Picture1_MouseMove);
  On(Text2, &forms::Control::Change, this, &Frm_Comment_set::Text2_Change);
  On(Text2, &forms::Control::KeyPress, this, &Frm_Comment_set::Text2_KeyPress);
  On(VScroll1, &forms::Control::Change, this, &Frm_Comment_set::VScroll1_Change);
  On(Command1, &forms::Control::Click, this, &Frm_Comment_set::Command1_Click);
  On(Command2, &forms::Control::Click, this, &Frm_Comment_set::Command2_Click);
  On(Command3, &forms::Control::Click, this, &Frm_Comment_set::Command3_Click);
  On(Command4, &forms::Control::Click, this, &Frm_Comment_set::Command4_Click);
  On(Command5, &forms::Control::Click, this, &Frm_Comment_set::Command5_Click);
  On(Command6, &forms::Control::Click, this, &Frm_Comment_set::Command6_Click);
  On(Check1, &forms::Control::Click, this, &Frm_Comment_set::Check1_Click);
}

// Each page is a group inside its own Picture1 element, numbered from 1, while the tabs are
// numbered from 0.
void Frm_Comment_set::LayOut() {
  // The pages at one place, one size, the buttons below them, the tab column on their left.
  forms::Layout(*this)
      .Pages({forms::Group(Picture1[1],
                           [&](forms::Layout& view) {
                             view.Row({Label2[1]})
                                 .Row({Label2[0], forms::Cell(Text2).Width(600),
                                       forms::Cell(VScroll1).Width(255).Height(315),
                                       forms::Cell(Label2[2]).Width(2250)})
                                 .Row({forms::Cell(Text3).Width(4500).Height(1500)})
                                 .Row({Command5});
                           }),
              forms::Group(Picture1[2],
                           [&](forms::Layout& replace) {
                             replace.Field(Label1[0], forms::Cell(Text1[0]).Width(3000))
                                 .Field(Label1[1], forms::Cell(Text1[1]).Width(3000))
                                 .Row({Label5})
                                 .Row({Command4});
                           }),
              forms::Group(Picture1[3],
                           [&](forms::Layout& options) {
                             for (int i = 0; i < 5; ++i) options.Row({Check1[i]});
                             options.Field(Label3, forms::Cell(Text4).Width(2000)).Row({Command6});
                           })})
      .Buttons({Command2, Command1, Command3})
      .Apply();
  // The tab picture (200 × 27 pixels) shrunk to 100 pixels' width.
  tools::AddTabColumn(*this, Image1, Lab_Tab, 100 * forms::TwipsPerPixelX(), 27 * forms::TwipsPerPixelY(),
                      Picture1[1].Top());
  // Read only after the layout has been applied, when the position is final. SelectTab puts every
  // page it shows at this spot.
  pageLeft_ = Picture1[1].Left();
  pageTop_ = Picture1[1].Top();
}

int Frm_Comment_set::Page() const { return static_cast<int>(vb::Val(Label4.Caption())); }

// The steps are guarded separately, so a failure with the tab pictures or the settings does not
// keep the comment count and the first comment from being shown.
void Frm_Comment_set::Form_Load() {
  try {
    Image1.ForEach([this](forms::Image& tab) { tab.Picture = Image3[1].Picture(); });
    // The dialog opens on the options tab.
    SelectTab(2);
  } catch (...) {
  }
  try {
    // One digit per option: "01010" ticks options 1 and 3. A shorter string leaves the remaining
    // boxes as they are, and any character but "1" does not tick.
    const std::string flags = vb::Trim(vb::CStr(
        AccessIniFile("readpart", SettingsFile(), "Comment", "Commentcheck", "00000")));
    for (int i = 0; i < 5; ++i)
      if (i < static_cast<int>(flags.size()) && flags[i] == '1') Check1[i].Value = forms::vbChecked;
  } catch (...) {
  }
  const long n = ActiveCount();
  Text2.Text = n == 0 ? "" : "1";
  if (n >= 1) {
    try {
      Label2[1].Caption = "当前表共" + std::to_string(n) + "条批注";
      ShowComment(1);
    } catch (...) {
    }
  }
}

// Takes 0 to 2. For index 2 the third tab gets the selected look and page Picture1[3] is shown,
// the other pages being hidden first.
void Frm_Comment_set::SelectTab(int index) {
  for (int k = 0; k < 3; ++k) Image1[k].Picture = Image3[k == index ? 3 : 1].Picture();
  Label4.Caption = std::to_string(index);
  for (int i = 1; i <= 3; ++i) Picture1[i].Visible = false;
  Picture1[index + 1].Move(pageLeft_, pageTop_);
  Picture1[index + 1].Visible = true;
}

// Clears the hover look from every tab except the selected one, then gives it to the hovered tab;
// -1 means none. After the loop a tab with the normal picture is surely not the selected one, so
// that test protects the selection.
void Frm_Comment_set::ResetTabs(int hovered) {
  for (int k = 0; k < 3; ++k)
    if (Image1[k].Picture() != Image3[3].Picture()) Image1[k].Picture = Image3[1].Picture();
  if (hovered >= 0 && Image1[hovered].Picture() == Image3[1].Picture()) Image1[hovered].Picture = Image3[2].Picture();
}

// Leaving a tab is noticed by the mouse moving over the form or a page, which is why both clear
// the hover look.
void Frm_Comment_set::Form_MouseMove(int, int, float, float) { ResetTabs(-1); }
void Frm_Comment_set::Picture1_MouseMove(int, int, int, float, float) { ResetTabs(-1); }
void Frm_Comment_set::Image1_MouseMove(int index, int, int, float, float) { ResetTabs(index); }

void Frm_Comment_set::Text2_Change() {
  const long n = ActiveCount();
  // Compared before it is converted: a typed number beyond every whole number (or beyond a Double)
  // shows the last record.
  const double v = TypedNumber(Text2.Text());
  // Keeps the number between 1 and the count. With 7 comments, 12 becomes "7", 0 becomes "1" and 3
  // stays. With no comments an empty box stays empty.
  std::string wanted;
  if (v > static_cast<double>(n)) wanted = std::to_string(n);
  else if (v >= 1) wanted = std::to_string(static_cast<long>(v));
  else wanted = n <= 0 ? "" : "1";
  // Written only when different: the assignment can raise this handler again, and an already
  // corrected number must end the round.
  if (Text2.Text() != wanted) Text2.Text = wanted;
  Text2.SelStart = static_cast<long>(vb::Len(Text2.Text()));
  // The scroll value runs against the record number, so that scrolling down in value moves to
  // later records: record 1 is 998, record 7 is 992. Values outside the bar's range are not
  // assigned.
  const long scroll = 999 - static_cast<long>(vb::Val(Text2.Text()));
  VScroll1.Enabled = n > 0;
  if (scroll >= VScroll1.Min() && scroll <= VScroll1.Max()) VScroll1.Value = scroll;
}

void Frm_Comment_set::Text2_KeyPress(int& keyAscii) { tools::KeepDigitKeys(keyAscii); }

void Frm_Comment_set::VScroll1_Change() {
  try {
    if (ActiveCount() == 0) {
      DisableBrowsing();
      return;
    }
    // The number goes through Text2, whose change handler limits it to the count, and is read back
    // from there for display. With 7 comments the value 990 means 9, which is corrected to 7.
    const std::string number = std::to_string(999 - VScroll1.Value());
    if (Text2.Text() != number) Text2.Text = number;
    ShowComment(static_cast<long>(vb::Val(Text2.Text())));
  } catch (...) {
  }
}

// Raises for a number without a comment, before either control has been changed.
void Frm_Comment_set::ShowComment(long number) {
  const xl::Comment comment = CommentNumber(number);
  Label2[2].Caption = std::string(kCellCaption) + CellAddressOf(comment);
  Text3.Text = CommentForBox(comment.Text());
}

void Frm_Comment_set::DisableBrowsing() {
  VScroll1.Enabled = false;
  Command2.Enabled = false;
}

// After comments went: the first record again, or the empty browse page.
void Frm_Comment_set::ShowRecordOrEmpty() {
  // Emptying the box relies on Text2_Change to put "1" back while comments remain; that is the
  // number read below for ShowComment.
  Text2.Text = "";
  const long n = ActiveCount();
  Label2[1].Caption = "当前表共" + std::to_string(n) + "条批注";
  if (n > 0) {
    ShowComment(static_cast<long>(vb::Val(Text2.Text())));
  } else {
    Label2[2].Caption = kCellCaption;
    Text3.Text = "";
    DisableBrowsing();
  }
}

// Acts by tab: 0 stores the edited comment, 1 replaces text in all comments, 2 applies and saves
// the options.
void Frm_Comment_set::Command1_Click() {
  Guarded([this] {
    const int page = Page();
    const long n = ActiveCount();
    // Only the first two tabs need a comment to work on. The options can be applied and saved on a
    // sheet without any.
    if (page == 0 || page == 1) {
      if (n == 0) {
        DisableBrowsing();
        forms::MsgBox(kNoComments, forms::vbOKOnly, "提示");
        return;
      }
    }
    if (page == 0) {
      if (Text3.Text().empty()) return;
      xl::Comment comment = CommentNumber(static_cast<long>(vb::Val(Text2.Text())));
      // A box the person left as shown leaves the comment as it is.
      if (Text3.Text() == CommentForBox(comment.Text())) return;
      comment.SetText(CommentFromBox(comment.Text(), Text3.Text()));
    } else if (page == 1) {
      const std::string find = Text1[0].Text(), replacement = Text1[1].Text();
      if (find.empty() || replacement.empty()) return;
      xl::Application& host = Host();
      // Screen updating is switched back on along both ways out; a failure is then passed on to
      // Guarded, which shows its text.
      host.SetScreenUpdating(false);
      try {
        for (xl::Comment& comment : ActiveSheet().Comments()) {
          const std::string text = comment.Text();
          // The search ignores case, as the replacement does, and comments without a match are not
          // rewritten.
          if (vb::InStr(1, text, find, vb::CompareMethod::Text) == 0) continue;
          const std::string changed = vb::Replace(text, find, replacement, 1, -1, vb::CompareMethod::Text);
          if (!changed.empty()) comment.SetText(changed);
        }
      } catch (...) {
        host.SetScreenUpdating(true);
        throw;
      }
      host.SetScreenUpdating(true);
    } else {
      std::string flags;
      for (int i = 0; i < 5; ++i) {
        flags += Check1[i].Value() == forms::vbChecked ? "1" : "0";
        Check1Click(i);
      }
      // Saved after all options have been applied, so one that raises leaves the stored flags
      // unchanged. Options 1 and 3 ticked give "01010".
      AccessIniFile("write", SettingsFile(), "Comment", "Commentcheck", flags);
    }
  });
}

// Applies an option when the confirm button is pressed, ticked or not: an unticked box sets the
// opposite state. Check1_Click is the separate handler for the click itself. Options 0 and 3 do
// nothing here.
void Frm_Comment_set::Check1Click(int index) {
  const bool ticked = Check1[index].Value() == forms::vbChecked;
  if (index == 1) {
    for (xl::Comment& comment : ActiveSheet().Comments()) comment.Shape().SetAutoSize(ticked);
  } else if (index == 2) {
    Host().SetDisplayCommentIndicator(ticked ? xlCommentAndIndicator : xlCommentIndicatorOnly);
  } else if (index == 4) {
    const std::string user = Text4.Text();
    for (xl::Comment& comment : ActiveSheet().Comments()) {
      std::string text = comment.Text();
      // An empty name is no name: it neither removes every ":" of a comment nor adds a bare ":".
      if (ticked) {
        // Ticked, the name prefixes are removed wherever they occur in the text: the author's in
        // exact case, the typed user's in any case.
        if (!comment.Author().empty()) text = vb::Replace(text, comment.Author() + ":", "");
        if (!user.empty()) text = vb::Replace(text, user + ":", "", 1, -1, vb::CompareMethod::Text);
      } else {
        // A comment that begins with its prefix already keeps its one prefix.
        const std::string name = user.empty() ? comment.Author() : user;
        // Searching backwards from position 0 tests only the very beginning. With the name "new",
        // "hi" becomes "new:hi", and a second run leaves it so.
        if (!name.empty() && text.rfind(name + ":", 0) != 0) text = name + ":" + text;
      }
      if (text != comment.Text()) comment.SetText(text);
    }
  }
}

// Gives the immediate effect of a click. Option 0 only renames the batch button; option 3 works as
// a release for the delete button, which is enabled while it is ticked and the sheet has comments.
void Frm_Comment_set::Check1_Click(int index) {
  const bool ticked = Check1[index].Value() == forms::vbChecked;
  if (index == 0) {
    Command6.Caption = ticked ? "批量添加图片批注" : "批量添加批注";
  } else if (index == 3) {
    if (ActiveCount() > 0) {
      Command2.Enabled = ticked;
    } else {
      DisableBrowsing();
      forms::MsgBox(kNoComments, forms::vbOKOnly, "提示");
    }
  }
}

// The browse tab deletes the shown comment and the options tab those of a range; on the replace
// tab the button does nothing.
void Frm_Comment_set::Command2_Click() {
  const int page = Page();
  if (page == 0) Guarded([this] { DeleteShownComment(); });
  else if (page == 2) DeleteRangeComments();
}

void Frm_Comment_set::DeleteShownComment() {
  if (ActiveCount() == 0) {
    Label2[1].Caption = "当前表共0条批注";
    Label2[2].Caption = kCellCaption;
    Text3.Text = "";
    DisableBrowsing();
    return;
  }
  const xl::Comment comment = CommentNumber(static_cast<long>(vb::Val(Text2.Text())));
  // Taken before the deletion, because the question names the cell and the comment is then cleared
  // through that same address.
  const std::string address = CellAddressOf(comment);
  if (forms::MsgBox("将删除单元格" + address + "的批注，确定要删除吗？", forms::vbYesNo + forms::vbCritical, "提示") !=
      forms::vbYes)
    return;
  ActiveSheet().Range(address).ClearComments();
  ShowRecordOrEmpty();
}

void Frm_Comment_set::Command3_Click() { Unload(); }

}  // namespace qor
