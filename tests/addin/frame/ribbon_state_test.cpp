// Ribbon answers that the printed tab does not show: the pictures by control and favourite target,
// the drawn bitmaps themselves, the favourites made fit for the ribbon, and the key field's caption
// in network mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "addin/frame/addin_state.h"
#include "addin/frame/qor_tool.h"
#include "addin/frame/ribbon_document.h"
#include "addin/frame/ribbon_images.h"
#include "common/registry_access.h"
#include "common/runtime_state.h"
#include "common/settings_file.h"
#include "common/text_cipher.h"
#include "tests/support/temp_machine.h"

#include <pugixml.hpp>

namespace {
namespace fs = std::filesystem;

// A QORTool as the host creates and releases it.
struct Tool {
  qor::QORTool* tool = new qor::QORTool();
  ~Tool() { tool->Release(); }
  qor::QORTool* operator->() { return tool; }
};

TEST(RibbonPicturesTest, FavouriteTargetsShowTheirKindOfFile) {
  const std::pair<const char*, int> cases[] = {
      {"https://example.com/manual.pdf", 6113}, {"/docs/book.XLSX", 6106}, {"/docs", 6104},
      {"/opt/setup.exe", 6115},                 {"/docs/notes.txt", 6114}, {"/docs/a.docm", 6105},
      {"/docs/deck.pptx", 6107},                {"/db/old.mdb", 6108},     {"/p/photo.jpg", 6110},
      {"/v/film.mp4", 6111},                    {"/m/song.m4a", 6112},     {"/dir.v2/readme", 6104},
  };
  for (const auto& [path, number] : cases) EXPECT_EQ(qor::GetFavoriteImageNumber(path), number) << path;
}

TEST(RibbonPicturesTest, ControlsShowTheBitmapOfTheirNumberAndSwitchesTheirState) {
  qortest::TempMachine machine(true);
  Tool tool;
  qor::AddinState& s = qor::State();
  auto picture = [&](const std::string& id, const std::string& tag = "") {
    vb::Variant v = tool->GetImage(xl::RibbonControl(id, tag));
    return v.IsString() ? fs::path(v.AsString()).filename().string() : std::string("none");
  };
  s.NetworkModeOn = false;
  s.LiveInputOn = false;
  EXPECT_EQ(picture("Button09"), "92.bmp");
  EXPECT_EQ(picture("Button460"), "460.bmp");
  s.NetworkModeOn = true;
  s.LiveInputOn = true;
  EXPECT_EQ(picture("Button09"), "93.bmp");
  EXPECT_EQ(picture("Button460"), "461.bmp");
  s.NetworkModeOn = false;
  s.LiveInputOn = false;
  EXPECT_EQ(picture("custMenu51"), "513.bmp");
  EXPECT_EQ(picture("custMenu6127"), "6104.bmp");
  EXPECT_EQ(picture("Button6127", "/docs/a.xls"), "6106.bmp");
  EXPECT_EQ(picture("Button73"), "none");
  EXPECT_EQ(picture("Button4107"), "none");
  // A picture that cannot be loaded is no picture.
  fs::remove(machine.Program() / "ribbon" / "10.bmp");
  EXPECT_EQ(picture("Button10"), "none");
}

// Width and height of a Windows bitmap file, and its bits per pixel.
struct BitmapShape {
  int width = 0, height = 0, bits = 0;
};
BitmapShape ShapeOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[30] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  if (!in || h[0] != 'B' || h[1] != 'M') return {};
  auto u32 = [&](int at) { return h[at] | h[at + 1] << 8 | h[at + 2] << 16 | h[at + 3] << 24; };
  return {u32(18), u32(22), h[28] | h[29] << 8};
}

TEST(RibbonPicturesTest, BuildDrawsEveryBitmapInItsSize) {
  fs::path folder = qortest::BuiltProgramFolder() / "ribbon";
  for (int n : {10, 11, 12, 15, 41, 42, 43, 45, 71, 72, 75, 92, 93, 161, 211, 212, 213, 221, 222, 231, 333, 460,
                461, 510, 511, 512, 513, 553, 554, 555, 560, 573, 710, 4108, 6101, 6102, 6103, 6104, 6105, 6106,
                6107, 6108, 6109, 6110, 6111, 6112, 6113, 6114, 6115}) {
    BitmapShape shape = ShapeOf(folder / (std::to_string(n) + ".bmp"));
    EXPECT_EQ(shape.width, 32) << n;
    EXPECT_EQ(shape.height, 32) << n;
    EXPECT_EQ(shape.bits, 24) << n;
  }
  BitmapShape ai = ShapeOf(folder / "91.bmp");
  EXPECT_EQ(ai.width, 74);
  EXPECT_EQ(ai.height, 53);
}

