// The batch print run and its printers on real files: word documents, PDF files, pictures and
// workbooks listed on the sheet 批量打印, printed through the spool on the virtual clock.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "addin/print/batch_print_run.h"
#include "addin/print/batch_printers.h"
#include "addin/print/frm_printset.h"
#include "addin/print/print_list.h"
#include "addin/print/print_settings.h"
#include "common/notice.h"
#include "common/settings_file.h"
#include "platform/print/print_verb.h"
#include "platform/print/spool.h"
#include "platform/system/clock.h"
#include "platform/system/machine.h"
#include "platform/system/shell.h"
#include "platform/xl/files/workbook_open.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/pages/fixed_format.h"
#include "tests/addin/pictures/picture_files.h"
#include "tests/addin/print/print_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/encrypted_workbook.h"
#include "tests/support/file_bytes.h"
#include "tests/support/page_pixels.h"

namespace {

namespace fs = std::filesystem;
using qor::BatchPrintFlags;

// Flags with position 7 (copy by copy) and the rest at their defaults.
std::string FlagsWith(char copyByCopy, char pictureOnSheet = '1') {
  std::string flags = "011111100";
  flags[6] = copyByCopy;
  flags[7] = pictureOnSheet;
  return flags;
}

class BatchPrintTest : public qortest::PrintTest {
 protected:
  BatchPrintTest() {
    sys::SetShellRecording(true);
    sys::ClearRecordedShellCalls();
    print::ServeShellPrintVerb();
    print::SetPrintObserver([this](int number, const print::PrintJob& job) {
      jobs.push_back(job.kind + " " + fs::path(job.source).filename().string());
      lastJob = job;
      lastNumber = number;
    });
    qor::State().BatchPrintOn = true;
    CloseNotice();
  }
  ~BatchPrintTest() override {
    CloseNotice();
    print::SetPrintObserver({});
    sys::SetPrintVerbHandler({});
    sys::SetShellRecording(false);
    qor::State().BatchPrintOn = false;
  }

  // The notice is one window of the whole program: a run leaves it shown, counting down to its close
  // on the clock of the test that ran it. Each test starts and ends with it closed.
  static void CloseNotice() {
    qor::Frm_Number_check& notice = qor::NoticeWindow();
    notice.Timer1.Enabled = false;
    if (notice.Loaded()) notice.Unload();
  }

  static void Setting(const std::string& key, const std::string& value) {
    qor::AccessIniFile("write", qor::SettingsFile(), "printset", key, value);
  }
  fs::path Docx(const std::string& name) {
    const fs::path file = machine.Root() / "files" / name;
    fs::create_directories(file.parent_path());
    const std::string command = "/usr/bin/python3 -c \"import sys; from docx import Document; d=Document(); "
                                "d.add_paragraph('page'); d.save(sys.argv[1])\" '" + file.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return file;
  }
  // A one-page PDF drawn from a sheet.
  fs::path Pdf(const std::string& name) {
    const fs::path file = machine.Root() / "files" / name;
    fs::create_directories(file.parent_path());
    xl::Application other;
    xl::Worksheet& sheet = *other.Workbooks().Add().Worksheets().front();
    sheet.Range("A1").SetValue("pdf");
    xl::ExportAsFixedFormat(sheet, xl::xlTypePDF, file);
    return file;
  }
  // Lists the files (copies in column C) on the sheet 批量打印 of the active workbook.
  xl::Worksheet& List(const std::vector<std::pair<std::string, vb::Variant>>& rows) {
    xl::Worksheet& list = *qor::OpenPrintListSheet();
    long r = 2;
    for (const auto& [path, copies] : rows) {
      list.Cells(r, 1).SetValue(path);
      list.Cells(r, 2).SetValue(qor::kWaitingState);
      list.Cells(r, 3).SetValue(copies);
      ++r;
    }
    return list;
  }
  std::vector<std::string> Notices() const {
    std::vector<std::string> out;
    for (const auto& line : driver.Lines())
      if (line.rfind("notice ", 0) == 0) out.push_back(line.substr(7));
    return out;
  }

