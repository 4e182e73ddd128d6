// The two windows as Qt widgets: every control of its kind with its properties, the frame, the
// title, the centring, the list's properties and the fonts.
#include <QAccessible>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

#include <algorithm>
#include <tuple>

#include "tests/ui/qt/shell_fixture.h"
#include "ui/qt/gbk.h"

namespace ui::testing {
namespace {

// The Qt class each kind of control of the forms is, or derives from.
const char* QtClassOf(ControlKind kind) {
  // Maps each kind of form control to the Qt class name that the first test checks with
  // inherits(). A widget of a derived class also passes that check.
  switch (kind) {
    case ControlKind::GroupBox:
      return "QGroupBox";
    case ControlKind::Label:
      return "QLabel";
    case ControlKind::EditBox:
      return "QLineEdit";
    case ControlKind::Button:
      return "QPushButton";
    case ControlKind::CheckBox:
      return "QCheckBox";
    case ControlKind::List:
      return "QTreeWidget";
  }
  return "";
}

// One parameter row: outer is the window's size with its frame (the client size and the centring
// are both derived from it), and title is the expected window title as UTF-16.
struct WindowCase {
  Window window;
  const char* objectName;
  QSize outer;
  const char16_t* title;
};

// Makes GoogleTest print a case by its object name in failure messages instead of dumping the
// struct's bytes.
void PrintTo(const WindowCase& c, std::ostream* out) {
  *out << c.objectName;
}

class WindowLayoutTest : public ShellTest, public ::testing::WithParamInterface<WindowCase> {};

// Where the controls are and what they say is the shell cases' (shell_cases.cpp); here what
// makes them Qt widgets a test or a screen reader finds.
TEST_P(WindowLayoutTest, EveryControlIsAVisibleWidgetOfItsKindNamedByItsFormName) {
  const WindowCase& c = GetParam();
  QWidget* window = Load(c.window);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->objectName(), QString::fromLatin1(c.objectName));

  // The form's controls and nothing else a program could address.
  const auto children = window->findChildren<QWidget*>();
  int named = 0;
  for (const QWidget* child : children) {
    if (!child->objectName().isEmpty() && !child->objectName().startsWith(u"qt_")) ++named;
  }
  EXPECT_EQ(named, static_cast<int>(FormOf(c.window).controls.size()));

  for (const ControlForm& form : FormOf(c.window).controls) {
    const text::Text name(form.name);
    SCOPED_TRACE(name);
    QWidget* control = shell.Control(c.window, name);
    ASSERT_NE(control, nullptr);
    // The widget's object name is the form name converted from GBK, so a lookup by the form's name
    // finds it through Qt's own findChild as well.
    EXPECT_EQ(control->objectName(), GbkToQString(name));
    EXPECT_TRUE(control->inherits(QtClassOf(form.kind))) << control->metaObject()->className();
    EXPECT_TRUE(control->isVisible());
  }
}

TEST_P(WindowLayoutTest, FixedFrameWithCloseButtonOnlyCentredAndTitled) {
  const WindowCase& c = GetParam();
  QWidget* window = Load(c.window);
  ASSERT_NE(window, nullptr);
  // The client area is the outer size minus a fixed 6 by 26 pixels. For Login, 337x222 becomes
  // 331x196, and the size, minimum and maximum must all equal it, so the window cannot be resized.
  const QSize client = c.outer - QSize(6, 26);
  EXPECT_EQ(window->size(), client);
  EXPECT_EQ(window->minimumSize(), client);
  EXPECT_EQ(window->maximumSize(), client);

  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::Window));
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(flags.testFlag(Qt::Tool));

  const QRect screen = window->screen()->geometry();
  // Centring is checked on the outer frame, with integer division. For Login on a 1920x1080 screen
  // this gives ((1920-337)/2, (1080-222)/2) = (791, 429).
  EXPECT_EQ(window->frameGeometry().topLeft(), QPoint((screen.width() - c.outer.width()) / 2,
                                                      (screen.height() - c.outer.height()) / 2));

  EXPECT_EQ(window->windowTitle(), QString::fromUtf16(c.title));
  // The empty control name stands for the window itself, so the shell's title text must equal the
  // form's title as well as Qt's windowTitle.
  EXPECT_EQ(shell.GetText(c.window, ""), FormOf(c.window).title);
}

