// FindWholeBetweenTags: the first occurrence that fills the content between two tags, blanks
// aside.
#include <cstddef>

#include "text/character_scan.h"
#include "text/text.h"

namespace text {

namespace {

// The length of the blank character that begins at p: 1 for a space, TAB, CR or LF, 2 for the
// full-width space A1 A1; 0 when the character at p is not blank.
std::size_t BlankLength(const Text& text, std::size_t p) {
  const char c = text[p];
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return 1;
  if (c == '\xA1' && p + 1 < text.size() && text[p + 1] == '\xA1') return 2;
  return 0;
}

// Whether the sought text's own characters end with its last byte (no lone high byte at its
// end); a sought text that ends inside a character of the text never stands whole.
bool EndsWithWholeCharacter(const Text& sought) {
  std::size_t p = 0;
  while (p < sought.size()) p += scan::CharacterLength(sought, p);
  return p == sought.size();
}

}  // namespace

// Linear in the text: one walk from the first byte tracks the last character that is not blank,
// and the blanks after an occurrence are read once, since each occurrence ends after the one
// before it.
int32_t FindWholeBetweenTags(const Text& text, const Text& sought) {
  // An empty one would be found at the first byte again and again.
  if (sought.empty() || !EndsWithWholeCharacter(sought)) return -1;
  std::size_t walked = 0;    // where the walk from the first byte has arrived, a character start
  bool afterTagEnd = false;  // the last character before `walked` that is not blank is ">"
  std::size_t blanksFrom = 0, blanksTo = 0;  // [blanksFrom, blanksTo) blank; blanksTo is not
  bool blanksKnown = false;
  for (int32_t at = FindText(text, sought, 1, false); at != -1;) {
    const std::size_t found = static_cast<std::size_t>(at) - 1;
    while (walked < found) {
      const std::size_t blank = BlankLength(text, walked);
      if (blank == 0) afterTagEnd = text[walked] == '>';
      walked += blank != 0 ? blank : scan::CharacterLength(text, walked);
    }
    if (afterTagEnd) {
      const std::size_t end = found + sought.size();
      if (!blanksKnown || end < blanksFrom || end > blanksTo) {
        blanksFrom = blanksTo = end;
        blanksKnown = true;
        while (blanksTo < text.size()) {
          const std::size_t blank = BlankLength(text, blanksTo);
          if (blank == 0) break;
          blanksTo += blank;
        }
      }
      if (blanksTo < text.size() && text[blanksTo] == '<') return at;
    }
    at = FindText(text, sought, at + static_cast<int32_t>(scan::CharacterLength(text, found)),
                  false);
  }
  return -1;
}

}  // namespace text