  // Whether the first page of the last job lies wider than high.
  bool LastJobLandscape() const {
    const std::string bytes = qortest::FileBytes(LastJobFile());
    const std::size_t box = bytes.find("/MediaBox");
    EXPECT_NE(box, std::string::npos);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::sscanf(bytes.c_str() + bytes.find('[', box) + 1, "%lf %lf %lf %lf", &x0, &y0, &x1, &y1);
    return x1 - x0 > y1 - y0;
  }

  fs::path LastJobFile() const {
    char name[16];
    std::snprintf(name, sizeof name, "%06d.pdf", lastNumber);
    return print::SpoolFolder() / name;
  }

  std::vector<std::string> jobs;
  print::PrintJob lastJob;
  int lastNumber = 0;
};

TEST(BatchPrintRules, CopiesResultsAndUpdateLinksFollowTheFlags) {
  struct Case {
    std::int32_t copies, pass;
    char copyByCopy;
    std::int32_t n;
    bool finished;
  } cases[] = {{3, 1, '1', 1, false}, {3, 3, '1', 1, true},  {2, 3, '1', 0, false},
               {3, 1, '0', 3, true},  {0, 1, '0', 0, true},  {3, 1, 'x', 3, true}};
  for (const Case& c : cases) {
    const BatchPrintFlags flags(FlagsWith(c.copyByCopy));
    EXPECT_EQ(qor::CopiesThisCall(c.copies, flags, c.pass), c.n) << c.copies << c.pass << c.copyByCopy;
    EXPECT_EQ(qor::FileFinished(c.copies, flags, c.pass), c.finished) << c.copies << c.pass << c.copyByCopy;
  }
  const std::pair<const char*, int> links[] = {{"00", 0}, {"10", 1}, {"01", 2}, {"11", 3}, {"x1", 0}, {"1", 0}};
  for (const auto& [pair, value] : links) {
    const std::string flags = std::string("011") + pair;
    EXPECT_EQ(qor::UpdateLinksValue(BatchPrintFlags(flags)), value) << pair;
  }
}

TEST_F(BatchPrintTest, CopyByCopyPrintsCollatedSetsAndMarksBothRowsPrinted) {
  const std::string a = Docx("a.docx").string(), b = Pdf("b.pdf").string();
  Setting("checkvalue", FlagsWith('1'));
  xl::Worksheet& list = List({{a, 3.0}, {b, 1.0}});
  qor::RunBatchPrint();
  EXPECT_EQ(jobs, (std::vector<std::string>{"document a.docx", "pdf b.pdf", "document a.docx", "document a.docx"}));
  EXPECT_EQ(Entries(list, 3), (std::vector<std::string>{a + "|已打印|3", b + "|已打印|1"}));
  ASSERT_FALSE(Notices().empty());
  EXPECT_EQ(Notices().back(), "  打印完毕，共成功打印文件4份");
  EXPECT_FALSE(qor::State().BatchPrintOn);
}

TEST_F(BatchPrintTest, AllCopiesAtOnceInOnePassShowTheirCopyRange) {
  const std::string a = Docx("a.docx").string(), b = Pdf("b.PDF").string();
  Setting("checkvalue", FlagsWith('0'));
  xl::Worksheet& list = List({{a, 3.0}, {b, 1.0}});
  qor::RunBatchPrint();
  EXPECT_EQ(jobs, (std::vector<std::string>{"document a.docx", "document a.docx", "document a.docx", "pdf b.PDF"}));
  const auto notices = Notices();
  EXPECT_NE(std::find(notices.begin(), notices.end(), "共[2]行,现打[1]行第1-3份,点击中断"), notices.end());
  EXPECT_NE(std::find(notices.begin(), notices.end(), "共[2]行,现打[2]行第1-1份,点击中断"), notices.end());
  EXPECT_EQ(Entries(list, 3), (std::vector<std::string>{a + "|已打印|3", b + "|已打印|1"}));
}

TEST_F(BatchPrintTest, APressOnTheNoticeStopsTheRunAndWritesNothingBack) {
  const std::string a = Docx("a.docx").string(), b = Pdf("b.pdf").string();
  Setting("checkvalue", FlagsWith('1'));
  xl::Worksheet& list = List({{a, 3.0}, {b, 1.0}});
  // Yields: 1 before a, 2 after it, 3 before b: the press lands there.
  driver.QueueAtYield(3, [] { qor::NoticeWindow().Form_MouseDown(forms::vbLeftButton, 0, 0, 0); });
  qor::RunBatchPrint();
  EXPECT_EQ(jobs, (std::vector<std::string>{"document a.docx"}));
  EXPECT_EQ(Notices().back(), "  打印中断，停止打印中……");
  EXPECT_EQ(Entries(list, 3), (std::vector<std::string>{a + "|待打印|3", b + "|待打印|1"}));
  EXPECT_TRUE(host.ScreenUpdating());
  // The notice closes itself 1.5 s later, as it does after a finished run.
  ASSERT_TRUE(qor::NoticeWindow().Loaded());
  sys::Clock::Instance().Advance(1499);
  EXPECT_TRUE(qor::NoticeWindow().Loaded());
  sys::Clock::Instance().Advance(1);
  EXPECT_FALSE(qor::NoticeWindow().Loaded());
}

TEST_F(BatchPrintTest, MissingUnknownAndUnprintableRowsAndASecondStart) {
  const std::string b = Pdf("b.pdf").string(), gone = (machine.Root() / "gone.pdf").string();
  const std::string xlsb = MakeFile(machine.Root() / "files" / "c.xlsb").string();
  Setting("checkvalue", FlagsWith('0'));
  // 2.5 copies round to the even 2.
  xl::Worksheet& list = List({{gone, 1.0}, {xlsb, 1.0}, {b, 0.0}, {b, "text"}, {b, 2.5}});
  // A second start while the run yields returns at once.
  driver.QueueAtYield(1, [] { qor::RunBatchPrint(); });
  qor::RunBatchPrint();
  EXPECT_EQ(jobs, (std::vector<std::string>{"pdf b.pdf", "pdf b.pdf"}));
  EXPECT_EQ(Entries(list, 6), (std::vector<std::string>{gone + "|文件不存在|1", xlsb + "|待打印|1", b + "|待打印|0",
                                                         b + "|待打印|text", b + "|已打印|2.5"}));
  EXPECT_EQ(Notices().back(), "  打印完毕，共成功打印文件2份");
}

// Copies are bounded by the print dialog's limit: a row asking for more is refused, named in one
// message and marked, and the other rows print; a row of many copies stops between two jobs when
// the notice is pressed.
TEST_F(BatchPrintTest, CopiesAboveThePrintDialogsLimitAreRefusedAndManyCopiesStopBetweenJobs) {
  const std::string a = Pdf("a.pdf").string(), b = Pdf("b.pdf").string();
  Setting("checkvalue", FlagsWith('0'));
  xl::Worksheet& list = List({{a, 1e9}, {b, 9999.0}, {a, 10000.0}});
  print::SetPrintObserver([this](int, const print::PrintJob& job) {
    jobs.push_back(job.kind + " " + fs::path(job.source).filename().string());
  });
  // Every job of b's 9,999 lets messages through; the press after its third job stops the run there.
  driver.QueueAtYield(4, [] { qor::NoticeWindow().Form_MouseDown(forms::vbLeftButton, 0, 0, 0); });
  qor::RunBatchPrint();
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt,
            "以下文件的打印份数超过9999份，不打印：\n第2行 " + a + "（1000000000份）\n第4行 " + a + "（10000份）");
  EXPECT_EQ(jobs, (std::vector<std::string>{"pdf b.pdf", "pdf b.pdf", "pdf b.pdf"}));
  EXPECT_EQ(Notices().back(), "  打印中断，停止打印中……");
}

