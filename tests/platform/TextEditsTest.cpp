#include "platform/TextEdits.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/Oracles.h"
#include "support/PeakMemory.h"
#include "support/UserPastes.h"
#include "support/VirtualDisplay.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// What each editor of the program holds as plain text.
struct TEditor {
  const char* Name;
  std::function<std::unique_ptr<QWidget>()> Make;
  std::function<QString(QWidget&)> Text;
  std::function<bool(QWidget&)> CanPaste;
};

const TEditor Editors[] = {
    {"rich", [] { return std::make_unique<TKXTextEdit>(); },
     [](QWidget& Edit) { return static_cast<TKXTextEdit&>(Edit).toPlainText(); },
     [](QWidget& Edit) { return static_cast<TKXTextEdit&>(Edit).canPaste(); }},
    {"plain", [] { return std::make_unique<TKXPlainTextEdit>(); },
     [](QWidget& Edit) { return static_cast<TKXPlainTextEdit&>(Edit).toPlainText(); },
     [](QWidget& Edit) { return static_cast<TKXPlainTextEdit&>(Edit).canPaste(); }},
};

} // namespace

// Data without any format, as an empty clipboard hands it over, once ended
// the program inside Qt's paste; Ctrl+V and a drop of it now insert nothing,
// and the editor does not offer it for pasting. Text still pastes.
TEST(TextEdits, DataWithoutFormatsIsNeitherPastedNorDroppedAndTextIs)
{
  for (const TEditor& Kind : Editors) {
    SCOPED_TRACE(Kind.Name);
    const std::unique_ptr<QWidget> Edit = Kind.Make();
    Edit->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Edit.get()));
    QTest::keyClicks(Edit.get(), "ab");

    QApplication::clipboard()->setMimeData(new QMimeData);
    EXPECT_FALSE(Kind.CanPaste(*Edit));
    QTest::keyClick(Edit.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Kind.Text(*Edit), "ab");

    QMimeData Nothing;
    QDropEvent Drop(QPointF(5, 5), Qt::CopyAction, &Nothing, Qt::LeftButton, Qt::NoModifier);
    QWidget* Viewport = Edit->findChild<QWidget*>("qt_scrollarea_viewport");
    ASSERT_NE(Viewport, nullptr);
    QApplication::sendEvent(Viewport, &Drop);
    EXPECT_EQ(Kind.Text(*Edit), "ab");

    auto* Words = new QMimeData;
    Words->setText("cd");
    QApplication::clipboard()->setMimeData(Words);
    EXPECT_TRUE(Kind.CanPaste(*Edit));
    QTest::keyClick(Edit.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Kind.Text(*Edit), "abcd");
  }
}

// A rich paste counts by the text it brings, not by its markup; markup too
// long to read in a moment is refused whatever its text, as reading it would
// hold the window.
TEST(TextEdits, RichPastesCountTheirTextAndMarkupTooLongToReadIsRefused)
{
  const QString Styled = QStringLiteral("<span style=\"color:#102030;font-family:Arial\">w</span>");
  struct TCase {
    const char* Name;
    QString Html;
    QString Text;
    bool Pasted;
  };
  const TCase Cases[] = {
      {"styled words", Styled.repeated(2000), QString(2000, QLatin1Char('w')), true},
      {"markup past what is read", Styled.repeated(LongestPastedText / 4), QStringLiteral("w"), false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TestPresenter().Reset();
    TKXTextEdit Edit;
    Edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Edit));
    auto* Rich = new QMimeData;
    Rich->setHtml(Case.Html);
    Rich->setText(Case.Text);
    QApplication::clipboard()->setMimeData(Rich);
    QTest::keyClick(&Edit, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Edit.toPlainText().size(), Case.Pasted ? 2000 : 0);
    EXPECT_EQ(TestPresenter().Shown().size(), Case.Pasted ? 0 : 1);
  }
}

