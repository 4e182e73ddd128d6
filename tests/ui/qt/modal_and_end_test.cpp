// The modal parts and the end: the message box, the error box of StopWithError, the save dialog,
// the event loop of Run, PumpEvents, the wait cursor and EndProgram.
#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <fstream>

#include "tests/ui/qt/shell_fixture.h"
#include "ui/qt/gbk.h"

namespace ui::testing {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;
using ::testing::Not;

// Waits (inside the modal loop that is about to run) for a modal widget of type T, then hands it
// to answer, which must close it. Gives up after five seconds and closes whatever is modal.
template <typename T>
void WhenModal(std::function<void(T*)> answer) {
  // Has no parent: the timer lives until it finds the modal widget or gives up, then removes
  // itself with deleteLater.
  auto* timer = new QTimer;
  // Shared so that the copied lambda keeps one count across timeouts; 500 tries at 10 ms make the
  // five seconds.
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, answer] {
    // Checked on each tick, so answer runs inside the modal widget's own loop, after that loop has
    // started.
    if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
      // deleteLater rather than delete, because the timer is still delivering this timeout.
      timer->deleteLater();
      timer->stop();
      answer(modal);
    } else if (++*tries > 500) {
      timer->deleteLater();
      timer->stop();
      ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " appeared";
      // Closing the stray modal lets its loop, and so the call under test, return instead of
      // hanging.
      if (QWidget* other = QApplication::activeModalWidget()) other->close();
    }
  });
  timer->start(10);
}

// The fixture's shell starts unattended, so the stop box is recorded like a message instead of
// shown, with icon 16, the same number that shows as Critical below.
TEST_F(ShellTest, TheStopBoxIsRecordedUnattendedLikeAMessage) {
  QtShell::ShowStopBox("运行时出错!", "错误");
  EXPECT_THAT(shell.RecordedMessages(),
              ElementsAre(QtShell::RecordedMessage{"运行时出错!", 16, "错误"}));
}

struct BoxCase {
  int icon;
  QMessageBox::Icon shown;
};

void PrintTo(const BoxCase& c, std::ostream* out) {
  *out << "icon " << c.icon;
}

// Pairs the icon number passed to ShowMessage with the QMessageBox icon it must show as.
class MessageBoxTest : public ShellTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxTest, OneOkButtonAppModalNoOwnerWithConvertedTexts) {
  // Attended, so the box is really shown and is answered by WhenModal from inside its loop.
  shell.SetUnattended(false);
  Load(Window::Login);
  bool answered = false;
  WhenModal<QMessageBox>([&](QMessageBox* box) {
    answered = true;
    EXPECT_EQ(box->icon(), GetParam().shown);
    EXPECT_EQ(box->windowTitle(), QString::fromUtf16(u"输入错误："));
    EXPECT_EQ(box->text(), QString::fromUtf16(u"第一行\n第二行 <b>x</b>"));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    EXPECT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box->parentWidget(), nullptr);
    // Every window of the program is blocked while the box is open.
    EXPECT_TRUE(QApplication::activeModalWidget() == box);
    box->button(QMessageBox::Ok)->click();
  });
  // The CRLF comes out as a single newline, and the markup stays literal because the box uses
  // plain text.
  shell.ShowMessage("第一行\r\n第二行 <b>x</b>", GetParam().icon, "输入错误：");
  EXPECT_TRUE(answered);
  // A box that was shown is not recorded as well.
  EXPECT_TRUE(shell.RecordedMessages().empty());
}

INSTANTIATE_TEST_SUITE_P(Icons, MessageBoxTest,
                         ::testing::Values(BoxCase{16, QMessageBox::Critical},
                                           BoxCase{64, QMessageBox::Information}));

