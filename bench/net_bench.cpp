// What HTTP costs a frame: one poll() with nothing to do, and with requests waiting on a server
// that has accepted the connection but never answers (the remote configuration on a slow network).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "budget.h"
#include "platform/net/curl_http.h"

namespace {

using lantern::CurlHttpClient;

// A listening socket that is never accepted from: the kernel completes the handshake, the request
// is sent, and no answer ever comes.
struct SilentServer {
  int fd = -1;
  int port = 0;
  SilentServer() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd, 64);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
  }
  ~SilentServer() { ::close(fd); }
};

void BM_HttpPollIdle(benchmark::State& state) {
  CurlHttpClient http;
  for (auto _ : state) http.poll();
}
BENCHMARK(BM_HttpPollIdle);
LANTERN_BUDGET(BM_HttpPollIdle, 5e3);  // 5 us: nothing to do must cost nothing

void BM_HttpPollWaiting(benchmark::State& state) {
  SilentServer server;
  CurlHttpClient http;
  lantern::HttpOptions options;
  options.timeoutSeconds = 600;
  for (int64_t i = 0; i < state.range(0); ++i) {
    http.get("http://127.0.0.1:" + std::to_string(server.port) + "/config.json", options);
  }
  for (int i = 0; i < 20; ++i) http.poll();  // connections made, requests sent
  for (auto _ : state) http.poll();
  state.counters["pending"] = static_cast<double>(http.pendingCount());
}
BENCHMARK(BM_HttpPollWaiting)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
LANTERN_BUDGET(BM_HttpPollWaiting, 50e3);  // 50 us: a small share of a 1 ms frame

}  // namespace
