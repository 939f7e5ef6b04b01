#include "ClientsDataFile.h"
#include "MainWindowPage.h"

#include "datamerge/KXRecordGridView.h"
#include "datamerge/UDataManager.h"
#include "document/KXDImage.h"
#include "shell/KXMergeSet.h"
#include "shell/uPrnPreview.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/LinkedPictures.h"
#include "support/ModalDialogs.h"
#include "support/PictureFiles.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <utility>

namespace {

// A design page linked to four clients whose Photo names a wide red picture,
// a tall blue one, a missing file and a file cut short.
class MainDataPicture : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    AddPage(AddressStock());
    FFile = Folders.Path("Clients.sqlite");
    const QString Cut = Folders.Path("cut.png");
    WriteTestFile(Cut, PictureFiles::PngWithAlpha(400, 200).left(100));
    WriteClientsFile(FFile, {"Name", "Photo"},
                     {{"Kim", WritePlainPicture(Folders.Path("red.png"), 2400, 1200, Qt::red)},
                      {"Lee", WritePlainPicture(Folders.Path("blue.png"), 1200, 2400, Qt::blue)},
                      {"Park", Folders.Path("missing.png")},
                      {"Choi", Cut}});
  }

  void LinkClients() { LinkDataFile(FFile); }

  TKXImage* OnlyPicture()
  {
    EXPECT_EQ(Page()->ObjectCount(), 1);
    return Page()->ObjectCount() == 1 ? dynamic_cast<TKXImage*>(Page()->Objects().back().get()) : nullptr;
  }

  QString FFile;
};

} // namespace

// Without linked records the tool tells the user to link data and places nothing.
TEST_F(MainDataPicture, TheToolAsksForLinkedRecordsFirst)
{
  EXPECT_TRUE(Enabled("lbtnImageData"));
  EXPECT_TRUE(Enabled("btnImageData"));
  TestPresenter().Reset();
  Press("lbtnImageData");
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown().front().Text, "Please apply data first in data management.");
  EXPECT_EQ(Page()->ObjectCount(), 0);
}