// A one-line box takes 32,767 characters: a longer paste, by any of the ways
// a user pastes or drops, inserts nothing and says why, where it was cut
// there without a word; a paste that fits goes in whole. A box with a limit
// of its own takes what fits, as before.
TEST(TextEdits, AOneLineBoxRefusesAPastePastItsLimitWithAWord)
{
  const std::function<void(QLineEdit&, QMimeData*)> Ways[] = {
      [](QLineEdit& Edit, QMimeData* Data) {
        QApplication::clipboard()->setMimeData(Data);
        QTest::keyClick(&Edit, Qt::Key_V, Qt::ControlModifier);
      },
      [](QLineEdit& Edit, QMimeData* Data) {
        QApplication::clipboard()->setMimeData(Data);
        QTest::keyClick(&Edit, Qt::Key_Insert, Qt::ShiftModifier);
      },
      [](QLineEdit& Edit, QMimeData* Data) {
        QApplication::clipboard()->setMimeData(Data);
        EXPECT_TRUE(UserPastes::PasteFromContextMenu(Edit));
      },
      [](QLineEdit& Edit, QMimeData* Data) { UserPastes::Drop(Edit, Data); },
  };
  const char* WayNames[] = {"Ctrl+V", "Shift+Insert", "context menu", "drop"};
  for (int Way = 0; Way < 4; ++Way)
    for (const int Pasted : {32760, 40000}) {
      SCOPED_TRACE(std::string(WayNames[Way]) + ", " + std::to_string(Pasted));
      TestPresenter().Reset();
      QLineEdit Edit;
      Edit.setText("Name ");
      Edit.setCursorPosition(5);
      Edit.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&Edit));
      auto* Data = new QMimeData;
      Data->setText(QString(Pasted, QLatin1Char('x')));
      Ways[Way](Edit, Data);
      QApplication::processEvents();
      const bool Fits = Pasted + 5 <= 32767;
      EXPECT_EQ(Edit.text().size(), Fits ? Pasted + 5 : 5);
      ASSERT_EQ(TestPresenter().Shown().size(), Fits ? 0 : 1);
      if (!Fits) {
        EXPECT_EQ(TestPresenter().Shown().front().Text,
                  "The text cannot be pasted: this box holds at most 32,767 characters, and with what is pasted it "
                  "would hold 40,005.");
      }
    }
  QLineEdit Code;
  Code.setMaxLength(6);
  auto* Digits = new QMimeData;
  Digits->setText("1234567890");
  QApplication::clipboard()->setMimeData(Digits);
  TestPresenter().Reset();
  QTest::keyClick(&Code, Qt::Key_V, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(Code.text(), "123456");
  Code.clear();
  Code.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Code));
  EXPECT_TRUE(UserPastes::PasteFromContextMenu(Code));
  EXPECT_EQ(Code.text(), "123456");
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
}

// Text of megabytes is counted without decoding it, and counted right: a
// character past the basic plane is two units, as in the editor.
TEST(TextEdits, AVeryLongPasteIsCountedInUnitsOfTheEditor)
{
  const QString Text = QStringLiteral("Gangnam-gu 강남구 \U0001F4E6 ").repeated(20000);
  auto* Data = new QMimeData;
  Data->setText(Text);
  QApplication::clipboard()->setMimeData(Data);
  TestPresenter().Reset();
  TKXPlainTextEdit Edit;
  Edit.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Edit));
  QTest::keyClick(&Edit, Qt::Key_V, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_TRUE(Edit.toPlainText().isEmpty());
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown().front().Text.endsWith(
      QStringLiteral("would hold %1.").arg(QLocale(QLocale::English).toString(Text.size()))))
      << TestPresenter().Shown().front().Text.toStdString();
}

