// network_bench: the real program's session on an emulated campus link. A latency proxy of its
// own (latency_proxy.h) stands on the program's server address in front of the sample server;
// for each round trip (0, 20, 40, 100 ms by default) and for the ordinary sample student and the
// one with every grading word, it times:
//   program          the e2e build under Xvfb, driven with xdotool: Enter in the login window
//                    until the grade window is mapped, and the span the proxy saw (first
//                    connection to the last byte delivered back)
//   curl, one        the same requests by one curl process over one connection: the floor
//   curl, each       one curl process per request, the cookie carried in a file
//   Windows program  (with --windows <chengxi-grades.exe>) the Windows build under Wine,
//                    through a second proxy on its own server address, the proxy's span
// with the connections each made, and the round-trip ratio: what the link adds to the
// program's span (span at r less span at 0) over what it adds to the floor's. Spans are measured
// at the proxy, so they hold little of the machine's load. Nothing here asserts a time.
//
//   network_bench [--repetitions N] [--rtts 0,20,40,100] [--windows <exe> [--windows-port P]]
//                 [--program <e2e build of another version, for the same server address>]
// The Windows program must be built for http://127.0.0.1:<P>/ (18938 by default).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/network/latency_proxy.h"
#include "bench/session/figures.h"
#include "bench/session/map_watcher.h"
#include "tests/e2e/program_session.h"
#include "tools/sample-server/sample_data.h"
#include "web/percent_encode.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench::LatencyProxy;
using bench::Median;
using bench::Milliseconds;
using e2e::ProgramSession;

struct Student {
  std::string label;
  std::string number;
  std::string password;
  std::vector<std::string> paths;  // what the program requests, in order
};

// One way of making a session's requests: its times and connections over the repetitions.
struct Runs {
  std::vector<double> span, wall;
  std::vector<int> connections;
  void Add(const LatencyProxy& proxy, double wallMs) {
    span.push_back(proxy.SpanMilliseconds());
    wall.push_back(wallMs);
    connections.push_back(proxy.Connections());
  }
  int Connections() const {
    return connections.empty() ? 0 : *std::max_element(connections.begin(), connections.end());
  }
};

// Lets a proxy's last answer bytes, due half a trip after they left the server, arrive.
void Settle(std::chrono::milliseconds roundTrip) {
  std::this_thread::sleep_for(roundTrip + std::chrono::milliseconds(50));
}

void RunProgram(ProgramSession& session, bench::MapWatcher& watcher, LatencyProxy& proxy,
                const Student& student, std::chrono::milliseconds roundTrip, Runs& runs) {
  watcher.Drain();
  session.StartProgram();
  const e2e::WindowInfo login = session.WaitForLoginWindow();
  session.TypeLogin(login, student.number, student.password);
  watcher.Drain();
  proxy.Reset();
  const auto pressed = Clock::now();
  session.X().Key("Return", 0);
  const auto mapped =
      watcher.WaitForMap(e2e::kGradeWidth, e2e::kGradeHeight, std::chrono::seconds(60));
  Settle(roundTrip);
  runs.Add(proxy, Milliseconds(mapped - pressed));
  session.PressEscape(session.WaitForGradeWindow());
  if (session.Program().WaitForExit(std::chrono::seconds(10)) != 0) {
    throw e2e::HarnessError("the program did not end with 0");
  }
}

