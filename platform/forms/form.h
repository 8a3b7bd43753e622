// A headless form. A form is a class with its controls as members, named as the system names
// them, and its handlers named after control and event:
//
//   class Frm_x : public forms::Form {
//    public:
//     Frm_x() : Form("Frm_x") { On(Command1, &Control::Click, this, &Frm_x::Command1_Click); }
//     forms::ControlArray<forms::CommandButton> Command1{this, "Command1", {0, 1}};
//     forms::TextBox Text1{this, "Text1"};
//    protected:
//     void Form_Load() override;
//     void Command1_Click(int index);
//   };
//
// The constructor lays out the design state; the first Load keeps it, and Unload goes back to it,
// so that a form shown again starts as designed (its own member variables stay, as in VB).
// VB loads a form as soon as code touches one of its controls; here a caller that fills controls
// of a form before showing it calls Load() first, so that Form_Load runs before, not after, what
// the caller sets.
// Show(vbModal) hands the form to the active UiDriver and returns when the form is unloaded or
// hidden. Code may go on running in a handler after its form unloaded itself. A modal form that
// hides itself in its own handler (to ask through an input box or picker) and is shown modally
// again comes back at once; the first Show goes on waiting until the form is unloaded.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/constants.h"
#include "platform/forms/control.h"
#include "platform/forms/controls.h"

namespace forms {

class Form : public PropertyOwner {
 public:
  explicit Form(std::string name);
  ~Form() override;

  // The form's class name ("frm_start_login"), by which scripts address it.
  const std::string& Name() const { return name_; }

  Property<std::string> Caption{this};
  Property<long> Left{this, 0};
  Property<long> Top{this, 0};
  // The outer size; a change while the form is loaded raises Form_Resize (once for a Move).
  Property<long> Width{this, 4800, [this](const long&) { SizeChanged(); }};
  Property<long> Height{this, 3600, [this](const long&) { SizeChanged(); }};
  Property<bool> Enabled{this, true};
  Property<long> BackColor{this, vbButtonFace};
  Property<long> ForeColor{this, vbButtonText};
  Property<int> BorderStyle{this, 2};       // 0 none, 1 fixed single, 2 sizable, 3 fixed dialog
  Property<bool> ControlBox{this, true};
  Property<bool> MinButton{this, true};
  Property<bool> MaxButton{this, true};
  Property<bool> ShowInTaskbar{this, true};
  Property<int> StartUpPosition{this, vbStartUpManual};
  Property<int> WindowState{this, 0};
  Property<std::string> Tag{this};
  // The file of the picture drawn at the top left of the client area, under the controls; empty: none.
  Property<std::string> Picture{this};
  // The file of the window's icon, shown at the left of its caption bar when it has a control box
  // and is no fixed dialog (which shows none); empty: none.
  Property<std::string> Icon{this};
  ::forms::Font Font;

  // A window with a border has a caption bar, unless it has neither a caption nor a control box.
  bool HasCaptionBar() const;
  // The client area in twips (the window less its border and caption bar).
  long ScaleWidth() const;
  long ScaleHeight() const;
  // Sizes the window so that its client area is width × height twips. A form's design size is a
  // client size (what its controls lie in); Width and Height are the outer size, which adds the
  // border of its border style and its caption bar.
  void SetClientSize(long width, long height);
  // Sets the form's font; every control whose font is still the form's font before the change takes
  // the new one too, as the form designer hands a form's font to the controls that were given none
  // of their own.
  void SetFormFont(const ::forms::Font& font);

  // Loads the form (Initialize the first time, then Load) unless it is loaded.
  void Load();
  bool Loaded() const { return loaded_; }
  // Loads the form if needed and shows it. Modal: returns when the form is unloaded or hidden.
  void Show(int modal = vbModeless);
  void Hide();
  bool Visible() const { return visible_; }
  // True while the form is shown modally.
  bool Modal() const { return modal_; }
  // Unloads the form: QueryUnload (which may cancel), Unload (which may cancel), then the form
  // goes: its timers stop, elements loaded at run time go, its controls return to their design.
  // Returns false when the unload was cancelled.
  bool Unload(int unloadMode = vbFormCode);
  // Move left [, top [, width [, height]]]; one left out stays as it is. A place may be negative
  // (off the left or top edge); a negative width or height is not a size and is ignored.
  void Move(long left, std::optional<long> top = std::nullopt, std::optional<long> width = std::nullopt,
            std::optional<long> height = std::nullopt);
  // Above all windows that are not topmost (SetWindowPos HWND_TOPMOST).
  void SetTopmost(bool on);
  bool Topmost() const { return topmost_; }
  // The system's move loop, as a press on the caption starts it: the window follows the pointer
  // until the button is released, and the call returns then. The UI driver says where it is
  // dropped (its timers run for the time the drag took); without an answer the window stays. The
  // release that ends the move is the move's: TakeMoveRelease() says so once.
  void BeginSystemMove();
  bool TakeMoveRelease();
  // Shows a menu as a pop-up menu; the UI driver decides which item is clicked, if any.
  void PopupMenu(MenuItem& menu);

