/*
 * Opens the hidden catalogue editor from the stock page, changes a description and checks that the
 * page shows the new text while the shipped catalogue file keeps its content. The shipped file's
 * path and hash are taken first, because the data connection points to a different file after the
 * edit.
 */
#include "MainWindowPage.h"

#include "shell/uModifySheet.h"
#include "shell/uSelectSheet.h"
#include "support/ModalDialogs.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A file that can't be opened gives an empty array instead of a hash.
QByteArray FileHash(const QString& File)
{
  QFile Read(File);
  return Read.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(Read.readAll(), QCryptographicHash::Sha256)
                                        : QByteArray();
}

class MainCatalogueEditor : public TMainWindowPage {};

TEST_F(MainCatalogueEditor, TheAccessWordOpensTheCatalogueEditorWhoseSaveShowsOnTheStockPage)
{
  StartAsAtFirstStart();
  const QString Shipped = DataModule.connQuorvel.FileName();
  const QByteArray Before = FileHash(Shipped);
  auto* Edit = Window->findChild<QPushButton*>("btnLabelEdit");
  ASSERT_FALSE(Edit->isVisible());
  // The edit button appears once the word is in txtCode and the product box is double-clicked.
  QTest::keyClicks(Window->findChild<QLineEdit*>("txtCode"), "quorvel");
  QTest::mouseDClick(Window->findChild<QWidget*>("gbProductInfo"), Qt::LeftButton);
  ASSERT_TRUE(Edit->isVisible());
  const QString Code = Window->SelectSheet()->CurrentLablName();
  // The handler copies the stock's name, saves the new description and then sets the editor back
  // to that stock. The final reject closes whatever dialog came up; the text saved before it is
  // kept, as the checks below show.
  WhenDialogShows([Code](QDialog& Dialog) {
    if (auto* Editor = qobject_cast<TfrmModifySheet*>(&Dialog)) {
      Editor->edLabelDesc->setText("Edited in the catalogue");
      Editor->grab().save(VM_TEST_OUTPUT_DIR "/shell_CatalogueEditor.png");
      Editor->btSave->click();
      Editor->dblLablName->setCurrentText(Code);
    }
    Dialog.reject();
  });
  QTest::mouseClick(Edit, Qt::LeftButton);
  EXPECT_EQ(Window->SelectSheet()->CurrentLablName(), Code);
  EXPECT_TRUE(Window->SelectSheet()->SheetInfoText().startsWith("Edited in the catalogue"))
      << Window->SelectSheet()->SheetInfoText().toStdString();
  EXPECT_EQ(FileHash(Shipped), Before) << "the catalogue beside the program is never written";
  // A changed connection path together with the unchanged hash shows that the edit went into
  // another file.
  EXPECT_NE(DataModule.connQuorvel.FileName(), Shipped);
  Window->grab().save(VM_TEST_OUTPUT_DIR "/shell_StockPageAfterCatalogueEdit.png");
}

} // namespace
