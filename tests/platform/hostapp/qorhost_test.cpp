// qorhost as a process: its command line, its script lines and its exit status, without add-ins.
#include <gtest/gtest.h>

#include <cairo.h>

#include <fstream>
#include <regex>

#include "platform/xl/files/package/xlsx_zip.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/platform/xl/hand_package.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;
using qortest::RunHostScript;
using qortest::RunQorhost;

TEST(QorhostTest, BadCommandLinesEndWithStatusTwo) {
  qortest::TempMachine m;
  const std::vector<std::vector<std::string>> lines = {
      {"--host", "lotus"}, {"--version"}, {"--version", "x"}, {"--frobnicate"},
      {"--script", (m.Root() / "missing.qor").string()}};
  for (const auto& args : lines) {
    auto run = RunQorhost(args, m.Program(), m.Root() / "work");
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_NE(run.err.find("qorhost:"), std::string::npos) << run.err;
  }
}

TEST(QorhostTest, RunsWorkbookLinesAndStopsAtTheFirstFailingLine) {
  qortest::TempMachine m;
  std::string book = (m.Root() / "book.xlsx").string();
  auto run = RunHostScript(
      "new\n"
      "type A1 12\n"
      "type B1 \"两 个\"\n"
      "dump A1:B1\n"
      "expect B1 两 个\n"
      "saveas \"" + book + "\"\n"
      "close\n"
      "open \"" + book + "\"\n"
      "expect A1 12\n"
      "expect A1 13\n"
      "dump A1\n",
      m.Machine(), m.Program());
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out, "12\t两 个\n");
  EXPECT_NE(run.err.find("line 10: expect A1 13"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("A1 shows \"12\", not \"13\""), std::string::npos) << run.err;
}

// close * closes every open workbook unsaved; a workbook of the same name opens afterwards.
TEST(QorhostTest, CloseStarClosesEveryWorkbook) {
  qortest::TempMachine m;
  const std::string book = (m.Root() / "book.xlsx").string();
  auto run = RunHostScript("new\ntype A1 1\nsaveas \"" + book + "\"\nnew\nnew\nclose *\nclose *\ndump A1\n",
                           m.Machine(), m.Program());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("line 8: dump A1"), std::string::npos) << run.err;
  run = RunHostScript("new\nnew\nclose *\nopen \"" + book + "\"\nexpect A1 1\n", m.Machine(), m.Program());
  EXPECT_EQ(run.status, 0) << run.err;
}

// Every way of closing closes a changed workbook without saving it: its file keeps what was saved.
TEST(QorhostTest, ClosingAChangedWorkbookLeavesItsFileAsSaved) {
  qortest::TempMachine m;
  for (const std::string close : {"close", "close book.xlsx", "close *"}) {
    SCOPED_TRACE(close);
    const std::string book = (m.Root() / std::to_string(close.size()) / "book.xlsx").string();
    fs::create_directories(fs::path(book).parent_path());
    auto run = RunHostScript("new\ntype A1 1\nsaveas \"" + book + "\"\nclose\nopen \"" + book + "\"\ntype A1 2\n" +
                             close + "\nclose *\nopen \"" + book + "\"\ndump A1\n",
                             m.Machine(), m.Program());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "1\n");
  }
}

TEST(QorhostTest, ReadsTheSameLinesFromStandardInput) {
  qortest::TempMachine m;
  fs::path script = m.Root() / "typed.qor";
  std::ofstream(script) << "new\ntype A1 \"a b\"\ndump A1\nexpect A1 c\ndump A1\n";
  auto run = RunQorhost({"--machine", m.Machine().string(), "-"}, m.Program(), m.Root() / "work", script);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out, "a b\n");
  EXPECT_NE(run.err.find("line 4: expect A1 c"), std::string::npos) << run.err;
}

