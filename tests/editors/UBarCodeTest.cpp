/*
 * Exercises the linear barcode dialog by finding its widgets by object name and working them while
 * ShowPropertyEditor holds the dialog open. Typed text or serial settings update the dialog's
 * composed barcode as they change, OK copies the result to the object, and Cancel leaves the
 * object as it was. Export works from inside the open dialog and needs no OK. The saved pictures
 * are decoded by a separate reader, and warnings are collected by a test presenter instead of
 * being shown.
 */
#include "document/FakeSurface.h"

#include "document/KXDBarcode.h"
#include "editors/KXBarcodeExportBox.h"
#include "editors/UBarCode.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/BarcodeReaders.h"
#include "support/Oracles.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One dialog instance serves every opening within a test, so a second ShowPropertyEditor meets
// widgets already used by the first. Barcode is declared last and so destroyed first, ahead of the
// surface it refers to.
class BarcodeDialog : public ::testing::Test {
protected:
  void SetUp() override
  {
    TestPresenter().Reset();
    Surface.BarcodeDialog = &Dialog;
  }

  // Both the object name and the widget type have to match; findChild gives null otherwise, and
  // the callers use the result without a check.
  template <typename T> T* Control(const char* Name) { return Dialog.findChild<T*>(QLatin1String(Name)); }

  // Runs Actions on the dialog once it is shown modally by Show, which
  // returns what the dialog's caller got.
  bool WhileShown(const std::function<void()>& Actions, const std::function<bool()>& Show)
  {
    // The zero timer fires only once an event loop runs, which is the dialog's own inside Show.
    // Actions has to close the dialog, since Show does not return before that.
    QTimer::singleShot(0, &Dialog, Actions);
    return Show();
  }

  void Click(const char* Button) { QTest::mouseClick(Control<QPushButton>(Button), Qt::LeftButton); }

  void TypeContent(const QString& Text)
  {
    QLineEdit* content = Control<QLineEdit>("edBarCode");
    // Key clicks insert at the cursor, so old text would stay in front of or behind the new
    // without this. Real key events are used so that the text passes through the same path as a
    // user's typing.
    content->clear();
    QTest::keyClicks(content, Text);
  }

  TFakeSurface Surface;
  TfrmBarCode Dialog{nullptr};
  TKXBarcode Barcode{Surface};
};

TEST(BarcodeComponentSize, FollowsTheTypeAndLengthOfTheText)
{
  // The short side is 135 in each case, and at 90 or 270 degrees it becomes the width. Long text
  // sets the other side: 21 characters of Code 128 give 654 flat but 350 upright. Where the text
  // does not call for more, the side comes from the size passed in, 268 by 77: EAN 13 gives 268
  // wide flat and 77 high upright.
  const struct {
    const char* Type;
    int Length;
    int Angle;
    QSize Expected;
  } cases[] = {
      {"Code 128", 10, 0, {330, 135}},         {"Code 128", 21, 180, {654, 135}},
      {"UCC/EAN 128", 21, 90, {135, 350}},     {"Code 39 Extended", 15, 0, {654, 135}},
      {"Code 39 Standard", 15, 0, {268, 135}}, {"Code 39 Standard", 19, 270, {135, 350}},
      {"ISBN (Bookland)", 18, 0, {654, 135}},  {"EAN 13", 40, 0, {268, 135}},
      {"EAN 13", 40, 90, {135, 77}},
  };
  for (const auto& sample : cases)
    EXPECT_EQ(BarcodeComponentSize(QLatin1String(sample.Type), QString(sample.Length, QLatin1Char('1')), sample.Angle,
                                   QSize(268, 77)),
              sample.Expected)
        << sample.Type << " " << sample.Length << " at " << sample.Angle;
}

TEST_F(BarcodeDialog, ANewBarcodeOpensOnTheEan13SampleAndOkPlacesIt)
{
  // The widgets are read while the dialog is open and compared after it closes, because OK may
  // change what they hold.
  QString shownText;
  int shownType = -1;
  const bool placed = WhileShown(
      [&] {
        shownText = Control<QLineEdit>("edBarCode")->text();
        shownType = Control<QComboBox>("cbBarCodeType")->currentIndex();
        Click("btnOk");
      },
      [&] { return Barcode.ShowPropertyEditor(1); });
  EXPECT_TRUE(placed);
  // The last digit is the EAN-13 check digit. The odd places before it add up to 18 and the even
  // ones to 17, which count three times: 18 + 51 = 69, and 1 brings that to 70.
  EXPECT_EQ(shownText, QStringLiteral("9771210107001"));
  EXPECT_EQ(shownType, 1);
  EXPECT_EQ(Barcode.bcBarCode(), QStringLiteral("9771210107001"));
  EXPECT_TRUE(Barcode.bcDispBarCode());
  EXPECT_EQ(Barcode.bcBackgroundColor(), clWhite);
  EXPECT_NE(Barcode.Symbol(), nullptr);
  EXPECT_TRUE(Surface.Modified);
}

