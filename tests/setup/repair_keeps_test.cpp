// What the program repair must leave alone: a runtime file that exists in a shared folder, the
// user's settings rows and mail rows, the settings file's other [Serial] keys; and the values it
// writes keep their registry types.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "common/settings_file.h"
#include "platform/system/machine.h"
#include "setup/frm_set_center.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/file_bytes.h"

namespace setuptest {
namespace {

namespace fs = std::filesystem;

// Each test calls the repair routine directly on the form's default instance, without clicking
// through the page, and then reads the machine back. The first two plant their files, rows or
// settings keys beforehand, because the repair is judged by the difference between what was there
// and what is left. The third starts from the fixture's own state and looks at value types, which
// a text comparison would hide. The helpers write and read through the fixture's program folder,
// so planting has to come before Repair().
class RepairKeepsTest : public SetupTest {
 protected:
  void Repair() { forms::DefaultInstance<qor::setup::Frm_set_center>().xtxf(); }
  static void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  // An ini-style file in spite of its extension: the tests reach it through AccessIniFile by
  // section and key, not as a database.
  fs::path SettingsIni() const { return machine_.Program() / "TimeData.db"; }
};

TEST_F(RepairKeepsTest, ARuntimeFileThatExistsIsNeverReplacedButRegisteredAgain) {
  // Source and target get different contents under the same name, so a replaced file shows up as
  // "new ado" where "user's ado" should be.
  const fs::path ado = sys::SpecialFolder("CommonFiles") / "System" / "ado";
  const fs::path system = sys::SpecialFolder("System");
  fs::create_directories(ado);
  // In both the program folder and the shared folders: kept as they are.
  Write(machine_.Program() / "msado15.dll", "new ado");
  Write(ado / "msado15.dll", "user's ado");
  Write(machine_.Program() / "scrrun.dll", "new runtime");
  Write(system / "scrrun.dll", "user's runtime");
  // Only in the program folder: copied.
  Write(machine_.Program() / "cdosys.dll", "mail runtime");
  Repair();
  EXPECT_EQ(qortest::FileBytes(ado / "msado15.dll"), "user's ado");
  EXPECT_EQ(qortest::FileBytes(system / "scrrun.dll"), "user's runtime");
  EXPECT_EQ(qortest::FileBytes(system / "cdosys.dll"), "mail runtime");
  std::vector<std::string> registered;
  // The add-in library's own registration has the same three-argument shape and is collected too,
  // so the paths are searched for one by one instead of comparing the whole list.
  for (const sys::ShellCall& call : sys::RecordedShellCalls())
    if (call.argv.size() == 3 && call.argv[1] == "--register") registered.push_back(call.argv[2]);
  // All three are expected under their shared-folder paths, whether the file was already there or
  // has just been copied, as cdosys.dll was.
  for (const fs::path& file : {ado / "msado15.dll", system / "scrrun.dll", system / "cdosys.dll"})
    EXPECT_NE(std::find(registered.begin(), registered.end(), file.string()), registered.end()) << file;
}

TEST_F(RepairKeepsTest, TheUsersSettingsMailRowsAndOtherSerialKeysStay) {
  // Alert colours, the password digest and safety mailbox, the mail sender rows.
  SetRow(1, 1, "255");
  SetRow(1, 3, "65280");
  SetRow(2, 2, "0123456789ABCDEF0123456789ABCDEF");
  SetRow(2, 3, Enc("safe@example.cn"));
  SetRow(4, 1, Enc("smtp.example.cn"));
  SetRow(5, 2, Enc("sender@example.cn"));
  // The rows are captured as stored, still enciphered where Enc was used, and before the repair
  // runs; a value deciphered and enciphered anew into other text would therefore count as a
  // change.
  const std::string fields[][2] = {{"1.1", Row(1, 1)}, {"1.3", Row(1, 3)}, {"2.2", Row(2, 2)},
                                   {"2.3", Row(2, 3)}, {"4.1", Row(4, 1)}, {"5.2", Row(5, 2)}};
  qor::AccessIniFile("write", SettingsIni(), "Serial", "manifest", "no");
  qor::AccessIniFile("write", SettingsIni(), "Serial", "other", "kept");
  qor::AccessIniFile("write", SettingsIni(), "menuset", "optvalue", "101");
  Repair();
  for (const auto& [where, before] : fields) {
    // Labels are one digit, a dot and one digit: "2.3" gives row 2, field 3. A two-digit row or
    // field would be misread.
    const int row = where[0] - '0', field = where[2] - '0';
    EXPECT_EQ(Row(row, field), before) << "colourset row " << row << " field " << field;
  }
  // Field 4 of row 2, the toolbox switch, is the one field here that the repair does set.
  EXPECT_EQ(Dec(Row(2, 4)), "1");
  // The planted "no" has to be gone from the file: the read then falls back to the default
  // "<gone>", while its neighbour in [Serial] survives.
  EXPECT_EQ(vb::CStr(qor::AccessIniFile("readpart", SettingsIni(), "Serial", "manifest", "<gone>")), "<gone>");
  EXPECT_EQ(vb::CStr(qor::AccessIniFile("readpart", SettingsIni(), "Serial", "other", "")), "kept");
  EXPECT_EQ(vb::CStr(qor::AccessIniFile("readpart", SettingsIni(), "menuset", "optvalue", "")), "101");
}

TEST_F(RepairKeepsTest, TheValuesWrittenKeepTheirRegistryTypes) {
  Repair();
  struct Value {
    std::uint32_t root;
    std::string key, name;
    bool number;  // REG_DWORD, else REG_SZ
    std::string text;
  };
  const std::string excel = "SOFTWARE\\Microsoft\\Office\\Excel\\Addins\\QORTools.QORTool";
  const std::string wps = "Software\\Kingsoft\\Office\\ET\\Addins\\QORTools.QORTool";
  const Value values[] = {
      {qor::HKEY_CURRENT_USER, wps, "FriendlyName", false, "Morvel工具箱"},
      {qor::HKEY_CURRENT_USER, wps, "LoadBehavior", true, "3"},
      {qor::HKEY_CURRENT_USER, wps, "CommandLineSafe", true, "1"},
      {qor::HKEY_CURRENT_USER, "Software\\Kingsoft\\Office\\ET\\AddinsWL", "QORTools.QORTool", false, ""},
      {qor::HKEY_CURRENT_USER, excel, "LoadBehavior", true, "3"},
      {qor::HKEY_LOCAL_MACHINE, excel, "FriendlyName", false, "Morvel工具箱"},
      {qor::HKEY_LOCAL_MACHINE, excel, "CommandLineSafe", true, "1"},
      {qor::HKEY_CURRENT_USER, "QORTools", "qorvision", false, "3.9"},
      {qor::HKEY_CURRENT_USER, "QORTools", "LoadBehavior", true, "1"},
  };
  for (const Value& v : values) {
    const vb::Variant read = qor::ReadRegistryValue(v.root, v.key, v.name);
    const std::string what = v.key + "\\" + v.name;
    // Tells a missing value from an empty one, which matters for the AddinsWL entry: its expected
    // text is "", yet it must exist as a string.
    ASSERT_FALSE(read.IsEmpty()) << what;
    if (v.number) {
      EXPECT_TRUE(read.IsLong()) << what << " is " << vb::TypeName(read);
      EXPECT_EQ(vb::CStr(read), v.text) << what;
    } else {
      ASSERT_TRUE(read.IsString()) << what << " is " << vb::TypeName(read);
      std::string text = read.AsString();
      // Only the part before a control character is compared, so anything the raw read carries
      // from there on does not fail the test.
      EXPECT_EQ(qor::CutAtControlChar(text), v.text) << what;
    }
  }
}

}  // namespace
}  // namespace setuptest
