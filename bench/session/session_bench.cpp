// session_bench: the real executable under Xvfb against the sample server on loopback.
//   start-up          from the process start until the login window is mapped, the program's
//                     runs alternating with those of its floor (startup_floor: a bare Qt window
//                     of the login window's size and captions, started the same way)
//   login to results  from the Enter key in the login window until the grade window is mapped,
//                     for the ordinary sample student and for a generated one with many
//                     courses, beside the same requests made by the curl command line: by one
//                     curl process over one kept-alive connection (the floor), and by one
//                     process per request
//   peak memory       VmHWM of a whole session (login, evaluation, save) just before it closes
// Windows are seen mapped through an X connection of its own (MapNotify on the root window),
// not by polling. Nothing here asserts a time; it prints what it measured.
//
//   session_bench [--startups N] [--repetitions N] [--courses N] [--program <path>]
// --program times another e2e build of the program (built for the same server address).
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/session/figures.h"
#include "bench/session/map_watcher.h"
#include "tests/e2e/program_session.h"
#include "tools/sample-server/sample_data.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench::MapWatcher;
using bench::Median;
using bench::Milliseconds;
using e2e::ProgramSession;

long PeakResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::atol(line.c_str() + 6);
  }
  return -1;
}

struct Student {
  std::string label;
  std::string number;
  std::string password;
  std::vector<std::string> paths;  // what the program requests, in order
};

struct Figures {
  std::vector<double> startup, loginToResults, curlFloor, curlTransfers, curlCommand, xdotoolKey;
  long peakKilobytes = 0;
};

std::vector<std::string> CurlCommand(const fs::path& jar) {
  std::vector<std::string> argv{"/usr/bin/curl", "-s", "--noproxy", "*", "-w", "%{time_total}\n"};
  argv.insert(argv.end(), {"-c", jar.string(), "-b", jar.string()});
  return argv;
}

// The sum of the transfer times curl printed, one a line.
double SumOfLines(const std::string& output) {
  double sum = 0;
  for (size_t at = 0; at < output.size();) {
    const size_t end = std::min(output.find('\n', at), output.size());
    sum += std::atof(output.substr(at, end - at).c_str());
    at = end + 1;
  }
  return sum;
}

// The same requests with the curl command line. The floor: one curl process makes them one after
// another over its one kept-alive connection, the cookie carried in its memory, as the program
// makes them; the sum of the transfers' own times. Then one curl process each, the cookie
// carried in a file from one to the next: the sum of the transfers' own times, and of the whole
// commands' times.
void TimeCurl(const Student& student, const std::string& base, const fs::path& work,
              Figures& figures) {
  const fs::path jar = work / "cookies.txt";
  fs::remove(jar);
  std::vector<std::string> all = CurlCommand(jar);
  for (const std::string& path : student.paths) {
    all.insert(all.end(), {"-o", "/dev/null", base + path});
  }
  const e2e::CommandResult floor = e2e::RunCommand(all, {}, std::chrono::seconds(30));
  if (floor.exitCode != 0) throw e2e::HarnessError("curl failed on one connection");
  figures.curlFloor.push_back(SumOfLines(floor.output) * 1000);

  fs::remove(jar);
  double transfers = 0;
  double commands = 0;
  for (const std::string& path : student.paths) {
    const auto started = Clock::now();
    std::vector<std::string> one = CurlCommand(jar);
    one.insert(one.end(), {"-o", "/dev/null", base + path});
    const e2e::CommandResult result = e2e::RunCommand(one, {}, std::chrono::seconds(30));
    commands += Milliseconds(Clock::now() - started);
    if (result.exitCode != 0) throw e2e::HarnessError("curl failed on " + path);
    transfers += std::atof(result.output.c_str()) * 1000;
  }
  figures.curlTransfers.push_back(transfers);
  figures.curlCommand.push_back(commands);
}

// One whole session: start, log in, evaluation, save, close.
void RunSession(ProgramSession& session, MapWatcher& watcher, const Student& student,
                const fs::path& work, Figures& figures) {
  watcher.Drain();
  session.StartProgram();
  const auto mappedLogin =
      watcher.WaitForMap(e2e::kLoginWidth, e2e::kLoginHeight, std::chrono::seconds(20));
  figures.startup.push_back(Milliseconds(mappedLogin - session.Program().Started()));

  const e2e::WindowInfo login = session.WaitForLoginWindow();
  session.TypeLogin(login, student.number, student.password);
  watcher.Drain();
  const auto pressed = Clock::now();
  session.X().Key("Return", 0);
  const auto mappedGrade =
      watcher.WaitForMap(e2e::kGradeWidth, e2e::kGradeHeight, std::chrono::seconds(60));
  figures.loginToResults.push_back(Milliseconds(mappedGrade - pressed));

  const e2e::WindowInfo grade = session.WaitForGradeWindow();
  session.ClickEvaluation(grade);
  session.ConfirmBox(session.WaitForBox("澄溪学院成绩计算器"));
  const fs::path report = work / "reports" / "report.html";
  fs::create_directories(report.parent_path());
  session.ConfirmBox(session.SaveReport(grade, report, fs::exists(report)).answer);
  figures.peakKilobytes =
      std::max(figures.peakKilobytes, PeakResidentKilobytes(session.Program().Pid()));
  // The part of "Enter to grade window" that is xdotool's own start and key press.
  const auto keyStarted = Clock::now();
  session.X().Key("shift", 0);
  figures.xdotoolKey.push_back(Milliseconds(Clock::now() - keyStarted));
  session.PressEscape(grade);
  if (session.Program().WaitForExit(std::chrono::seconds(10)) != 0) {
    throw e2e::HarnessError("the program did not end with 0");
  }
}

