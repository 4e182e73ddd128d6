/*
 * A QTreeWidget used as a flat table whose cells keep the program's bytes beside the text they
 * show, with an optional check box in column 0 of each row. The program's changes (AppendRow,
 * SetCell, SetTicked, RemoveAllRows) run inside a ProgramChange guard that raises programChanges_,
 * so the itemChanged handler forwards only the student's toggles to onToggled. CheckBoxDelegate
 * turns right clicks into left ones so they toggle the box. contextMenuEvent asks CheckBoxRect,
 * which asks the delegate, whether the click hit a box before raising onContextMenu. Keyboard
 * requests go through ContextMenuFromKeyboard, which opens the menu under the current row.
 */
#include "ui/qt/course_list.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include "ui/qt/gbk.h"

namespace ui {
namespace {

// Each cell keeps the bytes the program put in, so a read gives them back unchanged.
constexpr int kBytesRole = Qt::UserRole;

// Qt toggles a check box on a left click only; a right click on the box toggles it too.
class CheckBoxDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Fills the option for this index first so it carries the row's check indicator; a cell without
  // one gives an empty rect, which contains no point.
  QRect CheckRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem itemOption(option);
    initStyleOption(&itemOption, index);
    if (!itemOption.features.testFlag(QStyleOptionViewItem::HasCheckIndicator)) return {};
    const QWidget* widget = option.widget;
    // Without a view widget the application style measures the indicator.
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &itemOption, widget);
  }

  // A right press, release or double click is replayed as the same event with the left button,
  // keeping position, modifiers and device, so the stock handling toggles the box as for a left
  // click.
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    const auto type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
        type == QEvent::MouseButtonDblClick) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) {
        QMouseEvent asLeft(type, mouse->position(), mouse->scenePosition(), mouse->globalPosition(),
                           Qt::LeftButton, Qt::LeftButton, mouse->modifiers(),
                           mouse->pointingDevice());
        return QStyledItemDelegate::editorEvent(&asLeft, model, option, index);
      }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
  }
};

}  // namespace

// Nested guards add up, and itemChanged stays silent until the outermost one ends: AppendRow's
// guard plus the one in SetCell gives 2, and back to 0 after both.
class CourseList::ProgramChange {
 public:
  explicit ProgramChange(CourseList& list) : list_(list) { ++list_.programChanges_; }
  ~ProgramChange() { --list_.programChanges_; }
  ProgramChange(const ProgramChange&) = delete;
  ProgramChange& operator=(const ProgramChange&) = delete;

 private:
  CourseList& list_;
};

CourseList::CourseList(QWidget* parent, const ControlForm& form)
    : QTreeWidget(parent),
      rowCheckBoxes_(form.rowCheckBoxes),
      contextMenu_(!form.contextMenu.empty()) {
  setItemDelegate(new CheckBoxDelegate(this));
  // One column per form column, in order; titles are converted from GBK and widths set by index.
  setColumnCount(static_cast<int>(form.columns.size()));
  QStringList titles;
  for (const ColumnForm& column : form.columns) titles << GbkToQString(text::Text(column.title));
  setHeaderLabels(titles);
  int index = 0;
  for (const ColumnForm& column : form.columns) setColumnWidth(index++, column.width);

  // A fixed header: no sorting, moving or click highlighting.
  QHeaderView* head = header();
  head->setStretchLastSection(false);
  head->setSectionsClickable(false);
  head->setSectionsMovable(false);
  head->setSortIndicatorShown(false);
  head->setHighlightSections(false);
  // The header's own context menu request would reach the list as the list's.
  head->setContextMenuPolicy(Qt::PreventContextMenu);
  head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setSortingEnabled(false);

  // Flat rows with whole-row single selection and no in-place editing.
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setExpandsOnDoubleClick(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setAllColumnsShowFocus(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTextElideMode(Qt::ElideRight);

  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::white);
  colours.setColor(QPalette::Text, Qt::black);
  setPalette(colours);

  // itemChanged fires for text and check changes alike; only column 0 changes made outside any
  // guard reach onToggled, as the row index and 1 for ticked, 0 otherwise.
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (programChanges_ > 0 || column != 0 || !onToggled) return;
    onToggled(indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked ? 1 : 0);
  });
}

int CourseList::RowCount() const {
  return topLevelItemCount();
}

