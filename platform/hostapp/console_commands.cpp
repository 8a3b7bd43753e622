// The commands a person would run with a database tool or a registry editor beside the host.
#include <sqlite3.h>

#include <ostream>

#include "platform/hostapp/console_commands.h"
#include "platform/hostapp/host_session.h"
#include "platform/registry/shell_object.h"
#include "platform/system/machine.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace hostapp {
namespace {

// A column value as a database tool shows it: NULL empty, numbers and texts as stored.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
  if (sqlite3_column_type(stmt, column) == SQLITE_NULL) return {};
  const unsigned char* text = sqlite3_column_text(stmt, column);
  return text ? reinterpret_cast<const char*>(text) : std::string();
}

}  // namespace

bool RunSqlCommand(const ScriptLine& line, std::ostream& out_, std::string& error,
                   const std::filesystem::path& dataFolder) {
  if (line.words.size() < 3) {
    error = "sql takes a database (QORBase.db or Data.db) and a statement";
    return false;
  }
  std::string name = vb::LCase(line.words[1]);
  if (name != "qorbase.db" && name != "data.db") {
    error = "sql works on QORBase.db or Data.db, not " + line.words[1];
    return false;
  }
  // Without a data folder of its own the program's folder holds the databases.
  std::filesystem::path folder = dataFolder.empty() ? sys::ProgramFolder() : dataFolder;
  std::filesystem::path file = folder / (name == "data.db" ? "Data.db" : "QORBase.db");
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    error = "cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return false;
  }
  std::string statement = line.Rest(2);
  const char* rest = statement.c_str();
  bool ok = true;
  while (ok && rest != nullptr && *rest != '\0') {
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, rest, -1, &stmt, &tail) != SQLITE_OK) {
      error = sqlite3_errmsg(db);
      ok = false;
      break;
    }
    rest = tail;
    if (stmt == nullptr) continue;  // only blanks or a comment were left
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        if (c > 0) row += '\t';
        row += ColumnText(stmt, c);
      }
      out_ << row << "\n";
    }
    if (rc != SQLITE_DONE) {
      error = sqlite3_errmsg(db);
      ok = false;
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return ok;
}

bool RunRegistryCommand(const ScriptLine& line, std::ostream& out_, std::string& error) {
  auto shell = reg::WshShell::Create();
  if (!shell) {
    error = "the registry cannot be reached";
    return false;
  }
  const std::string action = line.words.size() > 1 ? line.words[1] : std::string();
  if (action == "set" && line.words.size() == 5) {
    const std::string& type = line.words[4];
    if (type != "REG_SZ" && type != "REG_DWORD") {
      error = "reg set takes the type REG_SZ or REG_DWORD";
      return false;
    }
    vb::Variant value(line.words[3]);
    if (type == "REG_DWORD") {
      try {
        value = vb::Variant(vb::CLng(value));
      } catch (...) {
        error = "\"" + line.words[3] + "\" is no number for REG_DWORD";
        return false;
      }
    }
    if (!shell->RegWrite(line.words[2], value, type)) {
      error = "cannot write " + line.words[2];
      return false;
    }
    return true;
  }
  if (action == "get" && line.words.size() == 3) {
    auto value = shell->RegRead(line.words[2]);
    if (!value) {
      error = "no registry value " + line.words[2];
      return false;
    }
    out_ << (value->IsArray() ? vb::Join(value->AsArray(), " ") : vb::CStr(*value)) << "\n";
    return true;
  }
  if (action == "delete" && line.words.size() == 3) {
    if (!shell->RegDelete(line.words[2])) {
      error = "cannot delete " + line.words[2];
      return false;
    }
    return true;
  }
  error = "reg takes: set PATH VALUE REG_SZ|REG_DWORD, get PATH, or delete PATH";
  return false;
}

bool HostSession::RunSql(const ScriptLine& line, std::string& error) {
  // The databases of the data folder the loaded add-in uses: its program folder, or the network
  // data folder in network mode; without an add-in, those beside the host.
  for (auto& addin : addins_) {
    if (addin.library.link == nullptr) continue;
    std::string folder = addin.library.link->DataFolder();
    if (folder.empty()) {
      error = "the data folder of the add-in cannot be reached";
      return false;
    }
    return RunSqlCommand(line, out_, error, folder);
  }
  return RunSqlCommand(line, out_, error);
}

bool HostSession::RunRegistry(const ScriptLine& line, std::string& error) {
  return RunRegistryCommand(line, out_, error);
}

}  // namespace hostapp