TEST(RibbonFavouritesTest, SanitizingDropsAmpersandValuesAndPadsShortOnes) {
  vb::Array rows(0, 2, 0, 3);
  const vb::Variant cells[4][3] = {
      {vb::Variant::Null(), "ab", "/x"},           // no group stays empty; two characters get a blank
      {"A&B", "", vb::Variant::Null()},            // "&": one blank; empty title and path: one blank
      {"组", "标题 & 说明", "/p&q"},              // a single character stays
      {"  ", " a", "x\"<y>"},                      // blanks only: no "&", two characters padded
  };
  for (long r = 0; r < 4; ++r)
    for (long f = 0; f < 3; ++f) rows(f, r) = cells[r][f];
  vb::Variant clean = qor::SanitizeFavoriteRows(vb::Variant(rows));
  ASSERT_TRUE(clean.IsArray());
  const char* expected[4][3] = {{"", "ab ", "/x "}, {" ", " ", " "}, {"组", " ", " "}, {"   ", " a ", "x\"<y>"}};
  for (long r = 0; r < 4; ++r)
    for (long f = 0; f < 3; ++f) EXPECT_EQ(clean.AsArray()(f, r).AsString(), expected[r][f]) << r << "," << f;
  // The caller's rows stay as they were.
  EXPECT_TRUE(rows(0, 0).IsNull());
  EXPECT_TRUE(qor::SanitizeFavoriteRows(vb::Variant()).IsEmpty());
}

TEST(RibbonFavouritesTest, DocumentStaysWellFormedWhateverTheFavouritesHold) {
  vb::Array rows(0, 2, 0, 2);
  rows(0, 0) = "<组>";
  rows(1, 0) = "say \"hi\" <now>\x01";
  rows(2, 0) = "/a'b\"<c>\x02.txt";
  rows(0, 1) = vb::Variant::Null();
  rows(1, 1) = "x > y";
  rows(2, 1) = "/p\tq\nr";
  rows(0, 2) = vb::Variant::Null();
  rows(1, 2) = "报表";
  rows(2, 2) = "/a&b/<c>\"d\x1f.xlsx";
  std::string xml = qor::BuildRibbonDocument(vb::Variant(rows));
  EXPECT_EQ(xml.find('\n'), std::string::npos);
  // The host's parser is strict: no character that XML 1.0 refuses may stand in the text at all.
  EXPECT_EQ(std::count_if(xml.begin(), xml.end(),
                          [](unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }),
            0);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(xml.c_str())) << xml.substr(0, 200);
  auto control = [&](const char* id) {
    return doc.find_node([&](pugi::xml_node n) { return std::string(n.attribute("id").value()) == id; });
  };
  EXPECT_STREQ(control("custMenu612").attribute("label").value(), "<组>");
  // Characters XML cannot carry at all become blanks; everything else comes back as it was.
  EXPECT_STREQ(control("Button612").attribute("label").value(), "say \"hi\" <now> ");
  EXPECT_STREQ(control("Button612").attribute("tag").value(), "/a'b\"<c> .txt");
  EXPECT_STREQ(control("Button613").attribute("tag").value(), "/p\tq\nr");
  EXPECT_STREQ(control("Button613").attribute("size").value(), "large");
  // A path with "&" does not go into the ribbon at all.
  EXPECT_STREQ(control("Button614").attribute("tag").value(), " ");
}

TEST(RibbonKeyCaptionTest, NetworkModeTakesTheCaptionFromTheNetworkCopy) {
  qortest::TempMachine machine;
  fs::path network = machine.Root() / "share";
  fs::create_directories(network);
  qor::AccessIniFile("write", machine.Program() / "TimeData.db", "MainField", "主键", "本机编号");
  qor::AccessIniFile("write", network / "TimeData.db", "MainField", "主键", "网络编号");
  qor::WriteSettingsRegistryValue(qor::settings_value::pathIntel,
                                  vb::Variant(qor::CipherText(network.string(), "write")), qor::REG_SZ);
  Tool tool;
  xl::RibbonControl combo("Combo511", "");
  qor::RuntimeState().ClearPathCaches();
  qor::State().NetworkModeOn = false;
  EXPECT_EQ(tool->Combo511GetLabel(combo), "本机编号");
  qor::State().NetworkModeOn = true;
  qor::RuntimeState().ClearPathCaches();
  EXPECT_EQ(tool->Combo511GetLabel(combo), "网络编号");
  qor::State().NetworkModeOn = false;
  qor::RuntimeState().ClearPathCaches();
  // No settings file at all: no caption.
  fs::remove(machine.Program() / "TimeData.db");
  EXPECT_EQ(tool->Combo511GetLabel(combo), "");
}

}  // namespace
