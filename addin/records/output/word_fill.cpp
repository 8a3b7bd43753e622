/*
 * Fills one group's open word document by replacing bracketed placeholders with item definitions
 * and record values, then saves it, prints it or turns it into a PDF as the run asks, and closes
 * it. The multi-line item rules are settled first, because they decide whether the record block is
 * filled; the item tables can still change that, so they come before it. Searches and cell
 * look-ups share the application's single selection, which each search has to place anew. When
 * rows do not fit a table, the word processor is quit and the run ends. Placeholders left over are
 * counted while the document is still open and reported after saving.
 */
#include "addin/records/output/word_fill.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <functional>

#include "addin/frame/addin_state.h"
#include "addin/records/output/record_block.h"
#include "addin/records/output/report_files.h"
#include "addin/records/output/run_refusal.h"
#include "addin/records/output/sheet_fill.h"
#include "addin/records/output/value_formatting.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/sheet_kind.h"
#include "addin/records/templates/record_file_list.h"
#include "common/db_access.h"
#include "common/file_helpers.h"
#include "common/notice.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/system/files.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"

namespace qor {
namespace {

constexpr const char* kPdfFailed = "生成PDF出错，本机无此功能";
constexpr const char* kBlockMarker = "【记录更多】";

// Where a placeholder stands: its cell and its table's size.
struct PlaceholderCell {
  // Row, column and sizes are read from the selection; table is found afterwards by look-up and
  // stays 0 when no template table holds the placeholder there.
  long row = 0, column = 0, rowCount = 0, columnCount = 0, table = 0;
};

// What one group's fill works with besides the run's values.
struct WordFillState {
  WordGroupFill& fill;
  vb::Variant keyItemRules;
  vb::Variant multiLineItemRules;
  // Position from 1 of the first multi-line item, 0 for none. At 0 the item tables skip their size
  // test for extra rows and the record block is not filled.
  int firstMultiLineItem = 0;
  bool keyHasMultiLineItems = false;
  // A copy of the run's separator that lasts for the whole group, since the formatter may replace
  // an empty one with "-".
  std::string separator;
  // Records are the first dimension and count from 0, so the upper bound is one less than their
  // number; without an array there are none.
  long Records() const { return fill.groupRows.IsArray() ? fill.groupRows.AsArray().UBound(1) + 1 : 0; }
};

// Items count from 0: item 0 is "A", item 2 is "C", and the letters end with item 25.
std::string Letter(long item) { return std::string(1, static_cast<char>(65 + item)); }

// Null, Empty and values that cannot be turned into text all give "", so one bad value does not
// stop the fill.
std::string TextOf(const vb::Variant& v) {
  try {
    return v.IsEmpty() || v.IsNull() ? std::string() : vb::CStr(v);
  } catch (const std::exception&) {
    return "";
  }
}

// Reads the number in the last four characters of field 0: a text ending in "0012" gives 12.
// Callers use it as an item position from 1, so the record field is one less.
int ItemOrdinal(const vb::Variant& rows, long row) {
  return static_cast<int>(static_cast<short>(vb::Val(vb::Right(TextOf(FieldAt(rows, 0, row)), 4))));
}

// The type stands in the last field of the rules, whatever their width; rules that are no array
// count as text.
ItemDataType TypeOf(const vb::Variant& rules, long row) {
  const vb::Variant& a = rules;
  if (!a.IsArray()) return ItemDataType::ItemTypeText;
  return ItemDataTypeOf(TextOf(FieldAt(rules, a.AsArray().UBound(1), row)));
}

// A cell's text with leading spaces removed and the end-of-cell mark cut off.
std::string CellContent(const word::Cell& cell) {
  std::string text = cell.Text();
  // The text of a Word cell ends with a two-character mark, which would defeat both the comparison
  // with a placeholder and the test for an empty cell.
  text = text.size() >= 2 ? text.substr(0, text.size() - 2) : std::string();
  return vb::LTrim(text);
}

// A record picture: the value names one file of the record pictures folder; a value holding a path
// separator or ".." names nothing.
std::string PictureFile(const vb::Variant& value) {
  return RecordPictureFile(TextOf(value));
}

// Height h, then the width that keeps the proportions.
void SizePicture(word::InlineShape picture, double h) {
  // Both sizes are read before the height is set, because setting one may change the other. A
  // picture of 200 by 100 brought to height 50 gets the width 100; one of height 0 is left alone,
  // as the ratio would divide by zero.
  const double w = std::nearbyint(picture.Width()), h0 = std::nearbyint(picture.Height());
  if (h0 == 0) return;
  picture.SetHeight(h);
  picture.SetWidth(std::floor(w / h0 * h));
}

void PictureIntoCell(word::Cell cell, const vb::Variant& value) {
  // The height is taken before the cell is changed, so the picture is fitted to the row as the
  // template had it. The placeholder is cleared even when no picture file is found.
  const double h = std::nearbyint(cell.Height());
  cell.SetText("");
  const std::string file = PictureFile(value);
  if (file.empty()) return;
  try {
    SizePicture(cell.AddPicture(file), h);
  } catch (const std::exception&) {
  }
}

// Visits every table cell that holds exactly the placeholder (leading spaces aside). The region test
// gets the cell before the table look-up; false from it ends the visit and gives false.
bool ForEachPlaceholderCell(WordFillState& s, const std::string& placeholder,
                            const std::function<bool(const PlaceholderCell&)>& regionTest,
                            const std::function<void(const PlaceholderCell&)>& action,
                            const std::function<void()>& whenPresent = {}) {
  word::Application& app = s.fill.application;
  word::Document& doc = s.fill.document;
  app.Selection().HomeKey(word::wdStory);
  // A document without the placeholder counts as success and is left before whenPresent or the
  // region test runs.
  if (!app.Selection().FindExecute(placeholder)) return true;
  if (whenPresent) whenPresent();
  // The paragraphs there were when the visit began, each read where it stands now (an action may
  // have moved it).
  const long count = doc.ParagraphsCount();
  // The first bound keeps paragraphs added by the actions from lengthening the visit; the second
  // stops it when actions have reduced their number.
  for (long i = 1; i <= count && i <= doc.ParagraphsCount(); ++i) {
    const word::Paragraph p = doc.Paragraphs(i);
    // This test is loose, since the placeholder may stand among other text; the cell look-up below
    // demands the exact content. The region test comes in between, so such a cell can still refuse
    // the run.
    if (p.text.find(placeholder) == std::string::npos) continue;
    doc.SelectRange(p.start, p.end);
    word::Selection& sel = app.Selection();
    if (sel.Information(word::wdWithInTable) == 0) continue;
    PlaceholderCell at{sel.Information(word::wdEndOfRangeRowNumber), sel.Information(word::wdEndOfRangeColumnNumber),
                       sel.Information(word::wdMaximumNumberOfRows), sel.Information(word::wdMaximumNumberOfColumns)};
    if (regionTest && !regionTest(at)) return false;
    // The first table with the placeholder at this row and column is taken. When two tables have
    // it at the same position, the first no longer matches once its cell is overwritten, and the
    // later paragraph then finds the second. A table without such a cell throws and is passed
    // over.
    for (long t = 1; t <= s.fill.templateTableCount; ++t) {
      try {
        if (CellContent(doc.Tables(t).CellAt(at.row, at.column)) == placeholder) {
          at.table = t;
          break;
        }
      } catch (const std::exception&) {
      }
    }
    if (at.table == 0) continue;
    try {
      action(at);
    } catch (const std::exception&) {
    }
  }
  return true;
}

void WriteCell(word::Document& doc, long table, long row, long column, const std::string& text) {
  try {
    doc.Tables(table).CellAt(row, column).SetText(text);
  } catch (const std::exception&) {
  }
}

// The end text below n written rows of column 1, unless that reaches the table's last row.
void EndText(WordFillState& s, const PlaceholderCell& at, long n) {
  // In a table of 10 rows with the placeholder in row 3, six written rows put the end text in row
  // 9; seven would put it in row 10, the last, and it is left out.
  if (at.column != 1 || !s.fill.run.OptionOn(2) || at.row + n >= at.rowCount) return;
  try {
    word::Cell cell = s.fill.document.Tables(at.table).CellAt(at.row + n, 1);
    if (CellContent(cell).empty()) cell.SetText(s.fill.run.endText);
  } catch (const std::exception&) {
  }
}

// The word processor is quit before the boxes are shown, with screen updating back on and the
// notice window gone. The document is no longer usable afterwards, so callers must return false at
// once.
void RefuseWordRun(WordFillState& s, const std::vector<std::string>& boxes) {
  if (xl::Application* host = State().HostApplication) host->SetScreenUpdating(true);
  if (NoticeWindow().Loaded()) NoticeWindow().Unload();
  s.fill.application.Quit();
  for (const std::string& box : boxes) forms::MsgBox(box, forms::vbOKOnly, kOutputTitle);
}

// Rules stored under the key with "|多列" take precedence. Without them the key's own rules serve as
// the multi-line ones too, and are loaded here if the caller gave none. In the first case
// keyItemRules may stay empty, which FillWordGroup tests for.
void LoadMultiLineItemRules(WordFillState& s) {
  s.multiLineItemRules = s.fill.run.ItemRows(s.fill.key + "|多列");
  if (RowCount(s.multiLineItemRules) > 0) {
    s.keyHasMultiLineItems = true;
    s.firstMultiLineItem = ItemOrdinal(s.multiLineItemRules, 0);
    return;
  }
  if (RowCount(s.keyItemRules) == 0)
    s.keyItemRules = s.fill.run.ItemRows(s.fill.key);
  s.multiLineItemRules = s.keyItemRules;
  s.firstMultiLineItem = 0;
}

// Region test of the item tables: the listed rows must fit from the placeholder's row.
bool FillItemDefinitionTables(WordFillState& s) {
  // The loop leaves out the columns at the end of the query: with a count of 12, c runs from 0 to
  // 8.
  const long columns = QueryColumnCount(s.fill.itemRuleColumns);
  const long m = RowCount(s.multiLineItemRules);
  for (long c = 0; c <= columns - 4; ++c) {
    std::string caption = TextOf(FieldAt(s.fill.itemRuleColumns, 0, c));
    if (c == 2 || (c >= kFirstCustomColumn && (caption == "自定义1" || caption == "自定义2" || caption == "自定义3")))
      caption = FieldCaption(caption);
    const std::string placeholder = "【" + caption + "】";
    const bool ok = ForEachPlaceholderCell(
        s, placeholder,
        [&](const PlaceholderCell& at) {
          // The test asks for one row more than is written: five rules from row 2 fill rows 2 to 6
          // but need a table of 7 rows.
          const long need = s.firstMultiLineItem == 0 ? 0 : m;
          return at.row + need <= at.rowCount;
        },
        [&](const PlaceholderCell& at) {
          // Column 0 shows a running number from 1 instead of the stored value.
          for (long r = 0; r < m; ++r)
            WriteCell(s.fill.document, at.table, at.row + r, at.column,
                      c == 0 ? std::to_string(r + 1) : TextOf(FieldAt(s.multiLineItemRules, c, r)));
          // Runs once the placeholder is found and before the first size test. It can raise
          // firstMultiLineItem from the 0 that the fallback to the key's own rules left, which
          // makes the size test count the rows and lets the record block be filled later.
          EndText(s, at, m);
        },
        [&] { s.firstMultiLineItem = m > 0 ? ItemOrdinal(s.multiLineItemRules, 0) : s.firstMultiLineItem; });
    if (!ok) {
      RefuseWordRun(s, {kWordTableRefusal});
      return false;
    }
  }
  return true;
}

// The record index doubles as the rule slot: on group record sheets the formatter reads the rules
// of that record's slot, on others keyItemRules.
FormattedValue Format(WordFillState& s, const vb::Variant& value, int item, long record) {
  return FormatValueByItemRule(value, item, s.fill.run.autoCorrectConfirmed, s.fill.run.colourRows, s.keyItemRules,
                               s.fill.sheetKind, static_cast<int>(record), s.separator);
}

// Record columns: the records must fit from the placeholder's row to the table's last row.
bool FillRecordColumns(WordFillState& s) {
  const long records = s.Records();
  for (long j = 0; j < RowCount(s.keyItemRules); ++j) {
    const ItemDataType type = TypeOf(s.keyItemRules, j);
    if (type == ItemDataType::ItemTypeBoolean) continue;
    const std::string placeholder = "【" + Letter(j) + "】更多";
    // The placeholder's own row takes the first record, hence the minus one: four records from row
    // 2 need rows 2 to 5.
    const bool ok = ForEachPlaceholderCell(
        s, placeholder, [&](const PlaceholderCell& at) { return at.row + records - 1 <= at.rowCount; },
        [&](const PlaceholderCell& at) {
          word::Document& doc = s.fill.document;
          if (type == ItemDataType::ItemTypePicture) {
            PictureIntoCell(doc.Tables(at.table).CellAt(at.row, at.column), GroupValue(s.fill.groupRows, 0, j));
          } else {
            for (long k = 0; k < records; ++k) {
              // Field j counts from 0, the formatter's item from 1.
              const FormattedValue result = Format(s, GroupValue(s.fill.groupRows, k, j), static_cast<int>(j + 1), k);
              // Caught per record, so a cell that cannot be reached loses its own value and the
              // following rows are still written.
              try {
                word::Cell cell = doc.Tables(at.table).CellAt(at.row + k, at.column);
                cell.SetText(TextOf(result.value));
                if (result.ColourNumber() != 0 && s.fill.run.validationOn)
                  cell.SetBackgroundPatternColor(result.ColourNumber());
              } catch (const std::exception&) {
              }
            }
          }
          EndText(s, at, records);
        });
    if (!ok) {
      RefuseWordRun(s, {kWordTableRefusal});
      return false;
    }
  }
  return true;
}

// Puts the first record's picture in place of the item's placeholder, first in table cells and
// then in shapes whose text begins with it.
void PicturePlaceholders(WordFillState& s, long j) {
  const std::string placeholder = "【" + Letter(j) + "】";
  const vb::Variant value = GroupValue(s.fill.groupRows, 0, j);
  word::Document& doc = s.fill.document;
  word::Selection& sel = s.fill.application.Selection();
  sel.HomeKey(word::wdStory);
  if (s.fill.templateTableCount >= 1)
    ForEachPlaceholderCell(s, placeholder, {}, [&](const PlaceholderCell& at) {
      PictureIntoCell(doc.Tables(at.table).CellAt(at.row, at.column), value);
    });
  for (word::Shape& shape : doc.Shapes()) {
    try {
      if (shape.TextFrameText().compare(0, placeholder.size(), placeholder) != 0) continue;
      shape.SelectTextFrame();
      // Checked again on the selection, because the search and the insertion below act on what is
      // selected, not on the shape.
      if (sel.Text().compare(0, placeholder.size(), placeholder) != 0) continue;
      const double h = std::nearbyint(shape.Height());
      // the placeholder alone is replaced by the picture
      sel.FindExecute(placeholder);
      const std::string file = PictureFile(value);
      // Without a file the placeholder stays in the frame, where UnfilledPlaceholders can find it,
      // whereas a table cell is cleared.
      if (file.empty()) continue;
      SizePicture(sel.AddPicture(file), h);
    } catch (const std::exception&) {
    }
  }
}

// Writes the value at the selection (a found placeholder) and colours it.
void WriteFound(WordFillState& s, const FormattedValue& result) {
  word::Selection& sel = s.fill.application.Selection();
  // The text replaces the found placeholder and has to remain selected: the colour goes onto it,
  // and ValuePlaceholders reads its end to know where to search on.
  sel.SetText(TextOf(result.value));
  if (result.ColourNumber() != 0 && s.fill.run.validationOn) sel.SetBackgroundPatternColor(result.ColourNumber());
}

// Every occurrence replaced once: the search goes on after the text just written.
void ValuePlaceholders(WordFillState& s, long j) {
  const std::string placeholder = "【" + Letter(j) + "】";
  // Formatted once from the first record and reused for the body and the shapes.
  const FormattedValue result = Format(s, GroupValue(s.fill.groupRows, 0, j), static_cast<int>(j + 1), 0);
  word::Selection& sel = s.fill.application.Selection();
  sel.HomeKey(word::wdStory);
  while (sel.FindExecute(placeholder)) {
    WriteFound(s, result);
    // Collapsing the selection behind the new text keeps a value that contains its own placeholder
    // from being found again without end.
    const long end = sel.End();
    s.fill.document.SelectRange(end, end);
  }
  for (word::Shape& shape : s.fill.document.Shapes()) {
    try {
      if (shape.TextFrameText().find(placeholder) == std::string::npos) continue;
      shape.SelectTextFrame();
      long frameEnd = sel.End();
      while (sel.FindExecute(placeholder)) {
        const long before = sel.End() - sel.Start();
        WriteFound(s, result);
        // The frame's end moves with the change in length: a placeholder of 3 characters replaced
        // by "12.50" shifts an end of 20 to 22.
        frameEnd += (sel.End() - sel.Start()) - before;
        // the rest of the frame's text stays selected for the next search
        sel.SetRange(sel.End(), frameEnd);
        // An empty remainder must not be searched, since a search from a collapsed selection would
        // run on past the frame.
        if (sel.Start() >= frameEnd) break;
      }
    } catch (const std::exception&) {
    }
  }
}

// Lays out the block with one item per row and one record per column, starting at the marker's
// cell. It relies on firstMultiLineItem as the item tables left it.
bool FillRecordBlockInDocument(WordFillState& s) {
  if (s.firstMultiLineItem <= 0) return true;
  const long n = RowCount(s.multiLineItemRules), m = s.Records();
  word::Document& doc = s.fill.document;
  PlaceholderCell refused;
  const bool ok = ForEachPlaceholderCell(
      s, kBlockMarker,
      [&](const PlaceholderCell& at) {
        // Kept for the refusal: the visit stops at the cell that fails, so this then holds that
        // cell and its table's size.
        refused = at;
        // Both directions must fit: three items and four records from row 2, column 2 need 4 rows
        // and 5 columns.
        return at.row + n - 1 <= at.rowCount && at.column + m - 1 <= at.columnCount;
      },
      [&](const PlaceholderCell& at) {
        for (long i = 0; i < n; ++i) {
          const ItemDataType type = TypeOf(s.multiLineItemRules, i);
          // each row shows its own item
          const int item = ItemOrdinal(s.multiLineItemRules, i);
          for (long x = at.column; x < at.column + m; ++x) {
            const long r = x - at.column;
            try {
              word::Cell cell = doc.Tables(at.table).CellAt(at.row + i, x);
              if (type == ItemDataType::ItemTypePicture) {
                PictureIntoCell(cell, GroupValue(s.fill.groupRows, r, item - 1));
              } else {
                // The item's own position picks both the record field and the rule, so the rows
                // may list items that do not follow one another.
                const FormattedValue result = Format(s, GroupValue(s.fill.groupRows, r, item - 1), item, r);
                cell.SetText(TextOf(result.value));
                if (result.ColourNumber() != 0 && s.fill.run.validationOn)
                  cell.SetBackgroundPatternColor(result.ColourNumber());
              }
            } catch (const std::exception&) {
            }
          }
        }
      });
  if (ok) return true;
  // The area offered runs from the marker's cell to the last row and column of its table, to be
  // set against the n rows and m columns needed.
  const RuleArea area{refused.row, refused.rowCount, refused.column, refused.columnCount};
  // the group's document goes unsaved with the word processor
  RefuseWordRun(s, RegionBoxes(area, n, m));
  return false;
}

// How often a text stands anywhere in a document: its body, tables and text frames, the headers and
// footers of every section, footnotes and endnotes.
long Occurrences(const std::vector<std::string>& stories, const std::string& text) {
  long count = 0;
  for (const std::string& story : stories)
    for (std::size_t at = story.find(text); at != std::string::npos; at = story.find(text, at + text.size())) ++count;
  return count;
}

// The placeholders of the fields the group was given still in its document, each named once. A
// placeholder some record's value holds itself is not looked for: written in, it stands for the value.
std::vector<std::string> UnfilledPlaceholders(WordFillState& s) {
  std::string written;
  // The line break between values keeps the end of one and the start of the next from forming a
  // placeholder that neither holds.
  for (long k = 0; k < s.Records(); ++k)
    for (long j = 0; j < RowCount(s.keyItemRules); ++j) written += TextOf(GroupValue(s.fill.groupRows, k, j)) + "\n";
  std::vector<std::string> stories;
  try {
    // If the texts cannot be read the list stays empty, and no placeholder is reported.
    stories = s.fill.document.StoryRangeTexts();
  } catch (const std::exception&) {
  }
  std::vector<std::string> left;
  for (long j = 0; j < RowCount(s.keyItemRules); ++j) {
    const std::string value = "【" + Letter(j) + "】", column = value + "更多";
    if (written.find(value) != std::string::npos) continue;
    const long columns = TypeOf(s.keyItemRules, j) == ItemDataType::ItemTypeBoolean ? 0 : Occurrences(stories, column);
    // a record column's placeholder holds the value's one
    if (Occurrences(stories, value) > columns) left.push_back(value);
    if (columns > 0) left.push_back(column);
  }
  if (s.firstMultiLineItem > 0 && Occurrences(stories, kBlockMarker) > 0) left.push_back(kBlockMarker);
  return left;
}

// Saving comes first, since the report is noted, printed and exported only after it succeeds.
// Every path closes the document or tries to, so nothing may read it afterwards.
void SaveGroupDocument(WordFillState& s) {
  const OutputRun& run = s.fill.run;
  word::Application& app = s.fill.application;
  word::Document& doc = s.fill.document;
  try {
    doc.Save();
    NoteReportWritten(s.fill.groupFile);
  } catch (const std::exception& e) {
    try {
      // Closed before DropGroupFile is called, so the document no longer holds the file open; the
      // return then skips printing and PDF.
      app.Close(doc);  // unsaved changes dropped
    } catch (const std::exception&) {
    }
    DropGroupFile(s.fill.run, s.fill.groupValue, s.fill.groupFile, "未能保存", e.what());
    return;
  }
  if (run.mergeOutput == 0 && run.printOutput == 1) {
    try {
      if (word::Document* active = app.ActiveDocument()) active->PrintOut();
    } catch (const std::exception&) {
    }
  }
  // When the output is merged or no PDF is wanted, the saved document is itself the result and the
  // work ends here.
  if (run.mergeOutput != 0 || run.pdfOutput != 1) {
    try {
      app.Close(doc, true);
    } catch (const std::exception&) {
    }
    return;
  }
  const std::string pdf = run.outputFolder + s.fill.groupValue + ".pdf";
  bool failed = false;
  try {
    doc.ExportAsFixedFormat(pdf, word::wdExportFormatPDF);
    NoteReportWritten(pdf);
  } catch (const std::exception&) {
    failed = true;
  }
  // The document must be closed before its file can be removed, and a failed close counts as a
  // failed PDF.
  try {
    app.Close(doc);
  } catch (const std::exception&) {
    failed = true;
  }
  LetPendingMessagesRun();
  // The document file is removed only when export and close went through and the PDF is really
  // there; otherwise it stays as the group's report and the notice says so.
  if (!failed && FileExists(pdf)) {
    std::error_code ec;
    std::filesystem::remove(s.fill.groupFile, ec);
  } else {
    NoticeWindow().Label1.Caption = kPdfFailed;
    if (s.fill.lastGroup) PauseRun(1000);
  }
}

}  // namespace

// False comes only from a refusal, after which the word processor has been quit and fill's
// application and document must not be used. A failed save is handled inside SaveGroupDocument and
// still gives true.
bool FillWordGroup(WordGroupFill& fill) {
  WordFillState s{.fill = fill,
                  .keyItemRules = fill.keyItemRules,
                  .multiLineItemRules = {},
                  .firstMultiLineItem = 0,
                  .keyHasMultiLineItems = false,
                  .separator = fill.run.separator};
  LoadMultiLineItemRules(s);
  if ((fill.sheetKind == KeyRecordSheet || fill.sheetKind == KeyDirectRecordSheet) && fill.templateTableCount > 0 &&
      !FillItemDefinitionTables(s))
    return false;
  // a group sheet whose key has multi-line items has no item rules to go by
  const bool itemsKnown = !(s.keyHasMultiLineItems && RowCount(s.keyItemRules) == 0);
  if (itemsKnown) {
    // Record columns go before single values: "【A】更多" contains "【A】", and ValuePlaceholders would
    // otherwise replace that part and leave the column unfillable.
    if (!FillRecordColumns(s)) return false;
    for (long j = 0; j < RowCount(s.keyItemRules); ++j) {
      if (TypeOf(s.keyItemRules, j) == ItemDataType::ItemTypePicture) PicturePlaceholders(s, j);
      else ValuePlaceholders(s, j);
    }
  }
  if (!FillRecordBlockInDocument(s)) return false;
  // Has to be read before SaveGroupDocument, which closes the document.
  const std::vector<std::string> unfilled = UnfilledPlaceholders(s);
  SaveGroupDocument(s);
  if (!unfilled.empty()) ReportUnfilledFields(fill.run, fill.groupFile, unfilled);
  return true;
}

}  // namespace qor
