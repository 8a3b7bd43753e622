// What the input rule dialog and the output rule dialog share: the group, key, title and record
// lists, the template, cell and picture boxes, picking a cell or area through the host's
// cell-reference input box, the continuous walk over every item, the folder picker, writing the
// rule rows onto the rule sheet of the active workbook and the window place kept in [DataInputSet].
//
// Both dialogs are modeless and on top; they hide themselves while the host's input box, the
// folder picker or one of their refusals is up. Each action works on the rule sheet of the active
// workbook of that moment.
#pragma once

#include <string>

#include "platform/forms/form.h"
#include "platform/vb/variant.h"

namespace qor {

// What tells the two dialogs apart.
struct RuleDialogKind {
  std::string ruleSheet;       // 录入规则设置 or 输出规则设置
  std::string templateList;    // 录入模板清单 or 输出模板清单
  std::string templateFolder;  // 录入模板 or 输出模板 in the data folder
  std::string leftKey;         // keys of [DataInputSet] that keep the window place
  std::string topKey;
  long designLeft = 0;
  long designTop = 0;
};

class RuleSetupDialog : public forms::Form {
 public:
  RuleSetupDialog(std::string formName, RuleDialogKind kind);

  forms::Label Label0{this, "Label0"};  // 模板
  forms::Label Label3{this, "Label3"};  // 分组
  forms::Label Label4{this, "Label4"};  // the key caption
  forms::Label Label1{this, "Label1"};  // 标题
  forms::Label Label2{this, "Label2"};  // 记录
  forms::Label Label5{this, "Label5"};  // 单元格
  forms::Label Label6{this, "Label6"};  // 图片路径
  forms::ComboBox Combo3{this, "Combo3"};
  forms::ComboBox Combo4{this, "Combo4"};
  forms::ComboBox Combo1{this, "Combo1"};
  forms::ComboBox Combo2{this, "Combo2"};
  // 模板 (0), 单元格 (1), 图片路径 (2), each on its grey frame.
  forms::ControlArray<forms::TextBox> Text1{this, "Text1", 0, 2};
  forms::ControlArray<forms::Shape> Shape1{this, "Shape1", 0, 2};
  forms::CheckBox Check1{this, "Check1"};
  forms::CommandButton Command5{this, "Command5"};

  // The caption the user gave the key column; every message names the key by it.
  const std::string& KeyCaption() const { return keyCaption_; }

 protected:
  void Form_Load() override;
  void Combo3_Click();
  void Combo4_Click();
  void Combo1_Click();
  void Combo2_Click();
  void Text1_Click(int index);
  void Command5_Click();

  // Places of the dialog's controls, top to bottom, with the labels from labelLeft, and its closing
  // button's.
  void LayOut(long buttonTop, long labelLeft = 120);
  // Writes the window place to [DataInputSet] of the program folder's settings file.
  void SaveWindowPlace();

  // ---- what differs between the two dialogs ----
  // Load stops without a settings file (input) or goes on with the default captions (output).
  virtual bool NeedsSettingsFileToLoad() const = 0;
  // The message when 项目明细规则 shows no columns.
  virtual void TellNoItemColumns() = 0;
  // The message when the key's template file is missing.
  virtual void TellTemplateFileMissing() = 0;
  // The message when an item is clicked while the template box is empty.
  virtual void TellNoTemplateChosen() = 0;
  // After the template box is filled: the output dialog sets up the boxes for the template type.
  virtual void TemplateChosen(const std::string& /*templateFile*/) {}
  // After the template and the rule sheet are open: load the rules, apply widths, …
  virtual void RuleSheetOpened(const std::string& key, const std::string& group, bool byGroup) = 0;
  // "添加" refused under the current record operation, once the rule's own checks have passed (the
  // output dialog outside 保存 and 修改).
  virtual bool RefuseAdding() { return false; }

  // ---- shared steps ----
  // The title list: the columns of 项目明细规则 but the last three, with the user's captions when
  // asked for. False when the table shows no columns.
  bool FillTitleList(const std::string& systemDatabase, bool withCaptions);
  // The record list: the alias of each item row of the name (all keys for an empty name), and
  // "记录更多" when any of them is multi-row.
  void FillRecordList(const std::string& systemDatabase, const std::string& key);
  // Fills the group list with every group and the key list with every key.
  void FillGroupsAndKeys(const std::string& systemDatabase);
  // The full path of a template file in the dialog's template folder.
  std::string TemplatePath(const std::string& templateFile) const;
  // The name rule rows are written under: the group for a key entered by group, else the key.
  std::string NameForRules(const std::string& systemDatabase);
  const RuleDialogKind& Kind() const { return kind_; }

 private:
  void PlaceWindow();
  // Before an item list is filled: a key and a template must be chosen; the first missing one is
  // told and false returned.
  bool KeyAndTemplateChosen();
  // Asks for the cell or area of one item; false when the picked range is refused (the walk ends).
  // *address is empty when the box was cancelled.
  bool AskItemRange(const std::string& prompt, const std::string& title, bool block, bool singleShapeOnly,
                    std::string* address);
  void PickCell();
  void RunContinuousWalk();
  void PickPictureFolder();
  // The row values of the chosen item with the boxes' texts.
  bool WriteRuleRow(const std::string& nameForRules, bool overwrite);
  void ShowAgain();

  RuleDialogKind kind_;
  std::string keyCaption_ = "主键";
};

}  // namespace qor
