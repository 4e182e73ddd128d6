/*
 * The university's grade point of a score, through the shared scale table.
 */
#include "stats/grade_point.h"

#include "stats/gpa_scales.h"

namespace stats {

double GradePoint(double score) {
  return ScalePoint(kUniversityScale, score);
}

}  // namespace stats