TEST_F(BatchPrintTest, ARowOfTooManyCopiesIsMarkedAndTheOthersPrint) {
  const std::string a = Pdf("a.pdf").string(), b = Pdf("b.pdf").string();
  Setting("checkvalue", FlagsWith('1'));
  xl::Worksheet& list = List({{a, 10000.0}, {b, 2.0}});
  qor::RunBatchPrint();
  EXPECT_EQ(jobs, (std::vector<std::string>{"pdf b.pdf", "pdf b.pdf"}));
  EXPECT_EQ(Entries(list, 3), (std::vector<std::string>{a + "|份数超出上限|10000", b + "|已打印|2"}));
  EXPECT_EQ(Notices().back(), "  打印完毕，共成功打印文件2份");
}

TEST_F(BatchPrintTest, AnEmptyListOrNoPrinterReleasesTheToggle) {
  qor::OpenPrintListSheet();
  qor::RunBatchPrint();
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0], (forms::TimedBoxRequest{"请先添加打印文件", "Morvel工具箱", 0, 2000}));
  EXPECT_FALSE(qor::State().BatchPrintOn);

  std::ofstream(sys::MachineFolder() / "printers.txt") << "";
  qor::State().BatchPrintOn = true;
  qor::RunBatchPrint();
  ASSERT_FALSE(driver.MessageBoxes().empty());
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "不能运行打印程序\r\n你的系统没有安装打印机");
  EXPECT_FALSE(qor::State().BatchPrintOn);
  EXPECT_TRUE(jobs.empty());
}