void PrintRow(const char* what, const std::vector<double>& values) {
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  std::printf("  %-34s median %8.2f ms   min %8.2f   max %8.2f\n", what, Median(values), *low,
              *high);
}

// Milliseconds from the start of the executable until its login-sized window is mapped; the
// process is stopped then.
double TimeStartUp(ProgramSession& session, MapWatcher& watcher, const fs::path& executable) {
  watcher.Drain();
  session.StartProgram(executable);
  const auto mapped =
      watcher.WaitForMap(e2e::kLoginWidth, e2e::kLoginHeight, std::chrono::seconds(20));
  const double milliseconds = Milliseconds(mapped - session.Program().Started());
  session.Program().Stop();
  return milliseconds;
}

// The program's start-up beside its floor's, their runs alternating so that the machine's
// changing load falls on both alike.
void CompareStartUp(ProgramSession& session, MapWatcher& watcher, const fs::path& program,
                    int runs) {
  std::vector<double> floor, programRuns;
  TimeStartUp(session, watcher, CX_STARTUP_FLOOR);  // the first start fills the caches
  TimeStartUp(session, watcher, program);
  for (int r = 0; r < runs; ++r) {
    floor.push_back(TimeStartUp(session, watcher, CX_STARTUP_FLOOR));
    programRuns.push_back(TimeStartUp(session, watcher, program));
  }
  std::printf("\nstart-up to login window, %d runs each, alternating:\n", runs);
  PrintRow("floor (bare Qt window)", floor);
  PrintRow("program", programRuns);
  std::printf("  %-34s %8.2f\n", "ratio program / floor (medians)",
              Median(programRuns) / Median(floor));
}

}  // namespace

int main(int argc, char** argv) {
  int startups = 15;
  fs::path program = CX_E2E_PROGRAM;
  int repetitions = 5;
  int courses = 1000;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--startups") startups = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--repetitions") repetitions = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--courses") courses = std::clamp(std::atoi(argv[i + 1]), 1, 9999);
    if (option == "--program") program = argv[i + 1];
  }

  const e2e::SessionPaths paths{program, CX_SAMPLE_SERVER, CX_CLIPBOARD_READER, CX_E2E_PORT};
  const fs::path work = fs::path(CX_BENCH_OUTPUT) / "work";
  const std::string base = "http://127.0.0.1:" + std::to_string(paths.port) + "/";
  const sample::SampleStudent& ordinary = sample::SampleStudents().front();
  const std::string gradePath = sample::kGradePath;
  const std::vector<Student> students{
      {"ordinary student (" + std::to_string(ordinary.courses.size()) + " courses)",
       ordinary.number,
       ordinary.password,
       {"loginAction.do?zjh=" + ordinary.number + "&mm=" + ordinary.password, gradePath}},
      // Its grading words send the program to the plan pages too.
      {"generated student (" + std::to_string(courses) + " courses)",
       sample::kGeneratedStudentNumber,
       sample::kGeneratedStudentPassword,
       {std::string("loginAction.do?zjh=") + sample::kGeneratedStudentNumber +
            "&mm=" + sample::kGeneratedStudentPassword,
        gradePath, sample::kPlanEntryPath, sample::kPlanPagePath}},
  };

  try {
    e2e::SessionOptions options;
    options.generatedCourses = courses;
    ProgramSession session(paths, options, work);
    MapWatcher watcher(session.DisplayName());
    std::printf("session_bench: %d repetitions, Xvfb %s, sample server %s\n", repetitions,
                session.DisplayName().c_str(), base.c_str());
    CompareStartUp(session, watcher, paths.program, startups);
    for (const Student& student : students) {
      Figures figures;
      size_t programRequests = 0;
      for (int r = 0; r < repetitions; ++r) {
        const size_t before = session.ServerRequests().size();
        RunSession(session, watcher, student, work, figures);
        programRequests = session.ServerRequests().size() - before;
        TimeCurl(student, base, work, figures);
      }
      std::printf("\n%s: %zu requests by curl, %zu by the program\n", student.label.c_str(),
                  student.paths.size(), programRequests);
      PrintRow("start-up to login window", figures.startup);
      PrintRow("Enter to grade window", figures.loginToResults);
      PrintRow("  of which xdotool key, at most", figures.xdotoolKey);
      PrintRow("curl, one connection (the floor)", figures.curlFloor);
      PrintRow("curl, each its own: transfers", figures.curlTransfers);
      PrintRow("curl, each its own: whole commands", figures.curlCommand);
      std::printf("  %-34s %8.1f\n", "ratio program / curl floor",
                  Median(figures.loginToResults) / Median(figures.curlFloor));
      std::printf("  %-34s %8ld kB\n", "peak resident memory (VmHWM)", figures.peakKilobytes);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "session_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
