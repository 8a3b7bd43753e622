// The host manifest writer: which manifest it finds, which text it writes, and that it leaves a
// manifest alone where it must.
#include <filesystem>
#include <fstream>

#include "common/manifest_texts.h"
#include "common/settings_file.h"
#include "platform/vb/cp936.h"
#include "setup/excel_manifest.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/file_bytes.h"

namespace setuptest {
namespace {

namespace fs = std::filesystem;
using qor::setup::WriteExcelManifest;

constexpr const char* kAppPath =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\EXCEL.EXE\\Path";
constexpr const char* kOldManifest = "<?xml version=\"1.0\"?>\r\n<assembly>\r\n</assembly>";

class ManifestTest : public SetupTest {
 protected:
  fs::path Folder(const char* name) {
    fs::path folder = machine_.Machine() / "Microsoft Office" / name;
    fs::create_directories(folder);
    return folder;
  }
  static fs::path Manifest(const fs::path& folder) { return folder / "excel.exe.manifest"; }
  static void Lay(const fs::path& folder, const std::string& bytes) {
    std::ofstream(Manifest(folder), std::ios::binary | std::ios::trunc) << bytes;
  }
  void InstallExcel(const fs::path& folder) { SetReg(kAppPath, vb::Variant(folder.string() + "/"), "REG_SZ"); }
  void Record(int version, const fs::path& folder) {
    SetReg("HKEY_CURRENT_USER\\QORTools\\XLVersion", vb::Variant(static_cast<long>(version)), "REG_DWORD");
    SetReg("HKEY_CURRENT_USER\\QORTools\\pathget", vb::Variant(folder.string()), "REG_SZ");
  }
  static std::string RecordWritten() {
    return vb::CStr(qor::AccessIniFile("readpart", qor::SettingsFile(), "Serial", "manifest", "<none>"));
  }
  static std::string Text(int resource) { return vb::ToCp936(qor::ManifestText(resource)); }
};

TEST_F(ManifestTest, AnEmptyManifestGetsTheTextOfItsVersion) {
  const fs::path office16 = Folder("Office16");
  Lay(office16, "");
  InstallExcel(office16);
  WriteExcelManifest();
  EXPECT_EQ(qortest::FileBytes(Manifest(office16)), Text(1016));
  EXPECT_EQ(RecordWritten(), "no");
  // Patched once, left alone after.
  WriteExcelManifest();
  EXPECT_EQ(qortest::FileBytes(Manifest(office16)), Text(1016));
}

TEST_F(ManifestTest, AMarkedManifestStaysByteForByte) {
  const fs::path office16 = Folder("Office16");
  const std::string marked = std::string(kOldManifest) + "\r\n<x publicKeyToken=\"6595b64144ccf1df\"/>";
  Lay(office16, marked);
  InstallExcel(office16);
  WriteExcelManifest();
  EXPECT_EQ(qortest::FileBytes(Manifest(office16)), marked);
  EXPECT_EQ(RecordWritten(), "<none>");
}

TEST_F(ManifestTest, WhatTheAddinRecordedTakesPrecedence) {
  const fs::path office15 = Folder("Office15");
  const fs::path recorded = Folder("Recorded");
  Lay(office15, kOldManifest);
  Lay(recorded, kOldManifest);
  InstallExcel(office15);
  Record(16, recorded);
  WriteExcelManifest();
  EXPECT_EQ(qortest::FileBytes(Manifest(recorded)), Text(1016));
  EXPECT_EQ(qortest::FileBytes(Manifest(office15)), kOldManifest);
}

// The host's folder comes from a value anything running as the person can set: the manifest is
// rewritten into a new file beside it, never through a link left at the name it was once written
// aside under, and the link's file keeps its bytes.
TEST_F(ManifestTest, TheManifestIsRewrittenThroughNoLinkLeftBesideIt) {
  const fs::path office16 = Folder("Office16");
  const fs::path mine = machine_.Root() / "mine.txt";
  Lay(office16, kOldManifest);
  std::ofstream(mine, std::ios::binary) << "the person's own text";
  fs::create_symlink(mine, Manifest(office16).string() + ".new");
  InstallExcel(office16);
  WriteExcelManifest();
  EXPECT_EQ(qortest::FileBytes(mine), "the person's own text");
  EXPECT_EQ(qortest::FileBytes(Manifest(office16)), Text(1016));
  EXPECT_FALSE(fs::is_symlink(Manifest(office16)));
}

TEST_F(ManifestTest, NothingHappensWithoutAHostOrAText) {
  const fs::path office = Folder("Office");
  Lay(office, kOldManifest);
  // No App Paths entry: what the add-in recorded is not enough.
  Record(16, office);
  WriteExcelManifest();
  EXPECT_EQ(qortest::FileBytes(Manifest(office)), kOldManifest);
  // Versions without a text: above 17, 13, and a folder that names none.
  InstallExcel(office);
  for (int version : {18, 13, 0}) {
    Record(version, office);
    if (version == 0) reg::WshShell::Create()->RegDelete("HKEY_CURRENT_USER\\QORTools\\pathget");
    WriteExcelManifest();
    EXPECT_EQ(qortest::FileBytes(Manifest(office)), kOldManifest) << version;
  }
  EXPECT_EQ(RecordWritten(), "<none>");
}

TEST_F(ManifestTest, AFailedWriteKeepsTheOldFileAndRecordsNothing) {
  const fs::path office16 = Folder("Office16");
  Lay(office16, kOldManifest);
  InstallExcel(office16);
  // The host's folder takes no new file beside the manifest: its mode lets no one write there.
  fs::permissions(office16, fs::perms::owner_read | fs::perms::owner_exec);
  WriteExcelManifest();
  fs::permissions(office16, fs::perms::owner_all);
  EXPECT_EQ(qortest::FileBytes(Manifest(office16)), kOldManifest);
  EXPECT_EQ(RecordWritten(), "<none>");
}

}  // namespace
}  // namespace setuptest