TEST_F(BatchPrintTest, WorkbookPrinterOpensPrintsAndAlwaysClosesWhatItOpened) {
  const fs::path file = machine.Root() / "files" / "book.xlsx";
  fs::create_directories(file.parent_path());
  {
    xl::Application maker;
    xl::Workbook& made = maker.Workbooks().Add();
    made.Worksheets().front()->Range("A1").SetValue("shown");
    made.AddWorksheet(nullptr, made.Worksheets().back().get());  // empty
    xl::Worksheet& hidden = made.AddWorksheet(nullptr, made.Worksheets().back().get());
    hidden.Range("A1").SetValue("hidden");
    hidden.SetVisible(xl::xlSheetHidden);
    made.SaveAs(file);
  }
  // Position 1 "1": only the visible worksheet that holds something; UpdateLinks from positions 4, 5.
  EXPECT_TRUE(qor::PrintWorkbookFile(file.string(), 2, BatchPrintFlags("110011000"), 1, ""));
  EXPECT_EQ(jobs, (std::vector<std::string>{"sheet book.xlsx", "sheet book.xlsx"}));
  EXPECT_EQ(xl::LastOpenUpdateLinks(), 2);
  EXPECT_EQ(host.Workbooks().Count(), 1);
  EXPECT_TRUE(host.ScreenUpdating());
  EXPECT_TRUE(host.EnableEvents());

  // A workbook of that name is open: the notice, nothing printed.
  jobs.clear();
  host.Workbooks().Open(file);
  EXPECT_FALSE(qor::PrintWorkbookFile(file.string(), 1, BatchPrintFlags("011111100"), 1, ""));
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0].text,
            "book.xlsx已打开文件中存在于此文件同名的文件\r\n 关闭文件继续进行或取消该文件的打印");
  EXPECT_TRUE(jobs.empty());
  host.Workbooks().Item("book.xlsx").Close(false);

  // A failure while printing (no printer) reaches the caller; the workbook is closed all the same.
  std::ofstream(sys::MachineFolder() / "printers.txt") << "";
  EXPECT_ANY_THROW(qor::PrintWorkbookFile(file.string(), 1, BatchPrintFlags("011111100"), 1, ""));
  EXPECT_EQ(host.Workbooks().Count(), 1);
  EXPECT_TRUE(host.ScreenUpdating());
  EXPECT_TRUE(host.EnableEvents());
}

