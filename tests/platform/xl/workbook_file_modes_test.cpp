// A person's workbook files as a careful program treats them: a read-only file opens read-only and is
// never replaced, whoever runs the host; a save through a symbolic link writes the file it names; a
// new file takes the person's umask and a replaced one its own mode.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/xl/files/workbook_file.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class WorkbookFileModesTest : public xltest::HostTest {
 protected:
  // master.xlsx with A1 "原稿", closed.
  fs::path Master(const fs::path& file) {
    fs::create_directories(file.parent_path());
    Sheet().Range("A1").SetValue(vb::Variant("原稿"));
    wb->SaveAs(file);
    wb->Close();
    return file;
  }
  std::string A1Of(const fs::path& file) {
    xl::Workbook& read = app.Workbooks().Open(file);
    const std::string a1 = read.WorksheetAt(1).Range("A1").Value().AsString();
    read.Close(false);
    return a1;
  }
};

// chmod 444: the workbook opens read-only; Save, SaveAs and SaveCopyAs over it are refused with the
// host's message naming the file and offering another name, the file as it was (root too: the mode
// decides, not whether a write would succeed). Saved under another name, it is an ordinary workbook.
TEST_F(WorkbookFileModesTest, AReadOnlyWorkbookOpensReadOnlyAndIsNeverReplaced) {
  const fs::path master = Master(machine.Root() / "master.xlsx");
  ASSERT_EQ(::chmod(master.c_str(), 0444), 0);
  const std::string before = qortest::FileBytes(master);
  xl::Workbook& opened = app.Workbooks().Open(master);
  EXPECT_TRUE(opened.ReadOnly());
  opened.WorksheetAt(1).Range("A1").SetValue(vb::Variant("EDITED"));
  const std::string refusal =
      "\"master.xlsx\"是只读文件。若要保存副本，请单击\"确定\"，然后在\"另存为\"对话框中为工作簿指定新名称。";
  for (const auto& save : {+[](xl::Workbook& b, const fs::path&) { b.Save(); },
                           +[](xl::Workbook& b, const fs::path& f) { b.SaveAs(f); },
                           +[](xl::Workbook& b, const fs::path& f) { b.SaveCopyAs(f); }}) {
    try {
      save(opened, master);
      ADD_FAILURE() << "saved over a read-only file";
    } catch (const xl::ReadOnlyRefused& e) {
      EXPECT_EQ(e.what(), refusal);
    }
    EXPECT_EQ(qortest::FileBytes(master), before);
    EXPECT_EQ(ModeOf(master), 0444u);
  }
  EXPECT_FALSE(opened.Saved());
  // Made writable meanwhile, the file is still not saved over by the workbook opened read-only.
  ASSERT_EQ(::chmod(master.c_str(), 0644), 0);
  EXPECT_THROW(opened.Save(), xl::ReadOnlyRefused);
  EXPECT_EQ(qortest::FileBytes(master), before);

  const fs::path copy = machine.Root() / "copy.xlsx";
  opened.SaveAs(copy);
  EXPECT_FALSE(opened.ReadOnly());
  opened.Save();
  opened.Close(false);
  EXPECT_EQ(A1Of(copy), "EDITED");
  EXPECT_FALSE(app.Workbooks().Open(master).ReadOnly());
}

// link.xlsx names real/report.xlsx: the save writes report.xlsx (keeping its mode) and the link
// stays a link, as LibreOffice and the spreadsheet program save; a new workbook file takes the
// umask's mode.
TEST_F(WorkbookFileModesTest, ASaveThroughALinkWritesTheLinkedFile) {
  const fs::path real = Master(machine.Root() / "real" / "report.xlsx"), link = machine.Root() / "link.xlsx";
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  fs::create_symlink(fs::path("real") / "report.xlsx", link);
  xl::Workbook& opened = app.Workbooks().Open(link);
  opened.WorksheetAt(1).Range("A1").SetValue(vb::Variant("EDITED"));
  opened.Save();
  opened.Close(false);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(A1Of(real), "EDITED");
  EXPECT_EQ(ModeOf(real), 0640u);
  EXPECT_EQ(std::distance(fs::directory_iterator(machine.Root() / "real"), fs::directory_iterator()), 1);

  // A link to a read-only file is refused as the file is.
  ASSERT_EQ(::chmod(real.c_str(), 0444), 0);
  xl::Workbook& again = app.Workbooks().Open(link);
  EXPECT_TRUE(again.ReadOnly());
  EXPECT_THROW(again.Save(), xl::ReadOnlyRefused);
  again.Close(false);

  const mode_t before = ::umask(077);
  xl::Workbook& fresh = app.Workbooks().Add();
  fresh.SaveAs(machine.Root() / "private.xlsx");
  ::umask(before);
  EXPECT_EQ(ModeOf(machine.Root() / "private.xlsx"), 0600u);
}

}  // namespace
