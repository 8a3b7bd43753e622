// A person opens a workbook with an open password in qorhost: the host's password box asks for it,
// and a wrong password, a cancelled box and the right one each end as the host ends them.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/hostapp/host_process.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/encrypted_workbook.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;
using qortest::RunHostScript;

// A password outside the basic plane: its character is a surrogate pair in the UTF-16 the
// encryption derives its keys from.
constexpr const char* kPassword = "pw😀";

// Agile encryption (as the spreadsheet program writes it) and standard encryption (as LibreOffice
// writes it), both with the same password: a wrong password (the one a code page 936 round trip
// would leave), a cancelled box, then the right password.
TEST(QorhostEncryptedOpenTest, OpenAsksForThePasswordAndTriesWhatIsTyped) {
  qortest::TempMachine m;
  const fs::path plain = m.Root() / "plain.xlsx", agile = m.Root() / "agile.xlsx",
                 standard = m.Root() / "standard.xlsx";
  auto run = RunHostScript("new\ntype A1 机密\nsaveas \"" + plain.string() + "\"\n", m.Machine(), m.Program());
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(qortest::EncryptWorkbook(plain, agile, kPassword));
  std::string out;
  ASSERT_TRUE(xltest::RunFixture("encrypted_kinds.py", {"standard", plain.string(), standard.string(), kPassword}, out))
      << out;

  std::string script, expected;
  for (const fs::path& file : {agile, standard}) {
    const std::string open = "open \"" + file.string() + "\"\n";
    const std::string box = "inputbox [密码] \"" + file.filename().string() + "\"有密码保护。 -> ";
    script += "input pw?\n" + open + open + "input " + kPassword + "\n" + open + "dump A1\nclose\n";
    expected += box + "***\n" +
                "msgbox [Microsoft Excel] 密码不正确。请确认没有按下 CapsLock 键，并使用正确的大小写。 -> ok (default)\n" +
                box + "cancel\n" + box + "***\n" + "机密\n";
  }
  run = RunHostScript(script, m.Machine(), m.Program());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, expected);
}

}  // namespace
