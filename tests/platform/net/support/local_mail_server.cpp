/*
 * Runs a Python mail and web server as a child process and reads back what it stores. The two
 * sides share one temporary folder: the server writes its ports to the file "ready" there, and
 * each message to a subfolder of its own with one file per field. The constructor starts the
 * process and waits for that file, Received turns the subfolders into structs, and Clear removes
 * subfolders only, so "ready" and the log stay. The destructor ends the process before it deletes
 * the folder.
 */
#include "tests/platform/net/support/local_mail_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_machine.h"

extern char** environ;

namespace qortest {

namespace fs = std::filesystem;

namespace {

// A line break at the end adds no empty entry: "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A port the kernel hands out as free, closed again at once: nothing listens there.
int PickPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port stays zero from the initialisation, which asks the kernel to choose one; getsockname
  // then tells which. If either call fails the result is 0.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(s);
  return port;
}

ReceivedMail ReadMail(const fs::path& folder) {
  ReceivedMail mail;
  mail.envelopeFrom = FileBytes(folder / "envelope_from");
  mail.envelopeTo = Lines(FileBytes(folder / "envelope_to"));
  if (fs::exists(folder / "authenticated")) mail.authenticatedAs = FileBytes(folder / "authenticated");
  mail.from = FileBytes(folder / "from");
  mail.to = FileBytes(folder / "to");
  mail.cc = FileBytes(folder / "cc");
  mail.subject = FileBytes(folder / "subject");
  mail.date = FileBytes(folder / "date");
  mail.messageId = FileBytes(folder / "message-id");
  mail.body = FileBytes(folder / "body");
  mail.raw = FileBytes(folder / "raw.eml");
  // Attachments are numbered from 1 without gaps; the first number without a ".name" file ends the
  // list.
  for (int i = 1; fs::exists(folder / ("att-" + std::to_string(i) + ".name")); ++i) {
    const std::string stem = "att-" + std::to_string(i);
    mail.attachments.push_back({FileBytes(folder / (stem + ".name")), FileBytes(folder / (stem + ".data"))});
  }
  return mail;
}

}  // namespace

LocalMailServer& LocalMailServer::Shared() {
  // Built at the first call and destroyed when the program exits, which also stops the server.
  static LocalMailServer server;
  return server;
}

LocalMailServer::LocalMailServer() {
  folder_ = fs::temp_directory_path() / ("qor-mail-" + std::to_string(getpid()));
  // A folder left by an earlier process with the same id could hold an old "ready" file, and the
  // wait below would then end at once with ports that are no longer served.
  fs::remove_all(folder_);
  fs::create_directories(folder_);
  // The server binds its ports itself and reports them in the file "ready".
  const std::string script = qortest::SourceFolder().string() + "/tests/platform/net/support/local_mail_server.py";
  const std::string folder = folder_.string();
  const char* argv[] = {"/usr/bin/python3", script.c_str(), folder.c_str(), kUser, kPassword, nullptr};
  // The server's own chatter goes to a log beside the messages, not into the test output.
  const std::string log = (folder_ / "server.log").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error instead of setting errno. The ports stay 0, so Started() is
  // false, and pid_ stays -1, so the destructor signals nothing.
  if (spawned != 0) return;
  pid_ = pid;
  // Waits at most 200 times 50 ms, about 10 seconds.
  for (int waited = 0; waited < 200 && !fs::exists(folder_ / "ready"); ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::istringstream ready(FileBytes(folder_ / "ready"));
  ready >> smtpPort_ >> httpPort_ >> smallSmtpPort_;
}

LocalMailServer::~LocalMailServer() {
  // The check matters: kill with -1 would signal every process this user may signal. Waiting
  // afterwards collects the child and makes sure it no longer writes into the folder being
  // removed.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  // With an error code the removal does not throw on a file system error, which in a destructor
  // would end the program.
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

std::vector<ReceivedMail> LocalMailServer::Received() const {
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(folder_)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && name.rfind("msg-", 0) == 0 && name.find(".part") == std::string::npos) {
      folders.push_back(entry.path());
    }
  }
  // A directory is listed in no particular order, so the order of the mails comes from the folder
  // names.
  std::sort(folders.begin(), folders.end());
  std::vector<ReceivedMail> mails;
  for (const fs::path& folder : folders) mails.push_back(ReadMail(folder));
  return mails;
}

void LocalMailServer::Clear() {
  for (const auto& entry : fs::directory_iterator(folder_)) {
    if (entry.is_directory()) fs::remove_all(entry.path());
  }
}

int ClosedLocalPort() { return PickPort(); }

}  // namespace qortest