TEST_F(BatchPrintTest, AnEncryptedWorkbookPrintsOnlyWithTheStoredPassword) {
  const fs::path plain = machine.Root() / "files" / "plain.xlsx", secret = machine.Root() / "files" / "secret.xlsx";
  fs::create_directories(plain.parent_path());
  {
    xl::Application maker;
    xl::Workbook& made = maker.Workbooks().Add();
    made.Worksheets().front()->Range("A1").SetValue("secret");
    made.SaveAs(plain);
  }
  ASSERT_TRUE(qortest::EncryptWorkbook(plain, secret, "批打 pw"));
  qor::WriteBatchPrintPassword("批打 pw");
  xl::Worksheet& list = List({{secret.string(), 1.0}});
  // Position 6 "0": opened with the empty password, which fails; nothing printed, nothing left open.
  Setting("checkvalue", "011110000");
  qor::RunBatchPrint();
  EXPECT_TRUE(jobs.empty());
  EXPECT_EQ(Entries(list, 2), (std::vector<std::string>{secret.string() + "|打印失败|1"}));
  EXPECT_EQ(host.Workbooks().Count(), 1);
  EXPECT_TRUE(host.ScreenUpdating());
  EXPECT_TRUE(host.EnableEvents());
  // Position 6 "1": opened with the stored password and printed.
  Setting("checkvalue", "011111000");
  qor::State().BatchPrintOn = true;
  qor::RunBatchPrint();
  EXPECT_EQ(jobs, (std::vector<std::string>{"workbook secret.xlsx"}));
  EXPECT_EQ(Entries(list, 2), (std::vector<std::string>{secret.string() + "|已打印|1"}));
  EXPECT_EQ(host.Workbooks().Count(), 1);
}

// A password typed into the settings dialog with a character outside code page 936 (and outside the
// basic plane) is kept whole: the run opens the workbook encrypted with it.
TEST_F(BatchPrintTest, AStoredPasswordOutsideCodePage936OpensItsWorkbook) {
  const fs::path plain = machine.Root() / "files" / "plain.xlsx", secret = machine.Root() / "files" / "emoji.xlsx";
  fs::create_directories(plain.parent_path());
  {
    xl::Application maker;
    maker.Workbooks().Add().SaveAs(plain);
  }
  ASSERT_TRUE(qortest::EncryptWorkbook(plain, secret, "pw😀"));
  std::string error;
  ASSERT_TRUE(driver.Queue("form Frm_printset set Text1(0) pw😀; click Command1; click Command2", &error)) << error;
  qor::Frm_printset dialog;
  dialog.Show(forms::vbModal);
  xl::Worksheet& list = List({{secret.string(), 1.0}});
  Setting("checkvalue", "011111000");
  qor::RunBatchPrint();
  EXPECT_EQ(jobs, (std::vector<std::string>{"workbook emoji.xlsx"}));
  EXPECT_EQ(Entries(list, 2), (std::vector<std::string>{secret.string() + "|已打印|1"}));
}