// The program runs as it is started, once: also when the dynamic loader is run with it, as a
// profiler or a debugger of the loader starts it.
TEST(QorhostTest, RunsWhenStartedThroughTheDynamicLoader) {
  const fs::path loader = "/lib64/ld-linux-x86-64.so.2";
  if (!fs::exists(loader)) GTEST_SKIP() << "no loader at " << loader;
  qortest::TempMachine m;
  const fs::path script = m.Root() / "loaded.qor";
  std::ofstream(script) << "new\ntype A1 7\ndump A1\n";
  auto run = qortest::RunBuiltProgram(
      loader, {qortest::QorhostPath().string(), "--machine", m.Machine().string(), "--script", script.string()},
      m.Program(), m.Root() / "work");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "7\n");
}

TEST(QorhostTest, ReportsLinesItCannotRun) {
  qortest::TempMachine m;
  const char* lines[] = {"frobnicate", "dump A1", "click Button10", "wait soon",
                         "reg set HKEY_CURRENT_USER\\QORTools\\x 1 REG_BINARY",
                         "sql Other.db \"select 1\"", "type A1 \"unclosed", "atyield 0 dump A1",
                         "atyield 2 \"unclosed"};
  for (const char* line : lines) {
    auto run = RunHostScript(std::string(line) + "\n", m.Machine(), m.Program());
    EXPECT_EQ(run.status, 1) << line;
    EXPECT_NE(run.err.find("line 1:"), std::string::npos) << line << ": " << run.err;
  }
}

TEST(QorhostTest, RegistryAndDatabaseLines) {
  qortest::TempMachine m;
  // An empty database file beside the program stands for Data.db.
  auto run = RunHostScript(
      "reg set HKEY_CURRENT_USER\\QORTools\\wpsmbopen 1 REG_DWORD\n"
      "reg set HKEY_CURRENT_USER\\QORTools\\pathget \"/a b\" REG_SZ\n"
      "reg get HKEY_CURRENT_USER\\QORTools\\wpsmbopen\n"
      "reg get HKEY_CURRENT_USER\\QORTools\\pathget\n"
      "reg delete HKEY_CURRENT_USER\\QORTools\\pathget\n",
      m.Machine(), m.Program());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "1\n/a b\n");
  run = RunHostScript("reg get HKEY_CURRENT_USER\\QORTools\\pathget\n", m.Machine(), m.Program());
  EXPECT_EQ(run.status, 1);

  std::string create = "sql Data.db \"create table t (序号 integer, 名称 text); insert into t values (1, '甲'), "
                       "(2, NULL)\"\n";
  { std::ofstream(m.Program() / "Data.db"); }
  run = RunHostScript(create + "sql data.db \"select * from t order by 序号\"\n", m.Machine(), m.Program());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "1\t甲\n2\t\n");
  run = RunHostScript("sql Data.db \"select * from nowhere\"\n", m.Machine(), m.Program());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no such table"), std::string::npos) << run.err;
}

