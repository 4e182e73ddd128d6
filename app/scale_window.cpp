// The 绩点换算 window: the averages on every scale, over the courses of the six labels and over
// the rows ticked as it opens, and its buttons.
#include <iterator>

#include "app/program.h"
#include "app/program_texts.h"
#include "export/spreadsheet_text.h"

namespace app {

namespace {

report::TableRow CellsOf(const stats::ScaleRow& row) {
  return {row.caption, row.required, row.all, row.ticked};
}

}  // namespace

void Program::ShowScales() {
  shell_.LoadWindow(ui::Window::Scale);
}

void Program::ScaleWindowCreated() {
  scaleRows_ = stats::ScaleTable(totals_, ShownCourses());
  std::vector<ui::Shell::ListRow> rows;
  for (const stats::ScaleRow& row : scaleRows_) rows.push_back(CellsOf(row));
  shell_.FillList(ui::Window::Scale, text::Text(ui::kScaleList), rows);
}

void Program::CopyScaleTable() {
  std::vector<report::TableRow> table{{std::begin(kScaleTableHeader), std::end(kScaleTableHeader)}};
  for (const stats::ScaleRow& row : scaleRows_) table.push_back(CellsOf(row));
  shell_.CopyToClipboard(report::SpreadsheetText(table));
}

void Program::CloseScaleWindow() {
  shell_.CloseWindow(ui::Window::Scale);
}

}  // namespace app
