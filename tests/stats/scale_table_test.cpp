// The 绩点换算 table of one small course list, every number worked out by hand below; its first
// two rows are the numbers of the result labels.
#include "stats/scale_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "grades/grade_page.h"
#include "stats/course_entry.h"
#include "tests/support/grade_fixtures.h"

namespace stats {
namespace {

using text::Text;

// Five courses as the grade page lists them. 形势与政策 counts 0.25 credits and its grading word
// 中等 gives 70 (there is no plan page); 89.6 is not rounded up to the 90 edge.
//
//            credits  score   本校 标准 改进1 改进2 北大  北大公式 加拿大 中科大 上海交大
//   高等数学   3       92     3.8   4    4     4    4     3.88     4.3    4      4
//   大学物理   1.75    89.6   3.6   3    4     4    3.7   3.7972   4      3.7    3.7
//   形势与政策 0.25    70     2.2   2    3     2    2     2.3125   3      2      2.7
//   音乐欣赏   2       62     1     1    2     2    1     1.2925   2.3    1.3    1.7
//   程序设计   1       100    4     4    4     4    4     4        4.3    4.3    4.3
//
// The first three are required (5 credits), all five make 8 credits; 大学物理 is unticked, the
// other four make 6.25 ticked credits. The formula scale: 4 - 3 x (100 - score)^2 / 1600.
const std::vector<support::FixtureCourse> kCourses = {
    {"高等数学", "3", "必修", "92"},         {"大学物理", "1.75", "必修", "89.6"},
    {"形势与政策(一)", "1", "必修", "中等"}, {"音乐欣赏", "2", "选修", "62"},
    {"程序设计", "1", "任选", "100"},
};

// Row by row: required = (3a + 1.75b + 0.25c) / 5, all = (that sum + 2d + e) / 8,
// ticked = (3a + 0.25c + 2d + e) / 6.25, with a to e each course's value on the row's scale.
const std::vector<ScaleRow> kExpected = {
    // (276 + 156.8 + 17.5) / 5, (450.3 + 124 + 100) / 8, (276 + 17.5 + 124 + 100) / 6.25
    {"加权平均分", "90.06", "84.2875", "82.8"},
    // (11.4 + 6.3 + 0.55) / 5, (18.25 + 2 + 4) / 8, (11.4 + 0.55 + 2 + 4) / 6.25
    {"本校绩点", "3.65", "3.03125", "2.872"},
    // (12 + 5.25 + 0.5) / 5, (17.75 + 2 + 4) / 8, (12 + 0.5 + 2 + 4) / 6.25
    {"标准4.0", "3.55", "2.96875", "2.96"},
    // (12 + 7 + 0.75) / 5, (19.75 + 4 + 4) / 8, (12 + 0.75 + 4 + 4) / 6.25
    {"改进4.0(1)", "3.95", "3.46875", "3.32"},
    // (12 + 7 + 0.5) / 5, (19.5 + 4 + 4) / 8, (12 + 0.5 + 4 + 4) / 6.25
    {"改进4.0(2)/WES", "3.9", "3.4375", "3.28"},
    // (12 + 6.475 + 0.5) / 5, (18.975 + 2 + 4) / 8, (12 + 0.5 + 2 + 4) / 6.25
    {"北大4.0", "3.795", "3.121875", "2.96"},
    // (11.64 + 6.6451 + 0.578125) / 5, (18.863225 + 2.585 + 4) / 8,
    // (11.64 + 0.578125 + 2.585 + 4) / 6.25
    {"北大公式", "3.772645", "3.181028125", "3.0085"},
    // (12.9 + 7 + 0.75) / 5, (20.65 + 4.6 + 4.3) / 8, (12.9 + 0.75 + 4.6 + 4.3) / 6.25
    {"加拿大4.3", "4.13", "3.69375", "3.608"},
    // (12 + 6.475 + 0.5) / 5, (18.975 + 2.6 + 4.3) / 8, (12 + 0.5 + 2.6 + 4.3) / 6.25
    {"中科大4.3", "3.795", "3.234375", "3.104"},
    // (12 + 6.475 + 0.675) / 5, (19.15 + 3.4 + 4.3) / 8, (12 + 0.675 + 3.4 + 4.3) / 6.25
    {"上海交大4.3", "3.83", "3.35625", "3.26"},
};

class ScaleTableTest : public ::testing::Test {
 protected:
  ScaleTableTest() {
    grades::PlanPage noPlanPage;
    grades::ExtractGradeRows(support::GradePage(kCourses), [&](const Text& row) {
      if (auto cells = AddCourse(row, totals, noPlanPage)) rows.push_back({*cells, true});
    });
  }

