// Workbooks with an open password: they open only with it and only as they were written, and are
// saved with it, never unencrypted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/core_dumps.h"
#include "platform/xl/files/package/encrypted_package.h"
#include "platform/xl/files/workbook_open.h"
#include "platform/xl/model/host_error.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/cpu_bounded.h"
#include "tests/support/encrypted_workbook.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPassword = "开启 Pass1";

class EncryptedOpenTest : public xltest::HostTest {
 protected:
  // secret.xlsx with an open password: a sheet of more than one 4096-byte segment, so that every
  // segment's own IV counts.
  EncryptedOpenTest() {
    Sheet().Range("A1").SetValue(vb::Variant("机密"));
    for (long r = 2; r <= 400; ++r) Sheet().Cells(r, 2).SetValue(vb::Variant("row " + std::to_string(r)));
    const fs::path plain = machine.Root() / "plain.xlsx";
    wb->SaveAs(plain);
    wb->Close();
    encrypted = machine.Root() / "secret.xlsx";
    EXPECT_TRUE(qortest::EncryptWorkbook(plain, encrypted, kPassword));
  }
  // head.xlsx: the head of a compound file and nothing more.
  fs::path CompoundFileHead() {
    const fs::path head = machine.Root() / "head.xlsx";
    std::ofstream(head, std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)
                                          << std::string(600, '\0');
    return head;
  }
  fs::path encrypted;
};

TEST_F(EncryptedOpenTest, OpensOnlyWithItsPassword) {
  for (const char* wrong : {"", "开启 pass1", "开启 Pass"}) {
    try {
      xl::OpenWorkbook(app.Workbooks(), encrypted, 0, wrong);
      ADD_FAILURE() << "opened with \"" << wrong << "\"";
    } catch (const xl::HostError& e) {
      EXPECT_STREQ(e.what(), xl::kBadPasswordText) << wrong;
    }
  }
  EXPECT_THROW(app.Workbooks().Open(encrypted), xl::HostError);
  EXPECT_EQ(app.Workbooks().Count(), 0);

  xl::Workbook& opened = xl::OpenWorkbook(app.Workbooks(), encrypted, 0, kPassword);
  EXPECT_EQ(opened.Name(), "secret.xlsx");
  EXPECT_EQ(opened.WorksheetAt(1).Range("A1").Value().AsString(), "机密");
  EXPECT_EQ(opened.WorksheetAt(1).Range("B400").Value().AsString(), "row 400");
  // A workbook without a password opens whatever the password given.
  EXPECT_EQ(xl::OpenWorkbook(app.Workbooks(), machine.Root() / "plain.xlsx", 0, "any").Name(), "plain.xlsx");
}

// An open that gives no password (a person's, or code's without one) shows the host's password box
// for a workbook with an open password and tries what is typed once; code sees a wrong password and
// a cancelled box as the host's error, told apart. An open that gives a password (the batch
// print's), a workbook without one and a compound file that holds no workbook show no box.
TEST_F(EncryptedOpenTest, OpenWithoutAPasswordAsksForItInThePasswordBox) {
  std::vector<xl::InputBoxRequest> asked;
  std::optional<std::string> typed;
  app.SetInputBoxHook([&](const xl::InputBoxRequest& request) {
    asked.push_back(request);
    return typed;
  });
  const std::pair<std::optional<std::string>, bool> refusals[] = {{"开启 pass1", false}, {std::nullopt, true}};
  for (const auto& [answer, cancelled] : refusals) {
    typed = answer;
    asked.clear();
    try {
      app.Workbooks().Open(encrypted);
      ADD_FAILURE() << "opened with " << answer.value_or("the box cancelled");
    } catch (const xl::PasswordRefused& e) {
      EXPECT_EQ(e.Cancelled(), cancelled);
      EXPECT_STREQ(e.what(), xl::kBadPasswordText);
    }
    EXPECT_EQ(asked.size(), 1u);
  }
  EXPECT_EQ(app.Workbooks().Count(), 0);

  asked.clear();
  typed = kPassword;
  EXPECT_THROW(xl::OpenWorkbook(app.Workbooks(), encrypted, 0, ""), xl::PasswordRefused);
  const fs::path head = CompoundFileHead();
  try {
    app.Workbooks().Open(head);
    ADD_FAILURE() << "a compound file without a workbook opened";
  } catch (const xl::HostError& e) {
    EXPECT_NE(std::string(e.what()).find("无法打开文件"), std::string::npos) << e.what();
  }
  app.Workbooks().Open(machine.Root() / "plain.xlsx");
  EXPECT_TRUE(asked.empty());

  xl::Workbook& opened = app.Workbooks().Open(encrypted);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].masked);
  EXPECT_EQ(asked[0].title, "密码");
  EXPECT_EQ(asked[0].prompt, "\"secret.xlsx\"有密码保护。");
  EXPECT_EQ(opened.WorksheetAt(1).Range("A1").Value().AsString(), "机密");
}