namespace {

constexpr qsizetype HeldTextBytes = 200 * 1024 * 1024;

QString ShortHeldText()
{
  return QStringLiteral("Grüße aus Zürich, 東京 \U0001D11E");
}

// What the other program holds on the clipboard, by the name its process is
// given: 200 MB declared as UTF-8 as most programs declare it, 200 MB as
// plain text only as programs built with Qt offer it, or a short text.
QMimeData* HeldText(const QByteArray& Kind)
{
  auto* Data = new QMimeData;
  if (Kind == "short") {
    Data->setText(ShortHeldText());
    return Data;
  }
  const QByteArray Text(HeldTextBytes, 'x');
  Data->setData(QStringLiteral("text/plain"), Text);
  if (Kind == "utf8")
    Data->setData(QStringLiteral("text/plain;charset=utf-8"), Text);
  return Data;
}

// Text sent in parts, as a program sends text longer than the X server's
// largest request: which Qt does only past megabytes, so it is played here.
QString TextInParts()
{
  return QStringLiteral("Grüße 東京 ").repeated(6000);
}

xcb_atom_t Atom(xcb_connection_t* Connection, const char* Name)
{
  xcb_intern_atom_reply_t* Reply = xcb_intern_atom_reply(
      Connection, xcb_intern_atom(Connection, 0, static_cast<uint16_t>(std::strlen(Name)), Name), nullptr);
  const xcb_atom_t Atom = Reply->atom;
  std::free(Reply);
  return Atom;
}

// Holds Text on the clipboard until ended, sending it as UTF-8 in parts of
// 4,000 bytes after declaring its size as Declared.
void HoldInParts(const QByteArray& Text, uint32_t Declared)
{
  xcb_connection_t* Connection = xcb_connect(nullptr, nullptr);
  const xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data;
  const xcb_window_t Window = xcb_generate_id(Connection);
  xcb_create_window(Connection, XCB_COPY_FROM_PARENT, Window, Screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  const xcb_atom_t Clipboard = Atom(Connection, "CLIPBOARD");
  const xcb_atom_t Targets = Atom(Connection, "TARGETS");
  const xcb_atom_t Utf8 = Atom(Connection, "UTF8_STRING");
  const xcb_atom_t Incremental = Atom(Connection, "INCR");
  xcb_set_selection_owner(Connection, Window, Clipboard, XCB_CURRENT_TIME);
  xcb_flush(Connection);
  std::printf("holding\n");
  std::fflush(stdout);
  xcb_window_t Requestor = XCB_NONE;
  xcb_atom_t Property = XCB_NONE;
  qsizetype Sent = 0;
  while (xcb_generic_event_t* Event = xcb_wait_for_event(Connection)) {
    if ((Event->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
      const auto* Request = reinterpret_cast<const xcb_selection_request_event_t*>(Event);
      xcb_selection_notify_event_t Answer{};
      Answer.response_type = XCB_SELECTION_NOTIFY;
      Answer.requestor = Request->requestor;
      Answer.selection = Request->selection;
      Answer.target = Request->target;
      Answer.property = Request->property;
      if (Request->target == Targets) {
        const xcb_atom_t Offered[] = {Targets, Utf8};
        xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, Request->requestor, Request->property, XCB_ATOM_ATOM, 32,
                            2, Offered);
      } else if (Request->target == Utf8) {
        const uint32_t Events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(Connection, Request->requestor, XCB_CW_EVENT_MASK, &Events);
        xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, Request->requestor, Request->property, Incremental, 32,
                            1, &Declared);
        Requestor = Request->requestor;
        Property = Request->property;
        Sent = 0;
      } else {
        Answer.property = XCB_NONE;
      }
      xcb_send_event(Connection, 0, Request->requestor, 0, reinterpret_cast<const char*>(&Answer));
    } else if ((Event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
      const auto* Change = reinterpret_cast<const xcb_property_notify_event_t*>(Event);
      if (Change->window == Requestor && Change->atom == Property && Change->state == XCB_PROPERTY_DELETE) {
        const QByteArray Part = Text.mid(Sent, 4000);
        xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, Requestor, Property, Utf8, 8,
                            static_cast<uint32_t>(Part.size()), Part.constData());
        Sent += Part.size();
      }
    }
    std::free(Event);
    xcb_flush(Connection);
  }
}

} // namespace

// Run in a process of its own on the virtual display: another program that
// holds text on the clipboard until it is ended.
TEST(ClipboardOfAnotherProgram, HoldsText)
{
  if (!qEnvironmentVariableIsSet("VM_HOLD_CLIPBOARD"))
    GTEST_SKIP() << "run by APasteOfItsTextIsMeasuredBeforeItIsHeld";
  const QByteArray Kind = qgetenv("VM_HOLD_CLIPBOARD");
  const QByteArray Parts = TextInParts().toUtf8();
  if (Kind == "parts")
    return HoldInParts(Parts, static_cast<uint32_t>(Parts.size()));
  // A size declared too small does not let more text through.
  if (Kind == "parts past their size")
    return HoldInParts(QByteArray(HeldTextBytes / 100, 'x'), 4000);
  // The text selected last, which the middle button pastes.
  if (Kind == "selection")
    QApplication::clipboard()->setMimeData(HeldText("plain"), QClipboard::Selection);
  else
    QApplication::clipboard()->setMimeData(HeldText(Kind));
  std::printf("holding\n");
  std::fflush(stdout);
  QEventLoop().exec();
}

