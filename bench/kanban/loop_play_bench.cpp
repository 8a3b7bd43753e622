// Loop play on a table 看板 of 10,000 rows over 20 workbooks: one page shown (its row found and
// loaded, the bottom bar shown and drawn) against that row read by one prepared statement and the
// bar drawn with cairo and pango directly (at most 2 times); the loop-play menu rebuilt against the
// table's rows read by one prepared statement (at most 2 times); and a marquee step over a
// background picture against a bare layout run (at most 1.5 times, under 20 ms).
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "addin/frame/addin_state.h"
#include "addin/frame/pending_calls.h"
#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/status_bars.h"
#include "bench/kanban/bar_peer_drawing.h"
#include "platform/forms/desktop.h"
#include "common/data_paths.h"
#include "common/runtime_state.h"
#include "platform/db/connection.h"
#include "platform/forms/render_form.h"
#include "platform/forms/script_driver.h"
#include "platform/system/machine.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBooks = 20;
constexpr int kRowsPerBook = 500;
const char* const kPageQuery = "SELECT * FROM 看板 WHERE 工作薄 = ? AND 工作表 = ? ORDER BY 序号 LIMIT 1";

// The sheet S1 of a workbook is open in the host; the other listed sheets are only rows.
bool SheetOne(const std::string& name) { return name == "S1"; }
bool AnyBookOpen(const std::string&) { return true; }

struct PlayMachine {
  PlayMachine() {
    qor::RuntimeState().ClearPathCaches();  // the system database of this machine, not an earlier one's
    qor::State().HostApplication = &app;
    qor::BoardState() = qor::KanbanState{};
    qor::BoardState().KanbanDisplayFlags = "1111";
    qor::pending::RecordStoreCommands store;
    store.sheetExists = &SheetOne;
    store.workbookIsOpen = &AnyBookOpen;
    qor::pending::SetRecordStoreCommands(store);
    xl::Workbook& book = app.Workbooks().Add();
    book.WorksheetAt(1).SetName("S1");
    book.WorksheetAt(1).Range("A1:C45").SetValue(vb::Variant(std::string("x")));
    file = (machine.Root() / "b7.xlsx").string();
    book.SaveAs(file);
    db::Connection cn = db::Connection::OpenFile(qor::GetLocalSystemDatabasePath());
    cn.Execute("DROP TABLE IF EXISTS 看板");
    cn.Execute("CREATE TABLE 看板 (序号 INTEGER, 滚动行 TEXT, 标题行 TEXT, 间隔秒 TEXT, 标题1 TEXT, 标题2 TEXT, 标题3 TEXT,"
               " 日期时间1 TEXT, 日期时间2 TEXT, 星期 TEXT, 页码 TEXT, 标题显示设置 TEXT, 跑马灯滚动 TEXT, 跑马灯宽 TEXT,"
               " 跑马灯速度 TEXT, 跑马灯内容 TEXT, 状态栏底部高 TEXT, 状态栏顶部高 TEXT, 状态栏背景色图片 TEXT, 工作薄 TEXT,"
               " 工作表 TEXT, 路径 TEXT)");
    cn.BeginTrans();
    for (int b = 0; b < kBooks; ++b) {
      const std::string name = "b" + std::to_string(b) + ".xlsx";
      for (int r = 0; r < kRowsPerBook; ++r) {
        cn.Execute("INSERT INTO 看板 VALUES (?, '10', '1', '5', '生产车间看板', 'T2', 'T3', '0\\x', '3\\x', '0\\x', '1\\x',"
                   " '11000010', '0', '6000', '3', '安全生产 质量第一', '1000', '100', '8421376\\', ?, ?, ?)",
                   {vb::Variant(static_cast<std::int64_t>(b * kRowsPerBook + r)), vb::Variant(name),
                    vb::Variant("S" + std::to_string(r)), vb::Variant(file)});
      }
    }
    cn.CommitTrans();
  }
  ~PlayMachine() {
    qor::pending::SetRecordStoreCommands({});
    qor::State().HostApplication = nullptr;
  }
  qortest::TempMachine machine{true};
  xl::Application app;
  std::string file;
};

// One statement prepared once on the system database, as the peers read it.
struct Prepared {
  explicit Prepared(const char* sql) {
    sqlite3_open(qor::GetLocalSystemDatabasePath().c_str(), &db);
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  }
  ~Prepared() {
    sqlite3_finalize(statement);
    sqlite3_close(db);
  }
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
};