TEST_F(BatchPrintTest, PicturesAndPdfFilesWithoutAPrintVerbFallBackToTheirPrograms) {
  const fs::path picture = machine.Root() / "files" / "p.png";
  qortest::DrawPicture(picture, 80, 60);
  const std::string pdf = Pdf("d.pdf").string();
  // With the verb: printed by the desktop.
  EXPECT_TRUE(qor::PrintImageByShell(picture.string(), 1, BatchPrintFlags(FlagsWith('0', '0')), 1));
  EXPECT_TRUE(qor::PrintPdfFile(pdf, 1, BatchPrintFlags(FlagsWith('0')), 1));
  EXPECT_EQ(jobs, (std::vector<std::string>{"picture p.png", "pdf d.pdf"}));

  std::ofstream(print::PrintVerbListFile()) << "jpg\n";
  sys::ClearRecordedShellCalls();
  EXPECT_FALSE(qor::PrintImageByShell(picture.string(), 1, BatchPrintFlags(FlagsWith('0', '0')), 1));
  auto calls = sys::RecordedShellCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].result, sys::kShellNoAssociation);
  EXPECT_EQ(calls[1].argv, (std::vector<std::string>{"mspaint", "/p", picture.string()}));
  EXPECT_EQ(qor::NoticeWindow().Label1.Caption.Get(), "不支持，快捷打印图片文件失败……");

  EXPECT_FALSE(qor::PrintPdfFile(pdf, 1, BatchPrintFlags(FlagsWith('0')), 1));
  EXPECT_EQ(qor::NoticeWindow().Label1.Caption.Get(), "PDF打印,请安装Adobe Reader9.0版本");
  // A chosen PDF program is started with the file as its own argument.
  Setting("PDFvalue", "/bin/true");
  sys::ClearRecordedShellCalls();
  EXPECT_TRUE(qor::PrintPdfFile(pdf, 1, BatchPrintFlags(FlagsWith('0')), 1));
  calls = sys::RecordedShellCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].argv, (std::vector<std::string>{"/bin/true", "/p", "/h", pdf}));
  EXPECT_EQ(jobs.size(), 2u);
}

TEST_F(BatchPrintTest, APictureOnATemporarySheetPrintsItsFirstPageAreaTurnedToItsShape) {
  const fs::path wide = machine.Root() / "files" / "wide.png", tall = machine.Root() / "files" / "tall.bmp";
  qortest::DrawPicture(wide, 800, 600);
  qortest::DrawPicture(tall, 600, 800);
  const xl::Worksheet& list = *qor::OpenPrintListSheet();
  const auto sheetsBefore = book->SheetCount();
  // The area ends a row and a column before the first page breaks (here row 37 and column P
  // landscape, row 55 and column K portrait), on either host: one sheet of paper per picture.
  const struct {
    fs::path file;
    const char* host;
    bool landscape;
    const char* area;
  } cases[] = {{wide, "Excel", true, "A1:O36"}, {tall, "Excel", false, "A1:J54"}, {tall, "WPS", false, "A1:J54"}};
  for (const auto& c : cases) {
    qor::State().HostName = c.host;
    const std::size_t before = jobs.size();
    EXPECT_TRUE(qor::PrintImageOnSheet(c.file.string(), 1, BatchPrintFlags(FlagsWith('0')), 1, list));
    ASSERT_EQ(jobs.size(), before + 1);
    EXPECT_EQ(lastJob.kind, "range");
    EXPECT_EQ(lastJob.what.substr(lastJob.what.find('!') + 1), c.area) << c.file << c.host;
    EXPECT_EQ(lastJob.pages, 1) << c.file << c.host;
    EXPECT_EQ(LastJobLandscape(), c.landscape) << c.file;
  }
  qor::State().HostName = "Excel";
  EXPECT_EQ(book->SheetCount(), sheetsBefore);
  EXPECT_TRUE(host.ScreenUpdating());
  EXPECT_TRUE(host.DisplayAlerts());
  EXPECT_FALSE(qor::State().EventsSuspended);

  // A workbook that takes no new sheet: nothing printed, nothing deleted.
  book->SetProtectStructure(true);
  EXPECT_FALSE(qor::PrintImageOnSheet(wide.string(), 1, BatchPrintFlags(FlagsWith('0')), 1, list));
  EXPECT_EQ(book->SheetCount(), sheetsBefore);
  EXPECT_NE(book->FindSheet(qor::kPrintListSheet), nullptr);
  EXPECT_TRUE(host.ScreenUpdating());
  EXPECT_FALSE(qor::State().EventsSuspended);
}