TEST_F(BarcodeDialog, CancelChangesNothing)
{
  // Modified must still be false at the end, so these setters may not raise it any more than the
  // cancelled edit does.
  Barcode.SetbcType(7);
  Barcode.SetbcBarCode(QStringLiteral("KEEP"));
  EXPECT_FALSE(WhileShown(
      [&] {
        TypeContent(QStringLiteral("CHANGED"));
        Control<QCheckBox>("CheckBox4")->click();
        Click("btnCancel");
      },
      [&] { return Barcode.ShowPropertyEditor(2); }));
  EXPECT_EQ(Barcode.bcBarCode(), QStringLiteral("KEEP"));
  EXPECT_FALSE(Barcode.bcTransparent());
  EXPECT_FALSE(Surface.Modified);
  // A new barcode that is cancelled answers false as well, so the caller can tell that nothing is
  // to be placed.
  EXPECT_FALSE(WhileShown([&] { Click("btnCancel"); }, [&] { return Barcode.ShowPropertyEditor(1); }));
}

TEST_F(BarcodeDialog, TypedCode128SizesTheComponentByItsLength)
{
  Barcode.SetbcType(7);
  WhileShown(
      [&] {
        TypeContent(QStringLiteral("ABCDEFGHIJ"));
        // The size is read before OK, so it has to follow the text as it is typed: 10 characters
        // give 330 and 21 give 654, as in the size table above.
        EXPECT_EQ(Dialog.eaBarCode().SizePx.width(), 330);
        TypeContent(QStringLiteral("ABCDEFGHIJKLMNOPQRSTU"));
        EXPECT_EQ(Dialog.eaBarCode().SizePx.width(), 654);
        Click("btnOk");
      },
      [&] { return Barcode.ShowPropertyEditor(2); });
  EXPECT_EQ(Barcode.bcBarCode(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTU"));
}

TEST_F(BarcodeDialog, SerialNumbersComposeWhileTyping)
{
  Barcode.SetbcType(7);
  WhileShown(
      [&] {
        Control<QRadioButton>("rbSerial")->click();
        auto* start = Control<QDoubleSpinBox>("seStartNo");
        start->setValue(5);
        // The end number is never typed here; it follows the start number up to 5.
        EXPECT_EQ(Control<QDoubleSpinBox>("seEndNo")->value(), 5);
        Control<QCheckBox>("cbPaddingZero")->click();
        Control<QSpinBox>("seNumberWidth")->setValue(2);
        start->setValue(123);
        // The width is a minimum: 123 is longer than 2 digits and stays whole. With width 3 the
        // number 7 is filled up to "007".
        EXPECT_EQ(Dialog.eaBarCode().Text, QStringLiteral("123"));
        Control<QSpinBox>("seNumberWidth")->setValue(3);
        start->setValue(7);
        EXPECT_EQ(Dialog.eaBarCode().Text, QStringLiteral("007"));
        Click("btnOk");
      },
      [&] { return Barcode.ShowPropertyEditor(2); });
  EXPECT_EQ(Barcode.DataGubun(), TKXDataGubun::dgSerial);
  EXPECT_EQ(Barcode.StartNo(), 7);
  EXPECT_EQ(Barcode.NumberWidth(), 3);
  EXPECT_TRUE(Barcode.PaddingZero());
  EXPECT_EQ(Barcode.bcBarCode(), QStringLiteral("007"));
}

TEST_F(BarcodeDialog, FieldConnectionNeedsAnOpenDataSet)
{
  // Starts as true so that the test fails if the actions never run.
  bool fieldEnabled = true;
  WhileShown(
      [&] {
        fieldEnabled = Control<QRadioButton>("rbField")->isEnabled();
        Click("btnCancel");
      },
      [&] { return Barcode.ShowPropertyEditor(2); });
  EXPECT_FALSE(fieldEnabled);
}

TEST_F(BarcodeDialog, OkOnContentTheSymbologyRefusesWarnsWithTheReason)
{
  QString reasonShown;
  WhileShown(
      [&] {
        TypeContent(QStringLiteral("ABC"));
        reasonShown = Dialog.findChild<QLabel*>(QStringLiteral("lblReason"))->text();
        Click("btnOk");
      },
      [&] { return Barcode.ShowPropertyEditor(2); });
  // This check gives the later contains() its worth, since an empty reason would be found in any
  // text.
  EXPECT_FALSE(reasonShown.isEmpty());
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown().front().Icon, TMessageIcon::Warning);
  EXPECT_TRUE(TestPresenter().Shown().front().Text.contains(reasonShown));
  // OK warns but still hands the content over, leaving the object without a symbol and with the
  // same reason the dialog's label showed.
  EXPECT_EQ(Barcode.Symbol(), nullptr);
  EXPECT_EQ(Barcode.RefusalReason(), reasonShown);
}

} // namespace

