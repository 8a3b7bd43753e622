/*
 * Runs Python child processes with posix_spawn on behalf of the tests. One child is a web server
 * that lives as long as its LocalWebServer object: the constructor starts it and learns its port
 * through a pipe, and the destructor ends it by the process id kept. The other child lives for a
 * single call, writes a gzip file and reports success through its exit status.
 */
#include "tests/addin/frame/local_web_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace qortest {
namespace {

// Serves the folder of argv[1] on a port the kernel picks when the server binds it, and writes
// that port as one line to standard output once the server listens. A file whose name ends in
// ".gz" is sent as a gzip-encoded page.
constexpr const char* kServer =
    "import functools, http.server, sys\n"
    "class Handler(http.server.SimpleHTTPRequestHandler):\n"
    "    def end_headers(self):\n"
    "        if self.path.endswith('.gz'):\n"
    "            self.send_header('Content-Encoding', 'gzip')\n"
    "        super().end_headers()\n"
    "handler = functools.partial(Handler, directory=sys.argv[1])\n"
    "server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)\n"
    "print(server.server_address[1], flush=True)\n"
    "server.serve_forever()\n";

// The first line the server writes, waiting at most ten seconds; empty when none came.
std::string FirstLine(int fd) {
  // A server that exits early closes the pipe, so read returns 0 and the loop ends without waiting
  // out the timeout.
  std::string line;
  char c = 0;
  pollfd watch{fd, POLLIN, 0};
  while (poll(&watch, 1, 10000) == 1 && read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

}  // namespace

int LocalWebServer::UnusedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  // The port was left 0 for bind, so the kernel chose one; this call reads it back into a.
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

LocalWebServer::LocalWebServer(const std::filesystem::path& folder) {
  int out[2];
  if (pipe(out) != 0) return;
  std::vector<std::string> args = {"/usr/bin/python3", "-c", kServer, folder.string()};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay unchanged until the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in this order: the write end must become standard output before the originals
  // are closed.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this write end, FirstLine would never see end of file from a dead child.
  close(out[1]);
  if (pid_ > 0) {
    const std::string port = FirstLine(out[0]);
    port_ = port.empty() ? 0 : std::stoi(port);
  }
  close(out[0]);
}

LocalWebServer::~LocalWebServer() {
  // A pid of -1 passed to kill would signal every process the user may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

std::string LocalWebServer::Address(const std::string& name) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + name;
}

// Each pass writes 1 << 20 blanks, so padMiB 3 adds 3,145,728 bytes after head; 0 leaves head
// alone.
bool WriteInflatingPage(const std::filesystem::path& file, const std::string& head, int padMiB) {
  const std::string script =
      "import gzip, sys\n"
      "with gzip.open(sys.argv[1], 'wb') as f:\n"
      "    f.write(sys.argv[2].encode('utf-8'))\n"
      "    blanks = b' ' * (1 << 20)\n"
      "    for _ in range(int(sys.argv[3])): f.write(blanks)\n";
  std::vector<std::string> args = {"/usr/bin/python3", "-c", script, file.string(), head, std::to_string(padMiB)};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  // Waiting for the exit means the file is complete on return; an uncaught Python exception gives
  // a nonzero status and so false.
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace qortest
