// The worker's answers, the opener's one argument and the network test over interface lists.
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/desktop/network_check.h"
#include "platform/desktop/url_opener.h"
#include "platform/desktop/worker.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

// Exercises three desktop services without a real browser or network. Worker jobs run off the
// calling thread and return closures, which deliver() then runs on the caller's side. The opener
// is pointed at a shell script that records its arguments in a folder made in SetUp and removed in
// TearDown. The network test passes hand-built ifaddrs lists to any_interface_up.
TEST(Worker, AnswersComeOnTheCallingThreadInOrderAndWaitingGetsThemAll) {
  Worker w;
  std::vector<int> got;
  const auto game_thread = std::this_thread::get_id();
  std::atomic<bool> release{false};
  // The first job holds the worker until released; nothing may answer before then.
  w.submit([&]() -> Worker::Done {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return [&] { got.push_back(1); };
  });
  for (int i = 2; i <= 4; ++i)
    w.submit([&, i]() -> Worker::Done {
      return [&, i] {
        EXPECT_EQ(std::this_thread::get_id(), game_thread);
        // The vector needs no lock: answers run inside deliver() on this thread, not on the
        // worker's.
        got.push_back(i);
      };
    });
  w.deliver(false);
  EXPECT_TRUE(got.empty());
  // Has to precede the waiting deliver: the first job loops until this is set, so deliver(true)
  // would never return.
  release = true;
  w.deliver(true);
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4}));
}

class UrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pelmaxo-opener-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // A stand-in opener that writes how many arguments it got and each one on its own line.
    program_ = dir_ / "fake-open";
    // The script writes under a temporary name and then moves the file, so whoever sees args sees
    // it complete.
    std::ofstream(program_)
        << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \""
        << (dir_ / "args").string() << ".tmp\"\nmv \"" << (dir_ / "args").string() << ".tmp\" \""
        << (dir_ / "args").string() << "\"\n";
    fs::permissions(program_, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string args_written() {
    // Waits at most 500 x 5 ms = 2.5 s. If the script never ran, the stream does not open and the
    // result is an empty string, so the comparison fails instead of hanging.
    for (int i = 0; i < 500 && !fs::exists(dir_ / "args"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(dir_ / "args");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_, program_;
};

TEST_F(UrlOpenerTest, TheAddressArrivesAsExactlyOneArgumentUntouched) {
  // Blanks, quotes, a command substitution and a semicolon: a shell would split or run them.
  const std::string url =
      "https://example.org/a b?x='1'&y=$(touch " + (dir_ / "ran").string() + ");z=\"2\"|`id`";
  UrlOpener opener(program_.string());
  std::string error;
  ASSERT_TRUE(opener.open(url, &error)) << error;
  EXPECT_EQ(args_written(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(dir_ / "ran"));
}

TEST_F(UrlOpenerTest, AMissingProgramIsAnErrorNotACrash) {
  UrlOpener opener((dir_ / "no-such-opener").string());
  std::string error;
  EXPECT_FALSE(opener.open("https://example.org/", &error));
  EXPECT_NE(error.find("no-such-opener"), std::string::npos) << error;
}

TEST(NetworkCheck, OnlyARunningInterfaceBesidesLoopbackWithAnAddressCounts) {
  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  sockaddr_in6 v6{};
  v6.sin6_family = AF_INET6;
  sockaddr raw{};
  raw.sa_family = AF_UNSPEC;
  struct Case {
    const char* what;
    unsigned flags;
    sockaddr* addr;
    bool connected;
  };
  const unsigned up = IFF_UP | IFF_RUNNING;
  // The "down" row is up but lacks IFF_RUNNING. The link layer row has a non-null address of a
  // family that is neither IPv4 nor IPv6, so a null check alone would not pass it.
  const Case cases[] = {
      {"loopback", up | IFF_LOOPBACK, reinterpret_cast<sockaddr*>(&v4), false},
      {"down", IFF_UP, reinterpret_cast<sockaddr*>(&v4), false},
      {"no address", up, nullptr, false},
      {"link layer only", up, &raw, false},
      {"ipv4", up, reinterpret_cast<sockaddr*>(&v4), true},
      {"ipv6", up, reinterpret_cast<sockaddr*>(&v6), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loopback, running and with an address, heads each list. A true result therefore needs the
    // walk to go on to ifa_next.
    ifaddrs lo{};
    lo.ifa_flags = up | IFF_LOOPBACK;
    lo.ifa_addr = reinterpret_cast<sockaddr*>(&v4);
    ifaddrs one{};
    one.ifa_flags = c.flags;
    one.ifa_addr = c.addr;
    lo.ifa_next = &one;
    EXPECT_EQ(any_interface_up(&lo), c.connected);
  }
  EXPECT_FALSE(any_interface_up(nullptr));
}

}  // namespace
}  // namespace pel
