#include "grades/plan_page.h"

#include <optional>
#include <string_view>
#include <utility>

#include "grades/page_texts.h"
#include "text/tolerance.h"

namespace grades {

namespace {

using text::Text;

constexpr std::string_view kPlanEntryPath = "gradeLnAllAction.do?type=ln&oper=lnjhqk";
constexpr std::string_view kSourceOpening = "src=\"";
constexpr std::string_view kCellEnd = "</td>";

// The number on the second line of the second centre cell after the course's name, or 0 when the
// page lacks the name, the cells or the line.
double PlanPageNumber(const Text& page, const Text& name) {
  if (name.empty()) return 0;  // an empty name would match the start of any page
  int32_t at = text::FindWholeBetweenTags(page, name);
  if (at == -1) at = text::FindText(page, name, 1, false);
  if (at == -1) return 0;
  const Text cellTag(kCenterCellTag);
  const int32_t tagLength = text::TextLength(cellTag);
  const int32_t first = text::FindText(page, cellTag, at + text::TextLength(name), false);
  if (first == -1) return 0;
  const int32_t second = text::FindText(page, cellTag, first + tagLength, false);
  if (second == -1) return 0;
  const int32_t valueStart = second + tagLength;
  const int32_t valueEnd = text::FindText(page, Text(kCellEnd), valueStart, false);
  if (valueEnd == -1) return 0;
  const Text cell = text::RemoveAllSpaces(text::MidText(page, valueStart, valueEnd - valueStart));
  const text::TextArray lines = text::SplitText(cell, Text(kLineSeparator));
  if (lines.size() < 2) return 0;
  return text::ToNumber(text::ArrayItem(lines, 2));
}

// The score a grading word stands for, or nullopt for any other word.
std::optional<double> GradingWordScore(const Text& scoreLine) {
  const Text firstCharacter = text::LeftText(scoreLine, 2);
  if (text::TextEquals(firstCharacter, "优")) return 90;
  if (text::TextEquals(firstCharacter, "良")) return 80;
  if (text::TextEquals(firstCharacter, "中")) return 70;
  if (text::TextEquals(scoreLine, "及格")) return 60;
  return std::nullopt;
}

}  // namespace

PlanPage::PlanPage(PageFetcher fetch) : fetch_(std::move(fetch)) {}

void PlanPage::LoadPlanPage() {
  text_.clear();
  if (!fetch_) return;
  const Text entry = fetch_(Text(kPlanEntryPath));
  const Text opening(kSourceOpening);
  const int32_t source = text::FindTextReverse(entry, opening, std::nullopt, false);
  if (source == -1) return;
  const int32_t start = source + text::TextLength(opening);
  const int32_t end = text::FindText(entry, "\"", start, false);
  if (end == -1) return;
  const Text path = text::MidText(entry, start, end - start);
  if (path.empty()) return;  // the root page is no plan page
  text_ = fetch_(path);
}

void PlanPage::Release() {
  Text().swap(text_);
}

double PlanPage::ResolveZeroScore(const Text& name, const Text& scoreLine) {
  if (text_.empty()) LoadPlanPage();
  const double number = PlanPageNumber(text_, name);
  if (!text::IsZero(number)) return number;
  return GradingWordScore(scoreLine).value_or(number);
}

}  // namespace grades
