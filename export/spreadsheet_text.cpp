#include "export/spreadsheet_text.h"

namespace report {

text::Text SpreadsheetText(std::span<const TableRow> rows) {
  text::Text lines;
  for (const TableRow& row : rows) {
    for (size_t cell = 0; cell < row.size(); ++cell) {
      if (cell > 0) lines += '\t';
      for (char byte : row[cell]) {
        // Only ASCII bytes are control characters here: a GBK trail byte is never below 0x40.
        lines += (byte == '\t' || byte == '\r' || byte == '\n') ? ' ' : byte;
      }
    }
    lines += "\r\n";
  }
  return lines;
}

}  // namespace report
