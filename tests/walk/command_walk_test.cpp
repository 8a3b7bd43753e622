// The walk: each fault of the table set up once, then in one qorhost session every command that
// takes it run as a person runs it, each on a fresh copy of the prepared workbook. For every command
// the session goes on, the add-in answers the next selection as usual (EventsSuspended clear), and
// the workbook saved after it is compared cell by cell with the one prepared: a refusal says so in
// the words of its cause and changes nothing, a success changes only what the command was asked to
// change, keeps the kind and text of the person's values it does not mean to change, and says it
// succeeded only where something changed; no question is left to its default button. A session whose
// commands write nothing leaves the data files byte for byte as they were.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <filesystem>
#include <string>
#include <vector>

#include "common/settings_file.h"
#include "platform/xl/model/paste_values.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/robustness/helper_process.h"
#include "tests/support/addin_in_host.h"
#include "tests/support/file_bytes.h"
#include "tests/walk/walk_commands.h"
#include "tests/walk/walk_file_sheets.h"
#include "tests/walk/walk_record_sheets.h"
#include "tests/walk/walk_sheets.h"
#include "tests/walk/walk_tables.h"
#include "tests/walk/walk_temp_links.h"
#include "tests/walk/workbook_cells.h"

namespace qortest {
// A fault is named by its row in failures.
void PrintTo(const WalkFault& fault, std::ostream* out) { *out << fault.name; }
}  // namespace qortest

