// A modal dialog looked at from a qorhost script: no script line runs while it is up, so its own
// queued actions look at its controls and take its screenshot, printed as the script lines print
// them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/addin_in_host.h"

namespace {

namespace fs = std::filesystem;

class ModalDialogLookInHostTest : public qortest::AddinInHostFixture {};

// The width and height of a PNG file from its header, 0 × 0 when it is none.
std::pair<long, long> PngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head) || head[1] != 'P' || head[2] != 'N' || head[3] != 'G')
    return {0, 0};
  auto number = [&](int at) {
    return (long{head[at]} << 24) | (long{head[at + 1]} << 16) | (long{head[at + 2]} << 8) | long{head[at + 3]};
  };
  return {number(16), number(20)};
}

TEST_F(ModalDialogLookInHostTest, ItsActionsLookAtTheDialogAndTakeItsScreenshotWhileItIsUp) {
  const fs::path shot = m.Root() / "about.png";
  const qortest::HostRun run = RunScript(
      "new\n"
      "form frmAbout look Command1; look lblVersion; snapshot \"" + shot.string() + "\"; click Command1\n"
      "click Button75\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  const std::string seen = qortest::LinesStartingWith(run.out, {"form frmAbout", "look "});
  // The button at 5040, 4080 twips, 855 × 464: whole pixels of 15 twips.
  const std::string button = "look frmAbout Command1 visible 336 272 57 30 关闭\n";
  const std::size_t version = seen.find("look frmAbout lblVersion visible 88 88 ");
  EXPECT_EQ(seen.rfind("form frmAbout shown\n" + button, 0), 0u) << seen;
  ASSERT_NE(version, std::string::npos) << seen;
  EXPECT_NE(seen.find("软件版本： 4.0\nform frmAbout closed\n", version), std::string::npos) << seen;
  // The window of 6435 × 4680 twips of client area with its frame and caption bar, drawn at its size
  // in pixels.
  EXPECT_EQ(PngSize(shot), (std::pair<long, long>{(6435 + 90) / 15, (4680 + 435) / 15}));
}

TEST_F(ModalDialogLookInHostTest, WhatCannotBeLookedAtFailsTheLineAndTheDialogStillCloses) {
  for (const std::string& action : {std::string("look Nothing"),
                                    "snapshot \"" + (m.Root() / "no-folder" / "about.png").string() + "\""}) {
    const qortest::HostRun run = RunScript("new\nform frmAbout " + action + "\nclick Button75\n");
    EXPECT_EQ(run.status, 1) << action;
    EXPECT_NE(run.err.find("line 3: click Button75"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("form frmAbout: "), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("form frmAbout closed"), std::string::npos) << run.out;
  }
}

}  // namespace
