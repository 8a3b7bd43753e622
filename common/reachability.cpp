#include "common/reachability.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/vb/strings.h"

namespace qor {

namespace {

constexpr int kReplyWaitMs = 1000;
constexpr std::uint16_t kPorts[] = {80, 443};

// The address a with its port set to port.
sockaddr_storage WithPort(const addrinfo& a, std::uint16_t port) {
  sockaddr_storage address{};
  std::memcpy(&address, a.ai_addr, std::min<std::size_t>(a.ai_addrlen, sizeof address));
  if (a.ai_family == AF_INET) reinterpret_cast<sockaddr_in&>(address).sin_port = htons(port);
  if (a.ai_family == AF_INET6) reinterpret_cast<sockaddr_in6&>(address).sin6_port = htons(port);
  return address;
}

// Starts a non-blocking connection; -1 when it failed at once. refused is set when the host
// answered at once with a refusal (which proves that it is there).
int StartConnect(const addrinfo& a, std::uint16_t port, bool& refused) {
  int fd = socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
  if (fd < 0) return -1;
  const sockaddr_storage address = WithPort(a, port);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), a.ai_addrlen) == 0) {
    refused = true;  // connected at once: it answered
    close(fd);
    return -1;
  }
  if (errno == EINPROGRESS) return fd;
  if (errno == ECONNREFUSED) refused = true;
  close(fd);
  return -1;
}

// Waits up to timeoutMs for the pending connections; those that finished are closed and dropped.
// True when one of them was accepted or refused.
bool AnyAnswer(std::vector<int>& pending, int timeoutMs) {
  std::vector<pollfd> fds;
  for (int fd : pending) fds.push_back({fd, POLLOUT, 0});
  if (poll(fds.data(), fds.size(), timeoutMs) <= 0) return false;
  bool answered = false;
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
  return answered;
}

// Whether the host answers: connections to its web ports, started together, wait at most
// kReplyWaitMs for an acceptance or a refusal. A port is not tried when one tried before has
// answered already (a host close by answers at once).
bool Answers(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0) return false;
  std::vector<int> pending;
  bool answered = false;
  for (std::uint16_t port : kPorts) {
    for (addrinfo* a = list; a && !answered; a = a->ai_next) {
      int fd = StartConnect(*a, port, answered);
      if (fd >= 0) pending.push_back(fd);
    }
    if (!answered && !pending.empty()) answered = AnyAnswer(pending, 0);
    if (answered) break;
  }
  freeaddrinfo(list);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplyWaitMs);
  while (!answered && !pending.empty()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    answered = AnyAnswer(pending, static_cast<int>(left));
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