// New rows start unticked when the list has boxes; the index returned is that of the new last row.
int CourseList::AppendRow(const text::Text& firstColumn) {
  ProgramChange change(*this);
  auto* item = new QTreeWidgetItem;
  if (rowCheckBoxes_) {
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
  } else {
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  }
  for (int column = 0; column < columnCount(); ++column) {
    item->setTextAlignment(column, Qt::AlignLeft | Qt::AlignVCenter);
  }
  addTopLevelItem(item);
  SetCell(topLevelItemCount() - 1, 0, firstColumn);
  return topLevelItemCount() - 1;
}

void CourseList::SetCell(int row, int column, const text::Text& value) {
  QTreeWidgetItem* item = topLevelItem(row);
  // An out-of-range row or column changes nothing.
  if (item == nullptr || column < 0 || column >= columnCount()) return;
  ProgramChange change(*this);
  item->setText(column, GbkToQString(value));
  // The bytes are kept beside the shown text, so Cell returns them rather than a conversion back
  // from the display.
  item->setData(column, kBytesRole, QByteArray(value.data(), static_cast<qsizetype>(value.size())));
}

text::Text CourseList::Cell(int row, int column) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  if (item == nullptr || column < 0 || column >= columnCount()) return {};
  // A cell never set, such as a new row's later columns, holds no bytes and reads as empty.
  return item->data(column, kBytesRole).toByteArray().toStdString();
}

void CourseList::SetTicked(int row, bool ticked) {
  QTreeWidgetItem* item = topLevelItem(row);
  // A list without boxes ignores the call.
  if (item == nullptr || !rowCheckBoxes_) return;
  ProgramChange change(*this);
  item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

bool CourseList::Ticked(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  // A missing row, or a row without a box, reads as unticked.
  return item != nullptr && item->checkState(0) == Qt::Checked;
}

void CourseList::RemoveAllRows() {
  ProgramChange change(*this);
  clear();
}

// Builds the view's item option with column 0's rect, then asks the installed delegate where it
// draws the indicator.
QRect CourseList::CheckBoxRect(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  if (item == nullptr) return {};
  const QModelIndex index = indexFromItem(item, 0);
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualRect(index);
  if (!option.rect.intersects(viewport()->rect())) return {};
  // The constructor installs a CheckBoxDelegate, which makes this cast hold.
  return static_cast<const CheckBoxDelegate*>(itemDelegate())->CheckRect(option, index);
}

void CourseList::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    event->ignore();  // on to the window
    return;
  }
  if (event->key() == Qt::Key_Menu ||
      (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
    ContextMenuFromKeyboard();
    event->accept();
    return;
  }
  // Space toggles the current row's box whichever cell of the row is current; holding it down
  // toggles once.
  if (rowCheckBoxes_ && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) &&
      event->modifiers() == Qt::NoModifier) {
    QTreeWidgetItem* item = currentItem();
    if (item != nullptr && !event->isAutoRepeat()) {
      item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    event->accept();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void CourseList::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  // Keyboard and other non-mouse requests are placed under the current row instead of at the
  // pointer.
  if (event->reason() != QContextMenuEvent::Mouse) {
    ContextMenuFromKeyboard();
    return;
  }
  // Where the right button went down (in the viewport): on a row's box the box toggles and no
  // menu opens.
  QTreeWidgetItem* item = itemAt(event->pos());
  // The delegate treats this same click as a toggle, so no menu opens over a box.
  if (item != nullptr && CheckBoxRect(indexOfTopLevelItem(item)).contains(event->pos())) return;
  // On a row beside its box, or on empty space, the menu opens at the pointer's screen position.
  if (contextMenu_ && onContextMenu) onContextMenu(event->globalPos());
}

void CourseList::ContextMenuFromKeyboard() {
  if (!contextMenu_ || !onContextMenu) return;
  const QTreeWidgetItem* item = currentItem();
  const QRect row = item != nullptr ? visualItemRect(item) : QRect();
  // Example: a visible row at y 40 with height 20 gives bottomLeft (0,59), plus (10,0) gives
  // (10,59) in the viewport; a hidden or missing row opens at (0,0).
  const QPoint at = row.isValid() && row.intersects(viewport()->rect())
                        ? row.bottomLeft() + QPoint(row.height() / 2, 0)
                        : QPoint(0, 0);
  onContextMenu(viewport()->mapToGlobal(at));
}

}  // namespace ui