// StopWithError must show the error box, which the child answers, and then end the process with
// 255, the exit code -1 seen by the parent, without running the exit routine.
TEST(StopBoxDeathTest, StopWithErrorShowsTheErrorBoxThenEndsWithMinusOne) {
  EXPECT_EXIT(
      {
        QtShell shell;
        WhenModal<QMessageBox>([](QMessageBox* box) {
          // The child prints what the box showed to stderr, where EXPECT_EXIT can match it.
          std::fprintf(stderr, "box [%s] [%s] icon %d\n", QStringToGbk(box->windowTitle()).c_str(),
                       QStringToGbk(box->text()).c_str(), static_cast<int>(box->icon()));
          box->button(QMessageBox::Ok)->click();
        });
        shell.SetExitRoutine([] { std::fputs("exit routine ran\n", stderr); });
        text::StopWithError(1, "数组成员引用下标超出定义范围");
      },
      ExitedWithCode(255),
      AllOf(HasSubstr("box [错误] [运行时出错!\n\n错误代码：1\n数组成员引用下标超出定义范围] "
                      "icon " +
                      std::to_string(static_cast<int>(QMessageBox::Critical))),
            Not(HasSubstr("exit routine ran"))));
}

// Attended from construction, so each dialog really opens; folder is a fresh temporary directory
// for the typed names.
class SaveDialogTest : public ShellTest {
 protected:
  SaveDialogTest() { shell.SetUnattended(false); }

  // Types the name into the dialog's file name box, as the student does, and presses Save.
  static void TypeAndSave(QFileDialog* dialog, const QString& name) {
    // Found by its object name, which only the widget dialog's name box has.
    auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(nameBox, nullptr);
    nameBox->setText(name);
    static_cast<QDialog*>(dialog)->accept();  // as the Save button does
  }

  // The chosen path as the shell returns it, for a name typed into the dialog.
  std::filesystem::path InFolder(const QString& name) const {
    // encodeName gives the path in the file system's byte encoding, as the shell returns it.
    return std::filesystem::path(QFile::encodeName(folder.filePath(name)).toStdString());
  }

  QTemporaryDir folder;
};

// The proposed name gets the Html filter and the html suffix, and a name typed without a suffix
// comes back with .html added.
TEST_F(SaveDialogTest, PresetWithTheProposedNameFilterAndSuffix) {
  ASSERT_TRUE(folder.isValid());
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->nameFilters(), QStringList{QString::fromUtf16(u"Html网页文件 (*.html)")});
    EXPECT_EQ(dialog->selectedNameFilter(), QString::fromUtf16(u"Html网页文件 (*.html)"));
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("html"));
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    ASSERT_EQ(dialog->selectedFiles().size(), 1);
    EXPECT_EQ(QFileInfo(dialog->selectedFiles().first()).fileName(),
              QString::fromUtf16(u"2014111澄溪成绩查询结果.html"));
    dialog->setDirectory(folder.path());
    TypeAndSave(dialog, QString::fromUtf16(u"成绩"));
  });
  EXPECT_EQ(shell.AskSaveFileName("2014111澄溪成绩查询结果"),
            InFolder(QString::fromUtf16(u"成绩.html")));
}

// The student's home for one test: HOME and XDG_CONFIG_HOME point into a temporary folder.
class StudentHome {
 public:
  // Saves both variables first so the destructor can restore them. An XDG_CONFIG_HOME that was
  // unset before is unset again rather than set to empty.
  StudentHome() : oldHome_(qgetenv("HOME")), oldConfig_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("HOME", QFile::encodeName(home_.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.filePath(QStringLiteral(".config"))));
  }
  ~StudentHome() {
    qputenv("HOME", oldHome_);
    if (oldConfig_.isNull()) {
      qunsetenv("XDG_CONFIG_HOME");
    } else {
      qputenv("XDG_CONFIG_HOME", oldConfig_);
    }
  }
  // Without a name, gives the home folder itself.
  QString Path(const QString& name = {}) const {
    return name.isEmpty() ? home_.path() : home_.filePath(name);
  }

 private:
  QTemporaryDir home_;
  QByteArray oldHome_;
  QByteArray oldConfig_;
};