// Where the dark pixels of a page lie: their bounding box in points, and how many there are.
struct Ink {
  qortest::PointBox box{1e9, 1e9, -1, -1};
  long pixels = 0;
  long greySum = 0;
};
Ink InkOf(const qortest::GreyPixels& page) {
  Ink ink;
  for (long r = 0; r < page.height; ++r)
    for (long c = 0; c < page.width; ++c) {
      const unsigned char grey = page.grey[static_cast<std::size_t>(r * page.width + c)];
      if (grey >= 128) continue;
      ++ink.pixels;
      ink.greySum += grey;
      ink.box.x1 = std::min(ink.box.x1, c / page.perPoint);
      ink.box.y1 = std::min(ink.box.y1, r / page.perPoint);
      ink.box.x2 = std::max(ink.box.x2, (c + 1) / page.perPoint);
      ink.box.y2 = std::max(ink.box.y2, (r + 1) / page.perPoint);
    }
  return ink;
}

// A listed picture printed through a temporary sheet comes out as one page that shows the
// picture: the red of the drawn file fills the printed area (stretched) or keeps its own
// proportions (fitted), and nothing else is on the page.
TEST_F(BatchPrintTest, APictureListedForTheSheetPrintsAsOnePageShowingThePicture) {
  const struct {
    const char* name;
    int width, height;
    char fit;      // position 9: "1" keeps the proportions
    double ratio;  // width / height of the ink on the page, 0: the area's own
  } cases[] = {{"wide.png", 800, 600, '1', 800.0 / 600}, {"tall.jpg", 600, 800, '1', 600.0 / 800},
               {"tall.gif", 600, 800, '0', 0}};
  for (const auto& c : cases) {
    const fs::path file = machine.Root() / "files" / c.name;
    qortest::DrawPicture(file, c.width, c.height);
    std::string flags = FlagsWith('0');
    flags[8] = c.fit;
    Setting("checkvalue", flags);
    xl::Worksheet& list = List({{file.string(), 1.0}});
    const std::size_t before = jobs.size();
    qor::State().BatchPrintOn = true;
    qor::RunBatchPrint();
    ASSERT_EQ(jobs.size(), before + 1) << c.name;
    EXPECT_EQ(Entries(list, 2), (std::vector<std::string>{file.string() + "|已打印|1"}));
    EXPECT_EQ(qortest::CommandOutput("pdfinfo '" + LastJobFile().string() + "' | sed -n 's/^Pages: *//p'"), "1\n")
        << c.name;
    // The picture is an image of the page, not only its outline.
    EXPECT_EQ(qortest::CommandOutput("pdfimages -list '" + LastJobFile().string() + "' | awk 'NR > 2 { print $1 }'"),
              "1\n")
        << c.name;

    const qortest::GreyPixels page = qortest::PdfPagePixels(LastJobFile());
    ASSERT_GT(page.width, 0) << c.name;
    const Ink ink = InkOf(page);
    ASSERT_GT(ink.pixels, 0) << c.name;
    const double w = ink.box.x2 - ink.box.x1, h = ink.box.y2 - ink.box.y1;
    // A solid picture: its box is all ink, of red's grey, and takes most of the page's width or height.
    EXPECT_GT(static_cast<double>(ink.pixels), 0.97 * w * h * page.perPoint * page.perPoint) << c.name;
    EXPECT_NEAR(static_cast<double>(ink.greySum) / static_cast<double>(ink.pixels), 76, 15) << c.name;
    const double pageWidth = static_cast<double>(page.width) / page.perPoint;
    const double pageHeight = static_cast<double>(page.height) / page.perPoint;
    EXPECT_GT(std::max(w / pageWidth, h / pageHeight), 0.6) << c.name;
    if (c.ratio > 0) EXPECT_NEAR(w / h, c.ratio, 0.03) << c.name;
    else EXPECT_LT(w / h, 0.7) << c.name;  // stretched to the portrait area, narrower than the picture
  }
}