TEST_P(WindowLayoutTest, EveryCaptionFitsItsControlInAFontWithItsCharacters) {
  const WindowCase& c = GetParam();
  ASSERT_NE(Load(c.window), nullptr);
  for (const ControlForm& form : FormOf(c.window).controls) {
    const text::Text name(form.name);
    SCOPED_TRACE(name);
    QWidget* control = shell.Control(c.window, name);
    const QString caption = GbkToQString(shell.GetText(c.window, name));
    const QFontMetrics metrics(control->font());
    // Every character of the caption must have a glyph in the control's font; a failure prints the
    // code point of the missing character.
    for (const QChar ch : caption)
      EXPECT_TRUE(metrics.inFont(ch)) << static_cast<int>(ch.unicode());
    int room = control->width();
    if (qobject_cast<QPushButton*>(control) != nullptr) room -= 8;  // the button's bevel
    if (qobject_cast<QCheckBox*>(control) != nullptr) room -= 20;   // the box
    if (qobject_cast<QGroupBox*>(control) != nullptr) room -= 16;   // the frame's corners
    // The caption's width must fit the control's width minus the decoration allowances above, and
    // the font's line height must fit the control's height.
    EXPECT_LE(metrics.horizontalAdvance(caption), room);
    EXPECT_LE(metrics.height(), control->height());
  }
}

// The third argument names each instantiation by its object name, e.g.
// WindowLayoutTest.X/LoginWindow, instead of a numeric index.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowLayoutTest,
    ::testing::Values(WindowCase{Window::Login, "LoginWindow", {337, 222}, u"澄溪学院成绩计算器"},
                      WindowCase{Window::Grade, "GradeWindow", {485, 354}, u"澄溪学院成绩计算器"},
                      WindowCase{Window::Scale, "ScaleWindow", {485, 330}, u"绩点换算"}),
    [](const auto& info) { return std::string(info.param.objectName); });

TEST_F(ShellTest, LabelsAreSingleLinePlainTextAlignedAsTheFormSays) {
  Load(Window::Login);
  Load(Window::Grade);
  Load(Window::Scale);
  // All three windows are loaded first, because the table below reaches into each of them.
  const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
  const std::pair<Window, const char*> leftLabels[] = {
      {Window::Login, "标签1"}, {Window::Login, "标签2"}, {Window::Grade, "标签1"},
      {Window::Grade, "标签2"}, {Window::Grade, "标签3"}, {Window::Grade, "标签4"},
      {Window::Grade, "标签5"}, {Window::Grade, "标签6"}, {Window::Scale, "标签1"}};
  for (const auto& [window, name] : leftLabels) {
    auto* label = Get<QLabel>(window, name);
    EXPECT_EQ(label->alignment(), left) << name;
    EXPECT_FALSE(label->wordWrap());
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
  }
  // The Login window's 标签3 is the only label checked for centring. The group box's title alignment
  // is checked on its own next line.
  EXPECT_EQ(Get<QLabel>(Window::Login, "标签3")->alignment(), Qt::AlignCenter);
  EXPECT_EQ(Get<QGroupBox>(Window::Login, "分组框1")->alignment(), Qt::AlignLeft);
}

// The rightmost column with ink in the label as drawn, in the label's own pixels; -1 when none.
double RightmostInk(QLabel* label) {
  // Draws the label as it appears on screen. The background colour is taken from the top-right
  // pixel, so any other colour counts as ink.
  const QImage image = label->grab().toImage();
  const QRgb background = image.pixel(image.width() - 1, 0);
  // Columns are scanned from the right edge leftwards, so the first differing pixel found is the
  // rightmost ink.
  for (int x = image.width() - 1; x >= 0; --x) {
    for (int y = 0; y < image.height(); ++y) {
      // The column is divided by the device pixel ratio so the result is in the label's logical
      // pixels. At a ratio of 2, column 400 gives 200.
      if (image.pixel(x, y) != background) return x / image.devicePixelRatio();
    }
  }
  return -1;
}

TEST_F(ShellTest, WidestResultCaptionsAreWholeInTheirLabels) {
  QWidget* window = Load(Window::Grade);
  ASSERT_NE(window, nullptr);
  for (const ControlCaption& c : WidestResultCaptions()) {
    SCOPED_TRACE(c.caption);
    shell.SetText(Window::Grade, c.control, c.caption);
    auto* label = Get<QLabel>(Window::Grade, c.control);
    // 224 is the result labels' width in the form table, so the caption is measured against the
    // same width the layout gives.
    EXPECT_EQ(label->width(), 224);
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    // The ink itself, as drawn at the screen's scale, ends inside the label: the last digit is
    // whole. A label a pixel too narrow would cut the last glyph.
    const double right = RightmostInk(label);
    // Rightmost ink beyond column 100 shows the wide caption was actually drawn, not left blank.
    EXPECT_GT(right, 100) << "the caption is drawn";
    // The ink must stop more than half a pixel before the label's width, so the last glyph ends
    // inside the label's last logical column.
    EXPECT_LT(right, label->width() - 0.5);
    EXPECT_EQ(shell.GetText(Window::Grade, c.control), c.caption);
  }
  // The same in the window as a whole: nothing of a caption in the left column reaches the right
  // column.
  EXPECT_EQ(Get<QLabel>(Window::Grade, "标签4")->x() - Get<QLabel>(Window::Grade, "标签1")->x(),
            232);
}

