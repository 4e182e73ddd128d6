// The sample server through the program's own page fetch: the login answers, the session
// cookie carried to the grade and plan pages, the pages without a login, the fault modes, and
// the executable as the README and the end-to-end tests start it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tools/sample-server/sample_data.h"
#include "tools/sample-server/sample_server.h"
#include "web/exchange_limits.h"
#include "web/fetch.h"
#include "web/percent_encode.h"

// The test's own environment, handed to the spawned server by posix_spawn.
extern char** environ;

namespace sample {
namespace {

using text::FindText;
using text::Text;

// The number goes in zjh and the password in mm, each percent-encoded, as a path below the
// server's base.
Text LoginPath(const Text& number, const Text& password) {
  return "loginAction.do?zjh=" + web::PercentEncode(number) + "&mm=" + web::PercentEncode(password);
}

// Only the -1 of no match is checked, not where the part lies.
bool Holds(const Text& page, const Text& part) {
  return FindText(page, part, 1, false) != -1;
}

// One server serves all students in turn. The session lives in FetchPage's cookie between calls,
// so each login must come before that student's three page fetches, and it replaces the previous
// student's session.
TEST(SampleServer, EachAccountLogsInAndReachesItsOwnPages) {
  BackgroundSampleServer server;
  for (const SampleStudent& student : SampleStudents()) {
    SCOPED_TRACE(student.number);
    // Before the login (or with another student's session) the pages are not this student's.
    if (!student.courses.empty()) {
      EXPECT_NE(web::FetchPage(server.Base(), kGradePath), GradePage(&student));
    }
    const Text answer = web::FetchPage(server.Base(), LoginPath(student.number, student.password));
    EXPECT_EQ(answer, LoginSuccessPage(student));
    EXPECT_EQ(web::FetchPage(server.Base(), kGradePath), GradePage(&student));
    EXPECT_EQ(web::FetchPage(server.Base(), kPlanEntryPath), PlanEntryPage(&student));
    EXPECT_EQ(web::FetchPage(server.Base(), kPlanPagePath), PlanPage(&student));
  }
}

// All four attempts go to one server and none may open a session, which the grade fetch afterwards
// checks against the logged-out page. An empty number counts as unknown rather than failing the
// request.
TEST(SampleServer, LoginFailuresAnswerWithTheirPhrase) {
  BackgroundSampleServer server;
  const SampleStudent& student = SampleStudents()[1];
  const struct {
    Text number;
    Text password;
    Text page;
  } cases[] = {
      {student.number, student.password + "x", WrongPasswordPage()},
      // The password decoded as it was typed: unencoded, "&" and "#" would cut it short.
      {student.number, "cx", WrongPasswordPage()},
      {"2099999999", student.password, UnknownNumberPage()},
      {"", "", UnknownNumberPage()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number + " " + c.password);
    EXPECT_EQ(web::FetchPage(server.Base(), LoginPath(c.number, c.password)), c.page);
  }
  // No session came of them.
  EXPECT_EQ(web::FetchPage(server.Base(), kGradePath), GradePage(nullptr));
  // A path the server does not know gets its not-found page.
  EXPECT_EQ(web::FetchPage(server.Base(), "nothing.do"), NotFoundPage());
}

// stallTimeoutMs is lowered to 300 so the stalling faults give up quickly instead of holding the
// test; the limits stay set for every later fetch until they are reset at the end.
TEST(SampleServer, FaultsSpoilTheGradePageAsNamed) {
  web::ExchangeLimits limits;
  limits.stallTimeoutMs = 300;
  web::SetExchangeLimits(limits);
  const SampleStudent& student = SampleStudents().front();
  const Text page = GradePage(&student);
  // The grade page and its first row as a server without faults sends them; each case's check
  // compares the faulty fetch against these.
  const Text firstRow = GradeRow(student.courses[0]);
  const struct {
    Fault fault;
    // A plain function pointer, so the lambdas capture nothing and receive the reference page and
    // row as arguments.
    bool (*expected)(const Text& fetched, const Text& page, const Text& firstRow);
  } cases[] = {
      {Fault::kNone, [](const Text& f, const Text& p, const Text&) { return f == p; }},
      {Fault::kNoCourseRows, [](const Text& f, const Text&,
                                const Text&) { return !f.empty() && !Holds(f, kGradeRowMarker); }},
      {Fault::kServerError,
       [](const Text& f, const Text&, const Text&) { return Holds(f, "500"); }},
      {Fault::kLongHeader, [](const Text& f, const Text& p, const Text&) { return f == p; }},
      {Fault::kZeroByte, [](const Text& f, const Text& p,
                            const Text& row) { return f.size() < p.size() && f.ends_with(row); }},
      {Fault::kInvalidGbk,
       [](const Text& f, const Text& p, const Text&) {
         // Two bytes more than the clean page, with that byte pair present: the bytes come through
         // as sent rather than being replaced or dropped.
         return f.size() == p.size() + 2 && Holds(f, "\xFF\x80");
       }},
      {Fault::kCloseMidBody, [](const Text& f, const Text&, const Text&) { return f.empty(); }},
      {Fault::kStall, [](const Text& f, const Text&, const Text&) { return f.empty(); }},
      // The page comes from the second port, which the Referer never reached.
      {Fault::kRedirectOtherPort, [](const Text& f, const Text& p, const Text&) { return f == p; }},
      // Only the login answer stalls (checked below); the grade page is not what it spoils.
      {Fault::kStallLogin, [](const Text&, const Text&, const Text&) { return true; }},
  };
  // Each fault gets a fresh server, so one case's session or stalled connection cannot touch the
  // next. Every case logs in first, and only kStallLogin may leave the login answer empty.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    BackgroundSampleServer server(c.fault);
    const Text answer = web::FetchPage(server.Base(), LoginPath(student.number, student.password));
    EXPECT_EQ(answer.empty(), c.fault == Fault::kStallLogin);
    EXPECT_TRUE(c.expected(web::FetchPage(server.Base(), kGradePath), page, firstRow));
  }
  // Back to the default limits for the tests that follow.
  web::SetExchangeLimits(web::ExchangeLimits{});
}

// GeneratedStudent(1200) is built on the test side. The default server does not know its number;
// only a server started with the same value in the third option does.
TEST(SampleServer, GeneratedStudentOnlyWhenAskedFor) {
  const SampleStudent student = GeneratedStudent(1200);
  {
    BackgroundSampleServer server;
    EXPECT_EQ(web::FetchPage(server.Base(), LoginPath(student.number, student.password)),
              UnknownNumberPage());
  }
  BackgroundSampleServer server(SampleServerOptions{0, Fault::kNone, 1200});
  EXPECT_EQ(web::FetchPage(server.Base(), LoginPath(student.number, student.password)),
            LoginSuccessPage(student));
  EXPECT_EQ(web::FetchPage(server.Base(), kGradePath), GradePage(&student));
  EXPECT_EQ(web::FetchPage(server.Base(), kPlanPagePath), PlanPage(&student));
}

TEST(SampleServer, FaultNamesRoundTrip) {
  // Every listed name must parse back to a Fault; an unknown name gives a value that tests false.
  for (const std::string& name : FaultNames()) EXPECT_TRUE(FaultNamed(name)) << name;
  EXPECT_EQ(FaultNamed("none"), Fault::kNone);
  EXPECT_FALSE(FaultNamed("nonsense"));
}

// The executable, started as a script would: its first line names the address.
class RunningExecutable {
 public:
  // Spawns the built server binary with its stdout sent into a pipe that Line reads. If the pipe
  // fails, nothing starts and both members stay empty; if only the spawn fails, pid_ is -1 but
  // output_ is still opened.
  explicit RunningExecutable(std::vector<std::string> arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    // argv[0] is the program's own path, as spawned programs expect.
    arguments.insert(arguments.begin(), CX_SAMPLE_SERVER);
    std::vector<char*> argv;
    // posix_spawn takes non-const char*, and the strings in arguments outlive the call.
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, CX_SAMPLE_SERVER, &actions, nullptr, argv.data(), environ) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Without closing the parent's write end, the pipe would never report end of file, even after
    // the child exits.
    close(pipeEnds[1]);
    output_ = fdopen(pipeEnds[0], "r");
  }
  // SIGTERM and then waitpid reaps the child. ExitStatus sets pid_ to -1 so that a child already
  // reaped is not signalled again.
  ~RunningExecutable() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (output_ != nullptr) fclose(output_);
  }
  // The next line it printed ("" at the end).
  std::string Line() {
    char buffer[512];
    // A line longer than 511 characters comes back in pieces across calls.
    if (output_ == nullptr || fgets(buffer, sizeof buffer, output_) == nullptr) return {};
    return buffer;
  }
  // The exit status, waiting for the end.
  int ExitStatus() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* output_ = nullptr;
};

