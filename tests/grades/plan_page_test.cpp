// The plan-completion page and the score of a course graded with a word.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "grades/grade_page.h"
#include "grades/plan_page.h"
#include "tests/support/grade_fixtures.h"

namespace grades {
namespace {

using support::FixturePlanCourse;
using text::Text;

const Text kEntryPath = "gradeLnAllAction.do?type=ln&oper=lnjhqk";
const Text kPlanPath = "lnjhqkAction.do?oper=lnjhqk&lnjhdm=2011";

// A server of fixed pages that records every path asked for; unknown paths answer nothing.
struct FakeServer {
  std::map<Text, Text> pages;
  std::vector<Text> requests;

  PlanPage Plan() {
    return PlanPage([this](const Text& path) {
      requests.push_back(path);
      const auto found = pages.find(path);
      return found == pages.end() ? Text() : found->second;
    });
  }
};

// A server whose entry page names the given plan page.
FakeServer ServerWithPlanText(const Text& planText) {
  FakeServer server;
  server.pages[kEntryPath] = support::PlanEntryPage({kPlanPath});
  server.pages[kPlanPath] = planText;
  return server;
}

FakeServer ServerWithPlan(const std::vector<FixturePlanCourse>& courses) {
  FakeServer server;
  server.pages[kEntryPath] = support::PlanEntryPage({kPlanPath});
  server.pages[kPlanPath] = support::PlanPage(courses);
  return server;
}

TEST(ResolveZeroScore, TakesTheNumberOfThePlanPage) {
  FakeServer server = ServerWithPlan({{"大学英语", "4", "88"}, {"军事理论", "2", "92"}});
  PlanPage plan = server.Plan();
  EXPECT_EQ(plan.ResolveZeroScore("军事理论", "优秀"), 92) << "the number, not the word's 90";
  EXPECT_EQ(server.requests, (std::vector<Text>{kEntryPath, kPlanPath}));
  EXPECT_EQ(plan.PageText(), server.pages[kPlanPath]);
}

TEST(ResolveZeroScore, FallsBackToTheGradingWord) {
  struct Case {
    Text scoreLine;
    double score;
  };
  const Case cases[] = {
      {"优秀", 90},  {"优良", 90}, {"良好", 80},      {"良", 80}, {"中等", 70}, {"及格", 60},
      {"不及格", 0}, {"合格", 0},  {"及格(补考)", 0}, {"差", 0},  {"通过", 0},  {"免修", 0},
  };
  // The plan cell holds no number, holds 0, or the plan page lacks the course altogether.
  const std::vector<FixturePlanCourse> plans[] = {
      {{"军事理论", "2", ""}},
      {{"军事理论", "2", "0"}},
      {{"形势与政策", "2", "95"}},
  };
  for (const std::vector<FixturePlanCourse>& planCourses : plans) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.scoreLine + " with plan cell " + planCourses[0].name + "/" +
                   planCourses[0].score);
      FakeServer server = ServerWithPlan(planCourses);
      PlanPage plan = server.Plan();
      EXPECT_EQ(plan.ResolveZeroScore("军事理论", c.scoreLine), c.score);
    }
  }
}

TEST(ResolveZeroScore, CellWithoutSecondLineHasNoNumber) {
  FakeServer server;
  server.pages[kEntryPath] = support::PlanEntryPage({kPlanPath});
  server.pages[kPlanPath] =
      "<td align=\"center\">军事理论</td><td align=\"center\">2</td>"
      "<td align=\"center\">92</td>";
  PlanPage plan = server.Plan();
  EXPECT_EQ(plan.ResolveZeroScore("军事理论", "良好"), 80);
  EXPECT_EQ(plan.ResolveZeroScore("军事理论", "合格"), 0);
}

TEST(ResolveZeroScore, MissingCellsAfterTheNameGiveNoNumber) {
  const Text pages[] = {
      "<td align=\"center\">军事理论</td>",                              // no cell after the name
      "军事理论<td align=\"center\">2</td><td align=\"center\">\r\n92",  // no </td>
      "<td align=\"center\">\r\n92\r\n</td>军事理论",                    // the cells come before it
  };
  for (const Text& page : pages) {
    FakeServer server = ServerWithPlanText(page);
    PlanPage plan = server.Plan();
    EXPECT_EQ(plan.ResolveZeroScore("军事理论", "中等"), 70) << page;
  }
}

TEST(ResolveZeroScore, EmptyNameFindsNoCourse) {
  // An empty name would match at the page's first byte and read the first course's cell.
  FakeServer server = ServerWithPlan({{"军事理论", "2", "92"}});
  PlanPage plan = server.Plan();
  EXPECT_EQ(plan.ResolveZeroScore("", "良好"), 80);
}

