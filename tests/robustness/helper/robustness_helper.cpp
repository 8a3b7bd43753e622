// One computer of the tests of concurrency and interruption: a process of its own that runs the
// system's real routines (record and system-table saves, backup, restore, compaction, the settings
// file, the registry, workbook saves) on files it shares with others.
//
//   qor_robustness_helper --machine DIR --program DIR [--share DIR] [--lock-wait-ms N] [--pause-ms N]
//                         [--wait-go] COMMAND ARG…
//
// --share switches network mode on with DIR as the network data folder; --pause-ms waits between
// rounds; --wait-go waits for a line on standard input before the work starts, so that several
// helpers start at once. Everything a person would see is written to standard output, one line
// each, as the host writes it ("notice TEXT" for each new text of the notice window, looked at
// every 100 ms of the clock); "ready" comes before the work, "done N" after each round of it.
//
// Commands:
//   save-records KEY FIRST COUNT [ROUNDS]   the record sheet KEY记录 with COUNT rows of key values
//                                            FIRST, FIRST + 1, …, saved with the record operation
//                                            "保存"; each round takes the next COUNT values
//   save-base-data FIELD FIRST COUNT        the sheet 单列录入基础数据 with COUNT rows (FIELD, value i)
//   define-keys PREFIX FIRST COUNT ITEM…   the sheet 项目明细规则 defining new keys PREFIX + FIRST, …,
//                                            one a round, each with the items ITEM… (the first one
//                                            its 主键), saved as a new key
//   backup FILE [ROUNDS]                    the command 数据备份 choosing FILE
//   restore FILE… ROUNDS                    the command 数据还原, answered Yes, choosing the files in turn
//   compact FILE ROUNDS                     the compaction of the data folder's FILE
//   write-settings FILE ROUNDS              writes key "marker" of section [robust] of the settings file
//   write-hive ROUNDS                       writes value "marker" of HKEY_CURRENT_USER\Robust
//   save-workbook FILE ROUNDS               opens the workbook FILE and saves it over itself, with
//                                            A1 holding the round and B1:B5000 round × 100,000 + row
#include <chrono>
#include <iostream>
#include <thread>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/store/save_dispatcher.h"
#include "common/backup.h"
#include "common/data_paths.h"
#include "common/notice.h"
#include "common/registry_access.h"
#include "common/runtime_state.h"
#include "common/settings_file.h"
#include "common/text_cipher.h"
#include "platform/db/connection.h"
#include "platform/forms/constants.h"
#include "platform/forms/script_driver.h"
#include "platform/registry/registry.h"
#include "platform/system/clock.h"
#include "platform/system/machine.h"
#include "platform/vb/variant.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"

