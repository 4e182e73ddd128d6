/*
 * Checks SpreadsheetText against a table of cases: each row becomes a line ended by CR LF, its
 * cells are joined by tabs, and each tab, CR or LF inside a cell becomes one space, so "c\r\nd"
 * becomes "c  d".
 */
#include "export/spreadsheet_text.h"

#include <gtest/gtest.h>

namespace report {
namespace {

TEST(SpreadsheetText, OneLinePerRowCellsByTabLinesByCrLf) {
  struct Case {
    const char* name;
    std::vector<TableRow> rows;
    const char* text;
  };
  const Case cases[] = {
      {"nothing", {}, ""},
      {"header and a row",
       {{"选择", "课程名"}, {"是", "高等数学"}},
       "选择\t课程名\r\n是\t高等数学\r\n"},
      {"empty cells keep their place", {{"", "", "x"}}, "\t\tx\r\n"},
      {"tab, CR and LF inside a cell become spaces",
       {{"a\tb", "c\r\nd", "e\nf"}},
       "a b\tc  d\te f\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpreadsheetText(c.rows), text::Text(c.text)) << c.name;
  }
}

}  // namespace
}  // namespace report
