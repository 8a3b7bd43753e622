// The two merges of the dialog "工作薄合并": every sheet of each chosen file into the active workbook,
// or the rows of every sheet stacked on one sheet.
#include <algorithm>
#include <map>
#include <set>

#include "addin/tools/block_stack.h"
#include "addin/tools/dialog_idioms.h"
#include "addin/tools/frm_book_merges.h"
#include "addin/tools/merge_sources.h"
#include "addin/tools/sheet_extent.h"
#include "common/resume_next.h"
#include "platform/system/vbtime.h"
#include "platform/vb/dates.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using tools::Host;

namespace {

// The worksheet at position k of a source, nullptr for a chart sheet (charts take no part) and for
// a sheet that holds nothing. Its hidden rows are shown, as the merge copies them.
xl::Worksheet* SourceSheet(xl::Workbook& source, long k) {
  xl::Sheet& sheet = source.SheetAt(k);
  if (!sheet.IsWorksheet()) return nullptr;
  auto& ws = static_cast<xl::Worksheet&>(sheet);
  if (tools::HoldsNothing(ws)) return nullptr;
  ResumeNext([&] { ws.Cells().EntireRow().SetHidden(false); });
  return &ws;
}

}  // namespace

// Each source sheet is either copied as a new sheet to the front of the active workbook or, with
// Check3 ticked and its name already taken, appended to the sheet of that name. Returns an empty
// text when the run reached its end, else the message of the block that stopped it.
std::string Frm_book_Merges::booktobook() {
  xl::Application& host = Host();
  host.SetScreenUpdating(false);
  xl::Workbook* target = host.ActiveWorkbook();
  const long h = HeaderRows();
  const long f = FooterRows();
  // Starts with the workbook's own sheet names and grows by two names per copied sheet, the one it
  // had in its file and the one the copy bears, so that sheets of later files are matched against
  // both.
  std::set<std::string> taken;
  for (const auto& sheet : target->Sheets()) taken.insert(sheet->Name());
  // The name each copied sheet took, by the name it had in its file: a later sheet of that name is
  // appended to the copy.
  std::map<std::string, std::string> copiedAs;
  // Serves as the message and as the stop flag: both loops test it, so the source in hand is still
  // closed before the run ends.
  std::string stopped;
  for (int i = 0; i < List2.ListCount() && stopped.empty(); ++i) {
    const std::string item = List2.List(i);
    xl::Workbook* source = sources_->Open(SourcePath(item), item);
    if (source == nullptr) continue;
    const long count = source->SheetCount();
    for (long k = 1; k <= count && stopped.empty(); ++k) {
      // A return inside this lambda leaves only the sheet in hand; the loop goes on with the next
      // k unless stopped was set.
      ResumeNext([&] {
        xl::Worksheet* s = SourceSheet(*source, k);
        if (s == nullptr) return;
        const long rows = tools::LastUsedRow(*s);
        const long columns = tools::LastUsedColumn(*s);
        xl::Worksheet* received = nullptr;
        tools::PlacedCells merged;
        if (Ticked(Check3) && taken.count(s->Name()) != 0) {
          auto alias = copiedAs.find(s->Name());
          // If Sheet1 of the first file was copied and renamed, Sheet1 of the second file is found
          // in taken, and copiedAs leads to the renamed copy. A name without an entry there
          // belongs to a sheet the workbook had before the run.
          xl::Sheet* same = target->FindSheet(alias != copiedAs.end() ? alias->second : s->Name());
          if (same == nullptr || !same->IsWorksheet()) return;
          auto& t = static_cast<xl::Worksheet&>(*same);
          received = &t;
          if (tools::HoldsNothing(t)) {
            s->Cells().Copy(t.Cells(1, 1));
            merged.Add(xl::Area{1, 1, rows, columns});
          } else if (!tools::FooterFits(rows, f)) {
            sources_->NotMerged(item + "/" + s->Name());
            return;
          } else {
            try {
              // The start row is measured afresh on the receiving sheet for each block, so it
              // counts the rows appended from earlier files.
              tools::PlaceBlock(*s, t, false, tools::NextBlockRow(t, tools::LowestFilledRow(t), f), h, rows, columns,
                                false, merged);
            } catch (const tools::BlockPastLastRow& stop) {
              stopped = tools::PastLastRowText(item + "/" + s->Name(), stop);
              return;
            }
          }
        } else {
          // Read before copying, since the copy may bear another name, while sheets of later files
          // are looked up by this one.
          const std::string original = s->Name();
          taken.insert(original);
          s->Copy(&target->SheetAt(1));
          // The copy was inserted before the first sheet, so it is now at position 1. Later copies
          // go in front of it, which leaves the copied sheets in reverse order.
          auto& copy = static_cast<xl::Worksheet&>(target->SheetAt(1));
          received = &copy;
          if (Ticked(Check5)) {
            std::string name = vb::Replace(item + "," + copy.Name(), "/", "-");
            if (taken.count(name) != 0) name += vb::GeneralDateText(vb::Now().AsDateSerial());
            ResumeNext([&] { copy.SetName(name); });
          }
          taken.insert(copy.Name());
          // Takes the name the copy really bears, not the one asked for, so the lookup by
          // FindSheet works whether or not the renaming took effect.
          copiedAs[original] = copy.Name();
          merged.Add(copy.UsedRange().FirstArea());
        }
        // Called per source sheet because merged holds only the cells just placed on this one
        // receiving sheet.
        KeepFormulasAndFormats(*received, merged);
      });
    }
    sources_->Close(source);
    ResumeNext([&] { target->Activate(); });
  }
  host.SetScreenUpdating(true);
  return stopped;
}