// A person's sheet actions: each does its work, and each refusal shows the host's message box and
// leaves the workbook as it was, while the script goes on.
TEST(QorhostTest, SheetActionsFollowTheHostsRules) {
  qortest::TempMachine m;
  const std::string kBadName =
      "msgbox [Microsoft Excel] 工作表名称不能为空，不能超过31个字符，不能包含下列字符: \\ / ? * [ ] :，"
      "也不能以单引号开头或结尾。 -> ok (default)\n";
  auto Repeated = [](const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
  };
  struct Case {
    const char* name;
    std::string script;
    std::string out;
  };
  const Case cases[] = {
      {"rename", "new\nrename Sheet1 模板\ntype 模板!A1 x\ndump 模板!A1\n", "x\n"},
      {"duplicate name",
       "new\naddsheet\nrename Sheet2 sheet1\nrename Sheet2 Sheet2\ntype Sheet2!A1 y\ndump Sheet2!A1\n",
       "msgbox [Microsoft Excel] 该名称已被使用。请尝试其他名称。 -> ok (default)\ny\n"},
      {"name with a slash", "new\nrename Sheet1 a/b\ndump Sheet1!A1\n", kBadName + "\n"},
      // Names are measured in UTF-16 units, as the host measures them: 16 emoji or 16 "𠮷" are 32, one
      // too many; 15 of them and a letter are 31.
      {"32 units of emoji", "new\nrename Sheet1 " + Repeated("😀", 16) + "\naddsheet " + Repeated("𠮷", 16) +
                                "\nrename Sheet1 " + Repeated("𠮷", 15) + "x\ntype " + Repeated("𠮷", 15) + "x!A1 k\ndump " + Repeated("𠮷", 15) + "x!A1\n",
       kBadName + kBadName + "k\n"},
      // The new sheet goes before the active one and becomes active.
      {"addsheet", "new\naddsheet 数据\ntype A1 1\nsheet Sheet1\ntype A1 2\ndump 数据!A1\ndump Sheet1!A1\n",
       "1\n2\n"},
      {"addsheet with a taken name", "new\naddsheet Sheet1\ntype Sheet2!A1 z\ndump Sheet2!A1\n",
       "msgbox [Microsoft Excel] 该名称已被使用。请尝试其他名称。 -> ok (default)\nz\n"},
      {"declined deletion", "new\naddsheet\ntype A1 1\nanswer no\ndelsheet Sheet2\ndump Sheet2!A1\n",
       "msgbox [Microsoft Excel] 要删除此工作表吗? 工作表中可能存在数据。若要永久删除数据，请单击\"删除\"。 -> no\n1\n"},
      // An empty sheet goes without a question; the last sheet never goes.
      {"deletion", "new\naddsheet\ndelsheet Sheet2\ndelsheet Sheet1\ndump Sheet1!A1\n",
       "msgbox [Microsoft Excel] 工作簿内至少含有一张可视工作表。 -> ok (default)\n\n"},
      {"paste", "new\npaste B2 \"a b\t1|\t=C2+1\"\npaste D1 x\ty\ndump B2:C3\ndump D1:E1\n",
       "a b\t1\n\t2\nx\ty\n"},
  };
  for (const Case& c : cases) {
    auto run = RunHostScript(c.script, m.Machine(), m.Program());
    EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_EQ(run.out, c.out) << c.name;
  }
  auto run = RunHostScript("new\nrename Sheet9 x\n", m.Machine(), m.Program());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("has no sheet Sheet9"), std::string::npos) << run.err;
}

TEST(QorhostTest, AProtectedStructureRefusesRenamingAddingAndDeletingSheets) {
  qortest::TempMachine m;
  const fs::path book = m.Root() / "locked.xlsx";
  {
    xl::Application app;
    xl::Workbook& made = app.Workbooks().Add();
    made.AddWorksheet(nullptr, &made.SheetAt(1)).Range("A1").SetValue("kept");
    made.SetProtectStructure(true);
    made.SaveAs(book);
  }
  const std::string refusal = "msgbox [Microsoft Excel] 工作簿有保护，不能更改。 -> ok (default)\n";
  auto run = RunHostScript("open \"" + book.string() +
                               "\"\nrename Sheet1 x\naddsheet\ndelsheet Sheet2\ndump Sheet1!A1\ndump Sheet2!A1\n"
                               "dump Sheet3!A1\n",
                           m.Machine(), m.Program());
  EXPECT_EQ(run.status, 1);  // there is no Sheet3
  EXPECT_EQ(run.out, refusal + refusal + refusal + "\nkept\n");
}

