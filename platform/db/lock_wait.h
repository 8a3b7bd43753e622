// Waiting for a database file that another program (or computer) holds locked (internal to the
// layer). A lock is waited for as long as the file keeps changing, that is while the programs that
// hold it in turn commit their writes; only a lock under which the file stays unchanged for
// LockWaitLimit ends the wait. Several computers saving one after another are thus all waited out,
// however long their queue, while a program that keeps the file locked is given up on.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdint>

namespace db::detail {

class LockWait {
 public:
  LockWait() = default;
  LockWait(const LockWait&) = delete;
  LockWait& operator=(const LockWait&) = delete;

  // Makes SQLite call this wait whenever the main file of db is busy.
  void Install(sqlite3* db);
  // Starts one wait that spans several tries of a statement; the busy handler's own calls belong to
  // it until EndSpan.
  void BeginSpan();
  void EndSpan() { spanning_ = false; }
  // The file was found busy once more: pauses a little and tells whether to try again.
  bool Again();

 private:
  static int OnBusy(void* wait, int count);
  void Start();
  // The file change counter of the database header, which every commit changes; 0 when unreadable.
  // It is read through SQLite's own handle of the file: closing a handle of its own would drop the
  // locks this process holds on the file.
  std::uint32_t ChangeCounter();

  sqlite3* db_ = nullptr;
  bool spanning_ = false;
  bool started_ = false;  // the wait of the current span has begun
  int tries_ = 0;
  std::uint32_t counter_ = 0;
  std::chrono::steady_clock::time_point since_;
};

}  // namespace db::detail