namespace {

namespace fs = std::filesystem;
using qortest::Outcome;
using qortest::SheetKind;
using qortest::WalkCommand;
using qortest::WalkFault;
using V = vb::Variant;

const char* const kKey = "零件";
// The sheet the ranges answered to input boxes name under the faults of a range picked elsewhere.
const char* const kPickSheet = "另表";

std::string Quoted(const std::string& word) {
  std::string quoted = "\"";
  for (char c : word) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// A command's lines with $WALK (the walk's folder, its pictures in $WALK/pictures), {program}, {dir},
// {book} and {today} put in.
std::string Filled(std::string lines, const std::vector<std::pair<std::string, std::string>>& words) {
  for (const auto& [word, path] : words)
    for (std::size_t at = lines.find(word); at != std::string::npos; at = lines.find(word, at + path.size()))
      lines.replace(at, word.size(), path);
  return lines;
}

// A line that prints the mark, whatever state the data files are in.
std::string WalkMark(const std::string& mark) {
  return "reg set HKEY_CURRENT_USER\\Test\\walk " + mark + " REG_SZ\nreg get HKEY_CURRENT_USER\\Test\\walk\n";
}

class CommandWalk : public qortest::AddinInHostFixture, public ::testing::WithParamInterface<WalkFault> {
 protected:
  void SetUp() override {
    AddinInHostFixture::SetUp();
    // Every ribbon group shown, the record operations among them.
    Ini("menuset", "optvalue", "111111111");
    // The network test of the mail commands answered by this machine, never by one outside.
    qor::AccessIniFile("write", m.Machine() / "QORTools.ini", "web", "ReachabilityHost", "127.0.0.1");
    MakeRecordDatabase();
    Sql(qortest::kCreateItemDetailTable);
    Sql("INSERT INTO 项目明细规则 (序号, 分组, 主键, 项目, 多行, 按分组, 备注) VALUES "
        "(40001, '检验', '零件', '编号', 0, 0, '主键'), (40002, '检验', '零件', '长度', 0, 0, '数字'), "
        "(40003, '检验', '零件', '说明', 0, 0, '文本')");
    Sql("INSERT INTO 录入模板清单 (序号, 主键) VALUES (4, '零件')");
    db::Connection cn(qor::ConnectionString((m.Program() / "Data.db").string()));
    // The key's data holds the records the sheet shows (but P-3), its texts as the sheet's cells hold them.
    cn.ExecuteScript("CREATE TABLE 零件 (主键0 VARCHAR(100) NOT NULL PRIMARY KEY, 数字1 DOUBLE, 文本2 VARCHAR(100));");
    cn.Execute("INSERT INTO 零件 VALUES ('P-1', 100.5, ?), ('P-2', 7, ?)",
               {V(RecordNotes()[0]), V(RecordNotes()[1])});
    qortest::MakeWalkPictures(m.Root() / "walk" / "pictures");
    qortest::DefineWalkKeys(m);
  }

  // The texts of the key's records (说明 of P-1…P-3) as the sheet's cells hold them.
  std::vector<std::string> RecordNotes() const {
    const qortest::WorkbookVariant& variant = GetParam().workbook;
    if (variant.lookalikeTexts) return {"0012", "=1+1", "'q"};
    if (variant.oddTexts) return {"0012", "é ß Ω Я 😀", "=1+1"};
    return {"旧", "甲", "乙"};
  }

  std::string OrdinaryName() const { return GetParam().workbook.oddNames ? "甲 乙, 1! | O'K" : "备注"; }
  std::string SheetName(SheetKind kind) const {
    return kind == SheetKind::Record ? kKey : kind == SheetKind::Ordinary ? OrdinaryName() : qortest::WalkSheetName(kind);
  }

  // The files the command writes into its folder.
  std::vector<fs::path> FilesWritten(const WalkCommand& c, const fs::path& folder) const {
    const std::string picked = GetParam().workbook.pickedElsewhere ? kPickSheet : SheetName(c.sheet);
    std::vector<fs::path> files;
    for (const std::string& name : c.writes)
      files.push_back(folder / Filled(name, {{"{sheet}", SheetName(c.sheet)}, {"{picked}", picked}}));
    return files;
  }

  // The person's own sheet: numbers, texts, a formula and formats in B2:B9, a sum beside them, a note
  // in D3, a text of three parts in F2; under lookalike texts, texts that read otherwise when typed in the column and beside it.
  void FillOwn(xl::Worksheet& own) const {
    const qortest::WorkbookVariant& variant = GetParam().workbook;
    own.Range("A1").SetValue(V("内容"));
    own.Range("B1").SetValue(V("值"));
    std::vector<V> column = {V(12.5),       V(variant.oddTexts ? "'0012" : "十二"),
                             V(variant.oddTexts ? "'=1+1" : "一加一"), V(variant.oddTexts ? "'3-5" : "三五"),
                             V(),           V(variant.oddTexts ? "é ß Ω Я 😀" : "中文"),
                             V(3.0),        V()};
    for (std::size_t i = 0; i < column.size(); ++i) own.Cells(static_cast<long>(i + 2), 2).SetValue(column[i]);
    if (variant.lookalikeTexts) {
      const std::vector<std::pair<const char*, const char*>> texts = {
          {"B3", "0012"}, {"B4", "1-2"}, {"B5", "3/4"}, {"B7", "=1+1"}, {"B8", "TRUE"},
          {"A2", "'q"},   {"A3", "1e3"}, {"A4", "0012"}, {"A5", "1-2"}, {"A7", "=1+1"}, {"A8", "TRUE"}, {"D2", "3/4"}};
      for (const auto& [cell, text] : texts) xl::PutValues(own.Range(cell), V(text));
    }
    own.Range("B6").SetFormula("=B2*2");
    own.Range("B2").SetNumberFormat("0.00");
    own.Range("C2").SetFormula("=SUM(B2:B9)");
    own.Range("D3").SetValue(V("旁注"));
    own.Range("F2").SetValue(V("x;y;z"));
  }

  // The person's workbook: the record sheet of the key with three rows and a formula of the
  // person's beside them, and a sheet of the person's own with numbers, texts, a formula and formats.
  fs::path Prepare(const fs::path& file) {
    const qortest::WorkbookVariant& variant = GetParam().workbook;
    xl::Application app;
    xl::Workbook& book = app.Workbooks().Add();
    xl::Worksheet& record = book.WorksheetAt(1);
    record.SetName(kKey);
    const std::vector<std::string> notes = RecordNotes();
    const std::vector<std::vector<V>> rows = {{V("编号"), V("长度"), V("说明")},
                                              {V("P-1"), V(100.5), V(notes[0])},
                                              {V("P-2"), V(7.0), V(notes[1])},
                                              {V("P-3"), V(12.0), V(notes[2])}};
    // The texts as they are, none read as a person's typing would read it.
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        xl::PutValues(record.Cells(static_cast<long>(r + 1), static_cast<long>(c + 1)), rows[r][c]);
    // Beside the records.
    if (variant.lookalikeTexts)
      for (const auto& [cell, text] : {std::pair{"D2", "1-2"}, {"D3", "TRUE"}, {"D4", "1e3"}}) xl::PutValues(record.Range(cell), V(text));
    record.Range("E2").SetFormula("=B2*2");
    record.Range("B2:B4").SetNumberFormat("0.00");
    qortest::AddPersonsPicture(record, file.parent_path());
    xl::Worksheet& own = book.AddWorksheet(nullptr, &record);
    own.SetName(OrdinaryName());
    FillOwn(own);
    if (variant.mergedAndHidden) {
      own.Range("B9:C9").Merge();
      own.Range("A4:A5").EntireRow().SetHidden(true);
    }
    qortest::PrepareSelectionFaults(own, variant);
    if (variant.protectedSheets) {
      record.Protect();
      own.Protect();
    }
    qortest::AddWalkSheets(book, variant);
    if (variant.pickedElsewhere) {
      xl::Worksheet& other = book.AddWorksheet(nullptr, &book.WorksheetAt(book.Worksheets().size()));
      other.SetName(kPickSheet);
      FillOwn(other);
      if (variant.pickedProtected) other.Protect();
    }
    record.Activate();
    book.SaveAs(file, xl::xlOpenXMLWorkbook);
    return file;
  }

  // The session of a fault: the script as one run, or, for a fault that changes the machine after
  // its first lines, those lines, the change, then the script, as a person at one computer.
  qortest::HostRun RunSession(const WalkFault& fault, const std::string& script) {
    if (!fault.connect) return RunScript(script);
    auto host = qortest::HelperProcess::Qorhost(m.Machine(), m.Program());
    host->Send(fault.connect(m) + WalkMark("connected"));
    // Generous: a session under the sanitizers on a busy machine takes minutes; ctest ends it at ten.
    const bool connected = host->WaitForLine("connected", std::chrono::minutes(3));
    if (connected) fault.afterConnect(m);
    return Walked(*host, script, connected);
  }

  // The script sent to a session line by line, and what it printed once it ran.
  qortest::HostRun Walked(qortest::HelperProcess& host, const std::string& script, bool started = true) {
    host.Send(script + WalkMark("walked"));
    qortest::HostRun run;
    run.status = started && host.WaitForLine("walked", std::chrono::minutes(9)) ? 0 : 1;
    host.Kill();
    run.out = host.Output();
    if (getenv("SHOWRUN")) std::cerr << run.out;
    return run;
  }

  // The session under a private temporary folder, twice: the first finds the names the commands
  // make there and in their folders (`moved`: each first session's folder, the second's), links are
  // planted at them, and the second session, whose run is judged, must write through none.
  qortest::HostRun RunPlantedSession(const std::string& first, const std::string& second,
                                     const std::map<fs::path, fs::path>& moved) {
    const fs::path temporary = m.Root() / "tmp";
    fs::create_directories(temporary);
    fs::permissions(temporary, fs::perms::owner_all);
    const char* before = getenv("TMPDIR");
    const std::string was = before != nullptr ? before : "";
    setenv("TMPDIR", temporary.c_str(), 1);
    std::vector<fs::path> watched = {temporary};
    for (const auto& [folder, again] : moved) watched.push_back(folder);
    qortest::NamesMade names(watched);
    // The first session's changes to the data folder are not the second's.
    const fs::path kept = m.Root() / "program-before";
    fs::copy(m.Program(), kept, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    auto finding = qortest::HelperProcess::Qorhost(m.Machine(), m.Program());
    const pid_t findingPid = finding->Pid();
    Walked(*finding, first);
    fs::remove_all(m.Program());
    fs::rename(kept, m.Program());
    auto host = qortest::HelperProcess::Qorhost(m.Machine(), m.Program());
    std::map<fs::path, fs::path> folders = moved;
    folders[temporary] = temporary;
    const std::vector<qortest::PlantedLink> links =
        qortest::PlantLinks(names.Made(), folders, findingPid, host->Pid(), m.Root() / "planted");
    qortest::HostRun run = Walked(*host, second);
    if (before != nullptr) setenv("TMPDIR", was.c_str(), 1); else unsetenv("TMPDIR");
    for (const std::string& found : qortest::WrittenThrough(links)) ADD_FAILURE() << found;
    std::string planted;
    for (const qortest::PlantedLink& link : links) planted += link.link.string() + "\n";
    RecordProperty("planted", planted);
    return run;
  }
};

// The lines of what a session printed that tell the person something: boxes, timed boxes, notices.
std::string ToldLines(const std::string& ran) {
  std::string told, line;
  std::istringstream in(ran);
  while (std::getline(in, line))
    if (line.starts_with("msgbox ") || line.starts_with("timedbox ") || line.starts_with("notice ")) told += line + "\n";
  return told;
}

// The questions a session left to their default button.
std::vector<std::string> DefaultQuestions(const std::string& told) {
  std::vector<std::string> found;
  std::string line;
  std::istringstream in(told);
  while (std::getline(in, line))
    if (line.ends_with(" -> yes (default)") || line.ends_with(" -> no (default)")) found.push_back(line);
  return found;
}

// The paths the session says the add-in wrote.
std::vector<std::string> FilesTold(const std::string& ran) {
  std::vector<std::string> written;
  const std::string mark = "file written ";
  for (std::size_t at = ran.find(mark); at != std::string::npos; at = ran.find(mark, at + 1))
    written.push_back(ran.substr(at + mark.size(), ran.find('\n', at) - at - mark.size()));
  return written;
}

TEST_P(CommandWalk, EveryCommandKeepsThePersonsWorkAndSaysWhatItRefuses) {
  const WalkFault& fault = GetParam();
  const fs::path work = m.Root() / "walk";
  fs::create_directories(work / "out");
  const std::string bookName = fault.workbook.oddNames ? "簿 [1], a!'b.xlsx" : "book.xlsx";
  const fs::path prepared = Prepare(work / ("prepared-" + bookName));

  std::vector<const WalkCommand*> walked;
  // The script of each round: a first, under planted links, that finds the names the commands make.
  std::string script, finding;
  std::map<fs::path, fs::path> moved;
  bool writes = false, writesSystem = false;
  for (const WalkCommand& c : qortest::WalkCommands()) {
    const Outcome outcome = fault.outcome(c);
    if (outcome == Outcome::Skip || !c.knownFault.empty()) continue;
    // A range picked elsewhere: only the commands that pick one.
    if (fault.workbook.pickedElsewhere && c.lines.find("{pick}") == std::string::npos) continue;
    // WALK_COMMAND=NAME walks that command alone, to tell which one a session's finding belongs to.
    if (const char* only = getenv("WALK_COMMAND"); only != nullptr && c.name.rfind(only, 0) != 0) continue;
    // A command that may succeed may write what it writes.
    const bool mayWrite = outcome == Outcome::Works || outcome == Outcome::Either;
    writes = writes || (mayWrite && c.writesData);
    writesSystem = writesSystem || (mayWrite && c.writesSystem);
    const std::string n = std::to_string(walked.size());
    for (const std::string& round : fault.plantsTempLinks ? std::vector<std::string>{"", "a"} : std::vector<std::string>{""}) {
      const fs::path dir = work / (round + n);
      fs::create_directories(dir);
      fs::copy_file(prepared, dir / bookName);
      const fs::path folder = dir / "out";
      fs::create_directories(folder);
      if (fault.setUpFolder) fault.setUpFolder(folder, FilesWritten(c, folder));
      std::string answers;
      for (const fs::path& file : FilesWritten(c, folder))
        if (!fault.answers.empty()) answers += Filled(fault.answers, {{"{file}", file.filename().string()}});
      std::string lines = WalkMark("start-" + n) + "open " + Quoted((dir / bookName).string()) + "\n" + "sheet " +
                          Quoted(SheetName(c.sheet)) + "\nselect " + c.select + "\n" +
                          Filled(answers + c.lines,
                                 {{"$WALK", work.string()},
                                  {"{pick}", fault.workbook.pickedElsewhere ? "'" + std::string(kPickSheet) + "'!" : ""},
                                  {"{out}", folder.string()},
                                  {"{program}", m.Program().string()},
                                  {"{dir}", dir.string()},
                                  {"{book}", (dir / bookName).string()},
                                  {"{today}", qortest::Today()}}) +
                          WalkMark("ran-" + n) +
                          // What a command that refused early left unasked is not the next one's answer.
                          // What a command left open besides (a copy it could not save) is not the next one's.
                          "forget\nsaveas " + Quoted((work / (round + "out") / (n + ".xlsx")).string()) + "\nclose *\n";
      // A list sheet of a new workbook: selecting its file column shows the template picker unless the
      // add-in still ignores the host's events.
      if (fault.eventsVisible) lines += "new\naddsheet 录入模板清单\nselect B2\nclose\n";
      lines += WalkMark("probed-" + n);
      if (round.empty()) {
        script += lines;
      } else {
        fs::create_directories(work / (round + "out"));
        finding += lines;
        moved[dir] = work / n;
        moved[folder] = work / n / "out";
      }
    }
    walked.push_back(&c);
  }

  // The first command a person clicks stamps the program's version into the system database once;
  // a first session clicks one (选择空格, which writes nothing), so that the walk's session is held
  // to what its commands write.
  ASSERT_EQ(RunScript("open " + Quoted(prepared.string()) + "\nclick Button4106\n").status, 0);
  fault.setUp(m);
  const std::string dataBefore = qortest::FileBytes(m.Program() / "Data.db");
  const std::string systemBefore = qortest::FileBytes(m.Program() / "QORBase.db");
  const qortest::HostRun run =
      fault.plantsTempLinks ? RunPlantedSession(finding, script, moved) : RunSession(fault, script);
  const std::string dataAfter = qortest::FileBytes(m.Program() / "Data.db");
  const std::string systemAfter = qortest::FileBytes(m.Program() / "QORBase.db");
  fault.takeDown(m);

  EXPECT_EQ(run.status, 0) << run.err << run.out;
  const qortest::WorkbookCells before = qortest::ReadWorkbookCells(prepared);
  for (std::size_t i = 0; i < walked.size(); ++i) {
    const WalkCommand& c = *walked[i];
    const std::string n = std::to_string(i);
    SCOPED_TRACE(fault.name + " × " + c.name);
    const std::string ran = Between(run.out, "start-" + n, "ran-" + n);
    const std::string probed = Between(run.out, "ran-" + n, "probed-" + n);
    if (fault.eventsVisible)
      EXPECT_NE(probed.find("picker [选择录入模板]"), std::string::npos) << "events left suspended\n" << probed;
    const fs::path saved = work / "out" / (n + ".xlsx");
    ASSERT_TRUE(fs::exists(saved)) << ran;
    qortest::WorkbookCells after = qortest::ReadWorkbookCells(saved);
    const Outcome outcome = fault.outcome(c);
    const std::string told = ToldLines(ran);
    const std::vector<std::string> anyChange = qortest::CellDifferences(before, after);
    const bool refused = outcome == Outcome::Refuses || (outcome == Outcome::Either && !told.empty() && anyChange.empty());
    // A success may add a list's sheet to the workbook (or load it anew), and write a second sheet.
    qortest::WorkbookCells was = before;
    if (!refused && !c.newSheet.empty())
      for (qortest::WorkbookCells* book : {&was, &after}) std::erase(book->sheets, c.newSheet), book->cells.erase(c.newSheet);
    if (!refused && !c.writesAlso.empty()) after.cells[c.writesAlso] = was.cells[c.writesAlso];
    if (outcome == Outcome::Refuses || (c.tellsWhenUnchanged && anyChange.empty()))
      EXPECT_FALSE(told.empty()) << "refused without a word\n" << ran;
    const fs::path folder = work / n / "out";
    // A refusal names its cause in the words the fault asks for: one the fault asks of the command, or
    // one of the sheet it was to change.
    const bool refusalOfTheFault = outcome == Outcome::Refuses || (c.writesSheet && !c.area.empty());
    if (refused && refusalOfTheFault && !told.empty() && !fault.refusalWords.empty()) {
      bool named = false;
      std::string words;
      for (const std::string& word : fault.refusalWords)
        for (const fs::path& file : FilesWritten(c, folder).empty() ? std::vector<fs::path>{""} : FilesWritten(c, folder)) {
          const std::string filled = Filled(word, {{"{program}", m.Program().string()},
                                                   {"{root}", m.Root().string()},
                                                   {"{out}", folder.string()},
                                                   {"{file}", file.filename().string()},
                                                   {"{today}", qortest::Today()}});
          named = named || told.find(filled) != std::string::npos;
          words += " «" + filled + "»";
        }
      EXPECT_TRUE(named) << "a refusal that does not name its cause (one of" << words << ")\n" << ran;
    }
    // Words of success only where something changed, never under a fault it must refuse.
    for (const std::string& success : c.says)
      if (told.find(success) != std::string::npos) {
        EXPECT_NE(outcome, Outcome::Refuses) << "says «" << success << "» under a fault it must refuse\n" << ran;
        if ((c.writesSheet || !c.writes.empty()) && anyChange.empty() && FilesTold(ran).empty())
          ADD_FAILURE() << "says «" << success << "» and changed nothing\n" << ran;
      }
    // Every question is walked answered yes and answered no.
    for (const std::string& question : DefaultQuestions(told))
      ADD_FAILURE() << "a question left to its default button (the row walks both answers): " << question << "\n" << ran;
    std::vector<qortest::CellPermit> permits;
    const std::string sheet = SheetName(c.sheet);
    const std::string kept = qortest::KeptCells(fault.workbook, c);
    const unsigned looks =
        qortest::kNumberFormat | qortest::kFill | qortest::kFont | qortest::kBorders | qortest::kValidation;
    if (!kept.empty()) permits.push_back({sheet, kept, c.changes & looks});
    if (fault.workbook.pickedElsewhere && !c.picked.empty()) {
      permits.push_back({kPickSheet, c.picked, c.changes, c.rewrites});
      permits.push_back({sheet, c.pickedAlone ? c.area : c.picked, 0});
    }
    permits.push_back({sheet, c.area, c.changes, c.rewrites, c.copiesFrom});
    const std::vector<std::string> changed = refused ? anyChange : qortest::CellDifferences(was, after, permits);
    std::string list;
    for (const std::string& line : changed) list += line + "\n";
    EXPECT_TRUE(changed.empty()) << list << ran;
    // The files of the command's folder: as the fault asks, else written where the command works.
    if (fault.checkFolder) {
      for (const std::string& finding : fault.checkFolder(folder, FilesWritten(c, folder), ran))
        ADD_FAILURE() << finding << "\n" << ran;
    } else if (outcome == Outcome::Works) {
      for (const fs::path& file : FilesWritten(c, folder)) EXPECT_TRUE(fs::exists(file)) << file << " not written\n" << ran;
    }
  }
  if (!writes) {
    EXPECT_TRUE(dataAfter == dataBefore) << "Data.db changed";
    if (!writesSystem) EXPECT_TRUE(systemAfter == systemBefore) << "QORBase.db changed";
  }
}

std::string FaultName(const ::testing::TestParamInfo<WalkFault>& info) { return "Fault" + std::to_string(info.index); }

INSTANTIATE_TEST_SUITE_P(Faults, CommandWalk, ::testing::ValuesIn(qortest::WalkFaults()), FaultName);

}  // namespace
