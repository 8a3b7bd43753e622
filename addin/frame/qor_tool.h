// The add-in class QORTool (ProgID QORTools.QORTool): the entry of the whole add-in. The host hands
// it the Application at connection, asks it once for the ribbon XML, calls its ribbon callbacks by
// name for every user action and ribbon refresh, and releases it at shut-down.
#pragma once

#include <string>
#include <vector>

#include "platform/vb/variant.h"
#include "platform/xl/model/addin_host.h"

namespace qor {

inline constexpr const char* kProgId = "QORTools.QORTool";
inline constexpr const char* kClassId = "{B72C3668-7E98-4719-AEE4-BB2D85D976E3}";
inline constexpr const char* kTypeLibId = "{DFF77D64-AE73-4443-8552-6E4AD7EC4182}";
inline constexpr const char* kDefaultInterfaceId = "{69124E7B-86F0-41F0-BEFA-B0DFDFE267C1}";

class QORTool final : public xl::IAddinObject {
 public:
  QORTool();
  QORTool(const QORTool&) = delete;
  QORTool& operator=(const QORTool&) = delete;

  // ----- the Boolean properties, all False on a new instance -----
  bool bMail = false;            // group SampleGroup2 (邮件) shown
  bool bPrint = false;           // group SampleGroup3 (打印) shown
  bool bTool = false;            // group SampleGroup4 (工具) shown
  bool bFavorites = false;       // group SampleGroup6 (收藏夹) shown
  bool bhelp = false;            // group SampleGroup7 (帮助) shown
  bool togetege_Pressed = false; // eye-care toggle Button4107 pressed
  bool bData = false;            // group SampleGroup8 (数据) shown
  bool bSave = false;            // record group SampleGroup5 shown
  bool bAI = false;              // group SampleGroup9 (AI工具) shown
  bool comBo_change = false;     // refresh latch of the key combo box Combo511 in WPS
  bool hiderow_Pressed = false;  // hide-empty-rows toggle Button511 pressed

  // ----- connection -----
  void AddinInstance_OnConnection(xl::Application* Application);
  void AddinInstance_OnDisconnection();

  // ----- ribbon -----
  std::string IRibbonExtensibility_GetCustomUI(const std::string& RibbonID);
  void rxiRibbonUI_onLoad(xl::IRibbonUI* Ribbon);

  // Ribbon callbacks of the labels, images, pressed states, lists and commands.
  vb::Variant GetImage(const xl::IRibbonControl& control);
  void mybuttons(const xl::IRibbonControl& control);
  void scjbtn_Click(const xl::IRibbonControl& control);
  std::string SampleGroup4_getLabel(const xl::IRibbonControl& control);
  std::string SampleGroup5_getLabel(const xl::IRibbonControl& control);
  std::string rxmSepAuthors71(const xl::IRibbonControl& control);
  bool groupGetVisible(const xl::IRibbonControl& control);
  std::string button_change(const xl::IRibbonControl& control);
  std::string Combo510_getText(const xl::IRibbonControl& control);
  std::string Combo510_Change(const xl::IRibbonControl& control, const std::string& text);
  vb::Variant Combo510GetItemLabel(const xl::IRibbonControl& control, int Index);
  vb::Variant Combo510GetItemCount(const xl::IRibbonControl& control);
  std::string Combo511_getText(const xl::IRibbonControl& control);
  std::string Combo511GetLabel(const xl::IRibbonControl& control);
  vb::Variant Combo511GetItemLabel(const xl::IRibbonControl& control, int Index);
  vb::Variant Combo511GetItemCount(const xl::IRibbonControl& control);
  std::string Combo511_Change(const xl::IRibbonControl& control, const std::string& text);
  bool getPressed(const xl::IRibbonControl& control);
  void mychecks(const xl::IRibbonControl& control, bool pressed);
  int dropDown1_Index(const xl::IRibbonControl& control);
  void dropDown1_click(const xl::IRibbonControl& control, const std::string& ID, int Index);
  void toggleButtons(const xl::IRibbonControl& control, bool pressed);
  bool toggleget_Pressed(const xl::IRibbonControl& control);

  // ----- xl::IAddinObject -----
  void OnConnection(xl::Application* application, xl::ConnectMode mode) override;
  void OnDisconnection(xl::DisconnectMode mode) override;
  void OnAddInsUpdate() override {}
  void OnStartupComplete() override {}
  void OnBeginShutdown() override {}
  std::string GetCustomUI(const std::string& ribbonId) override;
  bool HasMember(const std::string& name) const override;
  bool Invoke(const std::string& name, xl::InvokeKind kind, xl::DispatchCall& call,
              vb::Variant& result) override;
  void Release() override;

 private:
  ~QORTool();
  // The item lists of the two combo boxes.
  std::vector<std::string> groupItems;
  std::vector<std::string> keyItems;
};

}  // namespace qor