  // What a label shows after its prefix.
  static Text Number(const ResultCaptions& captions, Result result) {
    for (const ResultCaption& c : captions) {
      if (c.result != result) continue;
      for (const ResultPrefix& p : kResultPrefixes) {
        if (p.result == result) return c.caption.substr(p.prefix.size());
      }
    }
    return "(none)";
  }

  GradeTotals totals;
  std::vector<ShownCourse> rows;  // the course list, every row ticked
};

TEST_F(ScaleTableTest, EveryRowFromTheSameCoursesAsTheLabels) {
  ASSERT_EQ(rows.size(), kCourses.size());
  rows[1].ticked = false;
  const std::vector<ScaleRow> table = ScaleTable(totals, rows);
  ASSERT_EQ(table.size(), kExpected.size());
  for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i], kExpected[i]) << i;

  // The labels, recomputed over the same ticks, show the first two rows' numbers.
  const auto captions = UpdateSelectedTotals(totals, rows);
  ASSERT_TRUE(captions);
  const ScaleRow& average = table[0];
  const ScaleRow& gradePoint = table[1];
  EXPECT_EQ(average.required, Number(*captions, Result::RequiredAverage));
  EXPECT_EQ(average.all, Number(*captions, Result::AllAverage));
  EXPECT_EQ(average.ticked, Number(*captions, Result::SelectedAverage));
  EXPECT_EQ(gradePoint.required, Number(*captions, Result::RequiredGradePoint));
  EXPECT_EQ(gradePoint.all, Number(*captions, Result::AllGradePoint));
  EXPECT_EQ(gradePoint.ticked, Number(*captions, Result::SelectedGradePoint));
}

// Where the labels keep their last values, the table says what holds now.
TEST_F(ScaleTableTest, NoTickedCreditsMakeTheTickedColumnNone) {
  for (ShownCourse& row : rows) row.ticked = false;
  for (const ScaleRow& row : ScaleTable(totals, rows)) {
    EXPECT_EQ(row.ticked, "无") << row.caption;
    EXPECT_NE(row.required, "无") << row.caption;
  }
  // A ticked row of no credits divides nothing either.
  // Moved from a Text, not assigned the literal: GCC 12 at -O3 warns falsely (-Wrestrict) there.
  rows[0].cells[kCreditsColumn] = Text("0");
  rows[0].ticked = true;
  for (const ScaleRow& row : ScaleTable(totals, rows)) EXPECT_EQ(row.ticked, "无") << row.caption;
}

TEST(ScaleTable, WithoutRequiredCoursesTheRequiredColumnIsNone) {
  GradeTotals totals;
  grades::PlanPage noPlanPage;
  std::vector<ShownCourse> rows;
  grades::ExtractGradeRows(
      support::GradePage(std::vector<support::FixtureCourse>{{"音乐欣赏", "2", "选修", "95"}}),
      [&](const Text& row) {
        if (auto cells = AddCourse(row, totals, noPlanPage)) {
          rows.push_back({*cells, true});
        }
      });
  const std::vector<ScaleRow> table = ScaleTable(totals, rows);
  ASSERT_EQ(table.size(), 10u);
  for (const ScaleRow& row : table) {
    EXPECT_EQ(row.required, "无") << row.caption;
    EXPECT_EQ(row.all, row.ticked) << row.caption;
  }
  EXPECT_EQ(table[0].all, "95");
  EXPECT_EQ(table[1].all, "4");
  EXPECT_EQ(table.back().all, "4.3");
}

}  // namespace
}  // namespace stats