// Every save of a workbook read with an open password is encrypted with that password (agile
// encryption, as the spreadsheet program writes it): the host, msoffcrypto-tool with openpyxl and
// LibreOffice open each file with it, showing the change; nothing opens it without.
TEST_F(EncryptedOpenTest, IsSavedEncryptedWithItsPassword) {
  xl::Workbook& opened = xl::OpenWorkbook(app.Workbooks(), encrypted, 0, kPassword);
  const fs::path beside = machine.Root() / "beside.xlsx", copy = machine.Root() / "copy.xlsx";
  const std::pair<const char*, std::function<fs::path()>> saves[] = {
      {"Save", [&] { opened.Save(); return encrypted; }},
      {"SaveCopyAs", [&] { opened.SaveCopyAs(copy); return copy; }},
      {"SaveAs", [&] { opened.SaveAs(beside); return beside; }},
  };
  for (const auto& [what, save] : saves) {
    const std::string text = std::string("changed before ") + what;
    opened.WorksheetAt(1).Range("A1").SetValue(vb::Variant(text));
    const fs::path file = save();
    ASSERT_TRUE(xl::IsCompoundFile(file)) << what;
    const std::string bytes = qortest::FileBytes(file);
    EXPECT_EQ(bytes.find(text), std::string::npos) << what;
    EXPECT_EQ(bytes.find("row 400"), std::string::npos) << what;

    std::string out;
    ASSERT_TRUE(xltest::RunFixture("encrypted_kinds.py", {"read", file.string(), kPassword}, out)) << what << out;
    EXPECT_EQ(out, "agile data spaces " + text + "\n") << what;
    EXPECT_FALSE(xltest::RunFixture("encrypted_kinds.py", {"read", file.string(), "开启 pass1"}, out)) << what;

    xl::Application other;
    EXPECT_THROW(xl::OpenWorkbook(other.Workbooks(), file, 0, ""), xl::PasswordRefused) << what;
    xl::Workbook& back = xl::OpenWorkbook(other.Workbooks(), file, 0, kPassword);
    EXPECT_EQ(back.WorksheetAt(1).Range("A1").Value().AsString(), text) << what;
    EXPECT_EQ(back.WorksheetAt(1).Range("B400").Value().AsString(), "row 400") << what;
  }
  EXPECT_EQ(opened.File(), beside);
  // A workbook saved again after SaveAs keeps the password too, and closing with a save writes it so.
  opened.WorksheetAt(1).Range("A1").SetValue(vb::Variant("closed"));
  opened.Close(true);
  std::string out;
  ASSERT_TRUE(xltest::RunFixture("encrypted_kinds.py", {"read", beside.string(), kPassword}, out)) << out;
  EXPECT_EQ(out, "agile data spaces closed\n");
  ASSERT_TRUE(xltest::RunFixture("encrypted_kinds.py",
                                 {"libreoffice-read", (machine.Root() / "profile").string(), beside.string(), kPassword},
                                 out))
      << out;
  EXPECT_EQ(out, "closed\n");
}

TEST_F(EncryptedOpenTest, ACompoundFileThatHoldsNoWorkbookFailsAsUnreadable) {
  // The head of a compound file and nothing more, and the compound file of an encrypted workbook
  // whose package was cut short.
  const fs::path head = CompoundFileHead(), cut = machine.Root() / "cut.xlsx";
  const std::string bytes = qortest::FileBytes(encrypted);
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 3000);
  for (const fs::path& file : {head, cut}) {
    try {
      xl::OpenWorkbook(app.Workbooks(), file, 0, kPassword);
      ADD_FAILURE() << file << " opened";
    } catch (const xl::HostError& e) {
      EXPECT_NE(std::string(e.what()).find("无法打开文件"), std::string::npos) << file << e.what();
    }
  }
}

