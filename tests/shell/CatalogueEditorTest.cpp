#include "designer/view/KXDPvSheet.h"
#include "platform/db/DbConnection.h"
#include "shell/uModifyPopup.h"
#include "shell/uModifySheet.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/ModalDialogs.h"
#include "support/Oracles.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray FileHash(const QString& File)
{
  QFile Read(File);
  return Read.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(Read.readAll(), QCryptographicHash::Sha256)
                                        : QByteArray();
}

class CatalogueEditor : public testing::Test {
protected:
  void SetUp() override
  {
    REQUIRE_ORACLE(QFile::exists(CatalogueFilePath()), "the built catalogue");
    ASSERT_TRUE(QFile::copy(CatalogueFilePath(), Shipped()));
    Catalogue.Open(Shipped());
    TestPresenter().Reset();
  }
  void TearDown() override { ForgetPendingDialogActions(); }

  QString Shipped() const { return Folder.filePath("shipped.sqlite"); }
  QString UserCopy() const { return Folder.filePath("user/Quorvel.sqlite"); }

  std::unique_ptr<TfrmModifySheet> Open(const QString& Type, const QString& Code, bool Inches = false)
  {
    auto Editor = std::make_unique<TfrmModifySheet>(nullptr, Catalogue, Inches, Folder.path(), UserCopy());
    Editor->ShowStock("Quorvel", Type, Code);
    return Editor;
  }

  QVariant Stored(const QString& Table, const QString& Column, const QString& Key, qint64 Number)
  {
    QSqlQuery Row =
        Catalogue.Select(QString("SELECT %1 FROM %2 WHERE %3 = :n").arg(Column, Table, Key), {{"n", Number}});
    return Row.next() ? Row.value(0) : QVariant("no row");
  }
  QVariant Stock(qint64 LablNoxx, const QString& Column) { return Stored("TA130", Column, "LABL_NOXX", LablNoxx); }

  static void Set(QDoubleSpinBox* Box, double Value)
  {
    Box->setValue(Value);
    ASSERT_DOUBLE_EQ(Box->value(), Value);
  }

  QTemporaryDir Folder;
  TDbConnection Catalogue;
};

TEST_F(CatalogueEditor, SavingAStockWritesTheUsersCopyAndNeverTheShippedCatalogue)
{
  const QByteArray Before = FileHash(Shipped());
  auto Editor = Open("Special labels", "QV-LAND2");
  ASSERT_EQ(Editor->CURR_LABL_NOXX, 4);
  EXPECT_FALSE(Editor->btSave->isEnabled()) << "nothing edited yet";
  Set(Editor->seLeftMargin, 12.5);
  Editor->edLabelDesc->clear();
  EXPECT_TRUE(Editor->btSave->isEnabled());
  Editor->btSave->click();

  EXPECT_EQ(FileHash(Shipped()), Before);
  EXPECT_EQ(Catalogue.FileName(), UserCopy());
  EXPECT_DOUBLE_EQ(Stock(4, "MAGN_LEFT").toDouble(), 12.5);
  EXPECT_TRUE(Stock(4, "LABL_DESC").isNull()) << "an empty description is stored as NULL";
  EXPECT_TRUE(Stock(4, "IMAG_PATH").isNull()) << "a rectangle has no picture";
  EXPECT_EQ(Stock(4, "IMAG_GUBN").toInt(), 2);
  EXPECT_EQ(Stock(4, "LABL_NUMS").toInt(), 2);
  EXPECT_NEAR(Stock(4, "LABL_WIDT").toDouble(), 210 - 12.5 - 20, 1e-9);
  EXPECT_EQ(Stock(4, "LABL_CARD").toInt(), 2) << "a column the editor does not show keeps its value";
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
  EXPECT_EQ(Editor->dblLablName->currentText(), "QV-HOLE8") << "the type's first stock is shown after saving";
  EXPECT_FALSE(Editor->btSave->isEnabled());

  // A second save goes to the same copy.
  Editor->dblLablName->setCurrentText("QV-LAND2");
  Set(Editor->seTopMargin, 16);
  Editor->btSave->click();
  EXPECT_DOUBLE_EQ(Stock(4, "MAGN_TOPX").toDouble(), 16);
  EXPECT_EQ(FileHash(Shipped()), Before);
}

TEST_F(CatalogueEditor, InchesShowEveryLengthDividedAndStoreTheMillimetresUnchanged)
{
  auto Editor = Open("Special labels", "QV-HOLE8");
  Editor->cbUnit->setCurrentIndex(1);
  EXPECT_DOUBLE_EQ(Editor->seLeftMargin->value(), 0.59055);
  EXPECT_DOUBLE_EQ(Editor->seHoleLeft->value(), 1.5748) << "the hole boxes change unit with the others";
  EXPECT_DOUBLE_EQ(Editor->seSheetWidth->value(), 8.26772);
  Set(Editor->seHoleWidth, 0.5);
  Editor->btSave->click();
  EXPECT_DOUBLE_EQ(Stock(2, "MAGN_LEFT").toDouble(), 15) << "a value only shown in inches stays exact";
  EXPECT_DOUBLE_EQ(Stock(2, "HOLE_LEFT").toDouble(), 40);
  EXPECT_DOUBLE_EQ(Stock(2, "HOLE_WIDT").toDouble(), 12.7);
  EXPECT_DOUBLE_EQ(Stock(2, "SHET_WIDT").toDouble(), 210);
}

