// Frm_workarea: the add-in's work-area window. It is shown off screen when the ribbon loads and
// lives until the add-in is disconnected; it carries hidden labels of the add-in's run-time state,
// the menus of the kanban board, the ribbon toggle's timer and the start-up timer.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "addin/kanban/tray_icon.h"
#include "platform/forms/form.h"

namespace qor {

class Frm_workarea : public forms::Form {
 public:
  // The one window of the process (created on first use, as a form's default instance).
  static Frm_workarea& Instance();

  Frm_workarea();

  forms::ControlArray<forms::Image> Image1{this, "Image1", {0}};  // the default LOGO picture
  forms::PictureBox Picture5{this, "Picture5"};                   // the chosen LOGO picture
  forms::PictureBox Pic1{this, "Pic1"};                           // the notification-area icon

  // Hidden labels: each value is the label's caption.
  forms::Label Label3{this, "Label3"};                            // LoginPassed
  forms::Label Label6{this, "Label6"};                            // SystemFormStartPage
  forms::ControlArray<forms::Label> Label7{this, "Label7", {0, 1}};       // ClassifiedSheetName, …Kind
  forms::ControlArray<forms::Label> Label8{this, "Label8", {0, 1, 2, 3}}; // cached data-file paths
  forms::Label Label9{this, "Label9"};                            // the version-stamp cache
  forms::ControlArray<forms::Label> Label5{this, "Label5", {0, 1}};       // LoopGroupNumber, LoopItemIndex
  forms::Label label_Time{this, "label_Time"};                    // seconds to the next paging step

  forms::Timer Timer1{this, "Timer1"};  // the ribbon toggle's mode switch, 50 ms
  forms::Timer Timer2{this, "Timer2"};  // the start-up chores, 100 ms
  forms::Timer Timer3{this, "Timer3"};  // the board start, 100 ms
  forms::Timer Timer4{this, "Timer4"};  // the paging countdown, 1000 ms

  // The client size of a full-screen window on the primary screen, in pixels, as the display
  // modes and the board start last stored it.
  long WorkAreaScreenWidthPixels = 0;
  long WorkAreaScreenHeightPixels = 0;

  // Menu "显示模式".
  forms::MenuItem Menu_show{this, "Menu_show"};
  forms::ControlArray<forms::MenuItem> menu_one{this, "menu_one", {5, 6}};
  forms::ControlArray<forms::MenuItem> menu_screen{this, "menu_screen", {0, 1, 2, 3}};
  forms::ControlArray<forms::MenuItem> menu_two{this, "menu_two", {0, 1, 2}};
  forms::ControlArray<forms::MenuItem> menu_set1{this, "menu_set1", {1,  2,  3,  4,  5,  6,  7,
                                                                      8,  9,  10, 11, 12, 13, 14,
                                                                      15, 16, 17, 18, 19, 20}};
  // The submenus menu_often1 … menu_often20 of the loop-play items, element 0 each.
  forms::ControlArray<forms::MenuItem>& menu_often(int group) { return *menu_often_.at(group - 1); }

  // Menu "运行设置" and the second "显示模式" of the status bars.
  forms::MenuItem clocksetMenu{this, "clocksetMenu"};
  forms::ControlArray<forms::MenuItem> rules_font{this, "rules_font", {0, 1, 2, 3, 4, 5}};
  forms::MenuItem clocksetMenu2{this, "clocksetMenu2"};
  forms::ControlArray<forms::MenuItem> rules_font2{this, "rules_font2", {1, 2, 3, 4, 5}};

  // The notification-area icon while the LOGO window is hidden; none otherwise.
  std::unique_ptr<cTray> mcTray;

  // The Click of a display-mode item.
  void menu_screen_Click(int index);
  // The loop-play menu rebuilt from table 看板.
  void change_clock_menu();
  // Loop play (loop_play.cpp, loop_play_menu.cpp). openbookfile plays the position held in
  // Label5(0)/Label5(1), then applies the sheet display settings and shows both bars again;
  // getfiletime shows one listed sheet with its page row; closebookindex clears the check marks of
  // the shown groups up to a group; PlayGroupItem is the step behind every loop-play item. A page
  // that cannot be shown moves the play on, until every item of the shown groups was tried once.
  void openbookfile();
  void getfiletime(const std::string& bookname, const std::string& sheetname);
  void closebookindex(int bookindex);
  void PlayGroupItem(int group, int& index);
  // The LOGO shown by the display flags: the chosen picture, sized by them, or the default one;
  // the window takes the LOGO's size (logo_window.cpp).
  void pictureshow(const std::string& displayFlags, const std::string& logoPicture);
  // The LOGO window's place saved: clockleft/clocktop, or clockleft1/clocktop1 on the extended screen.
  void write_clock_site_process(long clockLeft, long clockTop);

  // Where the left button last went down on the LOGO, in the pressed control's coordinates.
  float LogoMouseDownX = 0, LogoMouseDownY = 0;

  // The board menu's "隐藏" / "显示" and "设置" (tray_hiding.cpp), and the clicks on the icon.
  void menu_one_Click(int index);
  void menu_two_Click(int index);
  void mcTray_MouseClick(long button, bool dblClick);
  // The bars' menus "运行设置" and "显示模式" (status_bar_menus.cpp).
  void rules_font_Click(int index);
  void rules_font2_Click(int index);

 protected:
  void Form_Load() override;
  void Form_Unload(int& cancel) override;
  void Form_Click() override;
  void Form_MouseMove(int button, int shift, float x, float y) override;
  void LogoMouseDown(int button, int shift, float x, float y);
  void LogoMouseMove(int button, int shift, float x, float y);
  void Timer1_Timer();
  void Timer2_Timer();
  void Timer3_Timer();
  void Timer4_Timer();

 private:
  void StoreScreenSize();
  // Left and top kept on the primary screen: a place outside it goes to the right edge, the top.
  void PlaceOnScreen(long left, long top);
  void AddTrayIcon();
  void RemoveTrayIcon();
  void PlaceLogoAndTray(const std::string& displayFlags);
  void ShowBars();
  // Loop play: each step says whether the play moves on through openbookfile.
  bool ShowListedPage(const std::string& bookname, const std::string& sheetname);
  bool PlayStep(int group, int& index);
  bool OpenStep(bool& throughShownGroup);
  // Runs the first step and then the skips it asks for, each item of the shown groups tried once.
  void RunPlayChain(const std::function<bool()>& firstStep);
  void ApplyPageToHost();
  void ClearLoopPlayMenu();
  void FillLoopPlayMenu();
  void BindLoopPlayItems();
  void BindLogoMouse();
  void menu_often_Click(int group, int index);
  // The LOGO window off screen with its icon in the notification area; the three captions that
  // tell whether the LOGO shows.
  void HideLogoToTray();
  void FlipLogoCaptions();
  // The bars' menu items.
  void ChooseBarItemFont();
  void SwitchExtendedScreen();
  void HideOrShowLogoFromBars();

 private:
  std::vector<std::unique_ptr<forms::ControlArray<forms::MenuItem>>> menu_often_;
  // The chain of skips now running: the items (group, index) it tried to show, and whether it came
  // to one it had tried already.
  struct PlayChain {
    std::set<std::pair<int, int>> tried;
    bool passed = false;
  };
  PlayChain* playChain_ = nullptr;
};

}  // namespace qor
