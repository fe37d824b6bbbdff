// Discovery over real sockets, between two network namespaces joined by a private bridge that the
// test builds and removes itself. Every interface involved lives in those namespaces; the scan never
// sees a real network. Needs root and `ip netns`; skipped otherwise.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/tree.h"
#include "engine/net/memory_transport.h"
#include "engine/net/udp_socket.h"
#include "game/session/net.h"
#include "game/session/net_discovery.h"
#include "peers.h"

namespace {

// Both the names of new namespaces and the search for leftovers build on this prefix. Namespaces
// made under a different prefix would not be found by the cleanup.
constexpr const char* NS_PREFIX = "tobdisc-";
constexpr const char* HOST_IP = "10.213.0.1";
constexpr const char* SCANNER_IP = "10.213.0.2";
constexpr uint16_t DISC = 34691;

// Runs a command without a shell; its exit status, or -1.
int run(const std::vector<std::string>& args, bool quiet = false) {
    // The child becomes the command and the parent waits for it. A command that cannot be started
    // reports 127, and one ended by a signal gives -1, so callers can treat anything but 0 as
    // failure.
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (quiet) {
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        // The pointers borrow the strings in `args`, which stay alive until the exec; the list
        // must end with a null pointer.
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Leaves at once, so the forked copy does not run the parent's exit handlers or flush its
        // buffered output a second time.
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The namespaces of one test run, named after its process so that parallel runs never meet.
class Namespaces {
  public:
    // Only clears leftovers and picks names, such as tobdisc-4321-h for process 4321; nothing is
    // created before `create`.
    Namespaces() {
        remove_stale();
        const std::string tag = NS_PREFIX + std::to_string(getpid());
        host = tag + "-h";
        scanner = tag + "-s";
        bridge = tag + "-b";
    }
    // Deletes all three names even if `create` stopped halfway, and quietly, since some may not
    // exist. The links inside go with their namespace.
    ~Namespaces() {
        for (const auto& ns : {host, scanner, bridge}) run({"ip", "netns", "del", ns}, true);
    }

    // Builds both ends and the bridge between them; false with the failing step in `error`.
    bool create(std::string& error) {
        // The order matters: namespaces come before the links in them, the bridge before the ports
        // attached to it, and addresses and running links before the default route.
        const std::vector<std::vector<std::string>> steps = {
            {"ip", "netns", "add", host},
            {"ip", "netns", "add", scanner},
            {"ip", "netns", "add", bridge},
            {"ip", "-n", bridge, "link", "add", "br0", "type", "bridge"},
            {"ip", "-n", host, "link", "add", "eth0", "type", "veth", "peer", "name", "vh", "netns", bridge},
            {"ip", "-n", scanner, "link", "add", "eth0", "type", "veth", "peer", "name", "vs", "netns",
             bridge},
            {"ip", "-n", bridge, "link", "set", "vh", "master", "br0", "up"},
            {"ip", "-n", bridge, "link", "set", "vs", "master", "br0", "up"},
            {"ip", "-n", bridge, "link", "set", "br0", "up"},
            {"ip", "-n", host, "addr", "add", std::string(HOST_IP) + "/24", "broadcast", "+", "dev", "eth0"},
            {"ip", "-n", scanner, "addr", "add", std::string(SCANNER_IP) + "/24", "broadcast", "+", "dev",
             "eth0"},
            {"ip", "-n", host, "link", "set", "eth0", "up"},
            {"ip", "-n", scanner, "link", "set", "eth0", "up"},
            {"ip", "-n", host, "link", "set", "lo", "up"},
            {"ip", "-n", scanner, "link", "set", "lo", "up"},
            // So that the all-ones broadcast has a way out of the scanner's namespace.
            {"ip", "-n", scanner, "route", "add", "default", "dev", "eth0"},
        };
        for (const auto& step : steps) {
            // The first failing step ends the setup, and its whole command line becomes the error
            // text.
            if (run(step) != 0) {
                error.clear();
                for (const auto& a : step) error += a + " ";
                return false;
            }
        }
        return true;
    }

    std::string host, scanner, bridge;

  private:
    // Namespaces left by a run that was killed before it could clean up.
    static void remove_stale() {
        // With an error code, a missing /run/netns simply gives nothing to walk instead of
        // throwing.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("/run/netns", ec)) {
            const std::string name = e.path().filename().string();
            if (!name.starts_with(NS_PREFIX)) continue;
            // Reading stops at the dash after the number, so "tobdisc-4321-h" gives 4321, and a
            // name without a number gives 0.
            const int pid = std::atoi(name.c_str() + std::strlen(NS_PREFIX));
            // Signal 0 sends nothing and only asks whether the process exists. The test for a
            // positive number matters because 0 would address the caller's own process group.
            if (pid > 0 && kill(pid, 0) != 0) run({"ip", "netns", "del", name}, true);
        }
    }
};

// Moves the calling thread into the namespace. The descriptor is only needed for the switch and is
// closed whether or not it worked.
bool enter(const std::string& ns) {
    const int fd = ::open(("/run/netns/" + ns).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = setns(fd, CLONE_NEWNET) == 0;
    ::close(fd);
    return ok;
}

// Refuses to go on unless this process sees exactly the namespace's own addresses.
bool only_addresses(const std::vector<std::string>& want) {
    std::vector<std::string> got;
    for (const auto& a : tob::local_ipv4s()) got.push_back(a.address);
    // The order counts as well, so callers name the loopback address first. Any additional address
    // means the process may still see another network, and the run stops before a scan is sent.
    if (got == want) return true;
    std::fprintf(stderr, "unexpected addresses in the test namespace:");
    for (const auto& a : got) std::fprintf(stderr, " %s", a.c_str());
    std::fprintf(stderr, "\n");
    return false;
}

// In the forked child: a host in one namespace, a scanner in the other, one process and one fake
// clock. Sockets keep the namespace they were opened in.
int host_and_scan(const Namespaces& ns) {
    tob::FakeClock clock;
    clock.set_usec(1'000'000'000);
    tob::MemoryNetwork transports(clock);
    tob::UdpNetwork udp;
    // Adding at the end of a deque leaves references to its elements valid, so each Profile handed
    // to a Net stays in place as more are added.
    std::deque<game::Profile> profiles;
    tob::Tree tree;
    testpeers::TempDir dir;
    auto add = [&](const char* name, const char* sub) {
        game::Profile& profile = profiles.emplace_back(dir.path / sub);
        profile.name = name;
        auto* n = tree.root()->add<game::Net>(transports, clock, profile);
        n->game_port = 31700;
        auto* d = tree.root()->add<game::Discovery>(*n);
        // Port and datagram network are set before anyone hosts or scans, as the sockets are
        // opened from them.
        d->port = DISC;
        d->datagrams = &udp;
        return std::pair(n, d);
    };
    auto step = [&] {
        clock.advance_sec(1.0 / 60);
        tree.step(1.0 / 60);
    };

    // The host has to open its sockets while the process is in its namespace, so entering comes
    // first.
    if (!enter(ns.host) || !only_addresses({"127.0.0.1", HOST_IP})) return 10;
    auto [host, host_discovery] = add("방장", "h");
    if (host->host_game() != "" || host_discovery->mode() != game::Discovery::HOST) return 11;
    auto [guest, guest_discovery] = add("손님", "g");
    // The guest is only there to raise the player count to two. It takes no part in discovery and
    // joins over the in-memory transport, which knows nothing of namespaces.
    guest_discovery->datagrams = nullptr;
    guest->join_game("127.0.0.1");

    // From here on, new sockets belong to the scanner's side, while the host's keep working in the
    // namespace they came from.
    if (!enter(ns.scanner) || !only_addresses({"127.0.0.1", SCANNER_IP})) return 12;
    game::Discovery* scanner = add("찾는이", "s").second;
    if (scanner->local_ipv4s() != std::vector<std::string>{SCANNER_IP}) return 13;
    scanner->start_scan();
    if (scanner->mode() != game::Discovery::SCAN) return 14;

    // Real datagrams need real time to cross the bridge.
    for (int i = 0; i < 1200 && !scanner->found_hosts().count(HOST_IP); ++i) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!scanner->found_hosts().count(HOST_IP)) {
        std::fprintf(stderr, "the scanner never heard the host\n");
        return 20;
    }
    const game::FoundHostRecord found = scanner->found_hosts().at(HOST_IP);
    if (found.name != "방장" || found.count != 2 || scanner->found_hosts().size() != 1) {
        std::fprintf(stderr, "found %zu hosts; %s has name %s, count %d\n", scanner->found_hosts().size(),
                     HOST_IP, found.name.c_str(), found.count);
        return 21;
    }

    host->leave();
    const double stopped = clock.now_sec();
    // Expiry runs on the fake clock, so 15 s pass in about 900 short rounds.
    while (scanner->found_hosts().count(HOST_IP) && clock.now_sec() - stopped < 15.0) {
        step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (scanner->found_hosts().count(HOST_IP)) {
        std::fprintf(stderr, "the host stayed in the list after it stopped answering\n");
        return 22;
    }
    // A host may last its full expiry time plus one scan interval; the 0.1 s on top allows for
    // whole frames.
    if (clock.now_sec() - stopped > game::Discovery::HOST_EXPIRY + game::Discovery::SCAN_INTERVAL + 0.1) {
        std::fprintf(stderr, "the host took %.2f s to expire\n", clock.now_sec() - stopped);
        return 23;
    }
    return 0;
}

TEST(DiscoveryNetns, ScannerFindsAHostAcrossAPrivateBridgeAndForgetsItOnceItStops) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to create its own network namespaces (ip netns)";
    if (run({"ip", "netns", "list"}, true) != 0) GTEST_SKIP() << "ip netns is unavailable here";
    Namespaces ns;
    std::string error;
    if (!ns.create(error)) GTEST_SKIP() << "could not build the test namespaces: " << error;

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // Changing namespaces happens in a child so the test process keeps its own network. Leaving
    // through `_exit` also skips the child's copy of `ns`, whose destructor would delete the
    // namespaces; that stays the parent's job.
    if (child == 0) _exit(host_and_scan(ns));
    int status = 0;
    pid_t done = 0;
    // 600 polls 100 ms apart make the one-minute limit; `waitpid` returns 0 while the child is
    // still running.
    for (int i = 0; i < 600 && done == 0; ++i) {
        done = waitpid(child, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (done == 0) {
        kill(child, SIGKILL);
        // The killed child is still waited for, so no zombie remains and the namespaces are
        // removed after it has gone.
        waitpid(child, &status, 0);
        FAIL() << "the discovery run did not finish within a minute";
    }
    // An exit status only means something after a normal exit, so a crash is caught here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the run's message above";
}

}  // namespace
