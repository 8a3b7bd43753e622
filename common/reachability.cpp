#include "common/reachability.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "platform/vb/strings.h"

namespace qor {

namespace {

constexpr int kReplyWaitMs = 1000;
const char* const kPorts[] = {"80", "443"};

// Starts a non-blocking connection; -1 when it failed at once. refused is set when the host
// answered at once with a refusal (which proves that it is there).
int StartConnect(const addrinfo& a, bool& refused) {
  int fd = socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
  if (fd < 0) return -1;
  if (connect(fd, a.ai_addr, a.ai_addrlen) == 0) {
    refused = true;  // connected at once: it answered
    close(fd);
    return -1;
  }
  if (errno == EINPROGRESS) return fd;
  if (errno == ECONNREFUSED) refused = true;
  close(fd);
  return -1;
}

// Whether the host answers: connections to its web ports, all started together, wait at most
// kReplyWaitMs for an acceptance or a refusal.
bool Answers(const std::string& host) {
  std::vector<int> pending;
  bool answered = false;
  for (const char* port : kPorts) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.c_str(), port, &hints, &list) != 0) return false;
    for (addrinfo* a = list; a && !answered; a = a->ai_next) {
      int fd = StartConnect(*a, answered);
      if (fd >= 0) pending.push_back(fd);
    }
    freeaddrinfo(list);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplyWaitMs);
  while (!answered && !pending.empty()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) break;
    std::vector<pollfd> fds;
    for (int fd : pending) fds.push_back({fd, POLLOUT, 0});
    if (poll(fds.data(), fds.size(), static_cast<int>(left)) <= 0) break;
    std::vector<int> still;
    for (const auto& p : fds) {
      if (p.revents == 0) {
        still.push_back(p.fd);
        continue;
      }
      int err = 0;
      socklen_t len = sizeof err;
      getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &err, &len);
      if (err == 0 || err == ECONNREFUSED) answered = true;
      close(p.fd);
    }
    pending = std::move(still);
  }
  for (int fd : pending) close(fd);
  return answered;
}

}  // namespace

bool IsHostReachable(std::string_view hosts) {
  bool result = false;
  for (const std::string& part : vb::Split(hosts, ";")) {
    std::string host = vb::Trim(part);
    result = !host.empty() && Answers(host);
  }
  return result;
}

}  // namespace qor
