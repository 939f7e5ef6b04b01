/*
 * Tests saving and copying two-dimensional barcodes by having independent readers decode what
 * comes out. The fixture owns a temporary folder and a dialog; a test builds a symbol, picks a
 * format and a destination, and presses save. Pictures are stored again as PNG for the reader
 * programs, whose answer must match the content entered. Messages go to a shared test presenter,
 * which is reset before each test, so a test can also check that nothing was reported or which
 * messages came in which order.
 */
#include "editors/KXBarcodeExportBox.h"
#include "editors/U2DBarcode.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/BarcodeReaders.h"
#include "support/Oracles.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Korean for "Please enter a file name." The bytes are UTF-8, so the comparison converts them with
// QString::fromUtf8.
constexpr char EnterFileName[] = "파일명을 입력하세요.";

class TwoDBarcodeExport : public testing::Test {
protected:
  // The folder is checked here because a fatal failure in SetUp keeps the test body from running.
  void SetUp() override
  {
    TestPresenter().Reset();
    ASSERT_TRUE(Folder.isValid());
  }

  // Builds Url as a symbol of Type turned by Turn quarter turns.
  void Create(int Type, int Turn, const QString& Url)
  {
    Dialog.cb2DBarCodeType->setCurrentIndex(Type);
    // With this kind the content gets the prefix URL:, so "example.com/a" is read back as
    // "URL:example.com/a".
    Dialog.cbQRkind->setCurrentIndex(1);
    Dialog.txtQRUrlEmail->setText(Url);
    QTest::mouseClick(Dialog.btnCreateBarCode, Qt::LeftButton);
    // The turn is set after the button is pressed, so it falls on a symbol that is already built.
    Dialog.cmbBarRot->setCurrentIndex(Turn);
  }

  void SaveAs(QRadioButton* Format, const QString& Name)
  {
    // Format and destination are separate choices. Both are set on each call, so no call depends
    // on what an earlier one left.
    Format->setChecked(true);
    Dialog.ExportBox->rbSaveToFile->setChecked(true);
    Dialog.ExportBox->FilenameEdit1->setText(Name);
    QTest::mouseClick(Dialog.ExportBox->btnSave, Qt::LeftButton);
  }

  QStringList MessagesShown() const
  {
    QStringList texts;
    for (const TMessageRequest& request : TestPresenter().Shown())
      texts.append(request.Text);
    return texts;
  }

  // What the readers see in Image, saved as a PNG named Name.
  QStringList Read(const QImage& Image, const QString& Name, bool Zxing) const
  {
    // The suffix is added to the whole name, so symbol1.bmp is read from symbol1.bmp.png and the
    // exported file is not overwritten.
    const QString png = Folder.filePath(Name + QStringLiteral(".png"));
    EXPECT_TRUE(Image.save(png));
    return Zxing ? ZxingSymbols(png) : ZbarSymbols(png);
  }

  QTemporaryDir Folder;
  Tfrm2DBarcode Dialog;
};

// Every kind and turn saved as a bitmap reads back as what was built; the
// metafile choice writes an SVG that an independent renderer draws readably.
TEST_F(TwoDBarcodeExport, SavedSymbolsDecodeToTheirContent)
{
  REQUIRE_PROGRAM("zbarimg", "zbar-tools");
  REQUIRE_PROGRAM("ZXingReader", "zxing-cpp-tools");
  REQUIRE_ORACLE(QImageReader::supportedImageFormats().contains("svg"), "Qt SVG image plugin (qt6-svg)");
  // Type 0 is a QR code, 1 Data Matrix and 2 PDF417. Zxing picks the reader: QR codes go to zbar,
  // the others to ZXing. Expected is the reader's name for the symbology, a colon and the content.
  const struct {
    int Type;
    int Turn;
    bool Bitmap;
    bool Zxing;
    const char* Expected;
  } cases[] = {
      {0, 0, true, false, "QR-Code:URL:example.com/a"},   {0, 1, true, false, "QR-Code:URL:example.com/a"},
      {1, 0, true, true, "DataMatrix:URL:example.com/a"}, {2, 3, true, true, "PDF417:URL:example.com/a"},
      {0, 2, false, false, "QR-Code:URL:example.com/a"},  {2, 0, false, true, "PDF417:URL:example.com/a"},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Expected + std::to_string(c.Turn));
    Create(c.Type, c.Turn, QStringLiteral("example.com/a"));
    // The running number gives each case a file of its own, so an earlier export cannot pass for a
    // missing one.
    const QString name = Folder.filePath(QStringLiteral("symbol%1").arg(++index));
    SaveAs(c.Bitmap ? Dialog.ExportBox->rbBitmapFile : Dialog.ExportBox->rbMetaFile, name);
    const QString written = name + (c.Bitmap ? QStringLiteral(".bmp") : QStringLiteral(".svg"));
    ASSERT_TRUE(QFile::exists(written));
    QImage picture(written);
    if (!c.Bitmap) {
      // Drawn larger than its own size, as a document placing it would.
      QImageReader reader(written);
      reader.setScaledSize(reader.size() * 3);
      // Painting on white fills in any part the SVG leaves transparent, since a reader needs a
      // light ground around the dark modules. The temporary painter ends with its statement,
      // before the picture is saved.
      picture = QImage(reader.size() * 3, QImage::Format_RGB32);
      picture.fill(Qt::white);
      QPainter(&picture).drawImage(0, 0, reader.read());
    }
    EXPECT_EQ(Read(picture, QFileInfo(written).fileName(), c.Zxing), QStringList{QLatin1String(c.Expected)});
  }
  EXPECT_TRUE(MessagesShown().isEmpty());
}

