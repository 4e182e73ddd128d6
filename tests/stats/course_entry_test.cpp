// Entering course rows into the totals, and the course list's rows they give.
#include "stats/course_entry.h"

#include <gtest/gtest.h>

#include <vector>

#include "grades/grade_page.h"
#include "tests/support/grade_fixtures.h"

namespace stats {
namespace {

using support::FixtureCourse;
using text::Text;

Text Row(const FixtureCourse& course) {
  return support::JoinLines(support::GradeRowLines(course));
}

// The courses entered so far, and the rows of the list they gave.
struct Entered {
  GradeTotals totals;
  grades::PlanPage plan;
  std::vector<CourseCells> rows;

  void Add(const Text& row) {
    if (auto cells = AddCourse(row, totals, plan)) rows.push_back(*cells);
  }
  void Add(const FixtureCourse& course) { Add(Row(course)); }
  const CourseCells& Cells(int row) const { return rows.at(static_cast<size_t>(row)); }
};

TEST(AddCourse, ListsTheCourseAndAddsItToTheRequiredSums) {
  Entered e;
  e.Add({"高等数学", "3", "必修", "90"});
  ASSERT_EQ(e.rows.size(), 1u);
  EXPECT_EQ(e.Cells(0), (CourseCells{"高等数学", "必修", "3", "90", "3.8"}));
  EXPECT_EQ(e.totals.required.credits, 3);
  EXPECT_EQ(e.totals.required.scoreSum, 270);
  EXPECT_EQ(e.totals.required.pointSum, 3 * 3.8);
  EXPECT_EQ(e.totals.other.credits, 0);
  EXPECT_EQ(e.totals.other.scoreSum, 0);
  EXPECT_EQ(e.totals.other.pointSum, 0);
}

TEST(AddCourse, EveryOtherAttributeGoesToTheOtherSums) {
  for (const Text attribute : {"选修", "任选", "", "必修课", "必"}) {
    Entered e;
    e.Add({"大学英语", "2", attribute, "80"});
    EXPECT_EQ(e.totals.required.credits, 0) << attribute;
    EXPECT_EQ(e.totals.other.credits, 2) << attribute;
    EXPECT_EQ(e.totals.other.scoreSum, 160) << attribute;
    EXPECT_EQ(e.totals.other.pointSum, 2 * 3.2) << attribute;
  }
}

TEST(AddCourse, SituationAndPolicyCountsAQuarterCredit) {
  struct Case {
    Text name;
    Text shownCredits;
    double summedCredits;
  };
  const Case cases[] = {
      {"形势与政策", "0.25", 0.25},
      {"形势与政策(二)", "0.25", 0.25},
      {"形势与政策概论", "0.25", 0.25},
      {"当代形势与政策", "2", 2},
      {"形势与", "2", 2},
  };
  for (const Case& c : cases) {
    Entered e;
    e.Add({c.name, "2", "必修", "88"});
    EXPECT_EQ(e.Cells(0).at(kCreditsColumn), c.shownCredits) << c.name;
    EXPECT_EQ(e.totals.required.credits, c.summedCredits) << c.name;
    EXPECT_EQ(e.totals.required.scoreSum, 88 * c.summedCredits) << c.name;
  }
}

TEST(AddCourse, ShowsScoresOutsideTheScaleWithGradePointZero) {
  Entered e;
  e.Add({"毕业设计", "10", "必修", "100.5"});
  e.Add({"体育", "1", "必修", "0"});
  EXPECT_EQ(e.Cells(0), (CourseCells{"毕业设计", "必修", "10", "100.5", "0"}));
  EXPECT_EQ(e.Cells(1), (CourseCells{"体育", "必修", "1", "0", "0"}));
  EXPECT_EQ(e.totals.required.credits, 11) << "a zero score still counts its credits";
  EXPECT_EQ(e.totals.required.pointSum, 0);
}

TEST(AddCourse, RowWithoutACourseAddsNothing) {
  Entered e;
  EXPECT_EQ(AddCourse("", e.totals, e.plan), std::nullopt);
  std::vector<Text> lines = support::GradeRowLines({"高等数学", "3", "必修", "90"});
  lines.resize(20);
  EXPECT_EQ(AddCourse(support::JoinLines(lines), e.totals, e.plan), std::nullopt);
  EXPECT_EQ(e.totals.required.credits, 0);
  EXPECT_EQ(e.totals.required.scoreSum, 0);
}

TEST(AddCourse, ListsThePageInPageOrder) {
  Entered e;
  const Text page = support::GradePage(std::vector<FixtureCourse>{{"线性代数", "3", "必修", "85"},
                                                                  {"大学物理", "4", "必修", "78"},
                                                                  {"大学英语", "2", "选修", "91"}});
  grades::ExtractGradeRows(page, [&](const Text& row) { e.Add(row); });
  ASSERT_EQ(e.rows.size(), 3u);
  EXPECT_EQ(e.Cells(0)[kNameColumn], "线性代数");
  EXPECT_EQ(e.Cells(1)[kNameColumn], "大学物理");
  EXPECT_EQ(e.Cells(2)[kNameColumn], "大学英语");
  EXPECT_EQ(e.totals.required.credits, 7);
  EXPECT_EQ(e.totals.other.credits, 2);
}

}  // namespace
}  // namespace stats