// Opening and saving a workbook changes no picture's locks: a picture whose drawing holds locks of
// its own keeps them all, and one whose drawing has none (its aspect ratio free) gets none.
TEST(QorhostTest, PicturesKeepTheLocksTheirDrawingWasReadWith) {
  qortest::TempMachine m;
  const fs::path png = m.Root() / "p.png", book = m.Root() / "pictures.xlsx";
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 30, 20);
  cairo_surface_write_to_png(image, png.c_str());
  cairo_surface_destroy(image);
  {
    xl::Application app;
    xl::Worksheet& sheet = app.Workbooks().Add().WorksheetAt(1);
    xl::AddPicture(sheet, png.string(), xl::msoFalse, xl::msoTrue, 10, 10, -1, -1);
    xl::AddPicture(sheet, png.string(), xl::msoFalse, xl::msoTrue, 10, 60, -1, -1);
    app.ActiveWorkbook()->SaveAs(book);
  }
  const std::string drawingPart = "xl/drawings/drawing1.xml";
  auto read = [&](const fs::path& file) {
    xl::xlsx::ZipPackage package;
    std::string error, xml;
    EXPECT_TRUE(package.Open(file, error)) << error;
    EXPECT_TRUE(package.Read(drawingPart, xml));
    return xml;
  };
  // The locks of each picture of the drawing, in order ("none" without a:picLocks).
  auto locksOf = [](const std::string& xml) {
    std::vector<std::string> locks;
    const std::regex pic("<xdr:pic>([\\s\\S]*?)</xdr:pic>"), lock("<a:picLocks[^>]*/>");
    for (std::sregex_iterator p(xml.begin(), xml.end(), pic), end; p != end; ++p) {
      const std::string inside = (*p)[1].str();
      std::smatch found;
      locks.push_back(std::regex_search(inside, found, lock) ? found.str() : "none");
    }
    return locks;
  };
  // The first picture locked with an extra lock, the second without any.
  std::string xml = read(book);
  ASSERT_EQ(locksOf(xml).size(), 2u) << xml;
  const std::size_t first = xml.find("<a:picLocks");
  xml.replace(first, xml.find("/>", first) + 2 - first, R"(<a:picLocks noChangeAspect="1" noChangeArrowheads="1"/>)");
  const std::size_t second = xml.find("<a:picLocks", xml.find("</xdr:pic>"));
  xml.erase(second, xml.find("/>", second) + 2 - second);
  std::string error;
  ASSERT_TRUE(xl::xlsx::ReplacePart(book, drawingPart, xml, error)) << error;
  const std::vector<std::string> expected = {R"(<a:picLocks noChangeAspect="1" noChangeArrowheads="1"/>)", "none"};
  ASSERT_EQ(locksOf(read(book)), expected);

  auto run = RunHostScript("open \"" + book.string() + "\"\nsave\n", m.Machine(), m.Program());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(locksOf(read(book)), expected) << read(book);
}

TEST(QorhostTest, APasteOverALockedCellOfAProtectedSheetIsRefusedWhole) {
  qortest::TempMachine m;
  const fs::path book = m.Root() / "locked.xlsx";
  {
    xl::Application app;
    xl::Worksheet& sheet = app.Workbooks().Add().WorksheetAt(1);
    sheet.Range("B1:B2").SetLocked(false);
    sheet.Protect();
    app.ActiveWorkbook()->SaveAs(book);
  }
  auto run = RunHostScript("open \"" + book.string() + "\"\npaste A1 1\t2\npaste B1 3|4\ndump A1:B2\n", m.Machine(),
                           m.Program());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "msgbox [Microsoft Excel] 您试图更改的单元格或图表位于受保护的工作表中。若要进行更改，请取消工作表保护。"
            "您可能需要输入密码。 -> ok (default)\n"
            "\t3\n\t4\n");
}

// Workbooks in shapes other programs write, and open: parts under namespace prefixes, the workbook
// part typed by its extension alone, a sheet entry without a part, sizes left to data descriptors.
// Each opens, shows its cells and saves.
TEST(QorhostTest, WorkbooksOtherProgramsWriteOpenShowTheirCellsAndSave) {
  qortest::TempMachine m;
  const struct {
    const char* name;
    std::string bytes;
  } books[] = {
      {"prefixed.xlsx", xltest::PrefixedBook().Zip()},
      {"typed-by-extension.xlsx", xltest::DefaultTypedBook().Zip()},
      {"sheet-without-part.xlsx", xltest::EmptyIdBook().Zip()},
      {"data-descriptors.xlsx", xltest::HandBook().Zip(xltest::ZipShape::kDescriptorUnflagged)},
  };
  for (const auto& b : books) {
    const fs::path book = m.Root() / b.name;
    const fs::path saved = m.Root() / ("saved-" + std::string(b.name));
    std::ofstream(book, std::ios::binary) << b.bytes;
    auto run = RunHostScript("open \"" + book.string() + "\"\ndump Sheet1!A1:B1\nsaveas \"" + saved.string() +
                                 "\"\nclose\nopen \"" + saved.string() + "\"\ndump Sheet1!A1:B1\n",
                             m.Machine(), m.Program());
    EXPECT_EQ(run.status, 0) << b.name << ": " << run.err;
    EXPECT_EQ(run.out, "甲 text\t42\n甲 text\t42\n") << b.name;
  }
}

