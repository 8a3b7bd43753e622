/*
 * Lets the user restrict which characters the selected cells accept, by turning one of three kinds
 * of rule into a custom validation formula. Loading the dialog restores the stored choice, and
 * clicking a kind makes it the only ticked one and records its index in Label2. The confirm button
 * stores the settings, hides the dialog and picks the rule by that index. The rule's method builds
 * a formula around the first selected cell, and ApplyRule sets it on the whole selection after a
 * Yes. The dialog then shows again, so several selections can be handled in turn.
 */
#include "addin/input/frm_input_reject.h"

#include <stdexcept>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/input/dialog_place.h"
#include "addin/input/live_input_settings.h"
#include "addin/input/validation_replace.h"
#include "common/resume_next.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/validation.h"

namespace qor {
namespace {

constexpr const char* kSection = "rejectinput";
constexpr const char* kBanSpecial = "禁止输入特殊字符";
constexpr const char* kBanListed = "禁止输入指定字符";
constexpr const char* kAllowListed = "仅允许输入指定字符";

// A text as it stands between the quotation marks of a formula: each quotation mark doubled.
std::string Literal(const std::string& text) { return vb::Replace(text, "\"", "\"\""); }

// A character searched by SEARCH as itself: its wildcards and "~" escaped.
std::string SearchedAsItself(const std::string& c) { return c == "*" || c == "?" || c == "~" ? "~" + c : c; }

// The address of the first cell of the selection's first area, without "$" (B3).
std::string FirstCellOfSelection() {
  // The callers evaluate this as an argument of ApplyRule, so a missing host or selection throws
  // before any question is asked, and the ResumeNext in Command1_Click takes the exception.
  xl::Application* host = State().HostApplication;
  if (host == nullptr) throw std::runtime_error("no host");
  const xl::Range selection = host->Selection();
  if (selection.IsNothing()) throw std::runtime_error("nothing selected");
  // Without "$" the reference is relative, so Excel shifts it for the other cells of the
  // selection; an absolute address would make every cell test the same one.
  return vb::Replace(selection.Cells(1, 1).Address(), "$", "");
}

// Replaces the selection's validation by the custom rule after the user's Yes, and reports it.
void ApplyRule(const std::string& formula, const std::string& question, const std::string& errorMessage,
               const std::string& result) {
  if (forms::MsgBox(question, forms::vbYesNo, "提示") != forms::vbYes) return;
  // The host pointer is not tested here because each caller has already run FirstCellOfSelection,
  // which throws when it is null.
  ReplaceValidation(State().HostApplication->Selection(), [&](const xl::Validation& v) {
    // The operator argument has no effect for a custom rule; the stop style is what makes Excel
    // refuse the entry instead of only warning.
    v.Add(xl::xlValidateCustom, xl::xlValidAlertStop, xl::xlBetween, formula);
    v.SetIgnoreBlank(true);
    v.SetInCellDropdown(true);
    v.SetInputTitle("");
    v.SetErrorTitle("限制输入");
    v.SetInputMessage("");
    v.SetErrorMessage(errorMessage);
    v.SetIMEMode(0);
    v.SetShowInput(true);
    v.SetShowError(true);
  });
  forms::MsgBox(result, forms::vbInformation, "提示");
}

constexpr const char* kQuestionSelected = "当前选中区域如已包含数据有效性验证，此操作将会删除原有数据验证，是否继续？";

}  // namespace

// MID with ROW(INDIRECT("1:"&LEN)) splits the entry into single characters, and SEARCH looks each
// up in the digits and letters. One character not found is an error that passes through
// SUMPRODUCT, so ISNUMBER gives FALSE: "a-1" fails at "-". SEARCH ignores case, so the lowercase
// letters cover capitals too. It would also read a typed * or ? as a wildcard and find it, hence
// the separate terms that refuse *, ? and ~.
std::string SpecialCharactersFormula(const std::string& r) {
  return "=AND(ISNUMBER(SUMPRODUCT(SEARCH(MID(" + r + ",ROW(INDIRECT(\"1:\"&LEN(" + r +
         "))),1),\"0123456789abcdefghijklmnopqrstuvwxyz\"))),NOT(OR(ISNUMBER(SUMPRODUCT(SEARCH(\"~*\"," + r +
         "))),ISNUMBER(SUMPRODUCT(SEARCH(\"~?\"," + r + "))) ,ISNUMBER(SUMPRODUCT(SEARCH(\"~~\"," + r + "))))))";
}

// Adds one COUNT term per character and requires the sum to be 0. COUNT skips the error of a
// character that is not found and gives 1 for one that is. For B3, "a*" without case sensitivity
// becomes =COUNT(SEARCH("a",B3))+COUNT(SEARCH("~*",B3))=0. A repeated character only repeats its
// term.
std::string BannedCharactersFormula(const std::string& r, const std::string& banned, bool caseSensitive) {
  std::string formula;
  for (const std::string_view ch : vb::Characters(banned)) {
    const std::string c(ch);
    // FIND knows no wildcards, so only the SEARCH branch escapes them; both double the quotation
    // marks, which would otherwise end the string inside the formula.
    const std::string term = caseSensitive ? "FIND(\"" + Literal(c) : "SEARCH(\"" + Literal(SearchedAsItself(c));
    formula += (formula.empty() ? "=COUNT(" : "+COUNT(") + term + "\"," + r + "))";
  }
  // With no characters given, the result is "=0", a constant false condition.
  return (formula.empty() ? "=" : formula + "=") + "0";
}

// Works like SpecialCharactersFormula, with the allowed text in place of the alphabet: each
// character of the entry must be found in it. The three closing terms refuse ~, * and ? in both
// case modes.
std::string AllowedCharactersFormula(const std::string& r, const std::string& allowed, bool caseSensitive) {
  return std::string("=AND(ISNUMBER(SUMPRODUCT(") + (caseSensitive ? "FIND" : "SEARCH") + "(MID(" + r +
         ",ROW(INDIRECT(\"1:\"&LEN(" + r + "))),1),\"" + Literal(allowed) +
         "\"))),NOT(ISNUMBER(SUMPRODUCT(SEARCH(\"~~\"," + r + ")))),NOT(ISNUMBER(SUMPRODUCT(SEARCH(\"~*\"," + r +
         ")))),NOT(ISNUMBER(SUMPRODUCT(SEARCH(\"~?\"," + r + ")))))";
}

Frm_input_reject::Frm_input_reject() : Form("Frm_input_reject") {
  LayFixedDialog(*this, "限制输入", 6240, 4440);
  StartUpPosition = forms::vbStartUpScreen;
  forms::Font font = Font;
  font.Name = "宋体";
  font.Size = 10.5;
  font.Charset = 134;
  SetFormFont(font);  // the window's font reaches the controls that have none of their own
  Frame1.Caption = "操作类型";
  Frame1.Move(120, 120, 6015, 3495);
  Picture1.BorderStyle = 0;
  Picture1.Container = "Frame1";
  Picture1.Font.Name = "宋体";
  Picture1.Font.Size = 9;
  Picture1.Move(100, 220, 5815, 3095);
  const char* kinds[] = {kBanSpecial, kBanListed, kAllowListed};
  const long tops[] = {180, 720, 1800};
  const long widths[] = {2295, 2175, 2295};
  const long optionTops[] = {160, 680, 1744};
  for (int i = 0; i <= 2; ++i) {
    Check2[i].Caption = kinds[i];
    Check2[i].Container = "Picture1";
    Check2[i].Move(260, tops[i], widths[i], 255);
    Option1[i].Caption = kinds[i];
    Option1[i].Container = "Picture1";
    Option1[i].Visible = false;
    Option1[i].Move(260, optionTops[i]);
  }
  forms::Shape* frames[] = {&Shape1, &Shape2};
  for (forms::Shape* shape : frames) {
    shape->Container = "Picture1";
    shape->BackStyle = 1;
    shape->FillColor = forms::vbButtonFace;
    shape->BorderColor = 0x808080;
  }
  Text1.Container = "Picture1";
  Text1.Move(740, 1216, 4935, 375);
  Text1.BorderStyle = 0;
  // Text1 has no border of its own, so the shape supplies it: it starts 20 further left and up and
  // is 40 wider (4975 against 4935). Move both together; Text2 and Shape2 are paired likewise.
  Shape1.Move(720, 1196, 4975, 430);
  Text2.Container = "Picture1";
  Text2.Move(740, 2272, 4935, 375);
  Text2.BorderStyle = 0;
  Shape2.Move(720, 2252, 4975, 405);
  Label1.Container = "Picture1";
  Label1.Caption = "注意：输入的文本将以单个字符为单位自动分割";
  Label1.Enabled = false;
  Label1.Move(720, 2805);
  Label1.AutoSize = true;
  // What lies in Picture1 takes its font.
  for (forms::Control* c : std::initializer_list<forms::Control*>{&Check2[0], &Check2[1], &Check2[2], &Option1[0],
                                                                   &Option1[1], &Option1[2], &Text1, &Text2, &Label1})
    c->Font = Picture1.Font;
  Check1.Caption = "区分大小写";
  Check1.Move(360, 3840, 1500, 375);
  Command1.Caption = "确定";
  Command1.Move(3240, 3840, 1215, 400);
  Command2.Caption = "取消";
  Command2.Move(4800, 3840, 1215, 400);
  Label2.Move(2160, 840);
  Label2.Visible = false;  // it only keeps the chosen kind; the frame lies over it
  forms::On(Check2, &forms::Control::Click, this, &Frm_input_reject::Check2_Click);
  forms::On(Command1, &forms::Control::Click, this, &Frm_input_reject::Command1_Click);
  forms::On(Command2, &forms::Control::Click, this, &Frm_input_reject::Command2_Click);
}

void Frm_input_reject::Form_Load() {
  // These values stand when a read fails; "100" ticks the first box.
  std::string kinds = "100", caseValue = "0", banned, allowed;
  ResumeNext([&] {
    // The keys must stay spelled exactly as in Command1_Click, or stored settings would no longer
    // be found.
    kinds = vb::Trim(ReadSetting(kSection, "Optvalue", "100"));
    caseValue = vb::Trim(ReadSetting(kSection, "checkvalue", "0"));
    banned = vb::Trim(ReadSetting(kSection, "rejectchr", ""));
    allowed = vb::Trim(ReadSetting(kSection, "accepychr", ""));
  });
  // One box per character of Optvalue; a missing or unreadable character leaves its box alone.
  for (int i = 0; i <= 2; ++i)
    ResumeNext([&] {
      if (static_cast<std::size_t>(i) >= kinds.size()) return;
      const char c = kinds[static_cast<std::size_t>(i)];
      if (c >= '0' && c <= '2') Check2[i].Value = c - '0';
    });
  ResumeNext([&] { Check1.Value = static_cast<int>(vb::Val(caseValue)); });
  Text1.Text = banned;
  Text2.Text = allowed;
}

// Makes the three check boxes act as one exclusive choice, and enables only the text box and case
// option that the chosen kind uses.
void Frm_input_reject::Check2_Click(int index) {
  // The switch's own clearing and ticking reach disabled boxes and are ignored.
  if (!Check2[index].Enabled()) return;
  Label2.Caption = std::to_string(index);
  for (int i = 0; i <= 2; ++i) {
    Check2[i].Enabled = false;
    Check2[i].Value = forms::vbUnchecked;
  }
  // Ticked again even if the click had just cleared it, so a kind cannot be switched off by
  // clicking it. This must come before the boxes are enabled, while the guard above still ignores
  // it.
  Check2[index].Value = forms::vbChecked;
  Text1.Enabled = index == 1;
  Text2.Enabled = index == 2;
  Check1.Enabled = index != 0;
  for (int i = 0; i <= 2; ++i) Check2[i].Enabled = true;
}

void Frm_input_reject::Command1_Click() {
  // Stored before the rule is tried, so the choices are kept even if the user answers No or the
  // rule fails. The second kind is stored as "010".
  WriteSetting(kSection, "Optvalue",
               std::to_string(Check2[0].Value()) + std::to_string(Check2[1].Value()) + std::to_string(Check2[2].Value()));
  WriteSetting(kSection, "checkvalue", std::to_string(Check1.Value()));
  WriteSetting(kSection, "rejectchr", Text1.Text());
  WriteSetting(kSection, "accepychr", Text2.Text());
  Hide();
  const double kind = vb::Val(Label2.Caption());
  // A failure while applying the rule ends here, so the dialog still comes back below.
  ResumeNext([&] {
    if (kind == 0) Data_active_set();
    else if (kind == 1) RefuseinputCharacter();
    else if (kind == 2) acceptinputCharacter();
  });
  Show(forms::vbModal);
}

// Settings are written only by Command1_Click, so edits made since then are dropped.
void Frm_input_reject::Command2_Click() { Unload(); }

bool Frm_input_reject::CaseSensitive() const { return Check1.Value() == forms::vbChecked; }

void Frm_input_reject::Data_active_set() {
  ApplyRule(SpecialCharactersFormula(FirstCellOfSelection()), kQuestionSelected, "禁止输入特殊字符！",
            "所选区域已禁止输入特殊字符");
}

void Frm_input_reject::RefuseinputCharacter() {
  // The list without duplicates is for the messages only; the formula is built from the text as
  // typed.
  const std::string banned = Text1.Text(), listed = FieldNames(banned);
  ApplyRule(BannedCharactersFormula(FirstCellOfSelection(), banned, CaseSensitive()), kQuestionSelected,
            "禁止输入指定字符：\r" + listed, "所选区域已禁止输入指定字符：\r\r" + listed);
}

void Frm_input_reject::acceptinputCharacter() {
  const std::string allowed = Text2.Text(), listed = FieldNames(allowed);
  ApplyRule(AllowedCharactersFormula(FirstCellOfSelection(), allowed, CaseSensitive()),
            "选中区域如已包含数据有效性验证，此操作将会删除原有数据验证，是否继续？", "仅允许输入指定字符：\r" + listed,
            "所选区域已经仅允许输入指定字符：\r\r" + listed);
}

// Joins the distinct characters with commas in order of first appearance. Without case sensitivity
// the first spelling stands for both: "aAb" gives "a,b", but "a,A,b" when case counts. Empty text
// gives an empty string.
std::string Frm_input_reject::FieldNames(const std::string& text) const {
  std::vector<std::string> listed;
  auto isListed = [&](const std::string& c) {
    for (const std::string& l : listed)
      if (l == c) return true;
    return false;
  };
  const bool exact = CaseSensitive();
  for (const std::string_view ch : vb::Characters(text)) {
    const std::string c(ch);
    if (isListed(c) || (!exact && (isListed(vb::LCase(c)) || isListed(vb::UCase(c))))) continue;
    listed.push_back(c);
  }
  std::string out;
  for (const std::string& c : listed) out += (out.empty() ? "" : ",") + c;
  return out;
}

void ShowInputReject() { forms::DefaultInstance<Frm_input_reject>().Show(forms::vbModal); }

}  // namespace qor
