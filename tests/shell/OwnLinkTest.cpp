#include "AddressesThenCards.h"

#include "datamerge/UDataManager.h"
#include "designer/page/KXDesignContainer.h"
#include "designer/view/KXDMemoBox.h"
#include "document/KXDData.h"
#include "document/KXDFileStream.h"
#include "document/KXDSheetHeader.h"
#include "platform/LittleEndianReader.h"
#include "shell/KXMergeSet.h"
#include "support/AnsweringFileChooser.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/ModalDialogs.h"
#include "support/Oracles.h"
#include "support/PdfWords.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace {

const QStringList CardNames = {"Ada", "Ben", "Cleo", "Dov", "Eun", "Fay", "Gus", "Hana", "Ivo", "Jin"};
const QString TypedWord = QStringLiteral("Welcome");

// What a design file stores of each page's stock and link, byte for byte:
// the page record's kind (linked or not) and its sheet header.
QList<QByteArray> StoredLinks(const QString& File)
{
  QList<QByteArray> Links;
  QFile In(File);
  if (!In.open(QIODevice::ReadOnly))
    return Links;
  const QByteArray Bytes = In.readAll();
  In.seek(0);
  const TKXContainerHead Head = DesignContainer::ReadHead(In);
  for (const TKXPageExtent& Extent : Head.Extents) {
    In.seek(Extent.Offset);
    TLittleEndianReader Reader(In, Extent.Offset + Extent.Size);
    Reader.ReadByte();
    TSheetHeaderRecord Header;
    Header.Read(Reader, {.DesignStreamVersion = Head.Version, .isVantaMark9 = Head.VantaMark9()});
    Links << Bytes.mid(Extent.Offset, Reader.Pos() - Extent.Offset);
  }
  return Links;
}

int MissingListMessages()
{
  int Count = 0;
  for (const TMessageRequest& Shown : TestPresenter().Shown())
    Count += Shown.Text.startsWith("Cannot open connected file 'cards.csv' due to change in location.") ? 1 : 0;
  return Count;
}

// Address labels over addresses.csv, and a card design over cards.csv (ten
// cards, their names in a data field), each saved from a window of its own;
// the window then starts afresh.
class OwnLink : public TAddressesThenCards {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    QByteArray Cards = "Name,Company\r\n";
    for (const QString& Name : CardNames)
      Cards += Name.toUtf8() + ",Quorvel\r\n";
    SaveAddressesThenLinkCards("Name,Street\r\nKim,1 Main St\r\nLee,2 Side Rd\r\n", Cards);
    WhenDialogShows([](QDialog& Dialog) {
      Dialog.findChild<QComboBox*>("cbFields")->setCurrentText("Name");
      QTest::mouseClick(Dialog.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    });
    Press("btnData");
    ASSERT_EQ(Page()->ObjectCount(), 1);
    SaveAs(Folders.Path("cards.kvf"));
    CardLinks = StoredLinks(Folders.Path("cards.kvf"));
    ASSERT_EQ(CardLinks.size(), 1);
    ASSERT_TRUE(CardLinks.front().contains("cards#csv"));
    Restart();
    TestPresenter().Reset();
    TestFileChooser().Reset();
  }

  // With cards.csv moved away, as a drive not mounted or a folder renamed
  // takes it: opens the card design with Ctrl+O and cancels the chooser the
  // missing list brings; types a word onto the label, saves with Ctrl+S and
  // saves a copy with Ctrl+B. Every file keeps the link, and the design said
  // once that its list is missing.
  void EditAndSaveWithTheListAway()
  {
    ASSERT_TRUE(QFile::rename(Folders.Path("cards.csv"), Folders.Path("away.csv")));
    TestFileChooser().QueueChoice(Folders.Path("cards.kvf"));
    QApplication::setActiveWindow(Window.get());
    QTest::keyClick(Window.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Window->Document().FileName(), Folders.Path("cards.kvf"));
    EXPECT_EQ(MissingListMessages(), 1);
    ASSERT_EQ(TestFileChooser().Shown().size(), 2) << "the chooser of the list was offered";
    EXPECT_FALSE(Window->MergeSet().Active());
    // The data manager opened and closed at once does not look for the list again.
    Window->ShowDataManager = [](TfrmDataManager&) {};
    Press("lbtnDataManager");
    EXPECT_EQ(TestPresenter().Shown().size(), 1) << TestPresenter().Shown().back().Text.toStdString();

    TypeOntoTheLabel();
    QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Window->AnyPageModified()) << "the save went through";
    EXPECT_EQ(StoredLinks(Folders.Path("cards.kvf")), CardLinks);

