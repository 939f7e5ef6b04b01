#include "AddressesThenCards.h"

#include "document/KXD2DBarcode.h"
#include "editors/U2DBarcode.h"
#include "platform/db/DbDataset.h"
#include "shell/KXMergeSet.h"
#include "shell/SingleInstance.h"
#include "support/AnsweringFileChooser.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/BarcodeReaders.h"
#include "support/ModalDialogs.h"
#include "support/Oracles.h"
#include "support/PrivateUser.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A loaded machine may take a while to start a designer.
constexpr int DesignerStartMs = 60000;
constexpr int AddressCardKind = 5;

// A card's parts escape their colons, so the link's scheme never ends its part.
const QStringList Cards = {
    "MECARD:N:Ada Byron(Quorvel);TEL:0101;EMAIL:ada@quorvel.example;URL:https\\://q.example/ada;;",
    "MECARD:N:Ben Cole(Harbour);TEL:0202;EMAIL:ben@harbour.example;URL:https\\://h.example/ben;;"};

// Two designs, each linked to a list of its own: address labels over
// addresses.csv, and business cards over cards.csv whose QR Code takes the
// name, company, phone, e-mail and link of each card. The card design was
// saved from a window of its own; the window now starts afresh.
class FieldsAfterAnotherDesign : public TAddressesThenCards {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    SaveAddressesThenLinkCards("Name,Street,City,Zip\r\n"
                               "Kim,1 Main St,Seoul,04524\r\n"
                               "Lee,2 Side Rd,Busan,48058\r\n",
                               "Name,Company,Phone,E-Mail,URL\r\n"
                               "Ada Byron,Quorvel,0101,ada@quorvel.example,https://q.example/ada\r\n"
                               "Ben Cole,Harbour,0202,ben@harbour.example,https://h.example/ben\r\n");
    WhenDialogShows([](QDialog& Opened) {
      auto& Dialog = dynamic_cast<Tfrm2DBarcode&>(Opened);
      Dialog.cbQRkind->setCurrentIndex(AddressCardKind);
      QTest::mouseClick(Dialog.rbField, Qt::LeftButton);
      const auto Choose = [](QComboBox* List, const char* Field) { List->setCurrentIndex(List->findText(Field)); };
      Choose(Dialog.cbQRDataAddName, "Name");
      Choose(Dialog.cbQRDataAddCompany, "Company");
      Choose(Dialog.cbQRDataAddTel1, "Phone");
      Choose(Dialog.cbQRDataAddEmail, "E-Mail");
      Choose(Dialog.cbQRDataAddUrl, "URL");
      QTest::mouseClick(Dialog.btnCreateBarCode, Qt::LeftButton);
      QTest::mouseClick(Dialog.btnOk, Qt::LeftButton);
    });
    Press("lbtn2DBarcode");
    ASSERT_NE(Code(), nullptr);
    Code()->SetObjectBounds(2, 2, 22, 22);
    ASSERT_EQ(Code()->bcBarCode(), Cards.at(0));
    // The lists left unchosen are stored as unchosen, never as the first field.
    ASSERT_EQ(Code()->marrRecCbIndex(), (std::array<int, 12>{-1, -1, -1, -1, 0, 1, -1, 2, -1, 3, 4, -1}));
    SaveAs(Folders.Path("cards.kvf"));
    CardFile = ReadTestFile(Folders.Path("cards.kvf"));

