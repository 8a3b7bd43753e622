// Build tool: writes a fresh system database QORBase.db from the schema and first rows kept as SQL
// beside it and the settings file TimeData.db with the defaults kept beside them (settings_defaults.ini).
// No record database Data.db: the add-in writes it when it is first needed.
//
//   make_seed <resources folder> <output folder> <scratch folder>
//
// Tables are created through the database layer, so that their columns carry Jet's behaviour; the
// stored cipher texts of the first rows are made with the program's own CipherText; the settings
// are written with the program's own settings accessor. Every file is written aside, checked, and
// only then moved into place.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/settings_file.h"
#include "common/text_cipher.h"
#include "platform/db/catalog.h"
#include "platform/db/compact.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/system/machine.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces every enc('text') by the quoted cipher text of text.
std::string EncipherMarkers(std::string sql) {
  const std::string open = "enc('";
  for (std::size_t at; (at = sql.find(open)) != std::string::npos;) {
    const std::size_t start = at + open.size();
    const std::size_t end = sql.find("')", start);
    if (end == std::string::npos) throw std::runtime_error("enc( without its end");
    const std::string cipher = qor::CipherText(sql.substr(start, end - start), "write");
    sql.replace(at, end + 2 - at, "'" + cipher + "'");
  }
  return sql;
}

// Runs the schema in a scratch database and creates each of its tables in target through the layer.
void CreateTables(const std::string& schema, const fs::path& scratch, db::Connection& target) {
  db::CreateDatabase(scratch);
  db::Connection plain = db::Connection::OpenFile(scratch);
  plain.ExecuteScript(schema);
  db::Catalog from(plain), to(target);
  for (const std::string& table : from.Tables()) {
    std::vector<db::ColumnDef> columns;
    for (const db::Column& c : from.Columns(table)) columns.push_back({c.name, c.declaredType});
    to.CreateTable(table, columns, from.PrimaryKey(table));
  }
}

void MoveIntoPlace(const fs::path& written, const fs::path& target) {
  if (!db::IsWholeDatabase(written)) throw std::runtime_error("written file fails its check: " + written.string());
  fs::rename(written, target);
}

// Writes every "key=value" line of the defaults (UTF-8, "[section]" lines, ";" comments) into the
// settings file, and reads each back before the file counts as written.
void WriteSettingsFile(const std::string& defaults, const fs::path& file) {
  struct Entry {
    std::string section, key, value;
  };
  std::vector<Entry> entries;
  std::istringstream lines(defaults);
  std::string section;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const auto eq = line.find('=');
    if (section.empty() || eq == std::string::npos) throw std::runtime_error("not a settings line: " + line);
    entries.push_back({section, line.substr(0, eq), line.substr(eq + 1)});
  }
  for (const Entry& e : entries) qor::AccessIniFile("write", file, e.section, e.key, e.value);
  for (const Entry& e : entries)
    if (qor::AccessIniFile("readpart", file, e.section, e.key, "").AsString() != e.value)
      throw std::runtime_error("settings file does not read back " + e.section + "/" + e.key);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_seed <resources folder> <output folder> <scratch folder>\n";
    return 2;
  }
  const fs::path resources = argv[1], output = argv[2], scratch = argv[3];
  try {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    fs::create_directories(output);
    // The cipher key comes from the machine's settings: a scratch machine holds the default key.
    sys::SetMachineFolder(scratch / "machine");

    const fs::path base = scratch / "QORBase.db";
    db::CreateDatabase(base);
    {
      db::Connection cn = db::Connection::OpenFile(base);
      db::Transaction tr(cn);
      CreateTables(ReadFile(resources / "qorbase_schema.sql"), scratch / "schema.db", cn);
      cn.ExecuteScript(EncipherMarkers(ReadFile(resources / "qorbase_rows.sql")));
      tr.Commit();
    }
    const fs::path settings = scratch / "TimeData.db";
    WriteSettingsFile(ReadFile(resources / "settings_defaults.ini"), settings);

    MoveIntoPlace(base, output / "QORBase.db");
    // A record database an earlier build laid here would reach every fresh program folder.
    fs::remove(output / "Data.db");
    fs::rename(settings, output / "TimeData.db");
  } catch (const std::exception& e) {
    std::cerr << "make_seed: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
