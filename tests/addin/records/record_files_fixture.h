// Keys and groups with record files: the definitions of the sheet-kind fixture, real pictures made
// with GraphicsMagick in the record picture folder, and the viewers closed after each test.
#pragma once

#include <Magick++.h>

#include <filesystem>
#include <fstream>

#include "addin/records/editing/frm_size_picture.h"
#include "addin/records/editing/pdf_viewer.h"
#include "addin/records/templates/record_file_list.h"
#include "platform/system/shell.h"
#include "tests/addin/records/definitions_fixture.h"

namespace qortest {

class RecordFilesTest : public DefinitionsTest {
 protected:
  void SetUp() override {
    DefinitionsTest::SetUp();
    sys::SetShellRecording(true);
    sys::ClearRecordedShellCalls();
    CreateItemDetailTable();
    // A key without template (its own sheet is its record sheet), a group entered by group, a
    // base-data table and a key with template whose sheets are not shown.
    AddItem(40001, "检验", "垫片", "主键");
    AddItem(40002, "检验", "垫片", "文本");
    AddTemplateRow("垫片", vb::Variant::Null());
    AddItem(60001, "组A", "轴", "主键", true);
    AddTemplateRow("轴", "");
    AddInputRule("组A");
    AddItem(10001, "多列基础数据", "物料", "主键");
    AddItem(10002, "多列基础数据", "物料", "文本");
    Sql(SystemDb(), "CREATE TABLE 物料 (序号 INTEGER, 名称 VARCHAR(50))");
    AddItem(30001, "检验", "螺栓", "主键");
    AddTemplateRow("螺栓", "螺栓.xltx");
    AddInputRule("螺栓");
    std::filesystem::create_directories(qor::RecordPictureFolder());
  }
  void TearDown() override {
    forms::DefaultInstance<qor::Frm_size_picture>().Unload();
    forms::DefaultInstance<qor::Frm_size_pdf>().Unload();
    sys::SetShellRecording(false);
    DefinitionsTest::TearDown();
  }

  // Field 图片 of the item rows of a key.
  void SetFiles(const std::string& key, const vb::Variant& list) {
    Sql(SystemDb(), "UPDATE 项目明细规则 SET 图片 = ? WHERE 主键 = ?", {list, key});
  }
  // Only the named sheets (and the workbook's first) are open, the last one active.
  void OpenOnly(const std::vector<std::string>& names) {
    while (book->SheetCount() > 1) book->RemoveSheet(*book->Sheets().back());
    for (const std::string& n : names) OpenSheet(n).Activate();
    qor::ClassifiedSheetCache() = qor::ClassifiedSheet{};
  }
  std::string InFolder(const std::string& name) { return qor::RecordPictureFolder() + name; }
  // A plain picture of that size in the record picture folder, in the format of its extension.
  void MakePicture(const std::string& name, int width, int height, const char* colour = "red") {
    Magick::InitializeMagick(nullptr);
    Magick::Image image(Magick::Geometry(width, height), Magick::Color(colour));
    image.write(InFolder(name));
  }
  void WriteFile(const std::string& name, const std::string& content) {
    std::ofstream(InFolder(name), std::ios::binary) << content;
  }
  std::vector<std::string> TimedTexts() {
    std::vector<std::string> texts;
    for (const auto& box : driver.TimedBoxes()) texts.push_back(box.text);
    return texts;
  }
};

// A minimal PDF document of one empty page.
inline const char* kMinimalPdf =
    "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
    "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
    "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\n"
    "trailer<</Root 1 0 R>>\n%%EOF\n";

}  // namespace qortest