// A file changed after it was written, its package still decrypting to a workbook that reads, fails
// the integrity code it carries: it is refused as a damaged file is, also with its password.
TEST_F(EncryptedOpenTest, AFileChangedAfterItWasWrittenIsRefused) {
  const fs::path changed = machine.Root() / "changed.xlsx";
  ASSERT_TRUE(qortest::EncryptWorkbook(machine.Root() / "plain.xlsx", changed, kPassword, true));
  try {
    xl::OpenWorkbook(app.Workbooks(), changed, 0, kPassword);
    ADD_FAILURE() << "the changed file opened";
  } catch (const xl::HostError& e) {
    EXPECT_NE(std::string(e.what()).find("无法打开文件"), std::string::npos) << e.what();
  }
  EXPECT_EQ(app.Workbooks().Count(), 0);
  EXPECT_EQ(xl::OpenWorkbook(app.Workbooks(), encrypted, 0, kPassword).WorksheetAt(1).Range("A1").Value().AsString(),
            "机密");
}

// A workbook LibreOffice saved with an open password (standard encryption: SHA-1, AES-128 in ECB
// mode) opens with that password, as LibreOffice wrote it, and only with it.
TEST_F(EncryptedOpenTest, AWorkbookLibreOfficeEncryptedOpensWithItsPassword) {
  const fs::path written = machine.Root() / "libreoffice.xlsx";
  std::string out;
  ASSERT_TRUE(xltest::RunFixture("encrypted_kinds.py", {"libreoffice", (machine.Root() / "profile").string(),
                                                        (machine.Root() / "plain.xlsx").string(), written.string(),
                                                        kPassword},
                                 out))
      << out;
  try {
    xl::OpenWorkbook(app.Workbooks(), written, 0, "开启 pass1");
    ADD_FAILURE() << "opened with a wrong password";
  } catch (const xl::HostError& e) {
    EXPECT_STREQ(e.what(), xl::kBadPasswordText);
  }
  xl::Workbook& opened = xl::OpenWorkbook(app.Workbooks(), written, 0, kPassword);
  EXPECT_EQ(opened.WorksheetAt(1).Range("A1").Value().AsString(), "机密");
  EXPECT_EQ(opened.WorksheetAt(1).Range("B400").Value().AsString(), "row 400");
}

// A file encrypted in a way the host does not decrypt is refused as such, not as a damaged file; an
// agile file stripped of its integrity code (and changed, which the code would have shown) is
// refused as damaged.
TEST_F(EncryptedOpenTest, AnEncryptionOfAnotherKindOrWithoutItsIntegrityCodeIsRefused) {
  const fs::path extensible = machine.Root() / "extensible.xlsx", changed = machine.Root() / "changed.xlsx",
                 stripped = machine.Root() / "stripped.xlsx", strippedChanged = machine.Root() / "stripped-changed.xlsx";
  std::string out;
  ASSERT_TRUE(xltest::RunFixture("encrypted_kinds.py", {"extensible", extensible.string()}, out)) << out;
  ASSERT_TRUE(qortest::EncryptWorkbook(machine.Root() / "plain.xlsx", changed, kPassword, true));
  ASSERT_TRUE(xltest::RunFixture("encrypted_kinds.py", {"stripped", encrypted.string(), stripped.string()}, out)) << out;
  ASSERT_TRUE(xltest::RunFixture("encrypted_kinds.py", {"stripped", changed.string(), strippedChanged.string()}, out))
      << out;
  const std::pair<fs::path, std::string> cases[] = {
      {extensible, "无法打开文件\"extensible.xlsx\"，因为它的加密方式不受支持。"},
      {stripped, "无法打开文件\"stripped.xlsx\"，因为文件格式或文件扩展名无效。"},
      {strippedChanged, "无法打开文件\"stripped-changed.xlsx\"，因为文件格式或文件扩展名无效。"},
  };
  for (const auto& [file, message] : cases) {
    try {
      xl::OpenWorkbook(app.Workbooks(), file, 0, kPassword);
      ADD_FAILURE() << file << " opened";
    } catch (const xl::HostError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(message)) << e.what();
    }
  }
  EXPECT_EQ(app.Workbooks().Count(), 0);
}