e2e::CommandResult Curl(std::vector<std::string> arguments, const fs::path& jar) {
  std::vector<std::string> argv{"/usr/bin/curl", "-s", "--noproxy", "*", "-c",
                                jar.string(),    "-b", jar.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  e2e::CommandResult result = e2e::RunCommand(argv, {}, std::chrono::seconds(60));
  if (result.exitCode != 0) throw e2e::HarnessError("curl failed");
  return result;
}

// The floor: one curl process, the requests one after another over its one connection.
void RunCurlOnce(LatencyProxy& proxy, const Student& student, const std::string& base,
                 const fs::path& jar, std::chrono::milliseconds roundTrip, Runs& runs) {
  fs::remove(jar);
  std::vector<std::string> arguments;
  for (const std::string& path : student.paths) {
    arguments.insert(arguments.end(), {"-o", "/dev/null", base + path});
  }
  proxy.Reset();
  const auto started = Clock::now();
  Curl(arguments, jar);
  const double wall = Milliseconds(Clock::now() - started);
  Settle(roundTrip);
  runs.Add(proxy, wall);
}

void RunCurlEach(LatencyProxy& proxy, const Student& student, const std::string& base,
                 const fs::path& jar, std::chrono::milliseconds roundTrip, Runs& runs) {
  fs::remove(jar);
  proxy.Reset();
  const auto started = Clock::now();
  for (const std::string& path : student.paths) Curl({"-o", "/dev/null", base + path}, jar);
  const double wall = Milliseconds(Clock::now() - started);
  Settle(roundTrip);
  runs.Add(proxy, wall);
}

// The Windows build under Wine in the same display, on a Wine desktop of 1024 x 768 where the
// login window's number box is at (520, 350); the requests are done when the server has them
// all and the proxy has been quiet for a while.
void RunWindowsProgram(ProgramSession& session, LatencyProxy& proxy, const fs::path& exe,
                       const Student& student, std::chrono::milliseconds roundTrip, Runs& runs) {
  const std::vector<std::string> environment{"DISPLAY=" + session.DisplayName()};
  e2e::ChildProcess wine(e2e::ChildOptions{{"/usr/bin/wine", exe.string()}, environment, {}});
  std::this_thread::sleep_for(std::chrono::seconds(4));
  const auto xdotool = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "/usr/bin/xdotool");
    e2e::RunCommand(arguments, environment);
  };
  xdotool({"mousemove", "520", "350", "click", "1"});
  xdotool({"type", "--delay", "20", student.number});
  xdotool({"key", "Tab"});
  xdotool({"type", "--delay", "20", student.password});
  const size_t before = session.ServerRequests().size();
  proxy.Reset();
  const auto pressed = Clock::now();
  xdotool({"key", "Return"});
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (session.ServerRequests().size() < before + student.paths.size()) {
    if (Clock::now() > deadline) throw e2e::HarnessError("the Windows program did not finish");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Settle(roundTrip + std::chrono::milliseconds(500));
  runs.Add(proxy, Milliseconds(Clock::now() - pressed));
  wine.Stop();
  e2e::RunCommand({"/usr/bin/wineserver", "-k"}, {});
}

std::vector<int> RoundTrips(const std::string& list) {
  std::vector<int> rtts;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');) rtts.push_back(std::atoi(item.c_str()));
  return rtts;
}

// What the link adds at r over what it adds to the floor, both against 0 ms.
double Ratio(const std::vector<double>& program, const std::vector<double>& floor, size_t r) {
  return (program[r] - program[0]) / (floor[r] - floor[0]);
}

}  // namespace

