// Switching to network mode against a loopback host: the reachability probe, the settings rows of
// the program folder's and of the shared system database, and the write test into the shared one.
// Its peer does the same work by hand: one raw connect() to the host, two prepared SQLite reads of
// the settings rows and one UPDATE. The switch should cost at most twice the peer.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "addin/frame/addin_state.h"
#include "addin/system/network_switch.h"
#include "common/notice.h"
#include "common/registry_access.h"
#include "common/runtime_state.h"
#include "common/settings_file.h"
#include "common/text_cipher.h"
#include "platform/db/connection.h"
#include "platform/forms/script_driver.h"
#include "tests/support/record_database.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

// A program folder whose row 7 grants the network role, and a complete shared data folder that
// grants input, query and delete.
struct NetworkMachine {
  NetworkMachine() {
    fs::create_directories(shared);
    // The program folder holds no record database until the add-in writes one: the share gets its own.
    for (const char* file : {"QORBase.db", "TimeData.db"}) fs::copy_file(machine.Program() / file, shared / file);
    qortest::MakeRecordDatabase(shared / "Data.db");
    qor::AccessIniFile("write", machine.Machine() / "QORTools.ini", "web", "ReachabilityHost", "127.0.0.1");
    SetRow7(machine.Program() / "QORBase.db", "010100", "7");
    SetRow7(shared / "QORBase.db", "011101", "");
    qor::WriteSettingsRegistryValue(qor::settings_value::pathIntel, qor::CipherText(shared.string(), "write"),
                                    qor::REG_SZ);
  }
  ~NetworkMachine() {
    qor::NoticeWindow().Unload();
    qor::RuntimeState() = {};
  }
  static void SetRow7(const fs::path& database, const std::string& flags, const std::string& number) {
    db::Connection cn = db::Connection::OpenFile(database);
    cn.Execute("DELETE FROM colourset WHERE 序号 = 7");
    cn.Execute("INSERT INTO colourset (序号, 值1, 值3) VALUES (7, ?, ?)",
               {number.empty() ? std::string() : qor::CipherText(number, "write"), qor::CipherText(flags, "write")});
  }

  qortest::TempMachine machine{true};
  fs::path shared = machine.Root() / "shared";
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
};

void NetworkSwitch(benchmark::State& state) {
  NetworkMachine m;
  for (auto _ : state) {
    state.PauseTiming();
    qor::RuntimeState().ClearPathCaches();
    qor::RuntimeState().NetworkModeOn = true;  // as the toggle leaves it before the switch runs
    state.ResumeTiming();
    qor::ConnectNetworkDatabase();
    if (!qor::RuntimeState().NetworkModeOn || qor::State().NetworkRights != "011101")
      state.SkipWithError("the switch did not connect with the shared rights");
  }
}

// Every row of colourset, read through a prepared statement.
void ReadSettingsRows(const fs::path& database) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT * FROM colourset ORDER BY 序号", -1, &stmt, nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW)
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
  sqlite3_finalize(stmt);
  sqlite3_close_v2(db);
}

void RawPeer(benchmark::State& state) {
  NetworkMachine m;
  const std::string number = qor::CipherText("7", "write");
  for (auto _ : state) {
    // The probe: one connection attempt to the loopback host's web port, answered or refused.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(80);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    benchmark::DoNotOptimize(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
    close(fd);
    ReadSettingsRows(m.machine.Program() / "QORBase.db");
    ReadSettingsRows(m.shared / "QORBase.db");
    sqlite3* db = nullptr;
    sqlite3_open_v2((m.shared / "QORBase.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "UPDATE colourset SET 值1 = ? WHERE 序号 = 7", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, number.c_str(), static_cast<int>(number.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) != SQLITE_DONE) state.SkipWithError("the shared row was not written");
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
  }
}

BENCHMARK(NetworkSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(RawPeer)->Unit(benchmark::kMillisecond);

}  // namespace