// Opens the save dialog, notes the folder it starts in and cancels.
QString OpenedFolder(QtShell& shell) {
  QString opened;
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    opened = dialog->directory().absolutePath();
    dialog->reject();
  });
  shell.AskSaveFileName("x");
  return opened;
}

TEST_F(SaveDialogTest, IsTheToolkitsWidgetDialogWhateverThePlatformTheme) {
  WhenModal<QFileDialog>([](QFileDialog* dialog) {
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    // The widget dialog's own name box exists only in the widget dialog.
    EXPECT_NE(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), nullptr);
    dialog->reject();
  });
  EXPECT_EQ(shell.AskSaveFileName("x"), std::nullopt);
}

// Three stages in one home: only Documents exists, then user-dirs.dirs names a different folder,
// then that folder is removed.
TEST_F(SaveDialogTest, OpensInTheDocumentsFolderElseInTheHomeFolder) {
  StudentHome home;
  ASSERT_TRUE(QDir().mkpath(home.Path(QStringLiteral("Documents"))));
  EXPECT_EQ(OpenedFolder(shell), home.Path(QStringLiteral("Documents")));

  // The documents folder as the desktop names it in user-dirs.dirs (a Chinese desktop: 文档).
  ASSERT_TRUE(QDir().mkpath(home.Path(QString::fromUtf16(u"文档"))));
  ASSERT_TRUE(QDir().mkpath(home.Path(QStringLiteral(".config"))));
  QFile dirs(home.Path(QStringLiteral(".config/user-dirs.dirs")));
  ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
  dirs.write(QString::fromUtf16(u"XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n").toUtf8());
  dirs.close();
  // The folder named in user-dirs.dirs wins over the Documents folder that still exists.
  EXPECT_EQ(OpenedFolder(shell), home.Path(QString::fromUtf16(u"文档")));

  // No documents folder: the home folder, not the program's folder nor the working folder.
  ASSERT_TRUE(QDir(home.Path(QString::fromUtf16(u"文档"))).removeRecursively());
  // Documents still exists here, yet once the named folder is gone the dialog opens in the home
  // folder rather than in Documents.
  EXPECT_EQ(OpenedFolder(shell), home.Path());
}

// A folder and a 2048-byte file. Their size, type and date columns, read through the dialog's
// proxy model, must be in the Chinese locale's forms.
TEST_F(SaveDialogTest, TheFileListShowsTypesDatesAndSizesInChinese) {
  ASSERT_TRUE(folder.isValid());
  ASSERT_TRUE(QDir(folder.path()).mkdir(QString::fromUtf16(u"二〇一四")));
  std::ofstream(folder.filePath(QStringLiteral("old.html")).toStdString())
      << std::string(2048, 'x');
  QStringList types, dates, sizes;
  QString header;
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    dialog->setDirectory(folder.path());
    auto* proxy = dialog->proxyModel();
    ASSERT_NE(proxy, nullptr);
    auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
    ASSERT_NE(files, nullptr);
    // The model reads the folder in the background.
    for (int i = 0; i < 500 && files->rowCount(files->index(folder.path())) < 2; ++i) {
      QTest::qWait(10);
    }
    for (const QString& name : {QString::fromUtf16(u"二〇一四"), QStringLiteral("old.html")}) {
      // Indices from the file system model are mapped into the proxy, whose columns 1 to 3 hold
      // size, type and date.
      const QModelIndex row = proxy->mapFromSource(files->index(folder.filePath(name)));
      sizes << row.siblingAtColumn(1).data().toString();
      types << row.siblingAtColumn(2).data().toString();
      dates << row.siblingAtColumn(3).data().toString();
    }
    header = proxy->headerData(2, Qt::Horizontal).toString();
    dialog->reject();
  });
  shell.AskSaveFileName("x");
  ASSERT_EQ(types.size(), 2);
  EXPECT_EQ(types[0], QString::fromUtf16(u"文件夹"));
  // A folder shows no size.
  EXPECT_EQ(sizes[0], QString());
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  EXPECT_EQ(sizes[1], chinese.formattedDataSize(2048));
  // 2048 bytes are shown in binary units, with KiB.
  EXPECT_TRUE(sizes[1].contains(QStringLiteral("KiB"))) << sizes[1].toStdString();
  const QDateTime modified = QFileInfo(folder.filePath(QStringLiteral("old.html"))).lastModified();
  EXPECT_EQ(dates[1], chinese.toString(modified, QLocale::ShortFormat));
  EXPECT_TRUE(dates[1].startsWith(QString::number(modified.date().year()) + u'/'))
      << dates[1].toStdString();
  EXPECT_EQ(header, QString::fromUtf16(u"类型"));
  EXPECT_EQ(QLocale().name(), QStringLiteral("zh_CN")) << "the toolkit's locale";
}

