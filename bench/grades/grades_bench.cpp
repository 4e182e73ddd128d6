// Parsing a grade page into the course list's rows: the rate in courses per second must not fall as
// the page grows, since every step is meant to be linear in the page.
#include <benchmark/benchmark.h>

#include <vector>

#include "grades/grade_page.h"
#include "stats/course_entry.h"
#include "tests/support/grade_fixtures.h"

namespace {

using text::Text;

const Text kPlanEntryPath = "gradeLnAllAction.do?type=ln&oper=lnjhqk";
const Text kPlanEntryPage = "<iframe src=\"plan.jsp\"></iframe>";

// A page of n courses; every tenth is graded with a word that the plan page resolves.
Text SyntheticPage(int courses) {
  static const char* const kScores[] = {"85", "92", "67.5", "74", "100", "58", "81", "90", "66"};
  std::vector<support::FixtureCourse> list;
  list.reserve(static_cast<size_t>(courses));
  for (int i = 0; i < courses; ++i) {
    const Text score = i % 10 == 9 ? "良好" : kScores[i % 9];
    list.push_back({"课程" + text::NumberToText(i), i % 4 == 0 ? "2.5" : "3",
                    i % 3 == 0 ? "选修" : "必修", score, text::NumberToText(10000000 + i)});
  }
  return support::GradePage(list);
}

void ParseGradePage(benchmark::State& state) {
  const int courses = static_cast<int>(state.range(0));
  const Text page = SyntheticPage(courses);
  const Text planPage = support::PlanPage({{"其他课程", "2", "88"}});
  for (auto _ : state) {
    std::vector<stats::CourseCells> list;
    stats::GradeTotals totals;
    // The fetches answer from memory: the plan page costs one copy per page parsed.
    grades::PlanPage plan(
        [&](const Text& path) { return path == kPlanEntryPath ? kPlanEntryPage : planPage; });
    grades::ExtractGradeRows(page, [&](const Text& row) {
      if (auto cells = stats::AddCourse(row, totals, plan)) list.push_back(std::move(*cells));
    });
    if (static_cast<int>(list.size()) != courses) state.SkipWithError("courses lost");
    benchmark::DoNotOptimize(totals);
  }
  state.SetItemsProcessed(state.iterations() * courses);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
}
BENCHMARK(ParseGradePage)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One row of n bytes, nearly all markup: removing one tag at a time and searching again from the
// first byte would take time growing with the square of the row.
void CleanTagHeavyRow(benchmark::State& state) {
  Text row;
  while (static_cast<int64_t>(row.size()) < state.range(0)) row += "<b>成绩</b>&nbsp; \r\n";
  row += "<unclosed";
  for (auto _ : state) benchmark::DoNotOptimize(grades::CleanGradeRow(row));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(row.size()));
}
BENCHMARK(CleanTagHeavyRow)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// A plan page of n courses whose names all hold the looked-up name, followed by the one cell
// where it stands whole: every occurrence before it is looked at once, so the rate in bytes per
// second must not fall as the page grows.
void ResolveAfterManyPartialNames(benchmark::State& state) {
  std::vector<support::FixturePlanCourse> courses;
  for (int64_t i = 0; i < state.range(0); ++i) courses.push_back({"高等数学", "4", "95"});
  courses.push_back({"数学", "3", "83"});
  const Text planPage = support::PlanPage(courses);
  for (auto _ : state) {
    grades::PlanPage plan(
        [&](const Text& path) { return path == kPlanEntryPath ? kPlanEntryPage : planPage; });
    if (plan.ResolveZeroScore("数学", "良好") != 83) state.SkipWithError("wrong cell");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(planPage.size()));
}
BENCHMARK(ResolveAfterManyPartialNames)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
