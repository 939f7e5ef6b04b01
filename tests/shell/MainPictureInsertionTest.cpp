#include "MainWindowPage.h"

#include "document/KXDImage.h"
#include "editors/UNewImageInfo.h"
#include "platform/Rounding.h"
#include "shell/uMainPositionBox.h"
#include "support/PictureFiles.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using namespace PictureFiles;

class PictureInsertion : public TMainWindowPage {};

// Answers the picture-open dialog with Typed and confirms the picture
// information dialog, each as a user would, while they are open.
void AnswerPictureWindows(const QString& Folder, const QString& Typed)
{
  auto* Poll = new QTimer(qApp);
  QObject::connect(Poll, &QTimer::timeout, Poll, [Poll, Folder, Typed] {
    QWidget* Modal = QApplication::activeModalWidget();
    if (auto* Files = qobject_cast<QFileDialog*>(Modal)) {
      EXPECT_EQ(Files->windowTitle(), QStringLiteral("Open Image file"));
      Files->setDirectory(Folder);
      Files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(Typed);
      QMetaObject::invokeMethod(Files, "accept");
    } else if (auto* Info = qobject_cast<TfrmNewImageInfo*>(Modal)) {
      QTest::mouseClick(Info->btnOk, Qt::LeftButton);
      Poll->deleteLater();
    }
  });
  Poll->start(20);
}

TEST_F(PictureInsertion, TheImageToolInsertsTwoFilesAndFitsTheWiderToTheLabel)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  QTemporaryDir Folder;
  WriteTestFile(Folder.filePath(QStringLiteral("wide.png")), PngWithAlpha(1000, 500));
  WriteTestFile(Folder.filePath(QStringLiteral("small.jpg")), Jpeg(60, 30));
  AnswerPictureWindows(Folder.path(), QStringLiteral("\"wide.png\" \"small.jpg\""));
  Press("lbtnImage");

  ASSERT_EQ(Designer->ObjectCount(), 2);
  const auto* Wide = dynamic_cast<const TKXImage*>(Designer->Objects()[0].get());
  const auto* Small = dynamic_cast<const TKXImage*>(Designer->Objects()[1].get());
  ASSERT_NE(Wide, nullptr);
  ASSERT_NE(Small, nullptr);
  const int LabelPx =
      static_cast<int>(Round(Designer->LabelWidth() * Designer->PixelsPerInch() / 25.4L * Designer->Zoom() / 100));
  EXPECT_EQ(Wide->Picture().Image().width(), LabelPx - 5);
  EXPECT_EQ(Wide->Picture().Format(), TPictureFormat::pfPNG);
  EXPECT_EQ(Small->Picture().Image().size(), QSize(60, 30)) << "narrower than the label: kept";
  // Narrowed to the label, the wide picture is still taller than it: its box
  // shrinks to the label's height, keeping its ratio; both lie inside the label.
  const TKXLabelSize Label = Designer->Page().LabelSize();
  for (const TKXImage* Picture : {Wide, Small}) {
    EXPECT_GE(Picture->ObjectLeftMM(), 0);
    EXPECT_GE(Picture->ObjectTopMM(), 0);
    EXPECT_LE(Picture->ObjectLeftMM() + Picture->ObjectWidthMM(), Label.Width + 1e-9L);
    EXPECT_LE(Picture->ObjectTopMM() + Picture->ObjectHeightMM(), Label.Height + 1e-9L);
  }
  EXPECT_NEAR(static_cast<double>(Wide->ObjectHeightMM()), static_cast<double>(Label.Height), 1e-9);
  EXPECT_NEAR(static_cast<double>(Wide->ObjectWidthMM()), static_cast<double>(2 * Label.Height), 0.3);
  EXPECT_EQ(Designer->SelectedObjects().size(), 2u);
  EXPECT_TRUE(Designer->Modified());
  EXPECT_EQ(Designer->DrawObjectType(), TObjectType::otNone);
}

// On a design that already has edits, the object tab's boxes show the
// inserted picture where it lies and how big it is, and a position typed into
// them moves it at once.
TEST_F(PictureInsertion, TheBoxesShowAJustInsertedPictureAndTakeATypedPosition)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  QTemporaryDir Folder;
  WriteTestFile(Folder.filePath(QStringLiteral("logo.png")), PngWithAlpha(1000, 500));
  Designer->SetModified(true);
  AnswerPictureWindows(Folder.path(), QStringLiteral("logo.png"));
  Press("lbtnImage");
  ASSERT_EQ(Designer->ObjectCount(), 1);
  const TKXGraphic& Picture = *Designer->Objects().front();
  const auto Box = [this](const char* Name) { return Window->findChild<TPositionBox*>(Name); };
  const std::pair<const char*, long double> Shown[] = {{"seLeft", Picture.ObjectLeftMM()},
                                                       {"seTop", Picture.ObjectTopMM()},
                                                       {"seWidth", Picture.ObjectWidthMM()},
                                                       {"seHeight", Picture.ObjectHeightMM()}};
  for (const auto& [Name, MM] : Shown) {
    EXPECT_TRUE(Box(Name)->isEnabled()) << Name;
    EXPECT_EQ(Box(Name)->cleanText(), CutPositionText(MM)) << Name;
  }
  ASSERT_GT(Picture.ObjectHeightMM(), 0);

  const long double Width = Picture.ObjectWidthMM();
  TPositionBox* Left = Box("seLeft");
  Left->setFocus();
  Left->selectAll();
  QTest::keyClicks(Left, QStringLiteral("3"));
  QTest::keyClick(Left, Qt::Key_Return);
  EXPECT_NEAR(static_cast<double>(Picture.ObjectLeftMM()), 3, 1e-9);
  EXPECT_EQ(Picture.ObjectWidthMM(), Width);
}

} // namespace