// Cancelling gives no path at all, not an empty one.
TEST_F(SaveDialogTest, CancelGivesNothing) {
  WhenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_EQ(shell.AskSaveFileName("x"), std::nullopt);
}

// The overwrite question is answered by a second WhenModal, started from inside the dialog's loop,
// so it waits for the box the dialog itself opens.
TEST_F(SaveDialogTest, AnExistingFileIsReplacedOnlyAfterAsking) {
  ASSERT_TRUE(folder.isValid());
  std::ofstream(folder.filePath(QStringLiteral("old.html")).toStdString()) << "old";
  bool asked = false;
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    WhenModal<QMessageBox>([&](QMessageBox* question) {
      asked = true;
      question->button(QMessageBox::Yes)->click();
    });
    // The folder is set before typing, so the typed name refers to the existing file.
    dialog->setDirectory(folder.path());
    TypeAndSave(dialog, QStringLiteral("old.html"));
  });
  EXPECT_EQ(shell.AskSaveFileName("x"), InFolder(QStringLiteral("old.html")));
  EXPECT_TRUE(asked);
}

// A path into a missing folder: the dialog warns and stays open. That is checked on the next turn
// of its loop after the warning closes; the dialog is then cancelled, so no path comes back.
TEST_F(SaveDialogTest, AFolderThatDoesNotExistIsRefused) {
  ASSERT_TRUE(folder.isValid());
  bool refused = false;
  bool stillOpen = false;
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    WhenModal<QMessageBox>([&, dialog](QMessageBox* warning) {
      refused = true;
      warning->button(QMessageBox::Ok)->click();
      // A zero delay lets the dialog finish handling the warning before its visibility is read.
      QTimer::singleShot(0, dialog, [&, dialog] {
        stillOpen = dialog->isVisible();
        dialog->reject();
      });
    });
    TypeAndSave(dialog, folder.filePath(QStringLiteral("missing/x.html")));
  });
  EXPECT_EQ(shell.AskSaveFileName("x"), std::nullopt);
  EXPECT_TRUE(refused);
  EXPECT_TRUE(stillOpen);
}

// Run returns at once when no window is shown. Escape then closes the login window, which raises
// WillBeDestroyed and ends Run without setting an end code.
TEST_F(ShellTest, RunReturnsWhenTheLastWindowCloses) {
  shell.Run();  // nothing shown: returns at once
  Load(Window::Login);
  QTimer::singleShot(0,
                     [&] { QTest::keyClick(shell.WindowWidget(Window::Login), Qt::Key_Escape); });
  shell.Run();
  EXPECT_THAT(handler.events, ElementsAre(Event{Event::WillBeDestroyed, Window::Login}));
  EXPECT_FALSE(shell.IsLoaded(Window::Login));
  EXPECT_EQ(shell.EndedWithCode(), std::nullopt);
}

// A hidden window does not keep Run going: closing the grade window ends it while the login window
// stays loaded.
TEST_F(ShellTest, RunEndsWhenTheGradeWindowClosesWhileTheLoginWindowIsHidden) {
  Load(Window::Login);
  shell.SetVisible(Window::Login, false);
  Load(Window::Grade);
  QTimer::singleShot(0, [&] { shell.WindowWidget(Window::Grade)->close(); });
  shell.Run();
  EXPECT_TRUE(shell.IsLoaded(Window::Login));
  EXPECT_FALSE(shell.IsLoaded(Window::Grade));
}

