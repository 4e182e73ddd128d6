// The character-wise searches and the operations built on them: FindText, FindTextReverse,
// ReplaceSubtext, SplitText and ArrayItem, which reads the items of a split.
#include <algorithm>
#include <limits>

#include "text/character_scan.h"
#include "text/text.h"

namespace text {

using scan::MatchScanner;

int32_t FindText(const Text& text, const Text& sought, int32_t start, bool ignoreCase) {
  const std::size_t begin = start <= 1 ? 0 : static_cast<std::size_t>(start) - 1;
  if (begin >= text.size()) return -1;
  if (sought.empty()) return 1;
  const std::size_t found = MatchScanner(text, sought, ignoreCase).Next(begin);
  return found == MatchScanner::npos ? -1 : static_cast<int32_t>(found + 1);
}

int32_t FindTextReverse(const Text& text, const Text& sought, std::optional<int32_t> start,
                        bool ignoreCase) {
  std::size_t end = text.size();
  if (start.has_value()) {
    if (*start <= 1) return -1;
    end = std::min(end, static_cast<std::size_t>(*start) - 1);
  }
  if (end == 0) return -1;
  if (sought.empty()) return 1;
  // The scan runs over the range and the one byte after it, so a high byte at the end of the
  // range still pairs with its partner; only a high last byte of the text has none. No match can
  // begin at that extra byte. A match must end inside the range, and every later one ends later
  // still.
  const std::string_view scanned(text.data(), std::min(text.size(), end + 1));
  const MatchScanner scanner(scanned, sought, ignoreCase);
  std::size_t last = MatchScanner::npos;
  for (std::size_t found = scanner.Next(0);
       found != MatchScanner::npos && found + sought.size() <= end;
       found = scanner.Next(found + scan::CharacterLength(scanned, found))) {
    last = found;
  }
  return last == MatchScanner::npos ? -1 : static_cast<int32_t>(last + 1);
}

Text ReplaceSubtext(const Text& text, const Text& sought, const Text& replacement, int32_t start,
                    int32_t count, bool caseSensitive) {
  if (text.empty() || sought.empty() || count == 0 ||
      (start > 0 && static_cast<std::size_t>(start) > text.size())) {
    return text;
  }
  const std::size_t n = text.size();
  const std::size_t m = sought.size();
  const std::size_t s = start <= 1 ? 0 : static_cast<std::size_t>(start) - 1;
  const MatchScanner scanner(text, sought, !caseSensitive);

  Text result;
  result.reserve(n);
  result.append(text, 0, s);
  std::size_t from = s;
  int64_t made = 0;
  while (count < 0 || made < count) {
    const std::size_t found = scanner.Next(from);
    if (found == MatchScanner::npos) break;
    result.append(text, from, found - from);
    result.append(replacement);
    from = found + m;
    ++made;
  }
  std::size_t end = n;
  if (count >= 0 && made == count) {
    // Enough replacements: the rest is copied as it is.
  } else if (m == 1 && from < n && scan::IsHigh(text[n - 1]) &&
             scan::BeginsCharacter(text, from, n - 1)) {
    // The scan reached a high last byte that has no partner: it is dropped. A tail shorter than
    // sought is never reached by the scan and stays.
    end = n - 1;
  }
  result.append(text, from, end - from);
  return result;
}

TextArray SplitText(const Text& text, const Text& delimiter, std::optional<int32_t> maxCount) {
  const std::size_t limit = maxCount.has_value() ? static_cast<std::size_t>(std::max(*maxCount, 0))
                                                 : std::numeric_limits<std::size_t>::max();
  TextArray items;
  if (text.empty() || limit == 0) return items;
  if (delimiter.empty()) {
    items.push_back(text);
    return items;
  }
  const MatchScanner scanner(text, delimiter, false);
  std::size_t itemStart = 0;
  while (items.size() < limit) {
    const std::size_t found = scanner.Next(itemStart);
    if (found == MatchScanner::npos) {
      if (itemStart < text.size()) items.push_back(text.substr(itemStart));
      break;
    }
    items.push_back(text.substr(itemStart, found - itemStart));
    itemStart = found + delimiter.size();
  }
  return items;
}

const Text& ArrayItem(const TextArray& array, int32_t i) {
  // Every index the program reads is a constant from 1 on; one below is stopped the same way
  // rather than read out of bounds.
  if (i < 1 || static_cast<std::size_t>(i) > array.size()) {
    StopWithError(1, "数组成员引用下标超出定义范围");
  }
  return array[static_cast<std::size_t>(i) - 1];
}

}  // namespace text