// Compound files whose directory holds 40,000 storages nested in one another or side by side (a
// balanced tree of siblings), 200 in one chain of siblings, 8 nested in a cycle, or a directory
// whose chain of sectors loops: each is refused as an unreadable file before the compound-file
// library walks it (which ran out of stack on the nested one and took minutes over the wide one),
// and no password box is shown for it. Each is opened in a child bounded in time and memory, so
// that a reader looping on it fails here within seconds.
TEST_F(EncryptedOpenTest, ACompoundFileWithAHostileDirectoryIsRefusedBeforeItIsWalked) {
  int asked = 0;
  app.SetInputBoxHook([&](const xl::InputBoxRequest&) {
    ++asked;
    return std::optional<std::string>(kPassword);
  });
  for (const auto& [kind, count] :
       {std::pair{"nested", "40000"}, {"wide", "40000"}, {"chain", "200"}, {"cycle", "8"}, {"loop", "30"}}) {
    const fs::path file = machine.Root() / (std::string(kind) + ".xlsx");
    std::string out;
    ASSERT_TRUE(xltest::RunFixture("compound_directories.py", {kind, count, file.string()}, out)) << out;
    const std::string refusal =
        "无法打开文件\"" + file.filename().string() + "\"，因为文件格式或文件扩展名无效。请确定文件未损坏，并且文件扩展名与文件的格式匹配。";
    EXPECT_EQ(qortest::WithinHostileFileBounds([&]() -> std::string {
                try {
                  app.Workbooks().Open(file);
                  return "opened";
                } catch (const xl::HostError& e) {
                  if (e.what() != refusal) return e.what();
                }
                return asked == 0 ? "" : "asked for a password";
              }),
              "")
        << kind;
  }
  EXPECT_EQ(app.Workbooks().Count(), 0);
  EXPECT_EQ(app.Workbooks().Open(encrypted).WorksheetAt(1).Range("A1").Value().AsString(), "机密");
  EXPECT_EQ(asked, 1);
}

// While a workbook opened with its password is open, a crash writes no core dump holding the
// password or the workbook: the process is not dumpable until the last such workbook is closed.
TEST_F(EncryptedOpenTest, NoCoreDumpWhileAWorkbookOpenedWithItsPasswordIsOpen) {
  ASSERT_TRUE(sys::CoreDumpsAllowed());
  xl::Workbook& first = xl::OpenWorkbook(app.Workbooks(), encrypted, 0, kPassword);
  EXPECT_FALSE(sys::CoreDumpsAllowed());
  fs::copy_file(encrypted, machine.Root() / "second.xlsx");
  xl::Workbook& second = xl::OpenWorkbook(app.Workbooks(), machine.Root() / "second.xlsx", 0, kPassword);
  first.Close(false);
  EXPECT_FALSE(sys::CoreDumpsAllowed());
  second.SaveAs(machine.Root() / "third.xlsx");
  EXPECT_FALSE(sys::CoreDumpsAllowed());
  second.Close(false);
  EXPECT_TRUE(sys::CoreDumpsAllowed());
  xl::OpenWorkbook(app.Workbooks(), machine.Root() / "plain.xlsx", 0, "");
  EXPECT_TRUE(sys::CoreDumpsAllowed());
}

// The empty password is tried before the person is asked for one. A file asking more rounds of key
// derivation than spreadsheet programs write (100,000) is not derived for it: it asks for its
// password at once, so the person waits for one derivation, not two; a file of the usual rounds
// still opens with the empty password without asking.
TEST_F(EncryptedOpenTest, TheEmptyPasswordIsNotDerivedForMoreRoundsThanProgramsWrite) {
  const fs::path plain = machine.Root() / "plain.xlsx", many = machine.Root() / "many.xlsx",
                 usual = machine.Root() / "usual.xlsx";
  ASSERT_TRUE(qortest::EncryptWorkbookWithSpins(plain, many, "", 100'001));
  ASSERT_TRUE(qortest::EncryptWorkbookWithSpins(plain, usual, "", 100'000));
  std::string package;
  EXPECT_EQ(xl::DecryptWorkbookPackage(many, "", package), xl::DecryptStatus::WrongPassword);
  EXPECT_EQ(xl::DecryptWorkbookPackage(usual, "", package), xl::DecryptStatus::Decrypted);
  ASSERT_TRUE(qortest::EncryptWorkbookWithSpins(plain, many, kPassword, 100'001));
  EXPECT_EQ(xl::DecryptWorkbookPackage(many, kPassword, package), xl::DecryptStatus::Decrypted);
}

}  // namespace