// The click routine closes the only window and pumps until it is gone, then opens the grade
// window. Run must not end in between; it must wait for the grade window, which closes 20 ms
// later.
TEST_F(ShellTest, RunGoesOnWhenARoutineOpensAWindowAfterTheLastOneClosedDuringItsWait) {
  Load(Window::Login);
  handler.onEvent = [&](const Event& e) {
    if (e.kind != Event::Clicked) return;
    QTimer::singleShot(0, [&] { shell.WindowWidget(Window::Login)->close(); });
    while (shell.IsLoaded(Window::Login)) shell.PumpEvents();  // the wait of a request
    shell.LoadWindow(Window::Grade);
    QTimer::singleShot(20, [&] { shell.WindowWidget(Window::Grade)->close(); });
  };
  QTimer::singleShot(
      0, [&] { QTest::mouseClick(shell.Control(Window::Login, "按钮1"), Qt::LeftButton); });
  shell.Run();
  EXPECT_FALSE(shell.IsLoaded(Window::Login));
  EXPECT_FALSE(shell.IsLoaded(Window::Grade));  // Run lasted until the grade window closed
}

// The login window closes while the routine of its button waits for the server, pumping and in
// the nested loop of a box: the window and the button stay until the routine has returned, then
// go once the loop has control back.
TEST_F(ShellTest, AWindowClosedUnderARunningRoutineGoesOnlyAfterTheRoutine) {
  // QPointer turns null when its widget is deleted, which shows exactly when the deletion happens.
  QPointer<QWidget> login = Load(Window::Login);
  QPointer<QWidget> button = shell.Control(Window::Login, "按钮1");
  bool lastedThroughTheRoutine = false;
  handler.onEvent = [&](const Event& e) {
    if (e.kind != Event::Clicked) return;
    QTimer::singleShot(0, [&] { login->close(); });
    for (int i = 0; i < 20; ++i) shell.PumpEvents();
    QEventLoop nested;
    QTimer::singleShot(20, &nested, &QEventLoop::quit);
    nested.exec();
    // Both must still exist after the pumping and the nested loop, even though the window was
    // closed.
    lastedThroughTheRoutine = !login.isNull() && !button.isNull();
  };
  QTest::mouseClick(button, Qt::LeftButton);
  // The window is unloaded as soon as it closed, yet it is deleted only on the first pump after
  // the routine has returned.
  EXPECT_FALSE(shell.IsLoaded(Window::Login));
  EXPECT_TRUE(lastedThroughTheRoutine);
  shell.PumpEvents();
  EXPECT_TRUE(login.isNull());
}

// The box closes while no window is visible. Run must still wait, and it ends only when the login
// window, shown again, closes 50 ms later.
TEST_F(ShellTest, AMessageBoxClosedWhileEveryWindowIsHiddenDoesNotEndRun) {
  shell.SetUnattended(false);
  Load(Window::Login);
  bool carriedOn = false;
  QTimer::singleShot(0, [&] {
    shell.SetVisible(Window::Login, false);
    WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    shell.ShowMessage("x", kIconError, "y");
    QTimer::singleShot(50, [&] {
      carriedOn = true;
      shell.SetVisible(Window::Login, true);
      shell.WindowWidget(Window::Login)->close();
    });
  });
  shell.Run();
  EXPECT_TRUE(carriedOn);
}

