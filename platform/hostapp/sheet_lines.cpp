// A person's sheet actions on the active workbook: renaming a sheet by its tab, inserting and
// deleting sheets, pasting a block of copied text. The host's rules refuse some of them with its own
// message box; the action is then left undone and the script goes on, as the person would.
#include <ostream>

#include "platform/forms/constants.h"
#include "platform/hostapp/host_session.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/paste_text.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/structure_protection.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace hostapp {
namespace {

// What the host says to a person who changes a locked cell of a protected sheet.
constexpr const char* kProtectedCellMessage =
    "您试图更改的单元格或图表位于受保护的工作表中。若要进行更改，请取消工作表保护。您可能需要输入密码。";

// The block of "paste REF ROW|ROW…" as written after REF and one blank: cells separated by tabs,
// rows by "|". One quoted word is taken without its quotes (for cells with leading or trailing
// blanks).
std::string BlockText(const ScriptLine& line) {
  if (line.words.size() == 3 && !line.words[2].empty() && line.text.back() == '"') return line.words[2];
  // The raw text after the verb and REF: the words split at tabs, which separate cells here.
  const std::string& text = line.text;
  std::size_t i = 0;
  for (int word = 0; word < 2 && i < text.size(); ++word) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool quoted = false;
    while (i < text.size() && (quoted || (text[i] != ' ' && text[i] != '\t'))) {
      if (text[i] == '"') quoted = !quoted;
      ++i;
    }
  }
  // One blank separates REF from the block; what follows it is the block (a first empty cell
  // starts with its tab).
  if (i < text.size()) ++i;
  return text.substr(i);
}

std::vector<std::vector<std::string>> SplitBlock(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  while (true) {
    std::size_t bar = text.find('|', start);
    std::string row = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    std::vector<std::string> cells;
    std::size_t cellStart = 0;
    while (true) {
      std::size_t tab = row.find('\t', cellStart);
      cells.push_back(row.substr(cellStart, tab == std::string::npos ? std::string::npos : tab - cellStart));
      if (tab == std::string::npos) break;
      cellStart = tab + 1;
    }
    rows.push_back(std::move(cells));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return rows;
}

}  // namespace

void HostSession::Refuse(const std::string& text) {
  UiModule().MsgBox(text == xl::kProtectedCellText ? kProtectedCellMessage : text, app_->Name(),
                    forms::vbOKOnly + forms::vbExclamation);
}

bool HostSession::RunSheetAction(const ScriptLine& line, std::string& error) {
  const std::string& verb = line.words[0];
  const std::size_t args = line.words.size() - 1;
  if ((verb == "rename" && args != 2) || (verb == "addsheet" && args > 1) || (verb == "delsheet" && args != 1) ||
      (verb == "paste" && args < 2)) {
    error = verb == "rename"     ? "rename takes a sheet name and its new name"
            : verb == "addsheet" ? "addsheet takes at most the new sheet's name"
            : verb == "delsheet" ? "delsheet takes a sheet name"
                                 : "paste takes a cell and the rows to paste";
    return false;
  }
  xl::Workbook* wb = RequireWorkbook(error);
  if (wb == nullptr) return false;
  xl::Sheet* sheet = nullptr;
  if (verb == "rename" || verb == "delsheet") {
    sheet = wb->FindSheet(line.words[1]);
    if (sheet == nullptr) {
      error = "the workbook " + wb->Name() + " has no sheet " + line.words[1];
      return false;
    }
  }
  try {
    // A protected structure refuses every change of sheets by the model's own rule; a rename is
    // refused by the same rule before the name is looked at.
    if (verb == "rename") xl::RequireStructureUnprotected(*wb);
    if (verb == "rename") {
      sheet->SetName(line.words[2]);
    } else if (verb == "addsheet") {
      xl::Worksheet& added = wb->AddWorksheet();
      // The new tab is renamed as a person types its name; a refused name leaves it as inserted.
      if (args == 1) added.SetName(line.words[1]);
    } else if (verb == "delsheet") {
      sheet->Delete();
    } else {
      // The person selects the cell to paste at (as for typing), then pastes.
      xl::Range target = app_->GetRange(line.words[1]).Cells(1, 1);
      if (app_->ActiveSheet() != &target.Parent()) target.Parent().Activate();
      bool inSelection = false;
      for (const xl::Area& a : target.Parent().View().selection)
        if (a.Contains(target.Row(), target.Column())) inSelection = true;
      if (!inSelection) target.Select();
      xl::PasteText(target, SplitBlock(BlockText(line)));
    }
  } catch (const xl::HostError& e) {
    Refuse(e.what());
  }
  return true;
}

}  // namespace hostapp