TEST_F(TwoDBarcodeExport, TheNameTakesTheFormatsExtensionAndMustBeMoreThanThat)
{
  Create(0, 0, QStringLiteral("example.com"));
  // A known extension gives way to that of the chosen format, and quotes are dropped even inside a
  // full path. Only the last suffix changes: dotted.name.bmp becomes dotted.name.svg.
  const struct {
    QRadioButton* Format;
    QString Typed;
    QString Written;
  } cases[] = {
      {Dialog.ExportBox->rbMetaFile, QStringLiteral("plain"), QStringLiteral("plain.svg")},
      {Dialog.ExportBox->rbBitmapFile, QStringLiteral("\"quoted.wmf\""), QStringLiteral("quoted.bmp")},
      {Dialog.ExportBox->rbMetaFile, QStringLiteral("dotted.name.bmp"), QStringLiteral("dotted.name.svg")},
  };
  for (const auto& c : cases) {
    SaveAs(c.Format, Folder.filePath(c.Typed));
    EXPECT_TRUE(QFile::exists(Folder.filePath(c.Written))) << c.Written.toStdString();
  }
  EXPECT_TRUE(MessagesShown().isEmpty());

  // An empty name, a bare extension and a quoted bare extension each bring the same message. The
  // folder still holds just the three files written above.
  for (const QString& nameless : {QString(), QStringLiteral(".wmf"), QStringLiteral("\".bmp\"")})
    SaveAs(Dialog.ExportBox->rbMetaFile, nameless);
  EXPECT_EQ(MessagesShown(), QStringList(3, QString::fromUtf8(EnterFileName)));
  EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(TwoDBarcodeExport, NothingToSaveOrAnUnwritablePlaceIsSaid)
{
  // Nothing has been built yet, so this save must be refused with a message and leave no file.
  SaveAs(Dialog.ExportBox->rbBitmapFile, Folder.filePath(QStringLiteral("early")));
  EXPECT_FALSE(QFile::exists(Folder.filePath(QStringLiteral("early.bmp"))));
  Create(0, 0, QStringLiteral("example.com"));
  // The folder in this path does not exist and is not created, so both formats fail. Together with
  // the early save that makes three messages, in that order.
  SaveAs(Dialog.ExportBox->rbBitmapFile, Folder.filePath(QStringLiteral("missing/folder/symbol")));
  SaveAs(Dialog.ExportBox->rbMetaFile, Folder.filePath(QStringLiteral("missing/folder/symbol")));
  const QStringList shown = MessagesShown();
  ASSERT_EQ(shown.size(), 3);
  EXPECT_TRUE(shown.at(0).contains(QLatin1String("create it first")));
  EXPECT_TRUE(shown.at(1).contains(QLatin1String("could not be saved")));
  EXPECT_TRUE(shown.at(2).contains(QLatin1String("could not be saved")));
}

// The bitmap choice copies a picture; the metafile choice adds the SVG.
TEST_F(TwoDBarcodeExport, TheClipboardGetsAPictureThatDecodes)
{
  REQUIRE_PROGRAM("zbarimg", "zbar-tools");
  Create(0, 0, QStringLiteral("example.com/clip"));
  // SaveAs is not used here because it would switch the destination back to a file.
  Dialog.ExportBox->rbCopyToClipboard->setChecked(true);
  EXPECT_FALSE(Dialog.ExportBox->FilenameEdit1->isEnabled());
  for (QRadioButton* format : {Dialog.ExportBox->rbBitmapFile, Dialog.ExportBox->rbMetaFile}) {
    format->setChecked(true);
    // Cleared on each pass, so the second format cannot succeed on the picture the first one left.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(Dialog.ExportBox->btnSave, Qt::LeftButton);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasImage());
    // The copied image may have transparent parts, so it too is painted on white before it is
    // read.
    QImage picture(qvariant_cast<QImage>(data->imageData()).size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter(&picture).drawImage(0, 0, qvariant_cast<QImage>(data->imageData()));
    EXPECT_EQ(Read(picture, format->objectName(), false), QStringList{QStringLiteral("QR-Code:URL:example.com/clip")});
    // Both formats must offer a picture, but SVG data may be there for the metafile choice alone.
    EXPECT_EQ(data->hasFormat(QStringLiteral("image/svg+xml")), format == Dialog.ExportBox->rbMetaFile);
  }
  EXPECT_TRUE(MessagesShown().isEmpty());
}

} // namespace
