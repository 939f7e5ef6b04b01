#include "ClientsDataFile.h"
#include "MainWindowPage.h"

#include "datamerge/KXDataGridModel.h"
#include "document/KXDLabel.h"
#include "platform/FileChooser.h"
#include "shell/KXMergeSet.h"
#include "shell/uPrnPreview.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/ModalDialogs.h"
#include "support/ScopedState.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace {

// The window meets the program's own file dialog here, not the tests' stand-in:
// Qt's dialog, typed into as a user does.
class RealFileDialogs : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    FRealDialogs.emplace(std::make_unique<TDialogFileChooser>());
  }

  void TearDown() override
  {
    ForgetPendingDialogActions();
    TMainWindowPage::TearDown();
  }

  // Types Name into the next file dialog and accepts it; Mode is the kind
  // the dialog showed. Then runs once the dialog is done with.
  static void TypeIntoNextFileDialog(const QString& Name, QFileDialog::AcceptMode* Mode,
                                     const std::function<void()>& Then = {})
  {
    WhenDialogShows([Name, Mode, Then](QDialog& Shown) {
      auto* Dialog = qobject_cast<QFileDialog*>(&Shown);
      auto* NameBox = Dialog ? Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
      if (NameBox == nullptr) {
        // Left open, the dialog would hold the test forever.
        ADD_FAILURE() << "a file dialog with its name box";
        Shown.reject();
        return;
      }
      *Mode = Dialog->acceptMode();
      // Typed in full, a path makes the dialog's completer pick its folders,
      // and the dialog fills the box from its file list as it reads the
      // folder: the user goes to the folder, types the name and presses the
      // Save or Open button before anything else happens.
      Dialog->setDirectory(QFileInfo(Name).absolutePath());
      NameBox->setText(QFileInfo(Name).fileName());
      QMetaObject::invokeMethod(Dialog, "accept");
      // A dialog that refused the name is left as a user leaves it.
      if (Dialog->isVisible())
        Dialog->reject();
      if (Then)
        Then();
    });
  }

  void PlaceText(const QString& Text)
  {
    TKXDesigner* Designer = AddPage(AddressStock());
    auto* Label = static_cast<TKXLabel*>(Designer->AdoptObject(std::make_unique<TKXLabel>(Designer->Page())));
    Label->SetObjectBounds(2, 2, 50, 10);
    Label->SetCaption(Text);
    Designer->SetModified(true);
  }

  std::optional<TScopedFileChooser> FRealDialogs;
};

TEST_F(RealFileDialogs, SaveAsTakesANewNameAndTheTypedExtensionChoosesTheFormat)
{
  PlaceText("Walk");
  const QString Target = Folders.Path("walk.kvf");
  QFileDialog::AcceptMode Mode = QFileDialog::AcceptOpen;
  // The type box starts on packages; the name typed says a design file.
  TypeIntoNextFileDialog(Target, &Mode);
  Window->Action("btnSaveAs")->trigger();

  EXPECT_EQ(Mode, QFileDialog::AcceptSave);
  ASSERT_TRUE(QFileInfo::exists(Target)) << "a new name is saved, not refused as missing";
  EXPECT_FALSE(QFileInfo::exists(Folders.Path("walk.kvz")));
  EXPECT_TRUE(ReadTestFile(Target).startsWith("Quorvel Vanta Mark 9 Design File"));
  EXPECT_EQ(Window->Document().FileName(), Target);
  EXPECT_FALSE(Window->Document().Modified());

  // Saving over it asks first; No writes nothing and shows the dialog again.
  const QByteArray Saved = ReadTestFile(Target);
  Page()->SetModified(true);
  TestPresenter().QueueAnswer(TMessageAnswer::No);
  TypeIntoNextFileDialog(Target, &Mode, [] { WhenDialogShows([](QDialog& Again) { Again.reject(); }); });
  Window->Action("btnSaveAs")->trigger();
  ASSERT_FALSE(TestPresenter().Shown().isEmpty());
  EXPECT_EQ(TestPresenter().Shown().first().Text,
            "'walk.kvf' This file already exists. Would you like to overwrite the existing file?");
  EXPECT_EQ(ReadTestFile(Target), Saved);

  // And the open dialog takes the file back.
  Window->Document().SetModified(false);
  Page()->SetModified(false);
  TypeIntoNextFileDialog(Target, &Mode);
  Window->Action("btnFileOpen")->trigger();
  EXPECT_EQ(Mode, QFileDialog::AcceptOpen);
  EXPECT_EQ(Window->Document().FileName(), Target);
  EXPECT_EQ(Page()->ObjectCount(), 1);
}

TEST_F(RealFileDialogs, PrintToPdfFileTakesANewName)
{
  PlaceText("Paper");
  QFileDialog::AcceptMode Mode = QFileDialog::AcceptOpen;
  bool Printed = false;
  WhenDialogShows([&](QDialog& Shown) {
    auto* Print = qobject_cast<TfrmPrnPreview*>(&Shown);
    ASSERT_NE(Print, nullptr);
    Print->cbPrinterName->setCurrentText(PdfFileEntry);
    TypeIntoNextFileDialog(Folders.Path("labels"), &Mode);
    QTest::mouseClick(Print->btnPrint, Qt::LeftButton);
    Printed = true;
    if (Print->isVisible())
      Print->reject();
  });
  QTest::keyClick(Window.get(), Qt::Key_P, Qt::ControlModifier);
  ASSERT_TRUE(Printed);
  EXPECT_EQ(Mode, QFileDialog::AcceptSave);
  const QString Pdf = Folders.Path("labels.pdf");
  ASSERT_TRUE(QFileInfo::exists(Pdf)) << "the name typed without extension is the PDF's";
  EXPECT_TRUE(ReadTestFile(Pdf).startsWith("%PDF"));
}

// A package's design saved as a design file under a name typed into the
// dialog reads the package's records from beside it once the designer that
// unpacked them has closed.
TEST_F(RealFileDialogs, ADesignSavedFromAPackageKeepsItsRecords)
{
  AddPage(AddressStock());
  const QString List = Folders.Path("Clients.sqlite");
  WriteClientsFile(List, {"Name"}, {{"Kim"}, {"Lee"}, {"Park"}});
  LinkDataFile(List);
  const QString Package = Folders.Path("Carried.kvz");
  Window->Document().SetFileName(Package);
  ASSERT_TRUE(Window->btnFileSaveClick());
  Window->FileCloseCmdExecute();
  ASSERT_TRUE(QFile::remove(List));
  ASSERT_TRUE(Window->OpenDesignFile(Package));
  ASSERT_TRUE(QDir().mkpath(Folders.Path("kept")));
  TestPresenter().Reset();

  const QString Design = Folders.Path("kept/Kept.kvf");
  QFileDialog::AcceptMode Mode = QFileDialog::AcceptOpen;
  TypeIntoNextFileDialog(Design, &Mode);
  Window->Action("btnSaveAs")->trigger();

  ASSERT_EQ(Window->Document().FileName(), Design);
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown().front().Text.contains(Folders.Path("kept/Clients.sqlite")));
  Restart();
  ASSERT_TRUE(Window->OpenDesignFile(Design));
  ASSERT_TRUE(Window->MergeSet().Active());
  EXPECT_EQ(Window->MergeSet().dsActiveMember->RecordCount(), 3);
}

} // namespace
