// The walk: each fault of the table set up once, then in one qorhost session every command that
// takes it run as a person runs it, each on a fresh copy of the prepared workbook. For every command
// the session goes on, the add-in answers the next selection as usual (EventsSuspended clear), and
// the workbook saved after it is compared cell by cell with the one prepared: a refusal says so and
// changes nothing, a success changes only what the command was asked to change. A session whose
// commands write nothing leaves the data files byte for byte as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/settings_file.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/robustness/helper_process.h"
#include "tests/support/addin_in_host.h"
#include "tests/support/file_bytes.h"
#include "tests/walk/walk_commands.h"
#include "tests/walk/walk_file_sheets.h"
#include "tests/walk/walk_record_sheets.h"
#include "tests/walk/walk_sheets.h"
#include "tests/walk/walk_tables.h"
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
    cn.ExecuteScript(
        "CREATE TABLE 零件 (主键0 VARCHAR(100) NOT NULL PRIMARY KEY, 数字1 DOUBLE, 文本2 VARCHAR(100));"
        "INSERT INTO 零件 VALUES ('P-1', 100.5, '旧'), ('P-2', 7, '甲');");
    qortest::MakeWalkPictures(m.Root() / "walk" / "pictures");
    qortest::DefineWalkKeys(m);
  }

  std::string OrdinaryName() const { return GetParam().workbook.oddNames ? "甲 乙, 1! | O'K" : "备注"; }
  std::string SheetName(SheetKind kind) const {
    return kind == SheetKind::Record ? kKey : kind == SheetKind::Ordinary ? OrdinaryName() : qortest::WalkSheetName(kind);
  }

  // The files the command writes into its folder.
  std::vector<fs::path> FilesWritten(const WalkCommand& c, const fs::path& folder) const {
    std::vector<fs::path> files;
    for (const std::string& name : c.writes) files.push_back(folder / Filled(name, {{"{sheet}", SheetName(c.sheet)}}));
    return files;
  }

  // The person's workbook: the record sheet of the key with three rows and a formula of the
  // person's beside them, and a sheet of the person's own with numbers, texts, a formula and formats.
  fs::path Prepare(const fs::path& file) {
    const qortest::WorkbookVariant& variant = GetParam().workbook;
    xl::Application app;
    xl::Workbook& book = app.Workbooks().Add();
    xl::Worksheet& record = book.WorksheetAt(1);
    record.SetName(kKey);
    const std::string note = variant.oddTexts ? "'0012" : "旧";
    const std::vector<std::vector<V>> rows = {{V("编号"), V("长度"), V("说明")},
                                              {V("P-1"), V(100.5), V(note)},
                                              {V("P-2"), V(7.0), V(variant.oddTexts ? "é ß Ω Я 😀" : "甲")},
                                              {V("P-3"), V(12.0), V(variant.oddTexts ? "'=1+1" : "乙")}};
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        record.Cells(static_cast<long>(r + 1), static_cast<long>(c + 1)).SetValue(rows[r][c]);
    record.Range("E2").SetFormula("=B2*2");
    record.Range("B2:B4").SetNumberFormat("0.00");
    qortest::AddPersonsPicture(record, file.parent_path());
    xl::Worksheet& own = book.AddWorksheet(nullptr, &record);
    own.SetName(OrdinaryName());
    own.Range("A1").SetValue(V("内容"));
    own.Range("B1").SetValue(V("值"));
    const std::vector<V> column = {V(12.5),       V(variant.oddTexts ? "'0012" : "十二"),
                                   V(variant.oddTexts ? "'=1+1" : "一加一"), V(variant.oddTexts ? "'3-5" : "三五"),
                                   V(),           V(variant.oddTexts ? "é ß Ω Я 😀" : "中文"),
                                   V(3.0),        V()};
    for (std::size_t i = 0; i < column.size(); ++i) own.Cells(static_cast<long>(i + 2), 2).SetValue(column[i]);
    own.Range("B6").SetFormula("=B2*2");
    own.Range("B2").SetNumberFormat("0.00");
    own.Range("C2").SetFormula("=SUM(B2:B9)");
    own.Range("D3").SetValue(V("旁注"));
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
    host->Send(script + WalkMark("walked"));
    qortest::HostRun run;
    run.status = connected && host->WaitForLine("walked", std::chrono::minutes(9)) ? 0 : 1;
    host->Kill();
    run.out = host->Output();
    if (getenv("SHOWRUN")) std::cerr << run.out;
    return run;
  }
};

// What the session printed for one command: from its start to the mark after it ran, and from
// there to the mark after the selection that looks at the add-in's events.
struct CommandRun {
  std::string ran, probed;
};

