// The members of QORTool that the host finds by name: the eleven Boolean properties and the ribbon
// callbacks. Each entry unpacks the host's arguments into the member's own parameters; no exception
// leaves a member towards the host.
#include <functional>
#include <map>

#include "addin/frame/qor_tool.h"
#include "platform/vb/convert.h"

namespace qor {
namespace {

using Method = std::function<vb::Variant(QORTool&, xl::DispatchCall&)>;

// A call that carries no control gets a shared empty one, so the callbacks can take a reference
// and need no null check. It is static because the reference must outlive this function.
const xl::IRibbonControl& Control(const xl::DispatchCall& call) {
  static const xl::RibbonControl none("", "");
  return call.control != nullptr ? *call.control : none;
}
// An index past the end of the argument list gives an Empty Variant instead of an out-of-range
// read, so a call with too few arguments still gets as far as the conversion.
vb::Variant Arg(const xl::DispatchCall& call, std::size_t i) {
  return i < call.args.size() ? call.args[i] : vb::Variant();
}
// A missing, Empty or Null argument becomes an empty string without asking CStr. Other types go
// through CStr, and an exception from it ends in the catch of Invoke.
std::string TextArg(const xl::DispatchCall& call, std::size_t i) {
  vb::Variant v = Arg(call, i);
  return v.IsString() ? v.AsString() : (v.IsEmpty() || v.IsNull() ? std::string() : vb::CStr(v));
}
// No default is chosen here: a missing argument reaches CInt as Empty, and a conversion that
// throws ends the call before the callback runs.
int IntArg(const xl::DispatchCall& call, std::size_t i) { return vb::CInt(Arg(call, i)); }
bool BoolArg(const xl::DispatchCall& call, std::size_t i) { return vb::CBool(Arg(call, i)); }

// Pointers to members let one entry serve both reading and writing in Invoke. Names are matched
// exactly, including their case.
const std::map<std::string, bool QORTool::*>& Properties() {
  static const std::map<std::string, bool QORTool::*> table = {
      {"bMail", &QORTool::bMail},
      {"bPrint", &QORTool::bPrint},
      {"bTool", &QORTool::bTool},
      {"bFavorites", &QORTool::bFavorites},
      {"bhelp", &QORTool::bhelp},
      {"togetege_Pressed", &QORTool::togetege_Pressed},
      {"bData", &QORTool::bData},
      {"bSave", &QORTool::bSave},
      {"bAI", &QORTool::bAI},
      {"comBo_change", &QORTool::comBo_change},
      {"hiderow_Pressed", &QORTool::hiderow_Pressed},
  };
  return table;
}

// Control and ribbon travel in fields of their own, so args[0] is the first parameter after the
// control: dropDown1_click takes its ID from index 0 and its Index from 1. Callbacks without a
// result return an Empty Variant. The callback names in the ribbon XML must equal these keys; a
// name changed on one side alone is no longer found.
const std::map<std::string, Method>& Methods() {
  static const std::map<std::string, Method> table = {
      {"IRibbonExtensibility_GetCustomUI",
       [](QORTool& t, xl::DispatchCall& c) { return vb::Variant(t.IRibbonExtensibility_GetCustomUI(TextArg(c, 0))); }},
      {"GetImage", [](QORTool& t, xl::DispatchCall& c) { return t.GetImage(Control(c)); }},
      {"mybuttons", [](QORTool& t, xl::DispatchCall& c) { t.mybuttons(Control(c)); return vb::Variant(); }},
      {"scjbtn_Click", [](QORTool& t, xl::DispatchCall& c) { t.scjbtn_Click(Control(c)); return vb::Variant(); }},
      {"rxiRibbonUI_onLoad", [](QORTool& t, xl::DispatchCall& c) { t.rxiRibbonUI_onLoad(c.ribbon); return vb::Variant(); }},
      {"SampleGroup4_getLabel", [](QORTool& t, xl::DispatchCall& c) { return vb::Variant(t.SampleGroup4_getLabel(Control(c))); }},
      {"SampleGroup5_getLabel", [](QORTool& t, xl::DispatchCall& c) { return vb::Variant(t.SampleGroup5_getLabel(Control(c))); }},
      {"rxmSepAuthors71", [](QORTool& t, xl::DispatchCall& c) { return vb::Variant(t.rxmSepAuthors71(Control(c))); }},
      {"groupGetVisible", [](QORTool& t, xl::DispatchCall& c) { return vb::Variant(t.groupGetVisible(Control(c))); }},
      {"button_change", [](QORTool& t, xl::DispatchCall& c) { return vb::Variant(t.button_change(Control(c))); }},
      {"Combo510_getText", [](QORTool& t, xl::DispatchCall& c) { return vb::Variant(t.Combo510_getText(Control(c))); }},
      {"Combo510_Change", [](QORTool& t, xl::DispatchCall& c) { return vb::Variant(t.Combo510_Change(Control(c), TextArg(c, 0))); }},
      {"Combo510GetItemLabel", [](QORTool& t, xl::DispatchCall& c) { return t.Combo510GetItemLabel(Control(c), IntArg(c, 0)); }},
      {"Combo510GetItemCount", [](QORTool& t, xl::DispatchCall& c) { return t.Combo510GetItemCount(Control(c)); }},
      {"Combo511_getText", [](QORTool& t, xl::DispatchCall& c) { return vb::Variant(t.Combo511_getText(Control(c))); }},
      {"Combo511GetLabel", [](QORTool& t, xl::DispatchCall& c) { return vb::Variant(t.Combo511GetLabel(Control(c))); }},
      {"Combo511GetItemLabel", [](QORTool& t, xl::DispatchCall& c) { return t.Combo511GetItemLabel(Control(c), IntArg(c, 0)); }},
      {"Combo511GetItemCount", [](QORTool& t, xl::DispatchCall& c) { return t.Combo511GetItemCount(Control(c)); }},
      {"Combo511_Change", [](QORTool& t, xl::DispatchCall& c) { return vb::Variant(t.Combo511_Change(Control(c), TextArg(c, 0))); }},
      {"getPressed", [](QORTool& t, xl::DispatchCall& c) { return vb::Variant(t.getPressed(Control(c))); }},
      {"mychecks", [](QORTool& t, xl::DispatchCall& c) { t.mychecks(Control(c), BoolArg(c, 0)); return vb::Variant(); }},
      {"dropDown1_Index", [](QORTool& t, xl::DispatchCall& c) { return vb::Variant(t.dropDown1_Index(Control(c))); }},
      {"dropDown1_click", [](QORTool& t, xl::DispatchCall& c) { t.dropDown1_click(Control(c), TextArg(c, 0), IntArg(c, 1)); return vb::Variant(); }},
      {"toggleButtons", [](QORTool& t, xl::DispatchCall& c) { t.toggleButtons(Control(c), BoolArg(c, 0)); return vb::Variant(); }},
      {"toggleget_Pressed", [](QORTool& t, xl::DispatchCall& c) { return vb::Variant(t.toggleget_Pressed(Control(c))); }},
  };
  return table;
}

}  // namespace

// Looks in the same two tables as Invoke, so both agree on which names exist. The kind of call is
// not considered: a method name is reported here although Invoke refuses a PropertyPut on it.
bool QORTool::HasMember(const std::string& name) const {
  return Methods().count(name) != 0 || Properties().count(name) != 0;
}

// False means that the name is unknown or that a method was addressed as a property to be set. A
// member that was found but threw still answers true, with an Empty result.
bool QORTool::Invoke(const std::string& name, xl::InvokeKind kind, xl::DispatchCall& call,
                     vb::Variant& result) {
  result = vb::Variant();
  try {
    if (auto p = Properties().find(name); p != Properties().end()) {
      // Any kind other than PropertyPut reads the flag.
      if (kind == xl::InvokeKind::PropertyPut) {
        // The conversion comes before the assignment, so a value that BoolArg cannot convert
        // leaves the property as it was.
        this->*(p->second) = BoolArg(call, 0);
      } else {
        result = this->*(p->second);
      }
      return true;
    }
    auto m = Methods().find(name);
    if (m == Methods().end() || kind == xl::InvokeKind::PropertyPut) return false;
    result = m->second(*this, call);
    return true;
  } catch (...) {
    // A failing callback answers its neutral value; the host never sees the failure.
    result = vb::Variant();
    return true;
  }
}

}  // namespace qor
