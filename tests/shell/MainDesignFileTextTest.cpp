#include "MainWindowPage.h"

#include "designer/view/KXDMemoBox.h"
#include "document/KXDDF.h"
#include "document/KXDInk.h"
#include "shell/uPrnPreview.h"
#include "support/AnsweringFileChooser.h"
#include "support/ModalDialogs.h"
#include "support/Oracles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {

const QString StructureText = QStringLiteral("Projects\r\n  2026\r\n    Labels.kvf");

// A design whose page holds a directory/file-structure text. No tool makes
// one; designs of older versions bring them, so a saved design stands in.
class DesignFileTextInTheMainWindow : public TMainWindowPage {
protected:
  QString SaveDesignHoldingStructureText()
  {
    TKXDesigner* Designer = AddPage(AddressStock());
    auto* Text = static_cast<TKXDF*>(Designer->AdoptObject(std::make_unique<TKXDF>(Designer->Page())));
    Text->SetObjectBounds(3, 2, 55, 20);
    Text->SetCaption(StructureText);
    const QString File = Folders.Path("Structure.kvf");
    EXPECT_TRUE(Window->SaveToQuorvelFile(File));
    return File;
  }

  // Prints three labels of the page to a PDF through the print window and gives its text.
  QString PrintedText()
  {
    const QString File = Folders.Path("structure.pdf");
    WhenDialogShows([&](QDialog& Dialog) {
      auto* Print = qobject_cast<TfrmPrnPreview*>(&Dialog);
      ASSERT_NE(Print, nullptr);
      Print->cbPrnLine->setChecked(false);
      Print->seLabels->setValue(3);
      Print->cbPrinterName->setCurrentText(PdfFileEntry);
      Print->AskPdfFileName = [File] { return File; };
      QTest::mouseClick(Print->btnPrint, Qt::LeftButton);
      if (Print->isVisible())
        Print->reject();
    });
    QApplication::setActiveWindow(Window.get());
    QTest::keyClick(Window.get(), Qt::Key_P, Qt::ControlModifier);
    QProcess Reader;
    Reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), File, QStringLiteral("-")});
    Reader.waitForFinished(30000);
    return QString::fromUtf8(Reader.readAllStandardOutput());
  }
};

TEST_F(DesignFileTextInTheMainWindow, AnOpenedDesignShowsAndPrintsItsStructureTextAndDoubleClickChangesNothing)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  const QString File = SaveDesignHoldingStructureText();
  Restart();
  TestFileChooser().QueueChoice(File, 1);
  Window->btnFileOpenClick();
  ASSERT_EQ(Window->Document().FileName(), File);
  ASSERT_EQ(Page()->ObjectCount(), 1);
  auto* Text = dynamic_cast<TKXDF*>(Page()->Objects().front().get());
  ASSERT_NE(Text, nullptr);
  EXPECT_EQ(Text->Caption(), StructureText);
  EXPECT_EQ(Text->ObjectName(), "Directory/File Structure");
  ASSERT_FALSE(Text->Ink().Printables().empty());

  // Double click: no editor, no dialog, nothing changed.
  const QPoint Inside = Text->BoundsRect().ToQRect().center();
  bool DialogShown = false;
  {
    QTimer Watch;
    QObject::connect(&Watch, &QTimer::timeout, [&DialogShown] {
      if (auto* Dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        DialogShown = true;
        Dialog->reject();
      }
    });
    Watch.start(10);
    QTest::mouseDClick(Page()->viewport(), Qt::LeftButton, {}, Inside);
    QTest::mouseRelease(Page()->viewport(), Qt::LeftButton, {}, Inside);
    // A dialog the double click posted would open here, inside the watch.
    QCoreApplication::processEvents();
  }
  EXPECT_FALSE(DialogShown);
  EXPECT_EQ(Page()->MemoBox(), nullptr);
  EXPECT_FALSE(Text->Editing);
  EXPECT_EQ(Text->Caption(), StructureText);
  EXPECT_FALSE(Window->AnyPageModified());

  // Each printed label carries the three lines as they stand.
  const QString Printed = PrintedText();
  EXPECT_EQ(Printed.count("Projects"), 3) << Printed.toStdString();
  EXPECT_EQ(Printed.count("2026"), 3);
  EXPECT_EQ(Printed.count("Labels.kvf"), 3);
}

} // namespace