// Port 0 leaves the port to the server, so the address has to be read from its first printed line.
TEST(SampleServerExecutable, PrintsItsAddressAndAccountsThenServes) {
  RunningExecutable server({"--port", "0", "--log-requests"});
  const std::string first = server.Line();
  const std::string prefix = "chengxi-sample-server: serving ";
  ASSERT_TRUE(first.starts_with(prefix + "http://127.0.0.1:")) << first;
  // Strips the prefix and the trailing newline, leaving just the base address.
  const std::string base = first.substr(prefix.size(), first.size() - prefix.size() - 1);
  // After the address comes one line per sample student, in SampleStudents order.
  for (const SampleStudent& student : SampleStudents()) {
    const std::string line = server.Line();
    EXPECT_THAT(line, ::testing::HasSubstr("account " + student.number + "  password \"" +
                                           student.password + "\""));
  }
  const SampleStudent& student = SampleStudents()[1];
  EXPECT_EQ(web::FetchPage(base, LoginPath(student.number, student.password)),
            LoginSuccessPage(student));
  EXPECT_EQ(web::FetchPage(base, kGradePath), GradePage(&student));
  // Each request as it arrived, without its query (which holds the password).
  EXPECT_EQ(server.Line(), "request /loginAction.do\n");
  EXPECT_EQ(server.Line(), "request /gradeLnAllAction.do\n");
}

TEST(SampleServerExecutable, RefusesBadOptions) {
  // Each bad option set must make the server exit with status 2 before it serves anything;
  // ExitStatus waits for that.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--port", "70000"},
                                                    {"--port"},
                                                    {"--fault", "nonsense"},
                                                    {"--generated-student", "0"},
                                                    {"--generated-student", "10000"},
                                                    {"--tls", "only-a-certificate.pem"},
                                                    {"extra"}}) {
    RunningExecutable server(arguments);
    EXPECT_EQ(server.ExitStatus(), 2);
  }
  // Files that hold no certificate and key: it does not serve at all.
  RunningExecutable server({"--port", "0", "--tls", "/nonexistent.pem", "/nonexistent.key"});
  // Status 1, not the 2 of a bad option, because the options themselves are accepted.
  EXPECT_EQ(server.ExitStatus(), 1);
}

}  // namespace
}  // namespace sample
