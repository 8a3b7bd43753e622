#include "platform/db/lock_wait.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/db/connection.h"

namespace db {
namespace {

// Thirty seconds without any change of the file: longer than any one save or compaction of the
// system holds it, short enough that a person is not left waiting without end on a file that
// another program keeps locked.
std::atomic<long long> lockWaitMilliseconds{30000};

}  // namespace

std::chrono::milliseconds LockWaitLimit() { return std::chrono::milliseconds(lockWaitMilliseconds.load()); }
void SetLockWaitLimit(std::chrono::milliseconds limit) { lockWaitMilliseconds = limit.count(); }

}  // namespace db

namespace db::detail {

void LockWait::Install(sqlite3* db) {
  db_ = db;
  sqlite3_busy_handler(db, &LockWait::OnBusy, this);
}

int LockWait::OnBusy(void* wait, int count) {
  auto& self = *static_cast<LockWait*>(wait);
  if (count == 0 && !self.spanning_) self.Start();
  return self.Again() ? 1 : 0;
}

// The wait of a span starts at its first busy try: a statement that finds the file free (nearly
// every one) costs no read of the file header.
void LockWait::BeginSpan() {
  started_ = false;
  spanning_ = true;
}

void LockWait::Start() {
  started_ = true;
  tries_ = 0;
  counter_ = ChangeCounter();
  since_ = std::chrono::steady_clock::now();
}

bool LockWait::Again() {
  if (!started_) Start();
  // 1, 2, 4 … up to 50 milliseconds between tries.
  std::this_thread::sleep_for(std::chrono::milliseconds(std::min(1 << std::min(tries_++, 6), 50)));
  const auto now = std::chrono::steady_clock::now();
  if (const std::uint32_t counter = ChangeCounter(); counter != counter_) {
    counter_ = counter;
    since_ = now;
  }
  return now - since_ < LockWaitLimit();
}

std::uint32_t LockWait::ChangeCounter() {
  sqlite3_file* file = nullptr;
  unsigned char bytes[4] = {};
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods ||
      file->pMethods->xRead(file, bytes, sizeof bytes, 24) != SQLITE_OK)
    return 0;
  return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
         static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

}  // namespace db::detail
