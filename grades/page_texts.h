// Fixed texts of the server's pages that both grade parsers rely on. They are constants of the
// compiled program (GBK bytes, as every literal of the program), so no order of initialisation
// can meet them empty; text::Text(kCenterCellTag) makes a Text of one where a Text is needed.
#pragma once

#include <string_view>

namespace grades {

// The opening tag of every cell the parsers read, on the grade page and on the plan page.
inline constexpr std::string_view kCenterCellTag = "<td align=\"center\">";

// Lines of a cell or row: the pages are written with CR LF.
inline constexpr std::string_view kLineSeparator = "\r\n";

}  // namespace grades
