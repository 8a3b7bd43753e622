// The program repair: the registry it leaves, the keys it clears, the switch it stores, what it
// starts, and what it says.
#include <filesystem>

#include "platform/registry/registry.h"
#include "setup/frm_set_center.h"
#include "setup/frm_system_set.h"
#include "tests/setup/setup_fixture.h"

namespace setuptest {
namespace {

namespace fs = std::filesystem;
using qor::setup::Frm_set_center;

// Runs the repair on a prepared registry and database and checks four situations: a normal run, a
// safety switch that agrees or differs, a missing database, and an unavailable shell object.
// Results are read from three places: the registry, the recorded shell calls, and the driver's
// record of message boxes and timed notices. These prefixes end in a backslash so that a value
// name can be appended directly.
constexpr const char* kExcel = "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Office\\Excel\\Addins\\QORTools.QORTool\\";
constexpr const char* kExcelMachine = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Office\\Excel\\Addins\\QORTools.QORTool\\";
constexpr const char* kWps = "HKEY_CURRENT_USER\\Software\\Kingsoft\\Office\\ET\\Addins\\QORTools.QORTool\\";

// Carries neither hive nor trailing backslash, unlike the prefixes above, because the reg
// functions take the root separately.
std::string DisabledItems(const char* version) {
  return std::string("Software\\Microsoft\\Office\\") + version + "\\Excel\\Resiliency\\DisabledItems";
}

// Opens the key instead of creating it, so that asking does not bring a cleared key back; 0 means
// it was found.
bool KeyExists(const std::string& path) {
  reg::Key key;
  bool exists = reg::OpenKey(reg::HKEY_CURRENT_USER, path, key) == 0;
  reg::CloseKey(key);
  return exists;
}

class RepairTest : public SetupTest {
 protected:
  void Repair() { forms::DefaultInstance<Frm_set_center>().xtxf(); }
  // Gives the latest timed notice, or an empty text if none was shown, so a missing notice fails
  // the comparison instead of reading past an empty list.
  std::string Notice() const { return driver_.TimedBoxes().empty() ? std::string() : driver_.TimedBoxes().back().text; }
};

TEST_F(RepairTest, TheRegistryIsLeftAsTheAddinNeedsIt) {
  // Version 13.0 is the control: its key is planted like the others but must survive, which shows
  // that the repair clears chosen versions only.
  for (const char* version : {"11.0", "13.0", "16.0", "21.0"}) {
    reg::Key key;
    ASSERT_EQ(reg::CreateKey(reg::HKEY_CURRENT_USER, DisabledItems(version), key), 0);
    reg::CloseKey(key);
  }
  SetRow(2, 1, Enc("1"));
  // Starts switched off, so the "1" expected afterwards can only come from the repair.
  SetRow(2, 4, Enc("0"));
  Repair();
  for (const std::string& prefix : {std::string(kWps), std::string(kExcel), std::string(kExcelMachine)}) {
    EXPECT_EQ(Reg(prefix + "FriendlyName"), "Morvel工具箱") << prefix;
    EXPECT_NE(Reg(prefix + "Description"), "<missing>");
    EXPECT_EQ(Reg(prefix + "LoadBehavior"), "3");
    EXPECT_EQ(Reg(prefix + "CommandLineSafe"), "1");
  }
  EXPECT_EQ(Reg("HKEY_CURRENT_USER\\Software\\Kingsoft\\Office\\ET\\AddinsWL\\QORTools.QORTool"), "");
  EXPECT_EQ(Settings("qorvision"), "3.9");
  // Not the add-in's LoadBehavior of 3 checked above: this one sits under QORTools and goes with
  // the switch in row 2, field 4.
  EXPECT_EQ(Settings("LoadBehavior"), "1");
  EXPECT_EQ(Settings("safecheck"), "1");
  EXPECT_EQ(Dec(Row(2, 4)), "1");
  for (const char* version : {"11.0", "16.0", "21.0"}) EXPECT_FALSE(KeyExists(DisabledItems(version))) << version;
  EXPECT_TRUE(KeyExists(DisabledItems("13.0")));
  // The registration of the add-in library is started, not awaited.
  auto calls = sys::RecordedShellCalls();
  ASSERT_FALSE(calls.empty());
  const sys::ShellCall& last = calls.back();
  EXPECT_EQ(last.verb, "run");
  EXPECT_EQ(last.argv, (std::vector<std::string>{(machine_.Program() / "qorhost").string(), "--register",
                                                  (machine_.Program() / "libQORTools.so").string()}));
  EXPECT_EQ(last.style, sys::WindowStyle::MinimizedFocus);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Morvel工具箱: 接下来将注册控件，杀毒软件提示请选择允许程序操作"});
  // rfind from position 0 asks whether the text starts with these words; the rest of the notice is
  // left open.
  EXPECT_EQ(Notice().rfind("修复成功，请重新设置参数", 0), 0u);
  EXPECT_EQ(driver_.TimedBoxes().back().milliseconds, 5000);
}

TEST_F(RepairTest, TheSafetySwitchIsWrittenOnlyWhenItDiffers) {
  // 7 disagrees with the stored "0", so the database value has to win.
  SetReg("HKEY_CURRENT_USER\\QORTools\\safecheck", vb::Variant(7L), "REG_DWORD");
  SetRow(2, 1, Enc("0"));
  Repair();
  EXPECT_EQ(Settings("safecheck"), "0");
  // Agreeing values are left alone: a text value stays a text.
  SetReg("HKEY_CURRENT_USER\\QORTools\\safecheck", vb::Variant(std::string("0")), "REG_SZ");
  Repair();
  // Read as a Variant because the text "0" would look the same either way; only the type shows
  // whether the value was written again as a number.
  vb::Variant stored = qor::ReadRegistryValue(qor::HKEY_CURRENT_USER, "QORTools", "safecheck");
  EXPECT_TRUE(stored.IsString());
}

TEST_F(RepairTest, WithoutTheDatabaseNothingIsDone) {
  fs::remove(machine_.Program() / "QORBase.db");
  Repair();
  EXPECT_EQ(Reg(std::string(kExcel) + "LoadBehavior"), "<missing>");
  EXPECT_EQ(Settings("qorvision"), "<missing>");
  // Not even a notice appears: the repair stops before it shows or starts anything.
  EXPECT_TRUE(driver_.Lines().empty());
  EXPECT_TRUE(sys::RecordedShellCalls().empty());
}

TEST_F(RepairTest, WithoutTheShellObjectOnlyExistingKeysAreWrittenAndTheNoticeSaysSo) {
  reg::Key key;
  // Only QORTools exists beforehand, so its LoadBehavior can be written while the add-in's key,
  // never created, stays missing.
  ASSERT_EQ(reg::CreateKey(reg::HKEY_CURRENT_USER, "QORTools", key), 0);
  reg::CloseKey(key);
  reg::WshShell::SetAvailable(false);
  Repair();
  // The availability is static and would outlast this test, so it is restored before the results
  // are read.
  reg::WshShell::SetAvailable(true);
  EXPECT_EQ(Settings("LoadBehavior"), "1");
  EXPECT_EQ(Reg(std::string(kExcel) + "LoadBehavior"), "<missing>");
  EXPECT_EQ(Notice().rfind("修复未完成", 0), 0u);
  EXPECT_EQ(Notice().find("修复成功"), std::string::npos);
}

}  // namespace
}  // namespace setuptest