// Run in a process of its own on the virtual display: a Ctrl+V of the text
// the other program holds, or a click of the middle button, into an editor
// that takes 65,536 characters.
TEST(ClipboardOfAnotherProgram, PastedFrom)
{
  if (!qEnvironmentVariableIsSet("VM_PASTE_FROM_CLIPBOARD"))
    GTEST_SKIP() << "run by APasteOfItsTextIsMeasuredBeforeItIsHeld";
  TKXPlainTextEdit Edit;
  Edit.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Edit));
  const QByteArray Kind = qgetenv("VM_PASTE_FROM_CLIPBOARD");
  const auto Paste = [&Edit, &Kind] {
    if (Kind == "selection")
      QTest::mouseClick(Edit.viewport(), Qt::MiddleButton);
    else
      QTest::keyClick(&Edit, Qt::Key_V, Qt::ControlModifier);
  };
  if (Kind == "short" || Kind == "parts") {
    Paste();
    EXPECT_EQ(Edit.toPlainText(), Kind == "short" ? ShortHeldText() : TextInParts());
    EXPECT_TRUE(TestPresenter().Shown().isEmpty());
    return;
  }
  if (Kind == "parts past their size") {
    Paste();
    ASSERT_TRUE(QTest::qWaitFor([] { return !TestPresenter().Shown().isEmpty(); }, 60000));
    EXPECT_TRUE(Edit.toPlainText().isEmpty());
    return;
  }
  ForgetPeakResidentMemory();
  const long Before = PeakResidentKB();
  Paste();
  ASSERT_TRUE(QTest::qWaitFor([] { return !TestPresenter().Shown().isEmpty(); }, 60000));
  EXPECT_TRUE(Edit.toPlainText().isEmpty());
  EXPECT_TRUE(TestPresenter().Shown().front().Text.endsWith(
      QStringLiteral("would hold %1.").arg(QLocale(QLocale::English).toString(HeldTextBytes))));
  // The size the other program declares refuses the text before any of it
  // is read: it was read whole before, and, offered as plain text only,
  // decoded and encoded again at three times its size.
  EXPECT_LT(PeakResidentKB() - Before, MemoryAllowanceKB(HeldTextBytes / 1024 / 10));
}

// A paste from another program on a real X server: 200 MB is refused before
// it is held, whether that program declares it as UTF-8 or offers plain text
// only, by keys or the middle button, and a short text lands whole.
TEST(ClipboardOfAnotherProgram, APasteOfItsTextIsMeasuredBeforeItIsHeld)
{
  if (qEnvironmentVariableIsSet("VM_TEST_ON_DISPLAY"))
    GTEST_SKIP() << "already on the virtual display";
  TVirtualDisplay Display;
  REQUIRE_ORACLE(Display.Running(), "a virtual X server (Xvfb) whose clipboard another program holds");
  QProcessEnvironment Environment = Display.Environment();
  Environment.insert("VM_TEST_ON_DISPLAY", "1");
  const auto Start = [&Environment](QProcess& Process, const char* Role, const QString& Kind, const char* Test) {
    QProcessEnvironment Own = Environment;
    Own.insert(Role, Kind);
    Process.setProcessEnvironment(Own);
    Process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + Test});
  };
  for (const QString& Kind :
       {QStringLiteral("utf8"), QStringLiteral("plain"), QStringLiteral("short"), QStringLiteral("parts"),
        QStringLiteral("parts past their size"), QStringLiteral("selection")}) {
    SCOPED_TRACE(Kind.toStdString());
    QProcess Holder;
    Start(Holder, "VM_HOLD_CLIPBOARD", Kind, "ClipboardOfAnotherProgram.HoldsText");
    QByteArray Said;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          Holder.waitForReadyRead(100);
          Said += Holder.readAllStandardOutput();
          return Said.contains("holding\n") || Holder.state() == QProcess::NotRunning;
        },
        60000));
    ASSERT_TRUE(Said.contains("holding\n")) << Said.toStdString();
    QProcess Paster;
    Paster.setProcessChannelMode(QProcess::MergedChannels);
    Start(Paster, "VM_PASTE_FROM_CLIPBOARD", Kind, "ClipboardOfAnotherProgram.PastedFrom");
    const bool Finished = Paster.waitForFinished(120000);
    Holder.kill();
    Holder.waitForFinished(-1);
    ASSERT_TRUE(Finished);
    const QString Output = QString::fromLocal8Bit(Paster.readAll());
    EXPECT_EQ(Paster.exitCode(), 0) << Output.toStdString();
    EXPECT_TRUE(Output.contains("[  PASSED  ] 1 test")) << Output.toStdString();
  }
}
