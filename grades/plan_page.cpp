#include "grades/plan_page.h"

#include <cstddef>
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

bool IsHigh(char c) {
  return static_cast<unsigned char>(c) >= 0x80;
}

// The length of the character that begins at p, by the texts' rule: 2 for a high byte.
std::size_t CharacterLength(const Text& page, std::size_t p) {
  return IsHigh(page[p]) ? 2 : 1;
}

// The length of the blank character that begins at p: 1 for a space, TAB, CR or LF, 2 for the
// full-width space A1 A1; 0 when the character at p is not blank.
std::size_t BlankLength(const Text& page, std::size_t p) {
  const char c = page[p];
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return 1;
  if (c == '\xA1' && p + 1 < page.size() && page[p + 1] == '\xA1') return 2;
  return 0;
}

// Whether the name's own characters end with its last byte (no lone high byte at its end); a
// name that ends inside a character of the page never stands whole.
bool EndsWithWholeCharacter(const Text& name) {
  std::size_t p = 0;
  while (p < name.size()) p += CharacterLength(name, p);
  return p == name.size();
}

// The position (1-based) of the first occurrence of the name that stands whole in its cell: the
// last character before it that is not blank is ">", and the first one after it that is not blank
// is "<"; -1 when no occurrence does. The occurrences are those FindText meets, at the
// beginnings of the page's characters. Linear in the page: one walk from the first byte tracks
// the last character that is not blank, and the blanks after an occurrence are read once, since
// each occurrence ends after the one before it.
int32_t FindWholeInCell(const Text& page, const Text& name) {
  if (!EndsWithWholeCharacter(name)) return -1;
  std::size_t walked = 0;    // where the walk from the first byte has arrived, a character start
  bool afterTagEnd = false;  // the last character before `walked` that is not blank is ">"
  std::size_t blanksFrom = 0, blanksTo = 0;  // [blanksFrom, blanksTo) blank; blanksTo is not
  bool blanksKnown = false;
  for (int32_t at = text::FindText(page, name, 1, false); at != -1;) {
    const std::size_t found = static_cast<std::size_t>(at) - 1;
    while (walked < found) {
      const std::size_t blank = BlankLength(page, walked);
      if (blank == 0) afterTagEnd = page[walked] == '>';
      walked += blank != 0 ? blank : CharacterLength(page, walked);
    }
    if (afterTagEnd) {
      const std::size_t end = found + name.size();
      if (!blanksKnown || end < blanksFrom || end > blanksTo) {
        blanksFrom = blanksTo = end;
        blanksKnown = true;
        while (blanksTo < page.size()) {
          const std::size_t blank = BlankLength(page, blanksTo);
          if (blank == 0) break;
          blanksTo += blank;
        }
      }
      if (blanksTo < page.size() && page[blanksTo] == '<') return at;
    }
    at = text::FindText(page, name, at + static_cast<int32_t>(CharacterLength(page, found)), false);
  }
  return -1;
}

// The number on the second line of the second centre cell after the course's name, or 0 when the
// page lacks the name, the cells or the line.
double PlanPageNumber(const Text& page, const Text& name) {
  if (name.empty()) return 0;  // an empty name would match the start of any page
  int32_t at = FindWholeInCell(page, name);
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

double PlanPage::ResolveZeroScore(const Text& name, const Text& scoreLine) {
  if (text_.empty()) LoadPlanPage();
  const double number = PlanPageNumber(text_, name);
  if (!text::IsZero(number)) return number;
  return GradingWordScore(scoreLine).value_or(number);
}

}  // namespace grades
