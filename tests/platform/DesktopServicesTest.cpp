#include "platform/DesktopServices.h"
#include "support/NamedChild.h"
#include "support/Oracles.h"
#include "support/PrivateDesktop.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

TEST(SystemDesktopServices, EndingAProgramEndsEveryProcessOfThatNameAndNoOther)
{
  TNamedChild First("sleep", "Vm%1Ended", {"30"});
  TNamedChild Second("sleep", "Vm%1Ended", {"30"});
  TNamedChild Other("sleep", "Vm%1Kept", {"30"});
  ASSERT_GT(First.Id(), 0);
  ASSERT_GT(Second.Id(), 0);
  ASSERT_GT(Other.Id(), 0);

  TSystemDesktopServices Desktop;
  // The start of a name is not the name.
  Desktop.EndProgram(First.Name().chopped(5));
  EXPECT_EQ(First.Process().state(), QProcess::Running);

  Desktop.EndProgram(First.Name());
  EXPECT_TRUE(First.Ended());
  EXPECT_TRUE(Second.Ended());
  EXPECT_EQ(Other.Process().state(), QProcess::Running);
}

// The opener's own answer decides: a viewer that fails is told with its
// words, one still showing the document when the time to answer ran out is
// not, however it ends later; the caller is never held.
TEST(SystemDesktopServices, ADocumentIsReportedUnopenedOnlyWhenTheOpenerSaysSo)
{
  REQUIRE_PROGRAM("xdg-open", "xdg-utils");
  struct TCase {
    const char* Viewer;
    const char* Script;
    int AnswerMs;
    // The start of what the caller is told, before the document's name; none when not told.
    const char* Told;
  };
  const TCase Cases[] = {
      {"failing", "echo \"cannot show $1\" >&2; exit 1", 60000, "cannot show "},
      {"showing", "sleep 2; exit 1", 500, nullptr},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Viewer);
    TPrivateDesktop Desktop;
    Desktop.AddViewer(Case.Viewer, "echo \"$1\" > '" + Desktop.Path("shown").toLocal8Bit() + "'; " + Case.Script);
    const QString Manual = Desktop.Path("Manual.pdf");
    WriteTestFile(Manual, "%PDF-1.4\n");
    QObject Context;
    std::optional<QString> Told;
    TSystemDesktopServices(Case.AnswerMs).OpenDocument(Manual, &Context, [&Told](const QString& Why) { Told = Why; });
    EXPECT_FALSE(Told);
    // The opening goes once the opener ended, and what it tells comes from
    // the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Context.children().isEmpty() && (Case.Told == nullptr || Told); }, 60000));
    EXPECT_EQ(ReadTestFile(Desktop.Path("shown")), Manual.toLocal8Bit() + "\n");
    if (Case.Told == nullptr)
      EXPECT_FALSE(Told) << Told->toStdString();
    else
      EXPECT_EQ(Told.value_or("nothing"), Case.Told + Manual);
  }
}

// A window closed while its document is still being opened is told nothing
// afterwards: the opener is stopped with it.
TEST(SystemDesktopServices, AContextGoneBeforeTheOpenerAnsweredIsToldNothing)
{
  REQUIRE_PROGRAM("xdg-open", "xdg-utils");
  TPrivateDesktop Desktop;
  Desktop.AddViewer("slow", "touch '" + Desktop.Path("started").toLocal8Bit() + "'; sleep 5; exit 1");
  const QString Manual = Desktop.Path("Manual.pdf");
  WriteTestFile(Manual, "%PDF-1.4\n");
  std::optional<QString> Told;
  {
    QObject Context;
    TSystemDesktopServices(60000).OpenDocument(Manual, &Context, [&Told](const QString& Why) { Told = Why; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(Desktop.Path("started")); }, 60000));
  }
  QCoreApplication::processEvents();
  EXPECT_FALSE(Told) << Told->toStdString();
}
