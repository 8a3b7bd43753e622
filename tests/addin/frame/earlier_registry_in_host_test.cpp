// The add-in in qorhost on a machine whose registry was written by the earlier build, whose texts are
// code page 936: the registration under a folder with a Chinese name loads the add-in with its
// ribbon, and the temporary folder the add-in keeps there (a Chinese name too) is read as written.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/vb/cp936.h"
#include "tests/support/addin_in_host.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

std::string Hex(const std::string& bytes) {
  std::string hex;
  char two[3];
  for (unsigned char b : bytes) {
    std::snprintf(two, sizeof two, "%02x", b);
    hex += two;
  }
  return hex;
}

std::string Unhex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

// A hive file rewritten in the earlier format: the same keys and values, the data of every text
// value (types 1 and 2) in code page 936, and the value lines given added below the key keyLine.
void WriteAsEarlierFormat(const fs::path& file, const std::string& keyLine, const std::string& addedValues) {
  std::istringstream in(qortest::FileBytes(file));
  std::string line, body;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    if (line.rfind("V\t", 0) == 0) {
      const std::size_t typeAt = line.find('\t', 2) + 1, dataAt = line.find('\t', typeAt) + 1;
      const std::string type = line.substr(typeAt, dataAt - typeAt - 1);
      if (type == "1" || type == "2") {
        std::string text = Unhex(line.substr(dataAt));
        const bool terminated = !text.empty() && text.back() == '\0';
        if (terminated) text.pop_back();
        line = line.substr(0, dataAt) + Hex(vb::ToCp936(text) + (terminated ? std::string(1, '\0') : ""));
      }
    }
    body += line + "\n";
    if (line == keyLine) body += addedValues;
  }
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08lx", crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "QORREG 1 " << body.size() << " " << crc << "\n" << body;
}

class EarlierRegistryInHostTest : public qortest::AddinInHostFixture {
 protected:
  // The built add-in registered from a folder with a Chinese name (a link to the built library).
  void SetUp() override {
    const fs::path folder = m.Root() / "工具箱程序";
    fs::create_directories(folder);
    fs::create_symlink(qortest::AddinLibraryPath(), folder / "libQORTools.so");
    const qortest::HostRun reg = qortest::RunQorhost(
        {"--machine", m.Machine().string(), "--register", (folder / "libQORTools.so").string()}, m.Program(), m.Root() / "work");
    ASSERT_EQ(reg.status, 0) << reg.err;
    const qortest::HostRun on =
        RunScript("reg set HKEY_CURRENT_USER\\QORTools\\LoadBehavior 1 REG_DWORD\n");
    ASSERT_EQ(on.status, 0) << on.err;
  }
};

TEST_F(EarlierRegistryInHostTest, TheAddinLoadsAndReadsItsChineseTextsAsWritten) {
  const fs::path temporary = m.Root() / "临时文件夹";
  fs::create_directories(temporary);
  std::ofstream(temporary / "检验报告.docx") << "报告";
  // The temporary folder as the earlier build stored it, in the settings key.
  for (const auto& entry : fs::directory_iterator(m.Machine() / "registry")) {
    if (entry.path().extension() != ".hive") continue;
    const bool user = entry.path().filename() == "HKEY_CURRENT_USER.hive";
    WriteAsEarlierFormat(entry.path(), "K\tQORTools",
                         user ? "V\tfavoritespath\t1\t" + Hex(vb::ToCp936(temporary.string()) + std::string(1, '\0')) + "\n"
                              : "");
  }
  const qortest::HostRun run = RunScript(
      "ribbon\n"
      "new\n"
      "type A1 检验报告.docx\n"
      "select A1\n"
      "click Button6103\n"
      "reg get HKEY_CURRENT_USER\\QORTools\\favoritespath\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("tab QORTab \"Morvel工具箱\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("shell open " + (temporary / "检验报告.docx").string() + "\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\n" + temporary.string() + "\n"), std::string::npos) << run.out;
}

}  // namespace
