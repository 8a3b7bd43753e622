// Helpers of the .xlsx tests: sheets made the way the reader makes them, openpyxl through Debian's
// own Python, the parts of a written package, and LibreOffice converting workbooks.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/support/temp_machine.h"

namespace xltest {

inline xl::Worksheet& AddSheet(xl::Workbook& wb, const std::string& name) {
  auto ws = std::make_shared<xl::Worksheet>(wb.StyleTablePtr());
  ws->SetNameUnchecked(name);
  wb.AppendSheet(ws);
  return *ws;
}

inline const xl::Worksheet& At(const xl::Workbook& wb, long index) {
  return dynamic_cast<const xl::Worksheet&>(wb.SheetAt(index));
}

// Opening the file is refused as the host refuses a file it cannot read: its message (naming the
// part of the package it cannot do without, when one is given), and no workbook added.
inline void ExpectOpenRefused(xl::Application& app, const std::filesystem::path& file, const std::string& part = "") {
  const std::string name = file.filename().string();
  const long before = app.Workbooks().Count();
  try {
    app.Workbooks().Open(file);
    ADD_FAILURE() << name << " opened";
  } catch (const xl::HostError& e) {
    EXPECT_EQ(std::string(e.what()),
              part.empty() ? "无法打开文件\"" + name + "\"，因为文件格式或文件扩展名无效。请确定文件未损坏，并且文件扩展名与文件的格式匹配。"
                           : "无法打开文件\"" + name + "\"，因为无法读取其中的部件\"/" + part + "\"。请确定文件未损坏。");
  }
  EXPECT_EQ(app.Workbooks().Count(), before) << name;
}

// Debian's Python, which has python3-openpyxl (the first python3 on the PATH may not).
inline const char* kPython = "/usr/bin/python3";

inline bool HaveOpenpyxl() {
  std::string cmd = std::string(kPython) + " -c 'import openpyxl' 2>/dev/null";
  return std::filesystem::exists(kPython) && std::system(cmd.c_str()) == 0;
}

// Runs a Python fixture script of tests/platform/xl/fixtures with its arguments (each quoted); its
// standard output, and whether it ended well.
inline bool RunFixture(const std::string& scriptName, const std::vector<std::string>& args, std::string& output) {
  std::string cmd = std::string(kPython) + " '" + qortest::SourceFolder().string() + "/tests/platform/xl/fixtures/" +
                    scriptName + "'";
  for (const std::string& a : args) cmd += " '" + a + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return false;
  output.clear();
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
  return pclose(p) == 0;
}
// The same with a mode and a file.
inline bool RunFixture(const std::string& scriptName, const std::string& mode, const std::filesystem::path& file,
                       std::string& output) {
  return RunFixture(scriptName, std::vector<std::string>{mode, file.string()}, output);
}

// Runs the openpyxl fixture script with a mode and a file; its standard output, and whether it
// ended well.
inline bool RunOpenpyxl(const std::string& mode, const std::filesystem::path& file, std::string& output) {
  return RunFixture("openpyxl_book.py", mode, file, output);
}

// What a fixture script reads from a file (its mode "describe").
std::string Described(const std::string& scriptName, const std::filesystem::path& file);

// One part of a package, its bytes; "" when the package or the part is not there.
std::string Part(const std::filesystem::path& package, const std::string& name);
// How many parts of a package have names beginning with prefix; 0 when the package is not there.
int PartCount(const std::filesystem::path& package, const std::string& prefix);

// LibreOffice, headless with the profile in profileFolder, converts the files into folder in one call
// through filter ("xlsx", "fods", "csv:…"); false when one of the converted files is missing there.
bool ConvertWithLibreOffice(const std::filesystem::path& profileFolder, const std::string& filter,
                            const std::filesystem::path& folder, const std::vector<std::filesystem::path>& files);

// LibreOffice's filter for text in UTF-8, each cell as shown.
inline constexpr const char* kCsvAsShown = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true";

// A host whose workbooks come from one fixture script: Make has the script write its workbook of a
// kind into the machine's folder, Describe is what the script reads from a file.
class FixtureScriptTest : public HostTest {
 protected:
  explicit FixtureScriptTest(std::string scriptName) : script_(std::move(scriptName)) {}
  void SetUp() override { ASSERT_TRUE(HaveOpenpyxl()) << "python3-openpyxl is missing (scripts/deps.sh installs it)"; }

  // The workbook of a kind, named name (kind.xlsx when no name is given).
  std::filesystem::path Make(const std::string& kind, const std::string& name) {
    const auto file = machine.Root() / name;
    std::string out;
    EXPECT_TRUE(RunFixture(script_, kind, file, out)) << out;
    return file;
  }
  std::filesystem::path Make(const std::string& kind) { return Make(kind, kind + ".xlsx"); }
  std::string Describe(const std::filesystem::path& file) { return Described(script_, file); }
  // The file opened by the host and saved under another name.
  std::filesystem::path OpenAndSave(const std::filesystem::path& file) {
    xl::Workbook& opened = app.Workbooks().Open(file);
    const auto saved = machine.Root() / ("saved-" + file.filename().string());
    opened.SaveAs(saved);
    opened.Close(false);
    return saved;
  }
  // Each kind's workbook, with the facts its description must hold, opened and saved: the script
  // describes the saved file as it describes the given one, the feature included.
  struct KindFacts {
    const char* kind;
    std::vector<const char*> facts;
  };
  void ExpectEachComesBack(const std::vector<KindFacts>& cases) {
    for (const KindFacts& c : cases) {
      const auto given = Make(c.kind);
      const std::string before = Describe(given);
      for (const char* fact : c.facts)
        EXPECT_NE(before.find(fact), std::string::npos) << c.kind << ": " << fact << "\n" << before;
      EXPECT_EQ(Describe(OpenAndSave(given)), before) << c.kind;
    }
  }
  // LibreOffice shows the same text in every cell of each kind's workbook before and after the host
  // opened and saved it; what it shows of each given workbook, in the order of the kinds.
  std::vector<std::string> ExpectLibreOfficeShowsTheSame(const std::vector<const char*>& kinds);
  // LibreOffice converting with a profile of this test's own.
  bool LibreOffice(const std::string& filter, const std::filesystem::path& folder,
                   const std::vector<std::filesystem::path>& files) {
    return ConvertWithLibreOffice(machine.Root() / "libreoffice", filter, folder, files);
  }

 private:
  std::string script_;
};

}  // namespace xltest
