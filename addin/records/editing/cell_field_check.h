// The definition check of one cell of the sheet validation: does the value fit the field of the
// record table that will hold it — its declared type, a filled key not stored yet, an empty cell,
// the field's length? A finding clears SheetDataFits and, as the alert flags say, becomes the
// cell's comment and gives it the mismatch fill; a cell without finding loses both marks.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "addin/records/store/stored_keys.h"
#include "platform/vb/variant.h"

namespace db {
class Connection;
class Transaction;
}

namespace qor {

// True while no cell of the current validation run has a definition finding.
bool& SheetDataFits();

// What the cell checks of one run share: the record database (with one connection for the stored-key
// lookups), the blank option of the data options and the host's comment line separator.
class FieldCheckRun {
 public:
  // Reads the record database path, the blank option and the host name now.
  FieldCheckRun();
  ~FieldCheckRun();
  FieldCheckRun(const FieldCheckRun&) = delete;
  FieldCheckRun& operator=(const FieldCheckRun&) = delete;

  bool BlankFits() const { return blankFits_; }
  const std::string& Separator() const { return separator_; }
  // Whether table T of the record database has no row whose field F holds the text in any letter case
  // (StoredKeys); raises when the lookup fails. The lookups of a run share one connection and one read
  // transaction, and the names of each table and field are checked once.
  bool IsNewKey(const std::string& table, const std::string& field, const std::string& text);

 private:
  std::string recordDatabase_;
  bool blankFits_ = false;
  std::string separator_;
  std::unique_ptr<db::Connection> connection_;
  std::unique_ptr<db::Transaction> reading_;
  std::map<std::string, StoredKeys> lookups_;  // table and field → its key lookup
};

// itemRows: the key's item rows (column, row). columns: the record table's column list as
// GetQueryColumns gives it. On an input sheet (kinds 2 and 5) an item number above 0 names the
// field; otherwise the column does. A field outside the key's items is neither checked nor marked.
void CheckCellFieldByItem(const vb::Variant& value, long row, int column, const vb::Variant& itemRows,
                          const vb::Variant& colourRows, const std::string& alertFlags, const std::string& sheetName,
                          const vb::Variant& columns, int kind, int itemNumber);
void CheckCellFieldByItem(FieldCheckRun& run, const vb::Variant& value, long row, int column, long itemCount,
                          const vb::Variant& colourRows, const std::string& alertFlags, const std::string& sheetName,
                          const vb::Variant& columns, int kind, int itemNumber);

// Checks the value against field (itemIndex) of the column list and marks cell (row, column) of the
// named sheet.
void CheckCellAgainstField(const vb::Variant& value, long row, int column, const vb::Variant& colourRows,
                           const std::string& alertFlags, const std::string& sheetName, const vb::Variant& columns,
                           int kind, int itemIndex);
void CheckCellAgainstField(FieldCheckRun& run, const vb::Variant& value, long row, int column,
                           const vb::Variant& colourRows, const std::string& alertFlags, const std::string& sheetName,
                           const vb::Variant& columns, int kind, int itemIndex);

// The finding text of a value for field (itemIndex): empty when it fits. Marks nothing.
std::string FieldFinding(FieldCheckRun& run, const vb::Variant& value, const std::string& sheetName,
                         const vb::Variant& columns, int kind, int itemIndex);

}  // namespace qor
