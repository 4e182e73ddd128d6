// The six results: the selected ones from the rows as the list shows them, the captions of all.
#include "stats/statistics_display.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace stats {
namespace {

using text::Text;

// One course row as the list shows it, all cells as text.
struct ListedCourse {
  Text credits, score, gradePoint;
  bool ticked;
};

// The course name and kind are fixed; only credits, score, grade point and the tick vary.
std::vector<ShownCourse> List(const std::vector<ListedCourse>& courses) {
  std::vector<ShownCourse> rows;
  for (const ListedCourse& c : courses) {
    rows.push_back({{"课程", "必修", c.credits, c.score, c.gradePoint}, c.ticked});
  }
  return rows;
}

// A result with no caption reads as "(none)", so a missing one fails the comparison.
Text CaptionOf(const ResultCaptions& captions, Result result) {
  for (const ResultCaption& c : captions) {
    if (c.result == result) return c.caption;
  }
  return "(none)";
}

// The totals of the two courses below, both required.
GradeTotals TwoRequiredCourses() {
  // The sums are set directly rather than through Add: 5 credits, 410 score points, 15.8 grade
  // points, matching the first two rows listed in the tests.
  GradeTotals totals;
  totals.required.credits = 5;
  totals.required.scoreSum = 3 * 90 + 2 * 70;
  totals.required.pointSum = 3 * 3.8 + 2 * 2.2;
  return totals;
}

TEST(UpdateSelectedTotals, WeightsTheTickedRowsByTheirCredits) {
  GradeTotals totals = TwoRequiredCourses();
  // The unticked 4-credit row is left out: (3 x 90 + 2 x 70) / 5 = 82 and (11.4 + 4.4) / 5 = 3.16.
  const auto captions = UpdateSelectedTotals(
      totals, List({{"3", "90", "3.8", true}, {"2", "70", "2.2", true}, {"4", "60", "1", false}}));
  ASSERT_TRUE(captions);
  EXPECT_EQ(CaptionOf(*captions, Result::SelectedAverage), "选择科目加权平均分：82");
  EXPECT_EQ(CaptionOf(*captions, Result::SelectedGradePoint), "选择科目加权学分绩点：3.16");
  // The selected results are also stored in the totals.
  EXPECT_EQ(totals.selectedAverage, 82);
  EXPECT_DOUBLE_EQ(totals.selectedGradePoint, 3.16);
}

TEST(UpdateSelectedTotals, GivesTheSixCaptionsInTheOrderTheyAreWritten) {
  GradeTotals totals = TwoRequiredCourses();
  totals.other.credits = 1;
  totals.other.scoreSum = 95;
  totals.other.pointSum = 4;
  // All courses: (410 + 95) / 6 = 84.1666..., cut to 13 significant digits, and (15.8 + 4) / 6 =
  // 3.3.
  const auto captions =
      UpdateSelectedTotals(totals, List({{"3", "90", "3.8", true}, {"2", "70", "2.2", true}}));
  const ResultCaptions expected = {{
      {Result::RequiredAverage, "您的必修加权平均分：82"},
      {Result::RequiredGradePoint, "您的必修加权学分绩点：3.16"},
      {Result::AllAverage, "您的全科加权平均分：84.16666666667"},
      {Result::AllGradePoint, "您的全科加权学分绩点：3.3"},
      {Result::SelectedAverage, "选择科目加权平均分：82"},
      {Result::SelectedGradePoint, "选择科目加权学分绩点：3.16"},
  }};
  EXPECT_EQ(captions, expected);
}

TEST(UpdateSelectedTotals, ShowsThirteenSignificantDigits) {
  GradeTotals totals;
  const auto captions =
      UpdateSelectedTotals(totals, List({{"1", "90", "3.8", true}, {"2", "80", "3.2", true}}));
  ASSERT_TRUE(captions);
  // (90 + 2 x 80) / 3 = 83.333..., 2 digits before the point and 11 after; the grade point (3.8 +
  // 6.4) / 3 = 3.4.
  EXPECT_EQ(CaptionOf(*captions, Result::SelectedAverage), "选择科目加权平均分：83.33333333333");
  EXPECT_EQ(CaptionOf(*captions, Result::SelectedGradePoint), "选择科目加权学分绩点：3.4");
}

TEST(UpdateSelectedTotals, ReadsTheRowsAsTheListShowsThem) {
  // Full-width digits and a trailing word in a cell read as the number they start with.
  GradeTotals totals;
  // "２" reads as 2 credits and "８５分" as 85, so the one course averages 85.
  const auto captions = UpdateSelectedTotals(totals, List({{"２", "８５分", "3.6", true}}));
  ASSERT_TRUE(captions);
  EXPECT_EQ(CaptionOf(*captions, Result::SelectedAverage), "选择科目加权平均分：85");
}

TEST(UpdateSelectedTotals, GivesNothingWithoutTickedCredits) {
  // The second list has a positive but tiny credit total, which also counts as none.
  const std::vector<ListedCourse> lists[] = {
      {{"3", "90", "3.8", false}, {"2", "70", "2.2", false}},         // nothing ticked
      {{"0", "90", "3.8", true}, {"0.00000005", "70", "2.2", true}},  // ticked, no credits
      {},                                                             // an empty list
  };
  for (const std::vector<ListedCourse>& list : lists) {
    GradeTotals totals = TwoRequiredCourses();
    // Preset values that must survive an update giving no result.
    totals.selectedAverage = 77;
    totals.selectedGradePoint = 2.7;
    EXPECT_EQ(UpdateSelectedTotals(totals, List(list)), std::nullopt);
    EXPECT_EQ(totals.selectedAverage, 77);
    EXPECT_EQ(totals.selectedGradePoint, 2.7);
  }
}

TEST(UpdateSelectedTotals, UntickingEverythingKeepsTheLastResults) {
  GradeTotals totals = TwoRequiredCourses();
  std::vector<ShownCourse> rows = List({{"3", "90", "3.8", true}, {"2", "70", "2.2", true}});
  rows[0].ticked = false;
  const auto captions = UpdateSelectedTotals(totals, rows);
  ASSERT_TRUE(captions);
  // Only the 2-credit row of 70 and 2.2 is left ticked.
  EXPECT_EQ(CaptionOf(*captions, Result::SelectedAverage), "选择科目加权平均分：70");
  rows[1].ticked = false;
  EXPECT_EQ(UpdateSelectedTotals(totals, rows), std::nullopt);
  // The values of the last update with credits stay stored.
  EXPECT_EQ(totals.selectedAverage, 70);
  EXPECT_EQ(totals.selectedGradePoint, 2.2);
}

TEST(ShowTotals, QuotientWithoutCreditsShowsNone) {
  GradeTotals noRequired;  // only other courses
  noRequired.other.credits = 2;
  noRequired.other.scoreSum = 150;
  noRequired.other.pointSum = 5.4;
  noRequired.selectedAverage = 75;
  noRequired.selectedGradePoint = 2.7;
  // With no required credits the required quotients show 无 and all courses come from the other
  // sums: 150 / 2 = 75, 5.4 / 2 = 2.7.
  ResultCaptions captions = ShowTotals(noRequired);
  EXPECT_EQ(CaptionOf(captions, Result::RequiredAverage), "您的必修加权平均分：无");
  EXPECT_EQ(CaptionOf(captions, Result::RequiredGradePoint), "您的必修加权学分绩点：无");
  EXPECT_EQ(CaptionOf(captions, Result::AllAverage), "您的全科加权平均分：75");
  EXPECT_EQ(CaptionOf(captions, Result::AllGradePoint), "您的全科加权学分绩点：2.7");

  captions = ShowTotals(GradeTotals{});  // no credits at all
  EXPECT_EQ(CaptionOf(captions, Result::RequiredAverage), "您的必修加权平均分：无");
  EXPECT_EQ(CaptionOf(captions, Result::RequiredGradePoint), "您的必修加权学分绩点：无");
  EXPECT_EQ(CaptionOf(captions, Result::AllAverage), "您的全科加权平均分：无");
  EXPECT_EQ(CaptionOf(captions, Result::AllGradePoint), "您的全科加权学分绩点：无");
  // The selected caption shows the stored value, here the default 0, not 无.
  EXPECT_EQ(CaptionOf(captions, Result::SelectedAverage), "选择科目加权平均分：0");
}

TEST(ResultText, NumbersAndNonNumbers) {
  EXPECT_EQ(ResultText(82), "82");
  EXPECT_EQ(ResultText(0), "0");
  // Every non-finite value shows 无, while 0 stays a number.
  EXPECT_EQ(ResultText(std::numeric_limits<double>::quiet_NaN()), "无");
  EXPECT_EQ(ResultText(std::numeric_limits<double>::infinity()), "无");
  EXPECT_EQ(ResultText(-std::numeric_limits<double>::infinity()), "无");
}

}  // namespace
}  // namespace stats