    Restart();
    ASSERT_TRUE(Window->OpenDesignFile(Folders.Path("addresses.kvf")));
    ASSERT_TRUE(Window->MergeSet().tbActiveMember()->FieldNames().contains("Street"));
    TestPresenter().Reset();
  }

  TKX2DBarcode* Code() const
  {
    return Page() && Page()->ObjectCount() == 1 ? dynamic_cast<TKX2DBarcode*>(Page()->Objects().back().get()) : nullptr;
  }

  // The card design is open with its own records, and its code holds every
  // part of each card on the page and on paper; no box came.
  void ExpectWholeCards(const QString& Name)
  {
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(TestPresenter().Shown().isEmpty()) << TestPresenter().Shown().front().Text.toStdString();
    ASSERT_EQ(Window->Document().FileName(), Folders.Path("cards.kvf"));
    ASSERT_NE(Code(), nullptr);
    EXPECT_EQ(Code()->bcBarCode(), Cards.at(0));
    Window->Action("lbtnDataNext")->trigger();
    EXPECT_EQ(Code()->bcBarCode(), Cards.at(1));
    Window->Action("lbtnDataFirst")->trigger();

    const QString Pdf = Folders.Path(Name + ".pdf");
    ASSERT_TRUE(PrintToPdf(Pdf));
    const QString Prefix = Folders.Path(Name + "-page");
    QProcess::execute("pdftoppm", {"-r", "300", "-gray", "-singlefile", Pdf, Prefix});
    const QImage Sheet(Prefix + ".pgm");
    ASSERT_FALSE(Sheet.isNull());
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(VM_TEST_OUTPUT_DIR)));
    // The address stock's first row: labels 66.675 x 25.4 mm, 3.175 mm apart.
    const auto Px = [](double MM) { return static_cast<int>(MM / 25.4 * 300); };
    for (int Label = 0; Label < 2; ++Label) {
      const QString Shot =
          QStringLiteral(VM_TEST_OUTPUT_DIR "/shell_FieldsAfterAnotherDesign_%1_%2.png").arg(Name).arg(Label + 1);
      ASSERT_TRUE(Sheet.copy(Px(4.7625 + Label * (66.675 + 3.175)), Px(12.7), Px(66.675), Px(25.4)).save(Shot));
      EXPECT_EQ(ZbarSymbols(Shot), QStringList{"QR-Code:" + Cards.at(Label)}) << "label " << Label + 1;
    }
  }

  // Double-click the code: its window shows the chosen parts and no others;
  // Confirm, then Ctrl+S: the file stays byte for byte.
  void ExpectConfirmAndSaveChangeNothing()
  {
    TKXDesigner* Designer = Page();
    Window->show();
    Designer->UnselectAll();
    bool Shown = false;
    WhenDialogShows([&](QDialog& Opened) {
      auto& Dialog = dynamic_cast<Tfrm2DBarcode&>(Opened);
      Shown = true;
      const std::pair<QComboBox*, QString> Lists[] = {
          {Dialog.cbQRDataAddName, "Name"}, {Dialog.cbQRDataAddCompany, "Company"},
          {Dialog.cbQRDataAddAddr, ""},     {Dialog.cbQRDataAddTel1, "Phone"},
          {Dialog.cbQRDataAddTel2, ""},     {Dialog.cbQRDataAddEmail, "E-Mail"},
          {Dialog.cbQRDataAddUrl, "URL"},   {Dialog.cbQRDataAddMemo, ""}};
      for (const auto& [List, Field] : Lists)
        EXPECT_EQ(List->currentText(), Field) << List->objectName().toStdString();
      QTest::mouseClick(Dialog.btnOk, Qt::LeftButton);
    });
    const QPoint At(Code()->Left() + Code()->Width() / 2, Code()->Top() + Code()->Height() / 2);
    QTest::mouseDClick(Designer->viewport(), Qt::LeftButton, {}, At);
    QTest::mouseRelease(Designer->viewport(), Qt::LeftButton, {}, At);
    ASSERT_TRUE(Shown);
    EXPECT_EQ(Code()->bcBarCode(), Cards.at(0));
    QApplication::setActiveWindow(Window.get());
    QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Window->AnyPageModified());
    EXPECT_EQ(ReadTestFile(Folders.Path("cards.kvf")), CardFile);
  }

  QByteArray CardFile;
};

} // namespace

// Opened by Ctrl+O after a design linked to another list, the card design's
// code takes its parts from its own list: every card whole on the page and in
// the PDF, no box, and Confirm and save leave the file as it was.
TEST_F(FieldsAfterAnotherDesign, CtrlOTakesTheCodesPartsFromItsOwnList)
{
  REQUIRE_PROGRAM("zbarimg", "zbar-tools");
  REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
  TestFileChooser().QueueChoice(Folders.Path("cards.kvf"), 1);
  QApplication::setActiveWindow(Window.get());
  QTest::keyClick(Window.get(), Qt::Key_O, Qt::ControlModifier);
  ExpectWholeCards("CtrlO");
  ExpectConfirmAndSaveChangeNothing();
}

// The same when a second start hands the card design over, as a
// double-click on it does while the designer runs.
TEST_F(FieldsAfterAnotherDesign, ASecondStartTakesTheCodesPartsFromItsOwnList)
{
  REQUIRE_PROGRAM("zbarimg", "zbar-tools");
  REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
  const QTemporaryDir Home;
  QProcessEnvironment Environment = PrivateUserEnvironment(Home.path());
  Environment.insert("QT_QPA_PLATFORM", "offscreen");
  TSingleInstance Instance(QDir(Home.path()).filePath("runtime/Quorvel Vanta Mark 9"));
  ASSERT_TRUE(Instance.Listen());
  FollowSecondStarts(Instance, *Window);
  QProcess Second;
  Second.setProcessEnvironment(Environment);
  Second.start(VM_DESIGNER_PROGRAM, {Folders.Path("cards.kvf")});
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return Second.state() == QProcess::NotRunning && Window->Document().FileName() == Folders.Path("cards.kvf");
      },
      DesignerStartMs))
      << Second.readAllStandardError().toStdString();
  ExpectWholeCards("SecondStart");
  ExpectConfirmAndSaveChangeNothing();
}
