// A temporary machine whose program folder holds the built seed databases, with the shared
// run-time state back at its start (local mode, nothing cached).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/runtime_state.h"
#include "tests/support/temp_machine.h"

namespace qortest {

class SeededMachine : public ::testing::Test {
 protected:
  SeededMachine() : machine_(true) { qor::RuntimeState() = {}; }
  ~SeededMachine() override { qor::RuntimeState() = {}; }
  std::string ProgramFile(const char* name) const { return (machine_.Program() / name).string(); }

  TempMachine machine_;
};

}  // namespace qortest
