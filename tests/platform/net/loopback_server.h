#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the HTTP client's tests. It listens on a free port,
// serves each connection on its own thread, and answers by path from a table the test fills. A
// route may hold its answer back (to test time-outs); stopping the server releases it at once.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lantern::nettest {

struct Route {
  int status = 200;
  std::string body;
  std::vector<std::string> headers;    // extra header lines, without CRLF
  bool sendLength = true;              // false: the body ends when the connection closes
  std::chrono::milliseconds delay{0};  // wait this long before answering

  static Route text(int status, std::string body) {
    Route r;
    r.status = status;
    r.body = std::move(body);
    return r;
  }
};

class LoopbackServer {
 public:
  LoopbackServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listenFd_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }

  ~LoopbackServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    acceptor_.join();
    for (auto& t : workers_) t.join();
    ::close(listenFd_);
  }

  void route(const std::string& path, Route r) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(r);
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  int requestCount() const { return requests_.load(); }

 private:
  void acceptLoop() {
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
      }
      pollfd p{listenFd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int fd = ::accept(listenFd_, nullptr, nullptr);
      if (fd < 0) continue;
      std::lock_guard lock(mutex_);
      workers_.emplace_back([this, fd] { serve(fd); });
    }
  }

  void serve(int fd) {
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    ++requests_;
    // "GET /path HTTP/1.1"
    std::string path;
    auto sp1 = request.find(' ');
    auto sp2 = request.find(' ', sp1 + 1);
    if (sp1 != std::string::npos && sp2 != std::string::npos)
      path = request.substr(sp1 + 1, sp2 - sp1 - 1);

    Route r;
    {
      std::unique_lock lock(mutex_);
      auto it = routes_.find(path);
      if (it == routes_.end()) {
        r.status = 404;
        r.body = "no route";
      } else {
        r = it->second;
      }
      if (r.delay.count() > 0) {
        wake_.wait_for(lock, r.delay, [this] { return stopping_; });
        if (stopping_) {
          ::close(fd);
          return;
        }
      }
    }
    std::string head = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nConnection: close\r\n";
    if (r.sendLength) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    for (auto& h : r.headers) head += h + "\r\n";
    head += "\r\n";
    sendAll(fd, head);
    sendAll(fd, r.body);
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
  }

  static void sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
      ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;  // the client gave up (an over-long body): fine
      sent += static_cast<size_t>(n);
    }
  }

  int listenFd_ = -1;
  int port_ = 0;
  std::thread acceptor_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::map<std::string, Route> routes_;
  std::atomic<int> requests_{0};
};

// A port on which nothing listens: bound to find it free, then closed again.
inline int closedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  int port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

// Waits until something accepts connections on the loopback port (a server started as another
// process takes its own time to listen, longer on a loaded machine). False after `limit`.
inline bool waitUntilListening(int port, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    if (up) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace lantern::nettest