// The tool opens the data-picture dialog; OK places a picture of the chosen
// field, fitted to the label, which follows the record commands and the
// grid; a missing or damaged file shows the marked box.
TEST_F(MainDataPicture, TheToolPlacesAPictureThatFollowsTheRecords)
{
  LinkClients();
  WhenDialogShows(
      [](QDialog& Dialog) { QTest::mouseClick(Dialog.findChild<QPushButton*>("btnCancel"), Qt::LeftButton); });
  Press("lbtnImageData");
  EXPECT_EQ(Page()->ObjectCount(), 0) << "Cancel places nothing";

  QString Title;
  WhenDialogShows([&Title](QDialog& Dialog) {
    Title = Dialog.windowTitle();
    Dialog.findChild<QComboBox*>("cbxSetField")->setCurrentText("Photo");
    QTest::mouseClick(Dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  });
  Press("btnImageData");
  EXPECT_EQ(Title, "Image Field Registration information");
  TKXImage* Picture = OnlyPicture();
  ASSERT_NE(Picture, nullptr);
  EXPECT_EQ(Picture->ObjectType(), TObjectType::otImageData);
  EXPECT_EQ(Picture->DataField(), "Photo");
  EXPECT_EQ(Picture->Picture().Image().pixelColor(0, 0), QColor(Qt::red));
  // The wide picture was fitted inside the label: no wider than the label less
  // 5 pixels, and no taller than the label.
  EXPECT_LE(Picture->Width(), Page()->MM2PixelAtZoom(Page()->Zoom(), Page()->LabelWidth()) - 5);
  EXPECT_LE(Picture->Height(), Page()->MM2PixelAtZoom(Page()->Zoom(), Page()->LabelHeight()));
  EXPECT_NEAR(Picture->Height() * 2, Picture->Width(), 2) << "in the picture's ratio";
  const TRect Given = Picture->BoundsRect();
  const int BoxHeight = Picture->MM2Pixel(Picture->DataBoxHeightMM());

  Window->Action("lbtnDataNext")->trigger();
  EXPECT_EQ(Picture->Picture().Image().pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_EQ(Picture->Height(), BoxHeight) << "the tall picture fills the given box's height";
  EXPECT_EQ(Picture->Width(), BoxHeight / 2);
  QDir().mkpath(VM_TEST_OUTPUT_DIR);
  Page()->grab().save(VM_TEST_OUTPUT_DIR "/shell_DataPictureTall.png");
  for (int Record = 3; Record <= 4; ++Record) {
    Window->Action("lbtnDataNext")->trigger();
    Page()->grab().save(QString(VM_TEST_OUTPUT_DIR "/shell_DataPictureRecord%1.png").arg(Record));
    EXPECT_TRUE(Picture->ShowsPlaceholder()) << Record;
    EXPECT_EQ(Picture->BoundsRect(), (TRect{Given.Left, Given.Top, Given.Right, Given.Top + BoxHeight})) << Record;
  }
  QCoreApplication::processEvents();
  QTableView* Grid = Window->MergeSet().dgActiveMemberView;
  Grid->setCurrentIndex(Grid->model()->index(0, Grid->currentIndex().column()));
  EXPECT_EQ(Picture->Picture().Image().pixelColor(0, 0), QColor(Qt::red)) << "the grid's row is the current record";
  // Within a pixel: the box fitted inside the label is held in millimetres.
  const TRect Back = Picture->BoundsRect();
  for (const auto& [Now, Was] : {std::pair{Back.Left, Given.Left}, std::pair{Back.Top, Given.Top},
                                 std::pair{Back.Right, Given.Right}, std::pair{Back.Bottom, Given.Bottom}})
    EXPECT_NEAR(Now, Was, 1) << "browsing neither grows nor shrinks the box";
}

// The object menu of a data picture shows the current record's picture size
// in pixels, that is of the eighth-size copy the page shows of the photo; a
// record without a picture gets the no-data message instead.
// The dialog previews the picture of the record the page shows, wherever the
// views that read other records left the records' cursor, and its window is
// wide enough for its whole title.
TEST_F(MainDataPicture, ThePreviewShowsTheShownRecordsPictureUnderItsWholeTitle)
{
  LinkClients();
  const struct {
    int ShownRecord;
    int CursorRecord;
    QColor Preview;
  } Cases[] = {{1, 2, Qt::red}, {2, 1, Qt::blue}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.ShownRecord);
    Window->Action("lbtnDataFirst")->trigger();
    for (int Record = 1; Record < Case.ShownRecord; ++Record)
      Window->Action("lbtnDataNext")->trigger();
    TDbDataset* Records = Window->MergeSet().DataSet();
    Records->First();
    Records->MoveBy(Case.CursorRecord - 1);
    QColor Previewed;
    int TitleRoom = 0;
    int TitleWidth = 0;
    WhenDialogShows([&](QDialog& Dialog) {
      Dialog.findChild<QComboBox*>("cbxSetField")->setCurrentText("Photo");
      const QPixmap Shown = Dialog.findChild<QLabel*>("img")->pixmap();
      Previewed = Shown.toImage().pixelColor(Shown.width() / 2, Shown.height() / 2);
      QFont Bold = Dialog.font();
      Bold.setBold(true);
      TitleWidth = QFontMetrics(Bold).horizontalAdvance(Dialog.windowTitle());
      TitleRoom = Dialog.width();
      QTest::mouseClick(Dialog.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    });
    Press("lbtnImageData");
    EXPECT_EQ(Previewed, Case.Preview);
    EXPECT_GT(TitleRoom, TitleWidth + 100);
  }
}

TEST_F(MainDataPicture, TheObjectMenuShowsTheRecordsPictureSize)
{
  LinkClients();
  WhenDialogShows([](QDialog& Dialog) {
    Dialog.findChild<QComboBox*>("cbxSetField")->setCurrentText("Photo");
    QTest::mouseClick(Dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  });
  Press("lbtnImageData");
  TKXImage* Picture = OnlyPicture();
  ASSERT_NE(Picture, nullptr);
  auto* Menu = Window->findChild<QMenu*>("PMObject");
  QAction* SizeItem = Window->Action("miImageFieldImgSize");
  const auto OpenMenu = [&] {
    QTest::mouseClick(Page()->viewport(), Qt::RightButton, {}, Picture->BoundsRect().ToQRect().center());
    EXPECT_TRUE(Menu->isVisible());
    EXPECT_TRUE(SizeItem->isVisible());
    EXPECT_TRUE(SizeItem->isEnabled());
  };

  OpenMenu();
  QStringList Shown;
  WhenDialogShows([&Shown](QDialog& Dialog) {
    Shown = {Dialog.windowTitle(), Dialog.findChild<QLabel*>("txtOriWidth")->text(),
             Dialog.findChild<QLabel*>("txtOriHeight")->text(),
             QString::number(Dialog.findChild<QPushButton*>("btnOk")->isVisible())};
    Dialog.grab().save(VM_TEST_OUTPUT_DIR "/shell_ImageFieldSize.png");
    auto* Close = Dialog.findChild<QPushButton*>("btnCancel");
    Shown << Close->text();
    QTest::mouseClick(Close, Qt::LeftButton);
  });
  SizeItem->trigger();
  Menu->close();
  EXPECT_EQ(Shown, QStringList({"Check the current image field size", "300", "150", "0", "Close"}));

  Window->Action("lbtnDataNext")->trigger();
  Window->Action("lbtnDataNext")->trigger();
  ASSERT_TRUE(Picture->ShowsPlaceholder());
  TestPresenter().Reset();
  OpenMenu();
  SizeItem->trigger();
  Menu->close();
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown().front().Text, "There is no data in the current row.");
}

// While the print window is open, data pictures keep their handles where
// they are as the records go by; fixed pictures are left alone.
TEST_F(MainDataPicture, ThePrintWindowHoldsDataPicturesInPlaceWhileItIsOpen)
{
  auto* Fixed = static_cast<TKXImage*>(Page()->AdoptObject(std::make_unique<TKXImage>(Page()->Page())));
  auto* Bound = static_cast<TKXImage*>(Page()->AdoptObject(std::make_unique<TKXImage>(Page()->Page())));
  Bound->SetImageDataStatus(true);
  bool Shown = false;
  WhenDialogShows([&](QDialog& Dialog) {
    Shown = qobject_cast<TfrmPrnPreview*>(&Dialog) != nullptr;
    EXPECT_TRUE(Bound->PreviewStatus());
    EXPECT_FALSE(Fixed->PreviewStatus());
    Dialog.reject();
  });
  Window->Action("lbtnPrint")->trigger();
  EXPECT_TRUE(Shown);
  EXPECT_FALSE(Bound->PreviewStatus());
  EXPECT_FALSE(Fixed->PreviewStatus());
}

// Stop in the main window's progress panel asks the current page's copy run
// to end at its next record.
TEST_F(MainDataPicture, StopInTheProgressPanelStopsTheCurrentPagesCopies)
{
  auto* Stop = Window->findChild<QPushButton*>("btnProgAbort");
  ASSERT_NE(Stop, nullptr);
  EXPECT_FALSE(Page()->ImageCopyRun().mbProgPanelAbort);
  Stop->click();
  EXPECT_TRUE(Page()->ImageCopyRun().mbProgPanelAbort);
}