TEST_P(CommandWalk, EveryCommandKeepsThePersonsWorkAndSaysWhatItRefuses) {
  const WalkFault& fault = GetParam();
  const fs::path work = m.Root() / "walk";
  fs::create_directories(work / "out");
  const std::string bookName = fault.workbook.oddNames ? "簿 [1], a!'b.xlsx" : "book.xlsx";
  const fs::path prepared = Prepare(work / ("prepared-" + bookName));

  std::vector<const WalkCommand*> walked;
  std::string script;
  bool writes = false, writesSystem = false;
  for (const WalkCommand& c : qortest::WalkCommands()) {
    const Outcome outcome = fault.outcome(c);
    if (outcome == Outcome::Skip || !c.knownFault.empty()) continue;
    // WALK_COMMAND=NAME walks that command alone, to tell which one a session's finding belongs to.
    if (const char* only = getenv("WALK_COMMAND"); only != nullptr && c.name != only) continue;
    // A command that may succeed may write what it writes.
    const bool mayWrite = outcome == Outcome::Works || outcome == Outcome::Either;
    writes = writes || (mayWrite && c.writesData);
    writesSystem = writesSystem || (mayWrite && c.writesSystem);
    const std::string n = std::to_string(walked.size());
    fs::create_directories(work / n);
    fs::copy_file(prepared, work / n / bookName);
    const fs::path folder = work / n / "out";
    fs::create_directories(folder);
    if (fault.setUpFolder) fault.setUpFolder(folder, FilesWritten(c, folder));
    script += WalkMark("start-" + n) + "open " + Quoted((work / n / bookName).string()) + "\n" + "sheet " +
              Quoted(SheetName(c.sheet)) + "\nselect " + c.select + "\n" +
              Filled(c.lines, {{"$WALK", work.string()},
                               {"{out}", folder.string()},
                               {"{program}", m.Program().string()},
                               {"{dir}", (work / n).string()},
                               {"{book}", (work / n / bookName).string()},
                               {"{today}", qortest::Today()}}) +
              WalkMark("ran-" + n) +
              // What a command that refused early left unasked is not the next one's answer.
              // What a command left open besides (a copy it could not save) is not the next one's.
              "forget\nsaveas " + Quoted((work / "out" / (n + ".xlsx")).string()) + "\nclose *\n";
    // A list sheet of a new workbook: selecting its file column shows the template picker unless the
    // add-in still ignores the host's events.
    if (fault.eventsVisible) script += "new\naddsheet 录入模板清单\nselect B2\nclose\n";
    script += WalkMark("probed-" + n);
    walked.push_back(&c);
  }

  // The first command a person clicks stamps the program's version into the system database once;
  // a first session clicks one (选择空格, which writes nothing), so that the walk's session is held
  // to what its commands write.
  ASSERT_EQ(RunScript("open " + Quoted(prepared.string()) + "\nclick Button4106\n").status, 0);
  fault.setUp(m);
  const std::string dataBefore = qortest::FileBytes(m.Program() / "Data.db");
  const std::string systemBefore = qortest::FileBytes(m.Program() / "QORBase.db");
  const qortest::HostRun run = RunSession(fault, script);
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
    const bool told = ran.find("msgbox ") != std::string::npos || ran.find("timedbox ") != std::string::npos ||
                      ran.find("notice ") != std::string::npos;
    const std::vector<std::string> anyChange = qortest::CellDifferences(before, after, "", "", 0);
    const bool refused = outcome == Outcome::Refuses || (outcome == Outcome::Either && told && anyChange.empty());
    // A success may add a list's sheet to the workbook (or load it anew), and write a second sheet.
    qortest::WorkbookCells was = before;
    if (!refused && !c.newSheet.empty())
      for (qortest::WorkbookCells* book : {&was, &after}) std::erase(book->sheets, c.newSheet), book->cells.erase(c.newSheet);
    if (!refused && !c.writesAlso.empty()) after.cells[c.writesAlso] = was.cells[c.writesAlso];
    if (outcome == Outcome::Refuses || (c.tellsWhenUnchanged && anyChange.empty()))
      EXPECT_TRUE(told) << "refused without a word\n" << ran;
    const std::vector<std::string> changed =
        refused ? anyChange
                : qortest::CellDifferences(was, after, SheetName(c.sheet), c.area, c.changes,
                                           qortest::KeptCells(fault.workbook, c));
    std::string list;
    for (const std::string& line : changed) list += line + "\n";
    EXPECT_TRUE(changed.empty()) << list << ran;
    // The files of the command's folder: as the fault asks, else written where the command works.
    const fs::path folder = work / n / "out";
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
