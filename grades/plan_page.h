// The plan-completion page: where a course graded with a word finds its numeric score.
#pragma once

#include <functional>

#include "text/text.h"

namespace grades {

// Fetches a server page by its path relative to the server's base; the empty text on failure.
using PageFetcher = std::function<text::Text(const text::Text& relativePath)>;

// The plan page of one run, behind its one door, the lookup. The first lookup fetches the entry
// page and then the page named by its last src attribute, and the page is kept for every later
// lookup: it is loaded once while it is not empty. A load that leaves it empty (a failed fetch,
// an entry page without a usable src attribute, which would otherwise fetch the server's root
// page in its place) is tried again by the next lookup. Nothing else loads it, and only Release
// wipes it.
class PlanPage {
 public:
  // Without a fetch nothing is ever loaded, and every lookup finds no number on the page.
  explicit PlanPage(PageFetcher fetch = {});

  // The score of a course whose score line reads as zero: the number on the second line of the
  // second centre cell after the course's name on the plan page, else the score of the grading
  // word in the score line (优… 90, 良… 80, 中… 70, exactly 及格 60), else 0. The name is taken
  // where it stands whole in its cell (after a ">" and before a "<" with nothing but spaces,
  // tabs, CR, LF and full-width spaces between), so 数学 is not read from the row of 高等数学;
  // only where it stands whole nowhere does its first occurrence count. A course the plan page
  // lacks, an empty name, or a cell without a second line has no number there.
  double ResolveZeroScore(const text::Text& name, const text::Text& scoreLine);

  // The page as loaded so far; empty before the first load and after a failed one.
  const text::Text& PageText() const { return text_; }

  // Frees the page text, for the program's exit routine. The fetch is kept: the exit routine may
  // run inside a lookup's own fetch, which must not be destroyed under it. A later lookup loads
  // the page again.
  void Release();

 private:
  // Fetches the entry page, then the page its last src attribute names, into the page text.
  void LoadPlanPage();

  PageFetcher fetch_;
  text::Text text_;
};

}  // namespace grades
