// The project's reference of script lines (docs/host-script.md) against the tables of script lines
// the programs accept: every line qorhost or QORRepair takes and every action a form takes is
// described there, and nothing is described that they refuse.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "platform/forms/form_actions.h"
#include "platform/hostapp/host_session.h"
#include "platform/hostapp/script_verbs.h"
#include "tests/support/temp_machine.h"

namespace {

using Verbs = std::set<std::string, std::less<>>;

std::string ReadReference() {
  std::ifstream in(qortest::SourceFolder() / "docs" / "host-script.md");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The first words of the lines a section of the reference describes: in every table row of the
// section (up to the next heading of the same level), each `…` of the first cell.
Verbs DescribedVerbs(const std::string& reference, const std::string& heading) {
  Verbs verbs;
  std::istringstream in(reference);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) {
      inside = line == heading;
      continue;
    }
    if (!inside || line.rfind("| `", 0) != 0) continue;
    // The first cell ends at the first "|" outside back quotes ("\|" inside them is part of a line).
    bool quoted = false;
    std::string cell;
    for (std::size_t i = 1; i < line.size(); ++i) {
      if (line[i] == '`') quoted = !quoted;
      else if (line[i] == '|' && !quoted) break;
      cell += line[i];
    }
    for (std::size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
      const std::size_t close = cell.find('`', open + 1);
      if (close == std::string::npos) break;
      const std::string written = cell.substr(open + 1, close - open - 1);
      verbs.insert(written.substr(0, written.find(' ')));
      open = close + 1;
    }
  }
  return verbs;
}

template <std::size_t N>
void ExpectSameVerbs(const std::string_view (&accepted)[N], const Verbs& described, const std::string& section) {
  Verbs table(std::begin(accepted), std::end(accepted));
  for (const std::string& verb : table)
    EXPECT_TRUE(described.count(verb)) << "\"" << verb << "\" is accepted but not described under " << section;
  for (const std::string& verb : described)
    EXPECT_TRUE(table.count(verb)) << "\"" << verb << "\" is described under " << section << " but not accepted";
}

TEST(ScriptReferenceTest, DescribesEveryLineAndFormActionTheProgramsAccept) {
  const std::string reference = ReadReference();
  ASSERT_FALSE(reference.empty()) << "docs/host-script.md cannot be read";
  ExpectSameVerbs(hostapp::kHostScriptVerbs, DescribedVerbs(reference, "## qorhost script lines"),
                  "qorhost script lines");
  ExpectSameVerbs(forms::kFormActionVerbs, DescribedVerbs(reference, "## Form actions"), "Form actions");
  ExpectSameVerbs(hostapp::kRepairScriptVerbs, DescribedVerbs(reference, "## QORRepair script lines"),
                  "QORRepair script lines");
}

// The table is what qorhost takes: a line of another first word is refused, and every listed line
// reaches its own handling (here, without its arguments, it is refused for them or done).
TEST(ScriptReferenceTest, QorhostTakesExactlyTheLinesOfItsTable) {
  qortest::TempMachine machine;
  for (std::string_view verb : hostapp::kHostScriptVerbs) {
    std::ostringstream out, err;
    hostapp::HostSession session(hostapp::SessionOptions{}, out, err);
    std::string error;
    session.RunLine(std::string(verb), error);
    EXPECT_EQ(error.find("not served"), std::string::npos) << verb << ": " << error;
    EXPECT_EQ(error.find("unknown command"), std::string::npos) << verb << ": " << error;
  }
  std::ostringstream out, err;
  hostapp::HostSession session(hostapp::SessionOptions{}, out, err);
  std::string error;
  EXPECT_FALSE(session.RunLine("lookat Frm_x Label1", error));
  EXPECT_EQ(error, "unknown command \"lookat\"");
}

}  // namespace