namespace {

// An SVG drawn at Scale times its own size over white, as a document placing
// it larger would.
QImage RenderedLarger(const QString& FileName, int Scale)
{
  QImageReader reader(FileName);
  const QSize size = reader.size() * Scale;
  // The scaled size has to be set before read(), so that the drawing is rendered at the larger
  // size and not enlarged from finished pixels.
  reader.setScaledSize(size);
  QImage picture(size, QImage::Format_RGB32);
  // A new QImage has undefined pixels, and areas the SVG leaves open would show them.
  picture.fill(Qt::white);
  // The temporary painter ends with this statement, so the picture is no longer being painted on
  // when it is returned.
  QPainter(&picture).drawImage(0, 0, reader.read());
  return picture;
}

} // namespace

// The symbol saved from the dialog reads back as typed; the name takes the
// chosen format's extension whatever the user typed; the metafile keeps the
// human-readable text as text.
TEST_F(BarcodeDialog, ExportedSymbolsReadBackAsTyped)
{
  REQUIRE_PROGRAM("zbarimg", "zbar-tools");
  REQUIRE_ORACLE(QImageReader::supportedImageFormats().contains("svg"), "Qt SVG image plugin (qt6-svg)");
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  Barcode.SetbcType(7);
  Barcode.SetbcBackgroundColor(clWhite);
  Barcode.SetbcDispBarCode(true);
  WhileShown(
      [&] {
        TypeContent(QStringLiteral("LABEL-0042"));
        TKXBarcodeExportBox& box = *Dialog.ExportBox;
        box.rbBitmapFile->setChecked(true);
        // Quotes around the path and a wrong extension are both put right: "strip.wmf" in quotes
        // is written as strip.bmp. The metafile below gets a bare name and is written as
        // strip.svg.
        box.FilenameEdit1->setText(QLatin1Char('"') + folder.filePath(QStringLiteral("strip.wmf")) + QLatin1Char('"'));
        QTest::mouseClick(box.btnSave, Qt::LeftButton);
        box.rbMetaFile->setChecked(true);
        box.FilenameEdit1->setText(folder.filePath(QStringLiteral("strip")));
        QTest::mouseClick(box.btnSave, Qt::LeftButton);
        Click("btnCancel");
      },
      [&] { return Barcode.ShowPropertyEditor(2); });
  EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("strip.wmf"))));
  const QStringList expected{QStringLiteral("CODE-128:LABEL-0042")};
  EXPECT_EQ(ZbarSymbols(folder.filePath(QStringLiteral("strip.bmp"))), expected);
  const QString svg = folder.filePath(QStringLiteral("strip.svg"));
  const QString png = folder.filePath(QStringLiteral("svg.png"));
  // The reader is given a bitmap, so the SVG is drawn at three times its size first, which gives
  // the narrow bars more pixels.
  ASSERT_TRUE(RenderedLarger(svg, 3).save(png));
  EXPECT_EQ(ZbarSymbols(png), expected);
  QFile written(svg);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_TRUE(written.readAll().contains(">LABEL-0042</text>"));
  EXPECT_TRUE(TestPresenter().Shown().empty());
}

TEST_F(BarcodeDialog, ExportToTheClipboardOrWithNothingToSave)
{
  Barcode.SetbcType(1);
  WhileShown(
      [&] {
        TKXBarcodeExportBox& box = *Dialog.ExportBox;
        box.rbCopyToClipboard->setChecked(true);
        EXPECT_FALSE(box.FilenameEdit1->isEnabled());
        TypeContent(QStringLiteral("9771210107001"));
        QTest::mouseClick(box.btnSave, Qt::LeftButton);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        EXPECT_TRUE(data && data->hasImage() && data->hasFormat(QStringLiteral("image/svg+xml")));
        TypeContent(QStringLiteral("ABC"));
        // The first save put a symbol on the clipboard without a message; this one has refused
        // content, so the single message expected below belongs to it.
        QTest::mouseClick(box.btnSave, Qt::LeftButton);
        Click("btnCancel");
      },
      [&] { return Barcode.ShowPropertyEditor(2); });
  ASSERT_EQ(TestPresenter().Shown().size(), 1u);
  EXPECT_TRUE(TestPresenter().Shown().front().Text.contains(QStringLiteral("no symbol")));
}