  // Multiple-document windows: a child form lies inside its parent form. Showing a child loads and
  // shows the parent first; unloading the parent unloads its children first.
  void SetMdiParent(Form* parent) { mdiParent_ = parent; }
  Form* MdiParent() const { return mdiParent_; }
  // The child shown last that is still loaded, or nullptr.
  Form* ActiveMdiChild() const;

  // What the window system keeps of the window and the calls on it change: its style bits
  // (GetWindowLong / SetWindowLong with GWL_STYLE; at first those its border and buttons give: a
  // minimise or maximise box only on a window of a single or sizable border with a control box), the
  // commands of its system menu (RemoveMenu by command), and the flashes of its caption.
  long WindowStyleBits() const;
  void SetWindowStyleBits(long bits) { styleBits_ = bits; styleSet_ = true; }
  // The minimise and maximise boxes of the caption bar, as the style bits keep them.
  bool HasMinimizeBox() const;
  bool HasMaximizeBox() const;
  bool HasSystemMenuCommand(long command) const;
  // False when the menu has no such command.
  bool RemoveSystemMenuCommand(long command);
  // FlashWindow: on turns the caption to its other colour; each call counts.
  void FlashCaption(bool on) { flashed_ = on; ++flashCount_; }
  int FlashCount() const { return flashCount_; }
  bool CaptionFlashed() const { return flashed_; }

  // The control registered under "Text1" or "Command1(0)"; nullptr when there is none.
  Control* FindControl(std::string_view name) const;
  const std::vector<Control*>& Controls() const { return controls_; }
  Control* ActiveControl() const { return activeControl_; }

  // Registration, by the controls and arrays themselves.
  void AddControl(Control* c);
  void RemoveControl(Control* c);
  void AddControlArray(ControlArrayBase* a) { arrays_.push_back(a); }
  void SetActiveControl(Control* c) { activeControl_ = c; }

  // Events of the form; a form class overrides those it handles.
  virtual void Form_Initialize() {}
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_Deactivate() {}
  virtual void Form_QueryUnload(int& /*cancel*/, int /*unloadMode*/) {}
  virtual void Form_Unload(int& /*cancel*/) {}
  virtual void Form_Resize() {}
  virtual void Form_Click() {}
  virtual void Form_DblClick() {}
  virtual void Form_KeyPress(int& /*keyAscii*/) {}
  virtual void Form_KeyDown(int& /*keyCode*/, int /*shift*/) {}
  virtual void Form_MouseDown(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
  virtual void Form_MouseMove(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
  virtual void Form_MouseUp(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}

  void SaveDesign() override;
  void RestoreDesign() override;

 private:
  void PlaceAtStart();
  // Raises Form_Resize for a change of the window's size while it is loaded; not again from inside
  // the handler, and only once for a Move that changes both.
  void SizeChanged();
  bool resizing_ = false;
  bool moving_ = false;

  std::string name_;
  Form* mdiParent_ = nullptr;
  std::vector<Form*> mdiChildren_;  // loaded children, the one shown last at the end
  long styleBits_ = 0;
  bool styleSet_ = false;
  std::vector<long> removedMenuCommands_;
  int flashCount_ = 0;
  bool flashed_ = false;
  std::vector<Control*> controls_;
  std::vector<ControlArrayBase*> arrays_;
  Control* activeControl_ = nullptr;
  bool initialized_ = false;
  bool loaded_ = false;
  bool visible_ = false;
  bool modal_ = false;
  bool topmost_ = false;
  bool moveReleasePending_ = false;
  bool unloading_ = false;
  bool shownSinceLoad_ = false;
  bool designFontSaved_ = false;
  ::forms::Font designFont_;
};

// The one instance of a form class that the system addresses by its class name (VB's default
// instance): made on first use and kept to the end of the process, so that no exit order can
// touch a form that is gone.
template <class T>
T& DefaultInstance() {
  static T* form = new T;
  return *form;
}

}  // namespace forms