namespace {

struct Options {
  std::string machine, program, share;
  long lockWaitMs = -1;
  long pauseMs = 0;
  bool waitGo = false;
  std::vector<std::string> command;
};

long pauseMs = 0;

void Say(const std::string& line) { std::cout << line << std::endl; }

// The end of a round: said, then the pause between rounds.
void Done(long round, const std::string& more = {}) {
  Say("done " + std::to_string(round) + more);
  if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
}

long Number(const std::vector<std::string>& args, std::size_t i, long fallback) {
  return i < args.size() ? std::stol(args[i]) : fallback;
}

// The active workbook's sheet of that name, made when missing.
xl::Worksheet& SheetNamed(xl::Workbook& book, const std::string& name) {
  if (auto* found = dynamic_cast<xl::Worksheet*>(book.FindSheet(name))) return *found;
  xl::Worksheet& sheet = book.WorksheetAt(1).Name().starts_with("Sheet") ? book.WorksheetAt(1) : book.AddWorksheet();
  sheet.SetName(name);
  return sheet;
}

// The record operation "保存" on the active sheet, as the record button runs it.
void SaveActiveSheet(xl::Worksheet& sheet) {
  sheet.Activate();
  qor::SaveSheetToDatabase(4, sheet.Name());
}

int SaveRecords(xl::Application& app, const std::vector<std::string>& a) {
  const std::string key = a.at(1);
  const long first = Number(a, 2, 0), count = Number(a, 3, 1), rounds = Number(a, 4, 1);
  xl::Workbook& book = *app.ActiveWorkbook();
  SheetNamed(book, key);
  xl::Worksheet& records = SheetNamed(book, key + "记录");
  records.Range("A1").SetValue(vb::Variant("编号"));
  records.Range("B1").SetValue(vb::Variant("长度"));
  for (long round = 0; round < rounds; ++round) {
    for (long i = 0; i < count; ++i) {
      const long value = first + round * count + i;
      records.Cells(i + 2, 1).SetValue(vb::Variant("R" + std::to_string(value)));
      records.Cells(i + 2, 2).SetValue(vb::Variant(10.0 + static_cast<double>(value % 100) / 1000));
    }
    SaveActiveSheet(records);
    Done(round);
  }
  return 0;
}

int SaveBaseData(xl::Application& app, const std::vector<std::string>& a) {
  const std::string field = a.at(1);
  const long first = Number(a, 2, 0), count = Number(a, 3, 1);
  xl::Worksheet& sheet = SheetNamed(*app.ActiveWorkbook(), "单列录入基础数据");
  const char* header[] = {"序号", "字段名", "数据", "辅助"};
  for (long c = 0; c < 4; ++c) sheet.Cells(1, c + 1).SetValue(vb::Variant(header[c]));
  for (long i = 0; i < count; ++i) {
    sheet.Cells(i + 2, 2).SetValue(vb::Variant(field));
    sheet.Cells(i + 2, 3).SetValue(vb::Variant("值" + std::to_string(first + i)));
    sheet.Cells(i + 2, 4).SetValue(vb::Variant("x"));
  }
  SaveActiveSheet(sheet);
  Done(0);
  return 0;
}

int DefineKeys(xl::Application& app, const std::vector<std::string>& a) {
  const std::string prefix = a.at(1);
  const long first = Number(a, 2, 0), count = Number(a, 3, 1);
  const std::vector<std::string> items(a.begin() + 4, a.end());
  const std::vector<std::string> header = {"序号", "分组", "主键", "项目", "前缀", "基准值", "上偏差", "上内控",
                                           "下内控", "下偏差", "后缀", "别名", "图片", "多行", "按分组", "备注"};
  xl::Worksheet& sheet = SheetNamed(*app.ActiveWorkbook(), "项目明细规则");
  for (long round = 0; round < count; ++round) {
    sheet.Cells().ClearContents();
    for (std::size_t c = 0; c < header.size(); ++c) sheet.Cells(1, static_cast<long>(c) + 1).SetValue(vb::Variant(header[c]));
    const std::string key = prefix + std::to_string(first + round);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::vector<std::string> row = {"", "质检", key, items[i], "", "", "/", "/", "/", "/", "", items[i], "",
                                            "False", "False", i == 0 ? "主键" : "文本"};
      for (std::size_t c = 0; c < row.size(); ++c)
        if (!row[c].empty()) sheet.Cells(static_cast<long>(i) + 2, static_cast<long>(c) + 1).SetValue(vb::Variant(row[c]));
    }
    sheet.Activate();
    qor::SaveSheetToDatabase(1, "");
    Done(round);
  }
  return 0;
}

int Backup(forms::ScriptDriver& driver, const std::vector<std::string>& a) {
  for (long round = 0, rounds = Number(a, 2, 1); round < rounds; ++round) {
    driver.QueuePick({a.at(1)});
    qor::BackupDataFile();
    Done(round);
  }
  return 0;
}

int Restore(forms::ScriptDriver& driver, const std::vector<std::string>& a) {
  const std::vector<std::string> files(a.begin() + 1, a.end() - 1);
  for (long round = 0, rounds = std::stol(a.back()); round < rounds; ++round) {
    driver.QueuePick({files[static_cast<std::size_t>(round) % files.size()]});
    driver.QueueAnswer(forms::vbYes);
    qor::RestoreDataFile();
    Done(round);
  }
  return 0;
}

int Compact(const std::vector<std::string>& a) {
  for (long round = 0, rounds = Number(a, 2, 1); round < rounds; ++round) {
    const qor::CompactResult result = qor::CompactDatabaseFile(qor::GetDataFolder(), a.at(1));
    Done(round, result == qor::CompactResult::Compacted ? " compacted" : " not compacted");
  }
  return 0;
}

int WriteSettings(const std::vector<std::string>& a) {
  for (long round = 0, rounds = Number(a, 2, 1); round < rounds; ++round) {
    qor::AccessIniFile("write", a.at(1), "robust", "marker", std::to_string(round));
    Done(round);
  }
  return 0;
}