// A picture the host cannot place prints no blank pages: the row is marked failed and the notice
// gives the host's reason.
TEST_F(BatchPrintTest, ADamagedPictureOnASheetPrintsNothingAndIsMarkedFailed) {
  const fs::path damaged = machine.Root() / "files" / "damaged.png";
  fs::create_directories(damaged.parent_path());
  std::ofstream(damaged, std::ios::binary) << "\x89PNG\r\n\x1a\n" << std::string(40, 'x');
  xl::Worksheet& list = List({{damaged.string(), 1.0}});
  const auto sheetsBefore = book->SheetCount();
  Setting("checkvalue", FlagsWith('0'));
  qor::RunBatchPrint();
  EXPECT_TRUE(jobs.empty());
  EXPECT_EQ(Entries(list, 2), (std::vector<std::string>{damaged.string() + "|打印失败|1"}));
  const std::vector<std::string> notices = Notices();
  EXPECT_NE(std::find(notices.begin(), notices.end(), "无法插入指定的图片"), notices.end());
  EXPECT_EQ(book->SheetCount(), sheetsBefore);
  EXPECT_TRUE(host.ScreenUpdating());
  EXPECT_FALSE(qor::State().EventsSuspended);
}

// The list's workbook closed while the run lets messages through before a picture row: the picture
// is not printed, the row (kept by the run) fails, and the workbook that is active then takes no sheet.
TEST_F(BatchPrintTest, APictureRowFailsWhenTheListWorkbookIsClosedBeforeIt) {
  const fs::path file = machine.Root() / "files" / "p.png";
  qortest::DrawPicture(file, 80, 60);
  Setting("checkvalue", FlagsWith('0'));
  xl::Workbook& other = *book;
  const auto otherSheets = other.SheetCount();
  host.Workbooks().Add();
  const std::shared_ptr<xl::Worksheet> list = List({{file.string(), 1.0}}).Self();
  xl::Workbook* listBook = list->Parent();
  driver.QueueAtYield(1, [listBook] { listBook->Close(false); });
  qor::RunBatchPrint();
  EXPECT_EQ(list->Parent(), nullptr);
  EXPECT_TRUE(jobs.empty());
  EXPECT_EQ(Entries(*list, 2), (std::vector<std::string>{file.string() + "|打印失败|1"}));
  EXPECT_EQ(host.ActiveWorkbook(), &other);
  EXPECT_EQ(other.SheetCount(), otherSheets);
  EXPECT_FALSE(qor::State().EventsSuspended);
  EXPECT_TRUE(host.ScreenUpdating());
}

TEST_F(BatchPrintTest, APictureIsFittedInProportionOrStretchedAndCentredInItsCell) {
  const fs::path file = machine.Root() / "files" / "p.png";
  qortest::DrawPicture(file, 400, 100);
  xl::Worksheet& sheet = *book->Worksheets().front();
  xl::Range area = sheet.Range("B2:F30");
  area.SetMergeCells(true);
  const double left = area.Left(), top = area.Top(), width = area.Width(), height = area.Height();

  qor::PlacePictureInCell(sheet.Range("B2"), file.string(), BatchPrintFlags("000000001"));
  auto* kept = dynamic_cast<xl::Picture*>(sheet.Shapes().back().get());
  ASSERT_NE(kept, nullptr);
  EXPECT_NEAR(kept->width, width * 0.98, 0.01);  // the wide picture meets the area's sides
  EXPECT_NEAR(kept->width / kept->height, 4.0, 0.01);
  EXPECT_NEAR(kept->left - left, (width - kept->width) / 2, 0.01);
  EXPECT_NEAR(kept->top - top, (height - kept->height) / 2, 0.01);

  qor::PlacePictureInCell(sheet.Range("B2"), file.string(), BatchPrintFlags("000000000"));
  auto* stretched = dynamic_cast<xl::Picture*>(sheet.Shapes().back().get());
  ASSERT_NE(stretched, nullptr);
  EXPECT_NEAR(stretched->width, width, 0.01);
  EXPECT_NEAR(stretched->height, height, 0.01);
  EXPECT_NEAR(stretched->left, left, 0.01);
  EXPECT_NEAR(stretched->top, top, 0.01);
  EXPECT_FALSE(stretched->lockAspectRatio);
}

}  // namespace