// A workbook whose sheet carries an element nested 60,000 deep saves and opens again, and other
// programs read what was saved; one whose styles part is damaged is refused with the host's
// message, before anything of it is shown.
TEST(QorhostTest, ADeeplyNestedWorkbookSavesAndADamagedOneIsRefused) {
  qortest::TempMachine m;
  xltest::HandBook deep;
  std::string nested;
  for (int i = 0; i < 60000; ++i) nested += "<a>";
  for (int i = 0; i < 60000; ++i) nested += "</a>";
  deep.sheet.replace(deep.sheet.find("</worksheet>"), 0, "<extLst><ext uri=\"{0A1B2C3D-0000-4000-8000-000000000002}\">" + nested + "</ext></extLst>");
  const fs::path book = m.Root() / "deep.xlsx", saved = m.Root() / "deep-saved.xlsx";
  std::ofstream(book, std::ios::binary) << deep.Zip();
  auto run = RunHostScript("open \"" + book.string() + "\"\nsaveas \"" + saved.string() + "\"\nclose\nopen \"" +
                               saved.string() + "\"\ndump Sheet1!A1:B1\n",
                           m.Machine(), m.Program());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "甲 text\t42\n");
  const std::string read = qortest::CommandOutput("/usr/bin/python3 -c 'import openpyxl, sys\nws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                                  "print(ws[\"A1\"].value, ws[\"B1\"].value)' '" + saved.string() + "' 2>/dev/null");
  EXPECT_EQ(read, "甲 text 42\n");

  xltest::HandBook damaged;
  damaged.workbookRels.insert(damaged.workbookRels.find("</Relationships>"),
                              "<Relationship Id=\"rId3\" Type=\"" + std::string(xltest::kRelationshipTypes) +
                                  "styles\" Target=\"styles.xml\"/>");
  damaged.extra = {{"xl/styles.xml", "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><fonts count=\"1\"><font>"}};
  const fs::path bad = m.Root() / "bad-styles.xlsx";
  std::ofstream(bad, std::ios::binary) << damaged.Zip();
  run = RunHostScript("open \"" + bad.string() + "\"\n", m.Machine(), m.Program());
  EXPECT_NE(run.status, 0);
  EXPECT_NE((run.out + run.err).find("无法打开文件\"bad-styles.xlsx\"，因为无法读取其中的部件\"/xl/styles.xml\"。"), std::string::npos)
      << run.out << run.err;
}

// A workbook whose theme is cut short opens without it: the host's message box names the part left
// out, as the spreadsheet program's repair report names what it removed, and the cells are there.
TEST(QorhostTest, ADamagedPartIsLeftOutWithAMessageBoxNamingIt) {
  qortest::TempMachine m;
  xltest::HandBook book;
  book.workbookRels.insert(book.workbookRels.find("</Relationships>"),
                           "<Relationship Id=\"rId3\" Type=\"" + std::string(xltest::kRelationshipTypes) +
                               "theme\" Target=\"theme/theme1.xml\"/>");
  book.extra = {{"xl/theme/theme1.xml", "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Cut\"><a:themeElements>"}};
  const fs::path file = m.Root() / "cut-theme.xlsx", saved = m.Root() / "cut-theme-saved.xlsx";
  std::ofstream(file, std::ios::binary) << book.Zip();
  auto run = RunHostScript("open \"" + file.string() + "\"\ndump Sheet1!A1:B1\nsaveas \"" + saved.string() + "\"\n",
                           m.Machine(), m.Program());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "msgbox [Microsoft Excel] 文件\"cut-theme.xlsx\"中有无法读取的部件，已将其删除，其余内容均已打开。\\n"
            "已删除的部件: /xl/theme/theme1.xml -> ok (default)\n"
            "甲 text\t42\n");
}

}  // namespace