int WriteHive(const std::vector<std::string>& a) {
  reg::Key key;
  if (reg::CreateKey(reg::HKEY_CURRENT_USER, "Robust", key) != reg::ERROR_SUCCESS) return 1;
  for (long round = 0, rounds = Number(a, 1, 1); round < rounds; ++round) {
    const std::string text = std::to_string(round);
    if (reg::SetValue(key, "marker", reg::REG_SZ, text) != reg::ERROR_SUCCESS) Say("write refused");
    Done(round);
  }
  return 0;
}

int SaveWorkbook(xl::Application& app, const std::vector<std::string>& a) {
  constexpr long kRows = 5000;
  xl::Workbook& book = app.Workbooks().Open(a.at(1));
  xl::Worksheet& sheet = book.WorksheetAt(1);
  for (long round = 0, rounds = Number(a, 2, 1); round < rounds; ++round) {
    sheet.Range("A1").SetValue(vb::Variant(round));
    for (long r = 1; r <= kRows; ++r) sheet.Cells(r, 2).SetValue(vb::Variant(round * 100000 + r));
    book.Save();
    Done(round);
  }
  return 0;
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--machine" && i + 1 < argc) o.machine = argv[++i];
    else if (arg == "--program" && i + 1 < argc) o.program = argv[++i];
    else if (arg == "--share" && i + 1 < argc) o.share = argv[++i];
    else if (arg == "--lock-wait-ms" && i + 1 < argc) o.lockWaitMs = std::stol(argv[++i]);
    else if (arg == "--pause-ms" && i + 1 < argc) o.pauseMs = std::stol(argv[++i]);
    else if (arg == "--wait-go") o.waitGo = true;
    else o.command.push_back(arg);
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  if (o.machine.empty() || o.program.empty() || o.command.empty()) {
    std::cerr << "usage: qor_robustness_helper --machine DIR --program DIR [--share DIR] COMMAND ARG…\n";
    return 2;
  }
  sys::SetMachineFolder(o.machine);
  sys::SetProgramFolder(o.program);
  sys::Clock::Instance().UseVirtual(46000.5);
  if (o.lockWaitMs >= 0) db::SetLockWaitLimit(std::chrono::milliseconds(o.lockWaitMs));
  pauseMs = o.pauseMs;

  forms::ScriptDriver driver;
  driver.SetOutput([](const std::string& line) { Say(line); });
  forms::ScopedUiDriver scoped(driver);
  xl::Application app;
  app.Workbooks().Add();
  qor::AddinState& state = qor::State();
  state.HostApplication = &app;
  state.RecordOperation = "保存";
  state.ValidationOn = false;
  if (!o.share.empty()) {
    qor::WriteSettingsRegistryValue(qor::settings_value::pathIntel, qor::CipherText(o.share, "write"), qor::REG_SZ);
    qor::RuntimeState().NetworkModeOn = true;
    qor::RuntimeState().NetworkRights = "111111";
  }

  // The notice window's texts, as a person would read them while it shows.
  std::string lastNotice;
  sys::Clock::Instance().AddTimer(100, [&lastNotice] {
    qor::Frm_Number_check& notice = qor::NoticeWindow();
    if (!notice.Loaded() || notice.Label1.Caption.Get() == lastNotice) return;
    lastNotice = notice.Label1.Caption.Get();
    Say("notice " + lastNotice);
  });

  Say("ready");
  if (o.waitGo) {
    std::string go;
    std::getline(std::cin, go);
  }
  const std::string& c = o.command.front();
  int status = 2;
  try {
    if (c == "save-records") status = SaveRecords(app, o.command);
    else if (c == "save-base-data") status = SaveBaseData(app, o.command);
    else if (c == "define-keys") status = DefineKeys(app, o.command);
    else if (c == "backup") status = Backup(driver, o.command);
    else if (c == "restore") status = Restore(driver, o.command);
    else if (c == "compact") status = Compact(o.command);
    else if (c == "write-settings") status = WriteSettings(o.command);
    else if (c == "write-hive") status = WriteHive(o.command);
    else if (c == "save-workbook") status = SaveWorkbook(app, o.command);
    else std::cerr << "unknown command " << c << "\n";
  } catch (const std::exception& e) {
    std::cerr << "failed: " << e.what() << "\n";
    status = 1;
  }
  state.HostApplication = nullptr;
  return status;
}