// EndProgram, called from the grade window's WillBeDestroyed, stops Run with code 0 and runs the
// exit routine once.
TEST_F(ShellTest, EndProgramRunsTheExitRoutineOnceAndRunStops) {
  int routineRuns = 0;
  shell.SetExitRoutine([&] { ++routineRuns; });
  handler.onEvent = [&](const Event& e) {
    if (e.kind == Event::WillBeDestroyed && e.window == Window::Grade) shell.EndProgram(0);
  };
  Load(Window::Login);
  shell.SetVisible(Window::Login, false);
  Load(Window::Grade);
  QTimer::singleShot(0,
                     [&] { QTest::keyClick(shell.WindowWidget(Window::Grade), Qt::Key_Escape); });
  shell.Run();
  EXPECT_EQ(shell.EndedWithCode(), 0);
  EXPECT_EQ(routineRuns, 1);

  // A second end runs the routine no more; events after the end go nowhere.
  EXPECT_THROW(shell.EndProgram(5), QtShell::ProgramEnded);
  EXPECT_EQ(routineRuns, 1);
  EXPECT_EQ(shell.EndedWithCode(), 0);
  handler.events.clear();
  shell.SetVisible(Window::Login, true);
  // After the end, clicks reach no handler.
  QTest::mouseClick(shell.Control(Window::Login, "按钮1"), Qt::LeftButton);
  EXPECT_TRUE(handler.events.empty());
}

// The end comes from WillBeDestroyed while the click routine is pumping. PumpEvents must then not
// return into the routine, so wentOn stays false.
TEST_F(ShellTest, AnEndDuringPumpEventsStopsTheRoutineThatPumped) {
  Load(Window::Grade);
  bool wentOn = false;
  handler.onEvent = [&](const Event& e) {
    if (e.kind == Event::WillBeDestroyed) shell.EndProgram(0);
    if (e.kind != Event::Clicked) return;
    // The grade window is the timer's context, so the close is dropped if the window is already
    // gone.
    QTimer::singleShot(0, shell.WindowWidget(Window::Grade),
                       [this] { shell.WindowWidget(Window::Grade)->close(); });
    for (int i = 0; i < 100 && !shell.EndedWithCode(); ++i) shell.PumpEvents();
    wentOn = true;
  };
  // The click returns only after the routine, so the checks below see its final state.
  QTest::mouseClick(shell.Control(Window::Grade, "按钮1"), Qt::LeftButton);
  EXPECT_EQ(shell.EndedWithCode(), 0);
  EXPECT_FALSE(wentOn);
}

// PumpEvents runs a zero-delay timer that is already due.
TEST_F(ShellTest, PumpEventsHandlesWhatIsPending) {
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  shell.PumpEvents();
  EXPECT_TRUE(ran);
}

// In the first case the routine itself ends with 9: that code wins, and the routine's line appears
// only once. The second case is the plain path: the routine runs, then the process exits with the
// given code.
TEST(EndProgramDeathTest, RunsTheExitRoutineThenEndsTheProcessWithTheCode) {
  EXPECT_EXIT(
      {
        QtShell shell;
        shell.SetExitRoutine([&] {
          std::fputs("exit routine ran\n", stderr);
          shell.EndProgram(9);  // an end inside the routine does not run it again
        });
        shell.EndProgram(3);
      },
      ExitedWithCode(9), AllOf(HasSubstr("exit routine ran\n"), Not(HasSubstr("ran\nexit"))));
  EXPECT_EXIT(
      {
        QtShell shell;
        shell.SetExitRoutine([] { std::fputs("exit routine ran\n", stderr); });
        shell.EndProgram(3);
      },
      ExitedWithCode(3), HasSubstr("exit routine ran\n"));
}

// SetBusy counts its calls: two trues need two falses before the override cursor goes, and an
// extra false does nothing.
TEST_F(ShellTest, BusyShowsTheWaitCursorBalanced) {
  ASSERT_EQ(QApplication::overrideCursor(), nullptr);
  shell.SetBusy(true);
  shell.SetBusy(true);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  shell.SetBusy(false);
  EXPECT_NE(QApplication::overrideCursor(), nullptr);
  shell.SetBusy(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  shell.SetBusy(false);  // one too many changes nothing
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  {
    QtShell other;  // a shell that goes while busy leaves no wait cursor behind
    other.SetBusy(true);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace ui::testing