TEST_F(CatalogueEditor, LoadingShowsWhiteForColourZeroAndLocksTheSizeOfANamedPaper)
{
  Catalogue.Execute("UPDATE TA130 SET LABL_COLR = 0, SHET_COLR = 0 WHERE LABL_NOXX = 2");
  auto Editor = Open("Special labels", "QV-HOLE8");
  EXPECT_EQ(Editor->LabelColorPanel->property("Color").toUInt(), static_cast<uint>(clWhite));
  EXPECT_EQ(Editor->SheetColorPanel->property("Color").toUInt(), static_cast<uint>(clWhite));
  EXPECT_EQ(Editor->dblShetCode->currentText(), "A4");
  EXPECT_FALSE(Editor->seSheetWidth->isEnabled());
  Editor->dblShetCode->setCurrentText(QString::fromUtf8("사용자 정의"));
  EXPECT_TRUE(Editor->seSheetWidth->isEnabled());
  Editor->dblShetCode->setCurrentText("A5");
  EXPECT_FALSE(Editor->seSheetWidth->isEnabled());
  EXPECT_DOUBLE_EQ(Editor->seSheetWidth->value(), 148);
  EXPECT_EQ(Editor->PreviewSheet->SheetInfo().SheetWidth, 148);
  EXPECT_EQ(Editor->StatusBar->text().left(40), QString::fromUtf8("Tags with a punched hole, 8 per sheet (용"));
}

TEST_F(CatalogueEditor, AnotherHoleShapeShowsAtOnceAndKeepsTheOtherEdits)
{
  auto Editor = Open("Special labels", "QV-HOLE8");
  Set(Editor->seLeftMargin, 11);
  Editor->cbHoleStyle->setCurrentIndex(2);
  EXPECT_DOUBLE_EQ(Editor->seLeftMargin->value(), 11) << "the stock was not read again";
  EXPECT_EQ(Editor->PreviewSheet->SheetInfo().HoleStyle, TKXHoleStyle::hsEllipse);
  EXPECT_TRUE(Editor->seHoleLeft->isEnabled());
  Editor->cbHoleStyle->setCurrentIndex(0);
  EXPECT_FALSE(Editor->seHoleLeft->isEnabled());
  EXPECT_EQ(Editor->PreviewSheet->SheetInfo().HoleStyle, TKXHoleStyle::hsNone);
  Editor->btSave->click();
  EXPECT_EQ(Stock(2, "HOLE_TYPE").toInt(), 0);
  EXPECT_DOUBLE_EQ(Stock(2, "MAGN_LEFT").toDouble(), 11);
}

TEST_F(CatalogueEditor, TheCompanyIsFoundByItsNameWhereverTheListPutsIt)
{
  auto Editor = Open("Mixed sheets", "QV-MIX3");
  // Far down the list, where no fixed position would find it.
  ASSERT_EQ(Editor->dblCompName->currentText(), "Quorvel");
  ASSERT_GT(Editor->dblCompName->currentIndex(), 1);
  QStringList Types;
  for (int Index = 0; Index < Editor->dblTypeName->count(); ++Index)
    Types << Editor->dblTypeName->itemText(Index);
  EXPECT_EQ(Types, QStringList({"Mixed sheets", "Special labels"}));
  Editor->dblCompName->setCurrentText("Avery");
  EXPECT_GT(Editor->dblTypeName->count(), 0);
  EXPECT_NE(Editor->dblTypeName->currentText(), "Mixed sheets");
  EXPECT_NE(Editor->CURR_LABL_NOXX, TfrmModifySheet::NoStock);
}

TEST_F(CatalogueEditor, SavingAMixedStockWritesItsShapesAndOnlyTheColumnsTheMixedTabShows)
{
  Catalogue.Execute("UPDATE TA130 SET MAGN_LEFT = 7.5, LABL_ROWS = 9 WHERE LABL_NOXX = 1");
  auto Editor = Open("Mixed sheets", "QV-MIX3");
  ASSERT_EQ(Editor->pgLabel->currentWidget(), Editor->tbMixed);
  ASSERT_EQ(Editor->cmbLabelMX->count(), 3);
  Editor->cmbLabelMX->setCurrentIndex(2);
  EXPECT_DOUBLE_EQ(Editor->seLeftMarginMX->value(), 55);
  EXPECT_DOUBLE_EQ(Editor->seHoleLeftMX->value(), 41.5);
  Set(Editor->seLeftMarginMX, 60);
  Editor->edLabelDesc->setText("Three shapes");
  EXPECT_EQ(ListItem(Editor->PreviewSheet->SheetInfo().MixLBLInfo.Left, 3), "60");
  Editor->btSave->click();
  EXPECT_EQ(Stock(1, "LABL_DESC").toString(), "Three shapes");
  EXPECT_DOUBLE_EQ(Stock(1, "MAGN_LEFT").toDouble(), 7.5);
  EXPECT_EQ(Stock(1, "LABL_ROWS").toInt(), 9);
  EXPECT_DOUBLE_EQ(Stored("TA131", "MAGN_LEFT", "MIXD_NOXX", 3).toDouble(), 60);
  EXPECT_DOUBLE_EQ(Stored("TA131", "HOLE_LEFT", "MIXD_NOXX", 3).toDouble(), 41.5);
  EXPECT_DOUBLE_EQ(Stored("TA131", "MAGN_LEFT", "MIXD_NOXX", 2).toDouble(), 110);
  EXPECT_EQ(Stored("TA131", "LABL_TYPE", "MIXD_NOXX", 3).toInt(), 3);
}