// The widest pixel width of the captions in a font of that many pixels.
int WidestAt(int pixels, const std::vector<ControlCaption>& captions) {
  // Starts from the application font, the one the windows are checked to share, and changes only
  // its pixel size.
  QFont font = QApplication::font();
  font.setPixelSize(pixels);
  const QFontMetrics metrics(font);
  int widest = 0;
  for (const ControlCaption& c : captions) {
    widest = std::max(widest, metrics.horizontalAdvance(GbkToQString(c.caption)));
  }
  return widest;
}

TEST_F(ShellTest, TheFontIsTheLargestInWhichEveryWidestCaptionFitsItsLabel) {
  QWidget* window = Load(Window::Grade);
  ASSERT_NE(window, nullptr);
  // The window's font size is read back, so the shell must choose it by pixel size, not point
  // size.
  const int pixels = window->font().pixelSize();
  EXPECT_EQ(QApplication::font().pixelSize(), pixels) << "the dialogs have it too";
  EXPECT_LE(pixels, 12);
  EXPECT_GE(pixels, 9);
  // Each widest caption must be strictly narrower than the 224-pixel label at the chosen size.
  EXPECT_LT(WidestAt(pixels, WidestResultCaptions()), 224);
  // One pixel more would no longer fit the widest caption (or the font is the form's 12 px).
  if (pixels < 12) {
    // The check allows one pixel of slack. If the widest caption is 223 pixels at the next size
    // up, 223 + 1 = 224 passes, so that size is treated as not fitting.
    EXPECT_GE(WidestAt(pixels + 1, WidestResultCaptions()) + 1, 224);
  }
}

TEST_F(ShellTest, TheFontIsNeverSmallerThanNinePixelsAndIgnoresControlsTheFormLacks) {
  // A caption of 400 eights cannot fit in 224 pixels at any size, so the size must stop at its
  // floor of 9 instead of shrinking further.
  shell.SetWidestCaptions(Window::Grade, {{"标签1", std::string(400, '8')}});
  EXPECT_EQ(Load(Window::Grade)->font().pixelSize(), 9);
  // The window is closed so the next Load creates it again and recomputes the font; loading a
  // window that is already loaded creates nothing anew.
  shell.WindowWidget(Window::Grade)->close();
  // The widest caption names a control the grade form lacks, so it is ignored and the size stays
  // at 12.
  shell.SetWidestCaptions(Window::Grade, {{"没有这个", std::string(400, '8')}});
  EXPECT_EQ(Load(Window::Grade)->font().pixelSize(), 12);
}

TEST_F(ShellTest, EditBoxesAndTheListHaveNamesAScreenReaderSays) {
  Load(Window::Login);
  Load(Window::Grade);
  const std::tuple<Window, const char*, const char16_t*> named[] = {
      {Window::Login, "编辑框1", u"学号"},
      {Window::Login, "编辑框2", u"密码"},
      {Window::Grade, "超级列表框1", u"课程成绩列表"}};
  for (const auto& [window, name, spoken] : named) {
    QWidget* control = shell.Control(window, name);
    ASSERT_NE(control, nullptr) << name;
    EXPECT_EQ(control->accessibleName(), QString::fromUtf16(spoken)) << name;
    // The name is read both from the widget's accessibleName and through Qt's accessibility
    // interface, the path a screen reader takes.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(accessible, nullptr) << name;
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf16(spoken)) << name;
  }
  // The password box says its name, never what was typed.
  QTest::keyClicks(Get<QLineEdit>(Window::Login, "编辑框2"), QStringLiteral("secret123"));
  QAccessibleInterface* password =
      QAccessible::queryAccessibleInterface(shell.Control(Window::Login, "编辑框2"));
  // After typing into the password box, its accessible value must not contain any part of what was
  // typed.
  EXPECT_FALSE(password->text(QAccessible::Value).contains(QStringLiteral("secret")));
}