// Departure 13: a course name inside another course's name.
TEST(ResolveZeroScore, PrefersTheNameWhereItStandsWholeInItsCell) {
  struct Case {
    std::vector<FixturePlanCourse> plan;
    Text scoreLine;
    double score;
    const char* what;
  };
  const Case cases[] = {
      {{{"高等数学", "4", "95"}, {"数学", "3", ""}},
       "良好",
       80,
       "its own cell has no number: the word, not the 95 of 高等数学"},
      {{{"高等数学", "4", "95"}, {"数学", "3", "83"}}, "良好", 83, "its own cell's number"},
      {{{"数学", "3", "83"}, {"高等数学", "4", "95"}}, "良好", 83, "the whole one comes first"},
      {{{"高等数学", "4", "95"}, {"数学建模", "2", "61"}, {"数学", "3", "77"}},
       "优秀",
       77,
       "before it, inside a name at either end"},
      {{{"高等数学", "4", "95"}}, "良好", 95, "whole nowhere: the first occurrence decides"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeServer server = ServerWithPlan(c.plan);
    PlanPage plan = server.Plan();
    EXPECT_EQ(plan.ResolveZeroScore("数学", c.scoreLine), c.score);
  }
}

TEST(ResolveZeroScore, BlanksAroundTheNameStillLeaveItWhole) {
  const Text cell = "<td align=\"center\">";
  const Text numbers = cell + "\r\n    3\r\n</td>" + cell + "\r\n    87\r\n</td>";
  const Text earlier =
      cell + "\r\n高等数学\r\n</td>" + cell + "\r\n4\r\n</td>" + cell + "\r\n95\r\n</td>\r\n";
  // Spaces, TAB, CR, LF and the full-width space (A1 A1) between the tags and the name.
  const Text wholeCells[] = {
      cell + "数学</td>",
      cell + " \t\r\n数学\r\n\t </td>",
      cell + "\xA1\xA1数学\xA1\xA1</td>",
      "<td>\r\n  数学\r\n</td>",
  };
  for (const Text& whole : wholeCells) {
    FakeServer server = ServerWithPlanText(earlier + whole + numbers);
    PlanPage plan = server.Plan();
    EXPECT_EQ(plan.ResolveZeroScore("数学", "良好"), 87) << whole;
  }
  // Anything else beside the name in its cell: the name stands whole nowhere and its first
  // occurrence, inside 高等数学, decides.
  const Text partCells[] = {
      cell + "数学(一)</td>",
      cell + "基础 数学</td>",
      cell + "x\xA1\xA1数学</td>",
      cell + "数学\xA1\xA2</td>",
  };
  for (const Text& part : partCells) {
    FakeServer server = ServerWithPlanText(earlier + part + numbers);
    PlanPage plan = server.Plan();
    EXPECT_EQ(plan.ResolveZeroScore("数学", "良好"), 95) << part;
  }
}

TEST(ResolveZeroScore, TagMarksCountOnlyAsWholeCharacters) {
  // A ">" or "<" that is the second byte of a two-byte character (B0 3E, B0 3C) ends or begins
  // no tag, so the second occurrence does not stand whole either and the first one decides.
  const Text cell = "<td align=\"center\">";
  const auto course = [&](const Text& nameCell, const Text& score) {
    return nameCell + cell + "2</td>" + cell + "\r\n" + score + "\r\n</td>\r\n";
  };
  const struct {
    Text name, page;
  } cases[] = {
      {"数学", course(cell + "y数学</td>", "61") + course("<b\xB0>数学</td>", "72")},
      {"x\xB0", course(cell + "yx\xB0\xA1</td>", "61") + course(cell + "x\xB0</td>", "72")},
  };
  for (const auto& c : cases) {
    FakeServer server = ServerWithPlanText(c.page);
    PlanPage plan = server.Plan();
    EXPECT_EQ(plan.ResolveZeroScore(c.name, "优秀"), 61) << c.page;
  }
  // With the tag marks as characters of their own, the second occurrence is the whole one.
  FakeServer server =
      ServerWithPlanText(course(cell + "y数学</td>", "61") + course("<b>数学</td>", "72"));
  PlanPage plan = server.Plan();
  EXPECT_EQ(plan.ResolveZeroScore("数学", "优秀"), 72);
}

TEST(ResolveZeroScore, EveryOccurrenceIsReadOnce) {
  // A million occurrences of a name that is a blank itself, each after ">" and followed by
  // blanks only up to a letter: none stands whole. A lookup that read the blanks after each
  // occurrence again would take the square of the page's length and not end in the test's time.
  const Text page = "<td align=\"center\">" + Text(1000000, '\t') + "x</td>";
  FakeServer server = ServerWithPlanText(page);
  PlanPage plan = server.Plan();
  EXPECT_EQ(plan.ResolveZeroScore("\t", "中等"), 70);
}

TEST(LoadPlanPage, FollowsTheLastSourceAttribute) {
  FakeServer server;
  server.pages[kEntryPath] = support::PlanEntryPage({"banner.jsp", kPlanPath});
  server.pages["banner.jsp"] = support::PlanPage({{"军事理论", "2", "61"}});
  server.pages[kPlanPath] = support::PlanPage({{"军事理论", "2", "92"}});
  PlanPage plan = server.Plan();
  EXPECT_EQ(plan.ResolveZeroScore("军事理论", "优秀"), 92);
  EXPECT_EQ(server.requests, (std::vector<Text>{kEntryPath, kPlanPath}));
}

TEST(LoadPlanPage, EntryPageWithoutUsableSourceLoadsNothing) {
  // Without a path the second fetch would ask for the server's root page and keep it as the
  // plan page for the rest of the run.
  const Text entries[] = {
      "",
      "<html><body>会话超时</body></html>",
      "<iframe src=\"\"></iframe>",
      "<iframe src=\"lnjhqk.jsp",
  };
  for (const Text& entry : entries) {
    FakeServer server;
    server.pages[kEntryPath] = entry;
    PlanPage plan = server.Plan();
    EXPECT_EQ(plan.ResolveZeroScore("军事理论", "良好"), 80) << entry;
    EXPECT_EQ(server.requests, std::vector<Text>{kEntryPath}) << entry;
    EXPECT_EQ(plan.PageText(), "") << entry;
  }
}

TEST(LoadPlanPage, LoadsOnceForAllLetterGradedCourses) {
  FakeServer server =
      ServerWithPlan({{"军事理论", "2", "92"}, {"大学体育", "1", "83"}, {"心理健康", "1", ""}});
  PlanPage plan = server.Plan();
  const Text rows[] = {
      support::JoinLines(support::GradeRowLines({"军事理论", "2", "必修", "优秀"})),
      support::JoinLines(support::GradeRowLines({"高等数学", "5", "必修", "90"})),
      support::JoinLines(support::GradeRowLines({"大学体育", "1", "必修", "良好"})),
      support::JoinLines(support::GradeRowLines({"心理健康", "1", "选修", "中等"})),
  };
  std::vector<double> scores;
  for (const Text& row : rows) scores.push_back(ParseGradeRow(row, plan)->score);
  EXPECT_EQ(scores, (std::vector<double>{92, 90, 83, 70}));
  EXPECT_EQ(server.requests.size(), 2u) << "one load: the entry page and the plan page";
}

TEST(LoadPlanPage, FailedLoadIsTriedAgainByTheNextCourse) {
  FakeServer server = ServerWithPlan({{"军事理论", "2", "92"}, {"大学体育", "1", "83"}});
  const Text entryPage = server.pages[kEntryPath];
  server.pages.erase(kEntryPath);  // the first load gets no answer
  PlanPage plan = server.Plan();
  EXPECT_EQ(plan.ResolveZeroScore("军事理论", "优秀"), 90);
  EXPECT_EQ(plan.PageText(), "");

  server.pages[kEntryPath] = entryPage;
  EXPECT_EQ(plan.ResolveZeroScore("大学体育", "良好"), 83);
  EXPECT_EQ(plan.ResolveZeroScore("军事理论", "优秀"), 92);
  EXPECT_EQ(server.requests, (std::vector<Text>{kEntryPath, kEntryPath, kPlanPath}));
}

TEST(LoadPlanPage, ReleasedPageIsLoadedAgainByTheNextLookup) {
  FakeServer server = ServerWithPlan({{"军事理论", "2", "92"}});
  PlanPage plan = server.Plan();
  EXPECT_EQ(plan.ResolveZeroScore("军事理论", "优秀"), 92);
  plan.Release();
  EXPECT_EQ(plan.PageText(), "");
  EXPECT_EQ(plan.ResolveZeroScore("军事理论", "优秀"), 92) << "the fetch outlives the release";
  EXPECT_EQ(server.requests, (std::vector<Text>{kEntryPath, kPlanPath, kEntryPath, kPlanPath}));
}

}  // namespace
}  // namespace grades