// Stacks the blocks on the active sheet, so the start row, the label column and the noted cells
// carry over from sheet to sheet and from file to file.
std::string Frm_book_Merges::booktosheet() {
  xl::Application& host = Host();
  host.SetScreenUpdating(false);
  xl::Workbook* target = host.ActiveWorkbook();
  xl::Worksheet* receiving = host.ActiveWorksheet();
  if (receiving == nullptr) return "";
  const long h = HeaderRows();
  const long f = FooterRows();
  // Ticking either Check4 or Check1 is enough to switch from pasting values to the host's copy.
  const bool valuesOnly = !Ticked(Check4) && !Ticked(Check1);
  const bool labels = Ticked(Check5);
  long lastRow = 0;
  tools::LabelColumn label;
  tools::PlacedCells merged;
  std::string stopped;
  for (int i = 0; i < List2.ListCount() && stopped.empty(); ++i) {
    const std::string item = List2.List(i);
    xl::Workbook* source = sources_->Open(SourcePath(item), item);
    if (source == nullptr) continue;
    const long count = source->SheetCount();
    ResumeNext([&] { target->Activate(); });
    for (long k = 1; k <= count && stopped.empty(); ++k) {
      ResumeNext([&] {
        xl::Worksheet* s = SourceSheet(*source, k);
        if (s == nullptr) return;
        const long d = tools::LastUsedRow(*s);
        const long e = tools::LastUsedColumn(*s);
        if (!tools::FooterFits(d, f)) {
          sources_->NotMerged(item + "/" + s->Name());
          return;
        }
        // lastRow never goes down here, so a value set from the used range of a first block still
        // holds if the lowest filled row is higher up.
        lastRow = std::max(lastRow, tools::LowestFilledRow(*receiving));
        // A receiving sheet filled no lower than row 1 gets the block whole at A1, header
        // included. With h = 0 no block is first, but rows h + 1 to d are then the whole block
        // anyway.
        const bool first = h > 0 && lastRow == 1;
        const long at = tools::NextBlockRow(*receiving, lastRow, f);
        bool placed = false;
        try {
          placed = tools::PlaceBlock(*s, *receiving, first, at, h, d, e, valuesOnly, merged);
        } catch (const tools::BlockPastLastRow& stop) {
          stopped = tools::PastLastRowText(item + "/" + s->Name(), stop);
          return;
        }
        if (!placed || !labels) return;
        const std::string text = item + "/" + s->Name();
        if (first && !valuesOnly) {
          // A first block copied whole sets the last row and the label column afresh.
          lastRow = tools::LastUsedRow(*receiving);
          // Set after the block is placed, so its columns are counted: a last used column 6 gives
          // label column 10. A later block 12 columns wide reaches that column, and ForBlock moves
          // the labels to column 14 from then on.
          label.Set(tools::LastUsedColumn(*receiving) + 4);
          tools::WriteLabel(*receiving, label.ForBlock(e), 1, lastRow, text, merged);
          return;
        }
        if (!label.IsSet()) label.Set(tools::LastUsedColumn(*receiving) + 4);
        // Covers the same rows PlaceBlock filled: with h = 1, d = 10 and at = 11, the nine rows 11
        // to 19, or rows 1 to 10 for a first block.
        tools::WriteLabel(*receiving, label.ForBlock(e), first ? 1 : at, first ? d : d - h, text, merged);
      });
    }
    sources_->Close(source);
    ResumeNext([&] { target->Activate(); });
  }
  // Once for the whole run, since all blocks and labels lie on the one receiving sheet.
  KeepFormulasAndFormats(*receiving, merged);
  host.SetScreenUpdating(true);
  return stopped;
}

}  // namespace qor