// The script driver answers the forms while it lives.
struct DriverInPlace {
  DriverInPlace() { forms::SetUiDriver(&driver); }
  ~DriverInPlace() { forms::SetUiDriver(nullptr); }
  forms::ScriptDriver driver;
};

// The machine with the work-area window shown (its keeper timer off), as the board plays.
struct ShownWorkArea : PlayMachine {
  ShownWorkArea() {
    w.Show(forms::vbModeless);
    w.Timer2.Enabled = false;
  }
  ~ShownWorkArea() { w.Unload(); }
  DriverInPlace ui;
  qor::Frm_workarea& w = qor::Frm_workarea::Instance();
};

void LoopPlayPage(benchmark::State& state) {
  ShownWorkArea m;
  qor::Frm_workarea& w = m.w;
  for (int i = 0; i < 4; ++i) w.menu_screen(i).Checked = false;
  qor::Frm_ScrollBar& bar = qor::Frm_ScrollBar::Instance();
  const fs::path png = m.machine.Root() / "bar.png";
  for (auto _ : state) {
    w.getfiletime("b7.xlsx", "S1");
    bar.Unload();
    bar.Show(forms::vbModeless);
    forms::RenderForm(bar, png);
  }
  bar.Unload();
}

void PageRowAndCairoPeer(benchmark::State& state) {
  PlayMachine m;
  Prepared page(kPageQuery);
  sqlite3_stmt* statement = page.statement;
  const fs::path png = m.machine.Root() / "peer.png";
  for (auto _ : state) {
    sqlite3_bind_text(statement, 1, "b7.xlsx", -1, SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, "S1", -1, SQLITE_STATIC);
    std::string row;
    if (sqlite3_step(statement) == SQLITE_ROW)
      for (int c = 1; c < 22; ++c) row += reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
    sqlite3_reset(statement);
    benchmark::DoNotOptimize(row);
    DrawBarPeer(png);
  }
}

void FillLoopPlayMenu(benchmark::State& state) {
  ShownWorkArea m;
  for (auto _ : state) m.w.change_clock_menu();
}

void MenuRowsPeer(benchmark::State& state) {
  PlayMachine m;
  Prepared rows("SELECT * FROM 看板 ORDER BY 序号");
  sqlite3_stmt* statement = rows.statement;
  for (auto _ : state) {
    std::size_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
      for (int c = 19; c < 22; ++c) bytes += static_cast<std::size_t>(sqlite3_column_bytes(statement, c));
    sqlite3_reset(statement);
    benchmark::DoNotOptimize(bytes);
  }
}

// The bar's layout, which a resize runs.
struct LayoutAccess : qor::Frm_ScrollBar {
  using qor::Frm_ScrollBar::Form_Resize;
};

// A bar with a background picture of 1920 × 100 pixels and the marquee running.
qor::Frm_ScrollBar& BarWithPicture() {
  fs::create_directories(sys::ProgramFolder() / "picture");
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1920, 100);
  cairo_surface_write_to_png(picture, (sys::ProgramFolder() / "picture" / "back.png").c_str());
  cairo_surface_destroy(picture);
  qor::KanbanState& s = qor::BoardState();
  s.BarBackground = "0\\back.png";
  s.MarqueeText = "安全生产 质量第一";
  s.MarqueeWidth = 6000;
  s.MarqueeSpeed = 3;
  s.KanbanBarFlags = "11000010";
  qor::Frm_ScrollBar& bar = qor::Frm_ScrollBar::Instance();
  bar.Unload();
  bar.Show(forms::vbModeless);
  return bar;
}

void MarqueeStep(benchmark::State& state) {
  PlayMachine m;
  DriverInPlace ui;
  qor::Frm_ScrollBar& bar = BarWithPicture();
  for (auto _ : state) bar.Timer1.Tick.Raise();
  bar.Unload();
}

void BareLayoutPeer(benchmark::State& state) {
  PlayMachine m;
  DriverInPlace ui;
  qor::Frm_ScrollBar& bar = BarWithPicture();
  void (qor::Frm_ScrollBar::*layout)() = &LayoutAccess::Form_Resize;
  for (auto _ : state) (bar.*layout)();
  bar.Unload();
}

BENCHMARK(LoopPlayPage)->Unit(benchmark::kMillisecond);
BENCHMARK(PageRowAndCairoPeer)->Unit(benchmark::kMillisecond);
BENCHMARK(FillLoopPlayMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(MenuRowsPeer)->Unit(benchmark::kMillisecond);
BENCHMARK(MarqueeStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BareLayoutPeer)->Unit(benchmark::kMillisecond);

}  // namespace
