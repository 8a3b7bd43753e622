// A fresh SQLite file in a temporary folder for each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/db/catalog.h"
#include "platform/db/compact.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/identifier.h"
#include "tests/support/temp_machine.h"

// Gives each test its own folder and an empty database in it. googletest builds a new fixture
// object for every test, so nothing written by one is seen by the next.
class DbFile : public ::testing::Test {
 protected:
  // Runs before the test body, so file_ already exists as a database when Open is first called.
  void SetUp() override {
    file_ = machine_.Root() / "test.db";
    db::CreateDatabase(file_);
  }
  std::string ConnectionString() const {
    return "provider=Microsoft.jet.OLEDB.4.0;data source=" + file_.string();
  }
  // Each call makes a separate connection to the same file, and the caller's scope decides when it
  // closes.
  db::Connection Open() const { return db::Connection(ConnectionString()); }

  // Declared first, so the folder object outlives file_.
  qortest::TempMachine machine_;
  std::filesystem::path file_;
};

// Expects statement to raise db::Error of the given kind.
#define EXPECT_DB_ERROR(statement, kind)                                   \
  do {                                                                     \
    try {                                                                  \
      statement;                                                           \
      ADD_FAILURE() << "no db::Error from " #statement;                    \
    } catch (const db::Error& e) {                                         \
      EXPECT_EQ(static_cast<int>(e.Kind()), static_cast<int>(kind)) << e.what(); \
    }                                                                      \
  } while (0)
