// The letter-grade lookup: PlanPage::ResolveZeroScore for an arbitrary course name and score line
// on an arbitrary plan page. Input: name, score line, entry page and plan page, separated by zero
// bytes; the fetch answers the entry path with the entry page and every other path with the plan
// page.
//
// Checked: the score is never NaN; a score of zero leaves no grading word unused; a course the
// plan page lacks gets exactly the grading word's score or 0; one load is the entry page and at
// most the page it names, and the plan text is that page's; a second lookup gives the same score
// and fetches nothing once the plan page is there; a lookup on the plan text alone agrees; and
// where the name stands whole in a cell (a plain reading of the rule below), the page cut to
// begin at the ">" before the first such occurrence gives the same score, so that occurrence
// decided.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "grades/plan_page.h"
#include "text/tolerance.h"

namespace {

using text::Text;

const Text kEntryPath = "gradeLnAllAction.do?type=ln&oper=lnjhqk";

// The score of the grading word that opens the score line (优, 良, 中) or is the whole line (及格).
std::optional<double> WordScore(const Text& line) {
  const Text first = line.substr(0, 2);
  if (first == "优") return 90;
  if (first == "良") return 80;
  if (first == "中") return 70;
  if (line == "及格") return 60;
  return std::nullopt;
}

// The character starts (0-based) of text, by the texts' rule.
std::vector<std::size_t> CharacterStarts(const Text& text) {
  std::vector<std::size_t> starts;
  fuzz::ForEachCharacter(text, [&](std::size_t i) { starts.push_back(i); });
  return starts;
}

bool IsBlankAt(const Text& text, std::size_t i) {
  const char c = text[i];
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' ||
         (c == '\xA1' && i + 1 < text.size() && text[i + 1] == '\xA1');
}

// The position of the ">" before the first occurrence of name that stands whole: at a character
// start, ending at a character start (or the text's end), the last character before it that is
// not blank is ">" and the first one after it that is not blank is "<". Read plainly, character
// by character, without regard to time.
std::optional<std::size_t> TagEndBeforeFirstWhole(const Text& page, const Text& name) {
  if (name.empty()) return std::nullopt;
  const std::vector<std::size_t> starts = CharacterStarts(page);
  const auto isStart = [&](std::size_t p) {
    return p == page.size() || std::binary_search(starts.begin(), starts.end(), p);
  };
  std::optional<std::size_t> before;  // the last character before starts[k] that is not blank
  for (std::size_t k = 0; k < starts.size(); ++k) {
    if (k > 0 && !IsBlankAt(page, starts[k - 1])) before = starts[k - 1];
    const std::size_t at = starts[k];
    if (page.compare(at, name.size(), name) != 0 || !isStart(at + name.size())) continue;
    if (!before || page[*before] != '>') continue;
    std::size_t after = k;
    while (after < starts.size() && starts[after] < at + name.size()) ++after;
    while (after < starts.size() && IsBlankAt(page, starts[after])) ++after;
    if (after < starts.size() && page[starts[after]] == '<') return before;
  }
  return std::nullopt;
}

// A plan page of the given text, fetched through an entry page that names it.
grades::PlanPage PlanOfText(const Text& planText) {
  return grades::PlanPage([planText](const Text& path) {
    return path == kEntryPath ? Text("<iframe src=\"plan.jsp\">") : planText;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<Text> input = fuzz::InputTexts(data, size, 4);
  const Text& name = input[0];
  const Text& scoreLine = input[1];
  const Text& entryPage = input[2];
  const Text& planPage = input[3];

  std::vector<Text> fetched;
  grades::PlanPage plan([&](const Text& path) {
    fetched.push_back(path);
    return path == kEntryPath ? entryPage : planPage;
  });

  const double score = plan.ResolveZeroScore(name, scoreLine);
  const std::string context = "name " + fuzz::Shown(name) + ", score line " +
                              fuzz::Shown(scoreLine) + ": " + fuzz::Shown(score);
  const std::optional<double> word = WordScore(scoreLine);
  const Text& planText = plan.PageText();

  FUZZ_CHECK(!std::isnan(score), context);
  FUZZ_CHECK(!text::IsZero(score) || !word, context);
  if (name.empty() || planText.find(name) == Text::npos) {
    FUZZ_CHECK(fuzz::SameBits(score, word.value_or(0.0)), context);
  }

  FUZZ_CHECK(fetched.size() == 1 || fetched.size() == 2,
             std::to_string(fetched.size()) + " fetches");
  FUZZ_CHECK(fetched[0] == kEntryPath, fuzz::Shown(fetched[0]));
  if (fetched.size() == 2) {
    FUZZ_CHECK(!fetched[1].empty(), "the empty path was fetched");
    FUZZ_CHECK(planText == (fetched[1] == kEntryPath ? entryPage : planPage), context);
  } else {
    FUZZ_CHECK(planText.empty(), "a plan text without its fetch: " + fuzz::Shown(planText));
  }

  const std::size_t fetchesBefore = fetched.size();
  const double again = plan.ResolveZeroScore(name, scoreLine);
  FUZZ_CHECK(fuzz::SameBits(again, score), context + ", then " + fuzz::Shown(again));
  if (planText.empty()) return 0;
  FUZZ_CHECK(fetched.size() == fetchesBefore, "fetched again with the plan page loaded");

  grades::PlanPage onText = PlanOfText(planText);
  const double scoreOnText = onText.ResolveZeroScore(name, scoreLine);
  FUZZ_CHECK(fuzz::SameBits(scoreOnText, score),
             context + ", on the text " + fuzz::Shown(scoreOnText));

  if (const std::optional<std::size_t> tagEnd = TagEndBeforeFirstWhole(planText, name)) {
    grades::PlanPage fromCell = PlanOfText(planText.substr(*tagEnd));
    const double scoreFromCell = fromCell.ResolveZeroScore(name, scoreLine);
    FUZZ_CHECK(fuzz::SameBits(scoreFromCell, score), context + ", from the whole one's cell at " +
                                                         std::to_string(*tagEnd) + " " +
                                                         fuzz::Shown(scoreFromCell));
  }
  return 0;
}