TEST_F(CatalogueEditor, AFailureInsideTheSaveKeepsTheCatalogueAndTheEditsAndSaysSo)
{
  Catalogue.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON TA131 BEGIN SELECT RAISE(ABORT, 'disk is read-only'); END");
  auto Editor = Open("Mixed sheets", "QV-MIX3");
  Editor->edLabelDesc->setText("Not stored");
  Editor->btSave->click();
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown().front().Text.startsWith(QString::fromUtf8("수정된 내용을 저장중에 에러!!")));
  EXPECT_EQ(Stock(1, "LABL_DESC").toString(), "Mixed: 2 address labels and 1 round") << "rolled back";
  EXPECT_EQ(Editor->edLabelDesc->text(), "Not stored");
  EXPECT_TRUE(Editor->btSave->isEnabled());
}

TEST_F(CatalogueEditor, WithoutAProductCodeNothingIsSavedAndTheUserIsTold)
{
  Catalogue.Execute("INSERT INTO TA120 (TYPE_NOXX, COMP_NOXX, TYPE_NAME, SORT_ORDR) VALUES (77, 1, 'Empty type', 3)");
  auto Editor = Open("Empty type", "");
  EXPECT_EQ(Editor->CURR_LABL_NOXX, TfrmModifySheet::NoStock);
  EXPECT_FALSE(Editor->btSave->isEnabled());
  Editor->btSaveClick();
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(Catalogue.FileName(), Shipped()) << "no copy for nothing";
}

// Acts on the list editor the button opens, then closes it.
void OnListEditor(std::function<void(TfrmModifyPopup&)> Act)
{
  WhenDialogShows([Act](QDialog& Dialog) {
    auto* Popup = qobject_cast<TfrmModifyPopup*>(&Dialog);
    ASSERT_NE(Popup, nullptr);
    Act(*Popup);
    Popup->Button4->click();
  });
}

void Select(TfrmModifyPopup& Popup, const QString& Name)
{
  const QList<QListWidgetItem*> Found = Popup.gdView->findItems(Name, Qt::MatchExactly);
  ASSERT_EQ(Found.size(), 1) << Name.toStdString();
  Popup.gdView->setCurrentItem(Found.front());
}

TEST_F(CatalogueEditor, TheListsAddTypesToTheCurrentCompanyAndDeleteOnlyWhatHasNothingUnderIt)
{
  auto Editor = Open("Mixed sheets", "QV-MIX3");
  OnListEditor([](TfrmModifyPopup& Popup) {
    Popup.btnReg->click();
    Popup.gdView->currentItem()->setText("Round tags");
  });
  Editor->sbModifyTA120->click();
  QSqlQuery Added = Catalogue.Select("SELECT COMP_NOXX FROM TA120 WHERE TYPE_NAME = 'Round tags'");
  ASSERT_TRUE(Added.next());
  EXPECT_EQ(Added.value(0).toInt(), 1);
  EXPECT_EQ(Editor->dblTypeName->currentText(), "Round tags");

  TestPresenter().Reset();
  OnListEditor([](TfrmModifyPopup& Popup) {
    Select(Popup, "Special labels");
    TestPresenter().QueueAnswer(TMessageAnswer::Yes);
    Popup.btnDel->click();
  });
  Editor->sbModifyTA120->click();
  ASSERT_EQ(TestPresenter().Shown().size(), 2) << "asked, then refused";
  EXPECT_EQ(TestPresenter().Shown().at(1).Icon, TMessageIcon::Warning);
  EXPECT_EQ(Stored("TA120", "COUNT(*)", "TYPE_NOXX", 2).toInt(), 1);

  Editor->dblTypeName->setCurrentText("Mixed sheets");
  OnListEditor([](TfrmModifyPopup& Popup) {
    Select(Popup, "QV-MIX3");
    Popup.btnDel->click(); // answered No
    Select(Popup, "QV-MIX3");
    TestPresenter().QueueAnswer(TMessageAnswer::Yes);
    Popup.btnDel->click();
  });
  Editor->sbModifyTA130->click();
  EXPECT_EQ(Stock(1, "COUNT(*)").toInt(), 0);
  EXPECT_EQ(Stored("TA131", "COUNT(*)", "LABL_NOXX", 1).toInt(), 0) << "the shapes go with their stock";
  EXPECT_EQ(Editor->dblLablName->count(), 0);
}

} // namespace
