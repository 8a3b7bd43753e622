// Frm_Query "查询": the query dialog over the active sheet. It finds the table behind the sheet, offers
// its fields in four condition rows, a date range and a list of the values already stored in a
// chosen field, and its button "查询" hands each query to one of five executors, which read the
// dialog's controls and rewrite the active sheet with the rows found. It stays open until "关闭".
#pragma once

#include <string>
#include <vector>

#include "addin/records/store/sheet_kind.h"
#include "platform/forms/form.h"
#include "platform/vb/variant.h"

namespace qor {

// One condition row that takes part in a query: a chosen field and a non-empty text.
struct ConditionRow {
  int row = 0;
  std::string field;  // the field list's text
  int listIndex = -1;
  std::string text;
};

class Frm_Query : public forms::Form {
 public:
  Frm_Query();

  // The block's background first: the heading is drawn over its top edge.
  forms::Shape Shape1{this, "Shape1"};
  forms::Label Label25{this, "Label25"};  // 字段名称
  forms::Frame Frame1{this, "Frame1"};          // holds the condition block
  forms::PictureBox Picture1{this, "Picture1"};
  forms::ControlArray<forms::ComboBox> Combo1{this, "Combo1", 0, 3};
  forms::ControlArray<forms::TextBox> Text1{this, "Text1", 0, 3};
  forms::ControlArray<forms::Shape> Shape2{this, "Shape2", 0, 3};
  forms::ControlArray<forms::Shape> Shape3{this, "Shape3", 0, 6};
  // The date range: the switch, the date field, start and end as year, month and day boxes with
  // a spinner each (1 and 4 years, 2 and 5 months, 3 and 6 days).
  forms::Frame Frame2{this, "Frame2"};
  forms::PictureBox Picture2{this, "Picture2"};
  forms::CheckBox Check1{this, "Check1"};
  forms::ComboBox Combo2{this, "Combo2"};
  forms::ControlArray<forms::TextBox> Text2{this, "Text2", 1, 6};
  forms::ControlArray<forms::ScrollBar> VScrol1{this, "VScrol1", 1, 6};
  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 7};
  forms::CheckBox Check2{this, "Check2"};        // 展开>
  forms::CommandButton Command1{this, "Command1"};  // 查询
  forms::CommandButton Command2{this, "Command2"};  // 关闭
  forms::ListBox List1{this, "List1"};
  forms::Label Label2{this, "Label2"};  // the condition row whose field was chosen last

  // The sheet queried (the executors' table) and its kind, classified once at load.
  std::string QuerySheetName;
  SheetKind QuerySheetKind = NotRecordSheet;

  // "now": the last day of the date's month; "before": of the month before; otherwise the zero date.
  vb::Variant monthlastday(const vb::Variant& date, const std::string& mode) const;

  // The five executors; each reads the dialog and rewrites the active sheet.
  void Frm_mail_query(std::string& databasePath);
  void Frm_size_name_query(std::string& sheetName);
  void Frm_base_query(std::string& dataFile);
  void Frm_rules_query(std::string& dataFile);
  void Frm_manydata_query(std::string& dataFile, const vb::Variant& columns);

 protected:
  void Form_Load() override;
  void Combo1_Click(int index);
  void List1_Click();
  void Check2_Click();
  void Command1_Click();
  void Command2_Click();
  // Date range.
  void Check1_Click();
  void VScrol1_Change(int index);
  void Text2_Change(int index);

 private:
  void LayOut();
  bool LoadFieldLists(const std::string& database);
  void AddFields(const std::vector<std::string>& fields, long upperBound);
  void SetDateDefaults();
  void RunQuery();
  void Frm_value_list(int row);

  // The rows that take part in a query, rows 0 to lastRow.
  std::vector<ConditionRow> FilledConditionRows(int lastRow = 3) const;
  // The start and end of the date range as serials; raises when a line is no date.
  double DateOfLine(int firstField) const;

  // Date range steps.
  bool SetDateField(int index, const std::string& text);
  void RecheckDay(int dayField);
  void CheckDateRange();

  bool choosingField_ = false;
};

}  // namespace qor