int main(int argc, char** argv) {
  int repetitions = 3;
  std::vector<int> rtts{0, 20, 40, 100};
  fs::path windowsExe;
  fs::path program = CX_E2E_PROGRAM;
  int windowsPort = 18938;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--repetitions") repetitions = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--rtts") rtts = RoundTrips(argv[i + 1]);
    if (option == "--windows") windowsExe = argv[i + 1];
    if (option == "--windows-port") windowsPort = std::atoi(argv[i + 1]);
    if (option == "--program") program = argv[i + 1];
  }
  if (rtts.empty() || rtts.front() != 0) rtts.insert(rtts.begin(), 0);

  // The e2e build asks CX_E2E_PORT; the sample server listens one port above, behind the proxy.
  const int serverPort = CX_E2E_PORT + 1;
  const e2e::SessionPaths paths{program, CX_SAMPLE_SERVER, CX_CLIPBOARD_READER, serverPort};
  const fs::path work = fs::path(CX_BENCH_OUTPUT) / "work";
  const std::string base = "http://127.0.0.1:" + std::to_string(CX_E2E_PORT) + "/";
  // As the program builds it: both fields percent-encoded.
  const auto login = [](const sample::SampleStudent& s) {
    return "loginAction.do?zjh=" + web::PercentEncode(s.number) +
           "&mm=" + web::PercentEncode(s.password);
  };
  const sample::SampleStudent& ordinary = sample::SampleStudents()[0];
  const sample::SampleStudent& words = sample::SampleStudents()[1];
  const std::vector<Student> students{
      {"ordinary student",
       ordinary.number,
       ordinary.password,
       {login(ordinary), sample::kGradePath}},
      {"every grading word",
       words.number,
       words.password,
       {login(words), sample::kGradePath, sample::kPlanEntryPath, sample::kPlanPagePath}},
  };

  try {
    ProgramSession session(paths, e2e::SessionOptions{}, work);
    LatencyProxy proxy(CX_E2E_PORT, serverPort);
    std::optional<LatencyProxy> windowsProxy;
    if (!windowsExe.empty()) windowsProxy.emplace(windowsPort, serverPort);
    bench::MapWatcher watcher(session.DisplayName());
    std::printf("network_bench: %d repetitions (medians shown), Xvfb %s, proxy %s -> :%d\n%s\n",
                repetitions, session.DisplayName().c_str(), base.c_str(), serverPort,
                program.c_str());
    const fs::path jar = work / "cookies.txt";

    for (const Student& student : students) {
      std::printf("\n%s: %zu requests\n", student.label.c_str(), student.paths.size());
      std::printf("  %5s | %-28s | %-16s | %-16s | %-16s | %s\n", "RTT",
                  "program: Enter->window, span", "curl one process", "curl each", "Windows (Wine)",
                  "ratio (span, window)");
      std::vector<double> programSpan, programWindow, floorSpan, windowsSpan;
      std::vector<std::string> rows;
      for (const int rtt : rtts) {
        const std::chrono::milliseconds roundTrip(rtt);
        proxy.SetRoundTrip(roundTrip);
        if (windowsProxy) windowsProxy->SetRoundTrip(roundTrip);
        Runs program, once, each, windows;
        for (int r = 0; r < repetitions; ++r) {
          RunProgram(session, watcher, proxy, student, roundTrip, program);
          RunCurlOnce(proxy, student, base, jar, roundTrip, once);
          RunCurlEach(proxy, student, base, jar, roundTrip, each);
          if (windowsProxy) {
            RunWindowsProgram(session, *windowsProxy, windowsExe, student, roundTrip, windows);
          }
        }
        programSpan.push_back(Median(program.span));
        programWindow.push_back(Median(program.wall));
        floorSpan.push_back(Median(once.span));
        windowsSpan.push_back(Median(windows.span));
        const size_t at = programSpan.size() - 1;
        char windowsCell[32] = "-";
        if (windowsProxy) {
          std::snprintf(windowsCell, sizeof windowsCell, "%7.1f ms %dc", windowsSpan[at],
                        windows.Connections());
        }
        char ratio[64] = "-";
        if (at > 0) {
          std::snprintf(ratio, sizeof ratio, "%.3f, %.3f", Ratio(programSpan, floorSpan, at),
                        Ratio(programWindow, floorSpan, at));
          if (windowsProxy) {
            std::snprintf(ratio + std::strlen(ratio), sizeof ratio - std::strlen(ratio),
                          "; Windows %.3f", Ratio(windowsSpan, floorSpan, at));
          }
        }
        std::printf(
            "  %3d ms | %7.1f ms, %7.1f ms %dc | %7.1f ms %dc     | %7.1f ms %dc     | %-16s | "
            "%s\n",
            rtt, programWindow[at], programSpan[at], program.Connections(), floorSpan[at],
            once.Connections(), Median(each.span), each.Connections(), windowsCell, ratio);
        std::fflush(stdout);
      }
    }
    std::printf(
        "\nc: connections counted at the proxy (the most in one session). Spans: first "
        "connection to the last byte delivered back, at the proxy.\n");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "network_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
