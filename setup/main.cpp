// QORRepair: the set-up program. It runs its start (Main) and then lives as long as its main
// window; whatever waits for a person is answered by a script, read from a file or the terminal.
//
//   QORRepair [--machine DIR] [--script FILE | -]
//
// Script lines: form, answer, pick, input (a person's part), wait (time passes), reg and sql (a
// registry editor and a database tool beside the program). The program starts when the script
// reaches a wait line, a reg or sql line after a line of a person's part, or its end; lines of a
// person's part before that are answers for the start. Without --machine the machine folder is
// $QOR_MACHINE. Exit status: 0 when the script ran to its end, 1 when a line failed, 2 for a bad
// command line.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "platform/hostapp/console_commands.h"
#include "platform/hostapp/module_link.h"
#include "platform/hostapp/script_line.h"
#include "platform/hostapp/script_loop.h"
#include "platform/hostapp/script_verbs.h"
#include "platform/system/clock.h"
#include "platform/system/machine.h"
#include "platform/vb/convert.h"
#include "setup/program_end.h"
#include "setup/setup_main.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: QORRepair [--machine DIR] [--script FILE | -]\n";

struct CommandLine {
  std::optional<std::string> machine;
  std::optional<std::string> script;
};

bool Parse(int argc, char** argv, CommandLine& cl, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if ((arg == "--machine" || arg == "--script") && i + 1 >= argc) {
      error = arg + " needs a value";
      return false;
    }
    if (arg == "--machine") cl.machine = argv[++i];
    else if (arg == "--script") cl.script = argv[++i];
    else if (arg == "-") cl.script = "-";
    else {
      error = "unknown argument " + arg;
      return false;
    }
  }
  return true;
}

bool IsPersonsPart(const std::string& verb) {
  return verb == "form" || verb == "answer" || verb == "pick" || verb == "input";
}

class SetupRun {
 public:
  explicit SetupRun(bool interactive) {
    services_.UseVirtualClock(sys::Clock::Instance().Now());
    services_.SetInteractive(interactive);
  }

  bool RunLine(const std::string& text, std::string& error) {
    hostapp::ScriptLine line;
    if (!hostapp::ParseScriptLine(text, line, error)) return false;
    if (line.words.empty()) return true;
    const std::string& verb = line.words[0];
    if (!hostapp::IsScriptVerb(hostapp::kRepairScriptVerbs, verb)) {
      error = "unknown command \"" + verb + "\"";
      return Settle(false, error);
    }
    bool ok = false;
    try {
      if (IsPersonsPart(verb)) {
        ok = services_.ServeUiLine(line.text, error);
        answered_ = true;
      } else if (verb == "wait") {
        Start();
        ok = Wait(line, error);
      } else if (verb == "reg" || verb == "sql") {
        if (answered_) Start();
        ok = verb == "reg" ? hostapp::RunRegistryCommand(line, std::cout, error)
                           : hostapp::RunSqlCommand(line, std::cout, error);
      } else {
        error = "\"" + verb + "\" is listed among the script lines but not served";
      }
    } catch (const std::exception& e) {
      error = e.what();
      ok = false;
    }
    return Settle(ok, error);
  }

  // The script's end: a program that has not started yet starts now.
  bool Finish(std::string& error) {
    Start();
    return Settle(true, error);
  }

 private:
  void Start() {
    if (started_) return;
    started_ = true;
    qor::setup::Main();
    services_.FlushOutput();
  }

  bool Wait(const hostapp::ScriptLine& line, std::string& error) {
    long ms = -1;
    try {
      if (line.words.size() == 2) ms = vb::CLng(vb::Variant(line.words[1]));
    } catch (...) {
    }
    if (ms < 0) {
      error = "wait takes a number of milliseconds";
      return false;
    }
    services_.AdvanceClock(ms);
    return true;
  }

  // What went wrong meanwhile in a window makes the line fail too.
  bool Settle(bool ok, std::string& error) {
    services_.FlushOutput();
    for (const std::string& failure : services_.TakeFailures()) {
      if (ok) error.clear();
      else error += "; ";
      error += failure;
      ok = false;
    }
    std::cout.flush();
    return ok;
  }

  hostapp::ModuleServices services_;
  bool started_ = false;
  bool answered_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  CommandLine cl;
  std::string error;
  if (!Parse(argc, argv, cl, error)) {
    std::cerr << "QORRepair: " << error << "\n" << kUsage;
    return 2;
  }
  // The programs it starts (the registration of the add-in) find the same machine.
  if (cl.machine) sys::UseMachineFolderOfCommandLine(*cl.machine);
  std::ifstream file;
  const bool fromTerminal = !cl.script || *cl.script == "-";
  if (!fromTerminal) {
    file.open(*cl.script);
    if (!file) {
      std::cerr << "QORRepair: cannot read the script " << *cl.script << "\n";
      return 2;
    }
  }
  const bool interactive = fromTerminal && isatty(STDIN_FILENO);
  std::istream& in = fromTerminal ? std::cin : static_cast<std::istream&>(file);

  SetupRun run(interactive);
  int status = hostapp::RunScriptLoop(in, interactive, "QORRepair> ", [&run](const std::string& line, std::string& e) {
    return run.RunLine(line, e);
  });
  if (status == 0 && !run.Finish(error)) {
    std::cerr << "QORRepair: " << error << "\n";
    status = 1;
  }
  // The program ends with its main window; a window still open at the script's end closes now.
  qor::setup::EndProgram();
  std::cout.flush();
  return status != 0 ? status : qor::setup::ProgramExitStatus();
}