TEST_F(ShellTest, EditBoxesArePlainAndPasswordShowsStars) {
  Load(Window::Login);
  auto* number = Get<QLineEdit>(Window::Login, "编辑框1");
  auto* password = Get<QLineEdit>(Window::Login, "编辑框2");
  EXPECT_EQ(number->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  for (QLineEdit* edit : {number, password}) {
    EXPECT_TRUE(edit->hasFrame());
    // A maximum length of at least 1 << 30 (1073741824) characters is treated as no limit.
    EXPECT_GE(edit->maxLength(), 1 << 30);  // no length limit
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::white));
  }
  QTest::keyClicks(password, QStringLiteral("ab c&1"));
  // Six typed characters show as six stars. The shell's text still returns the typed bytes
  // unchanged, including the space and the ampersand.
  EXPECT_EQ(password->displayText(), QStringLiteral("******"));
  EXPECT_EQ(shell.GetText(Window::Login, "编辑框2"), "ab c&1");
  QTest::keyClicks(number, QStringLiteral("2012"));
  EXPECT_EQ(number->displayText(), QStringLiteral("2012"));
}

TEST_F(ShellTest, ButtonsAreNotDefaultAndSelectAllHasItsCaptionLeft) {
  Load(Window::Login);
  Load(Window::Grade);
  Load(Window::Scale);
  const std::pair<Window, const char*> buttons[] = {
      {Window::Login, "按钮1"}, {Window::Grade, "按钮1"}, {Window::Grade, "按钮2"},
      {Window::Grade, "按钮3"}, {Window::Scale, "按钮1"}, {Window::Scale, "按钮2"}};
  for (const auto& [window, name] : buttons) {
    auto* button = Get<QPushButton>(window, name);
    // Neither flag may be set on any button, so Enter in an edit box never presses a button behind
    // the program's back.
    EXPECT_FALSE(button->autoDefault()) << name;
    EXPECT_FALSE(button->isDefault()) << name;
  }
  auto* box = Get<QCheckBox>(Window::Grade, "选择框1");
  EXPECT_FALSE(box->isChecked());
  // Right-to-left layout puts the check box's caption to the left of its box.
  EXPECT_EQ(box->layoutDirection(), Qt::RightToLeft);
  // The shell's own select-all state must agree with the unticked widget.
  EXPECT_FALSE(shell.IsSelectAllTicked());
}

TEST_F(ShellTest, CourseListProperties) {
  Load(Window::Grade);
  Load(Window::Scale);
  for (const Window window : {Window::Grade, Window::Scale}) {
    SCOPED_TRACE(FormOf(window).name.data());
    // Both windows use the same form name for their list, so the same checks run on each.
    auto* list = Get<QTreeWidget>(window, "超级列表框1");
    QHeaderView* header = list->header();
    EXPECT_FALSE(list->isHeaderHidden());
    EXPECT_FALSE(header->sectionsClickable());
    EXPECT_FALSE(header->sectionsMovable());
    EXPECT_FALSE(header->stretchLastSection());
    EXPECT_EQ(header->defaultAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_FALSE(list->isSortingEnabled());
    EXPECT_FALSE(list->rootIsDecorated());
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(list->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(list->topLevelItemCount(), 0);
  }
  // The table of the 绩点换算 window has no check boxes.
  shell.FillList(Window::Scale, "超级列表框1", std::vector<Shell::ListRow>{{"加权平均分", "82"}});
  const auto* table = Get<QTreeWidget>(Window::Scale, "超级列表框1");
  // Rows of this table are neither user-checkable nor carry any check state, unlike the course
  // list's rows.
  EXPECT_FALSE(table->topLevelItem(0)->flags().testFlag(Qt::ItemIsUserCheckable));
  EXPECT_FALSE(table->topLevelItem(0)->data(0, Qt::CheckStateRole).isValid());
}

// Modal over the grade window as its child: the grade window takes no input while it shows.
TEST_F(ShellTest, TheScaleWindowIsModalOverTheGradeWindow) {
  QWidget* grade = Load(Window::Grade);
  QWidget* scale = Load(Window::Scale);
  EXPECT_EQ(scale->parentWidget(), grade);
  EXPECT_TRUE(scale->isWindow());
  // WindowModal blocks input only to the parent window, which is checked to be the grade window.
  EXPECT_EQ(scale->windowModality(), Qt::WindowModal);
  EXPECT_EQ(QApplication::activeModalWidget(), scale);
  // Escape closes the scale window; once it is hidden, no modal widget remains and the grade
  // window stays shown.
  QTest::keyClick(scale, Qt::Key_Escape);
  EXPECT_FALSE(scale->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(grade->isVisible());
}

}  // namespace
}  // namespace ui::testing
