/*
 * Checks where the cipher key text and the database password come from: two files in the machine's
 * secrets folder, with built-in values when a file is missing or, for the password, empty. The
 * fixture builds a fresh TempMachine for each test. Cipher calls and direct reads depend on the
 * same key file, so a test that needs the built-in key must encipher before it writes another.
 */
#include "common/machine_secrets.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "common/text_cipher.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

unsigned ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  // The mask drops the file type bits, so a regular file of mode 0100600 compares equal to 0600.
  return st.st_mode & 0777;
}

using qortest::FileBytes;

class MachineSecretsTest : public ::testing::Test {
 protected:
  qortest::TempMachine machine;
  // Initialised after machine, which must stay declared first because this path is taken from it.
  fs::path folder = machine.Machine() / "secrets";
};

TEST_F(MachineSecretsTest, MissingFilesGiveTheOriginalValuesAndAreCreatedPrivate) {
  ASSERT_FALSE(fs::exists(folder));
  EXPECT_EQ(qor::CipherKeyText(), "墨维工具箱设置之钥");
  EXPECT_EQ(qor::DatabasePasswordSetting(), "738QZ169");
  EXPECT_EQ(qor::MachineSecretsFolder(), folder);
  EXPECT_EQ(FileBytes(folder / "cipher_key"), "墨维工具箱设置之钥");
  EXPECT_EQ(FileBytes(folder / "database_password"), "738QZ169");
  EXPECT_EQ(ModeOf(folder / "cipher_key"), 0600u);
  EXPECT_EQ(ModeOf(folder / "database_password"), 0600u);
  EXPECT_EQ(ModeOf(folder), 0700u);
}

// Cipher texts written with the original built-in key keep reading back.
TEST_F(MachineSecretsTest, DefaultKeyIsTheOriginalKey) {
  const std::string stored = qor::CipherTextWithKey("1", "write", "墨维工具箱设置之钥");
  EXPECT_EQ(qor::CipherText("1", "write"), stored);
  EXPECT_EQ(stored, "2A6D53E67C2A193DF93C6FD80ED7A584");  // a stored value of this format
  EXPECT_EQ(qor::DecryptSettingText(stored), "1");
}

TEST_F(MachineSecretsTest, TheCipherReadsItsKeyFromTheMachine) {
  const std::string withDefault = qor::CipherText("abc", "write");
  fs::create_directories(folder);
  std::ofstream(folder / "cipher_key") << "another key text\n";
  std::ofstream(folder / "database_password") << "s3cret\r\n";
  EXPECT_EQ(qor::CipherKeyText(), "another key text");
  EXPECT_EQ(qor::DatabasePasswordSetting(), "s3cret");
  EXPECT_EQ(qor::CipherText("abc", "write"), qor::CipherTextWithKey("abc", "write", "another key text"));
  // The key file changed between the two calls within one process, so the earlier cipher text no
  // longer reads back.
  EXPECT_NE(qor::DecryptSettingText(withDefault), "abc");
}

TEST_F(MachineSecretsTest, AnEmptyFileGivesTheDefault) {
  fs::create_directories(folder);
  std::ofstream(folder / "database_password") << "";
  EXPECT_EQ(qor::DatabasePasswordSetting(), "738QZ169");
}

}  // namespace
