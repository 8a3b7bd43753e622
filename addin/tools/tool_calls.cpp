/*
 * Fills a table of commands with the tools' entry points and hands it to the pending-calls module.
 * Commands that need a form are lambdas that open it when called, so installing creates no form.
 * The one-click commands are plain functions stored directly. Code that calls through the table
 * needs none of the form headers included here.
 */
#include "addin/tools/tool_calls.h"

#include "addin/frame/pending_calls.h"
#include "addin/tools/frm_book_merges.h"
#include "addin/tools/frm_book_split.h"
#include "addin/tools/frm_calendar.h"
#include "addin/tools/frm_cell_replace.h"
#include "addin/tools/frm_cell_same.h"
#include "addin/tools/cell_fill.h"
#include "addin/tools/frm_cell_single.h"
#include "addin/tools/frm_cell_splittofill.h"
#include "addin/tools/frm_celltofile.h"
#include "addin/tools/frm_checktool.h"
#include "addin/tools/frm_colorcount.h"
#include "addin/tools/frm_data_lookup_input.h"
#include "addin/tools/frm_input_customlist.h"
#include "addin/tools/frm_datamail_merges.h"
#include "addin/tools/frm_light_high.h"
#include "addin/tools/frm_light_cellcol_color.h"
#include "addin/tools/frm_sheet_merges.h"
#include "addin/tools/frm_sheet_split.h"
#include "addin/tools/one_click_cells.h"
#include "addin/tools/tool_dialogs.h"

namespace qor {

void InstallToolCalls() {
  // Every command is called without arguments, so a tool takes its input from its form or from the
  // host's current selection, window or sheet.
  pending::ToolCommands commands;
  commands.showSheetSplit = [] { tools::OpenToolDialog<Frm_sheet_split>(); };
  commands.showWorkbookSplit = [] { tools::OpenToolDialog<Frm_book_split>(); };
  commands.showDuplicateValues = [] { tools::OpenToolDialog<Frm_cell_replace>(); };
  commands.showKeywordHighlight = [] { tools::OpenToolDialog<Frm_light_high>(); };
  commands.showBanding = [] { tools::OpenToolDialog<Frm_light_cellcol_color>(); };
  commands.showWorkbookMerge = [] { tools::OpenToolDialog<Frm_book_Merges>(); };
  commands.showSheetMerge = [] { tools::OpenToolDialog<Frm_sheet_Merges>(); };
  commands.showRangeExport = [] { tools::OpenToolDialog<Frm_celltofile>(); };
  commands.showManualMerge = [] { tools::OpenToolDialog<Frm_DataMail_Merges>(); };
  // Modeless: the person can go on working in the sheet while the calendar is open. The check tool
  // below is opened the same way, the other forms with the default mode.
  commands.showDateEntry = [] { tools::OpenToolDialog<Frm_Calendar>(forms::vbModeless); };
  commands.showCustomListFill = [] { tools::OpenToolDialog<Frm_input_CustomList>(); };
  commands.showCheckTool = [] { tools::OpenToolDialog<Frm_CheckTool>(forms::vbModeless); };
  commands.showLookupFill = [] { tools::OpenToolDialog<Frm_data_Lookup_input>(); };
  commands.showColourStatistics = [] { tools::OpenToolDialog<Frm_Colorcount>(); };
  commands.showSameCells = [] { tools::OpenToolDialog<Frm_cell_same>(); };
  commands.showUniqueValues = [] { tools::OpenToolDialog<Frm_cell_single>(); };
  // No form is opened for these, though a command may still show a message or, like
  // DeleteAllShapes, ask before it acts.
  commands.convertToValues = tools::ConvertToValues;
  commands.convertNumbersToText = tools::ConvertNumbersToText;
  commands.setAllBorders = tools::SetAllBorders;
  commands.scrollActiveCellToTopLeft = tools::ScrollActiveCellToTopLeft;
  commands.deleteAllShapes = tools::DeleteAllShapes;
  commands.fillSequenceNumbers = tools::FillSequenceNumbers;
  commands.fillBlankCells = tools::FillBlankCells;
  commands.showSplitFill = [] { tools::OpenToolDialog<Frm_cell_splittofill>(); };
  // Stays last, after every assignment above, so that the table is handed over complete.
  pending::SetToolCommands(commands);
}

}  // namespace qor
