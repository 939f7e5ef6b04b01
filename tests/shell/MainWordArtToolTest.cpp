/*
 * Drives the word art tool through the main window: a ribbon command opens the dialog, a handler
 * fills it in or cancels it, and the objects on the page are then checked. The handler has to be
 * registered with WhenDialogShows before the command or double click that opens the dialog,
 * because the checks follow directly after it.
 */
#include "MainWindowPage.h"

#include "designer/view/KXDPaintBox.h"
#include "document/KXDWordArt.h"
#include "editors/UWordArtInfo.h"
#include "support/ModalDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

class WordArtTool : public TMainWindowPage {};

TEST_F(WordArtTool, TheToolPlacesTheWordArtTheDialogDescribesAndDoubleClickReopensIt)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Window->show();
  ASSERT_TRUE(Enabled("lbtnWordArt"));
  ASSERT_TRUE(Enabled("btnWordArt"));
  WhenDialogShows([](QDialog& Dialog) {
    // Casting to a reference throws if some other dialog appears, so the handler cannot go on with
    // the wrong one.
    auto& Art = dynamic_cast<TfrmWordArtInfo&>(Dialog);
    Art.edText->setText(QStringLiteral("Vanta 라벨"));
    Art.seAngle->setValue(0);
    Art.cbShowShadow->click();
    QTest::mouseClick(Art.btnOk, Qt::LeftButton);
  });
  Press("lbtnWordArt");

  ASSERT_EQ(Designer->ObjectCount(), 1);
  auto* Art = dynamic_cast<TKXWordArt*>(Designer->Objects().back().get());
  ASSERT_NE(Art, nullptr);
  EXPECT_EQ(Art->Caption(), QStringLiteral("Vanta 라벨"));
  EXPECT_EQ(Art->Angle(), 0);
  EXPECT_TRUE(Art->ShowShadow());
  EXPECT_NEAR(static_cast<double>(Art->ObjectWidthMM()), 50, 0.3);
  EXPECT_NEAR(static_cast<double>(Art->ObjectHeightMM()), 40, 0.3);
  // Top is in the viewport coordinates also used for the double click below, so the object starts
  // 5 pixels under the paint box's upper edge.
  EXPECT_EQ(Art->Top(), Designer->Sheet().PaintBox().Bounds().Top + 5);
  EXPECT_TRUE(Designer->Modified());

  QCoreApplication::processEvents();
  // QImage::save does not create folders, so the output folder has to exist first; mkpath also
  // succeeds when it already does.
  ASSERT_TRUE(QDir().mkpath(QStringLiteral(VM_TEST_OUTPUT_DIR)));
  EXPECT_TRUE(Window->grab().toImage().save(QStringLiteral(VM_TEST_OUTPUT_DIR "/shell_WordArt_Window.png")));

  // Stays false when no dialog appears, so the check after the double click covers both the
  // opening and the text it shows.
  bool Reopened = false;
  WhenDialogShows([&](QDialog& Dialog) {
    auto& Again = dynamic_cast<TfrmWordArtInfo&>(Dialog);
    Reopened = Again.edText->text() == QStringLiteral("Vanta 라벨");
    Again.cbWordartType->setCurrentIndex(1);
    QTest::mouseClick(Again.btnOk, Qt::LeftButton);
  });
  const QPoint At(Art->Left() + Art->Width() / 2, Art->Top() + Art->Height() / 2);
  QTest::mouseDClick(Designer->viewport(), Qt::LeftButton, {}, At);
  QTest::mouseRelease(Designer->viewport(), Qt::LeftButton, {}, At);
  EXPECT_TRUE(Reopened);
  // Art is still the pointer taken before the dialog reopened, so confirming must change the
  // existing object in place.
  EXPECT_EQ(Art->WordartType(), wtArc);
}

TEST_F(WordArtTool, CancelPlacesNothing)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Window->show();
  WhenDialogShows([](QDialog& Dialog) { dynamic_cast<TfrmWordArtInfo&>(Dialog).btnCancel->click(); });
  Press("btnWordArt");
  EXPECT_EQ(Designer->ObjectCount(), 0);
}

} // namespace
