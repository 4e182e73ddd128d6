// Tables copied to the clipboard as a spreadsheet takes them: one line per row, cells separated
// by TAB, every line ended by CR LF.
#pragma once

#include <span>
#include <vector>

#include "text/text.h"

namespace report {

using TableRow = std::vector<text::Text>;

// The rows as tab-separated lines. A TAB, CR or LF inside a cell is written as a space, so a
// pasted cell never splits into two. {{"a", "b\tc"}} gives "a\tb c\r\n".
text::Text SpreadsheetText(std::span<const TableRow> rows);

}  // namespace report
