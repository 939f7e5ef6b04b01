#include "MainWindowPage.h"

#include "document/KXDImage.h"
#include "editors/UNewImageInfo.h"
#include "platform/Rounding.h"
#include "shell/uMainPositionBox.h"
#include "support/CostlyMetafiles.h"
#include "support/PaintsWhileWaiting.h"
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

// Whether Image shows a pixel of Colour.
bool Shows(const QImage& Image, QColor Colour)
{
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      if (Image.pixelColor(x, y) == Colour)
        return true;
  return false;
}

// The costliest of the hostile pictures, 64 KB of text in fourteen writing
// systems and ever new fonts, placed through the image tool and zoomed in
// step by step: the page goes on painting while each size of the picture is
// drawn, shows the picture once it is there, and the design keeps it whole.
TEST_F(PictureInsertion, TheWindowPaintsWhileACostlyPictureIsPlacedAndZoomed)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  QByteArray Costly;
  for (const CostlyMetafiles::TCase& Case : CostlyMetafiles::Cases(64 * 1024))
    if (Case.Name == QStringLiteral("fonts of many writing systems"))
      Costly = Case.File;
  ASSERT_FALSE(Costly.isEmpty());
  QTemporaryDir Folder;
  WriteTestFile(Folder.filePath(QStringLiteral("scripts.emf")), Costly);
  AnswerPictureWindows(Folder.path(), QStringLiteral("scripts.emf"));
  const TPaintsWhileWaiting Painting(*Designer->viewport());
  int PaintsWhileDrawn = 0;
  // Each size is asked for as the page paints, and drawn away from the
  // window's thread: the paints counted while it is drawn are the window's.
  const auto DrawnWhilePainting = [&] {
    const int Before = Painting.Paints();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Painting.Paints() > Before; }, 60000));
    const int Asked = Painting.Paints();
    int Seen = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          if (!Designer->DrawingPictures())
            return true;
          Seen = Painting.Paints() - Asked;
          return false;
        },
        120000));
    PaintsWhileDrawn += Seen;
  };
  Press("lbtnImage");
  ASSERT_EQ(Designer->ObjectCount(), 1);
  DrawnWhilePainting();
  for (int Step = 0; Step < 4; ++Step) {
    Press("lbtnViewZin");
    DrawnWhilePainting();
  }
  EXPECT_EQ(Designer->Zoom(), 220);
  EXPECT_GT(PaintsWhileDrawn, 0);

  EXPECT_TRUE(Shows(Designer->viewport()->grab().toImage(), QColor::fromRgb(0, 160, 0)))
      << "the picture's marker shows once it is drawn";
  ASSERT_EQ(Designer->ObjectCount(), 1);
  const auto* Placed = dynamic_cast<const TKXImage*>(Designer->Objects().front().get());
  ASSERT_NE(Placed, nullptr);
  EXPECT_EQ(Placed->Picture().Format(), TPictureFormat::pfMetafile);
  EXPECT_EQ(Placed->Picture().Bytes(), Costly);
  EXPECT_TRUE(Designer->Modified());
}

} // namespace