    TestFileChooser().QueueChoice(Folders.Path("copy.kvf"), 2);
    QTest::keyClick(Window.get(), Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(Folders.Path("copy.kvf")));
    EXPECT_EQ(StoredLinks(Folders.Path("copy.kvf")), CardLinks);
    EXPECT_EQ(MissingListMessages(), 1) << "saving says nothing more about the list";
  }

  // Types a word onto the label beside the card's name field, leaving the
  // window in front with the page modified.
  void TypeOntoTheLabel()
  {
    Press("lbtnLabel");
    ASSERT_NE(Page()->MemoBox(), nullptr);
    QTest::keyClicks(Page()->MemoBox(), TypedWord);
    Page()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(Page()->ObjectCount(), 2);
    ASSERT_TRUE(Window->AnyPageModified());
    QApplication::setActiveWindow(Window.get());
  }

  // With the list back, the design saved while it was away prints every
  // card with the typed word, as a fresh designer opens it.
  void ExpectEveryCardPrinted(const QString& Design)
  {
    ASSERT_TRUE(QFile::rename(Folders.Path("away.csv"), Folders.Path("cards.csv")));
    Restart();
    TestPresenter().Reset();
    ASSERT_TRUE(Window->OpenDesignFile(Design));
    EXPECT_EQ(MissingListMessages(), 0);
    ASSERT_TRUE(Window->MergeSet().Active());
    const QString Pdf = Folders.Path("cards.pdf");
    ASSERT_TRUE(PrintToPdf(Pdf));
    QStringList Words;
    for (const auto& Sheet : PdfWords(Pdf))
      for (const TPdfWord& Word : Sheet)
        Words << Word.Text;
    for (const QString& Name : CardNames)
      EXPECT_EQ(Words.count(Name), 1) << Name.toStdString();
    EXPECT_EQ(Words.count(TypedWord), CardNames.size());
  }

  QList<QByteArray> CardLinks;
};

} // namespace

// Another linked design was open before: the card design takes nothing of
// its link, table or row choice.
TEST_F(OwnLink, AfterAnotherLinkedDesignTheSavedCardKeepsItsOwnLink)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  ASSERT_TRUE(Window->OpenDesignFile(Folders.Path("addresses.kvf")));
  ASSERT_TRUE(Window->MergeSet().Active());
  TestPresenter().Reset();
  EditAndSaveWithTheListAway();
  ExpectEveryCardPrinted(Folders.Path("cards.kvf"));
}

TEST_F(OwnLink, OnAFreshStartTheSavedCopyKeepsTheLink)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  EditAndSaveWithTheListAway();
  ExpectEveryCardPrinted(Folders.Path("copy.kvf"));
}

// Data, Close is the user's own unlinking: once the card is edited and saved,
// it opens without a list and asks for none.
TEST_F(OwnLink, DataCloseUnlinksTheSavedCard)
{
  ASSERT_TRUE(Window->OpenDesignFile(Folders.Path("cards.kvf")));
  ASSERT_TRUE(Window->MergeSet().Active());
  Press("lbtnDataClose");
  ASSERT_FALSE(Window->MergeSet().Active());
  TypeOntoTheLabel();
  QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier);
  ASSERT_FALSE(Window->AnyPageModified());
  const QList<QByteArray> Links = StoredLinks(Folders.Path("cards.kvf"));
  ASSERT_EQ(Links.size(), 1);
  EXPECT_FALSE(Links.front().contains("cards#csv"));

  ASSERT_TRUE(QFile::rename(Folders.Path("cards.csv"), Folders.Path("away.csv")));
  Restart();
  TestPresenter().Reset();
  ASSERT_TRUE(Window->OpenDesignFile(Folders.Path("cards.kvf")));
  EXPECT_EQ(MissingListMessages(), 0);
  EXPECT_TRUE(Page()->Page().DataLink().CurrentMDBFile.isEmpty());
  EXPECT_EQ(Page()->ObjectCount(), 2);
}

// A sort the user chose for the address list stays with the address design:
// the card design's data manager starts unsorted and its first card is the
// list's first, though both lists have a Name.
TEST_F(OwnLink, AnotherDesignsSortIsNotTakenByTheCards)
{
  ASSERT_TRUE(Window->OpenDesignFile(Folders.Path("addresses.kvf")));
  Window->ShowDataManager = [](TfrmDataManager& Manager) {
    Manager.mstrSortFieldName = "Name";
    Manager.mstrSortOrder = "DESC";
    Manager.biLabelDesignClick();
  };
  Window->Action("lbtnDataManager")->trigger();
  ASSERT_EQ(Window->mstrSortFieldName, "Name");

  TestPresenter().QueueAnswer(TMessageAnswer::No);
  ASSERT_TRUE(Window->OpenDesignFile(Folders.Path("cards.kvf")));
  QString SortOffered = "not offered";
  Window->ShowDataManager = [&SortOffered](TfrmDataManager& Manager) {
    SortOffered = Manager.mstrSortFieldName;
    Manager.biLabelDesignClick();
  };
  Window->Action("lbtnDataManager")->trigger();
  EXPECT_EQ(SortOffered, "");
  ASSERT_TRUE(Window->MergeSet().Active());
  const auto* Name = dynamic_cast<const TKXData*>(Page()->Objects().front().get());
  ASSERT_NE(Name, nullptr);
  EXPECT_EQ(Name->Caption(), CardNames.front());
}
