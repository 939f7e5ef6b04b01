/*
 * Presses a hidden action by code and answers the modal dialog it opens, each answer being
 * registered before its press because the dialog opens and closes within it.
 */
#include "MainWindowPage.h"

#include "document/KXDZipBarcode.h"
#include "editors/UZipBarCode.h"
#include "support/ModalDialogs.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace {

class PostalBarcodeTool : public TMainWindowPage {};

// The postal tool has no visible control; pressed by code it places a code
// through its dialog, and Cancel places nothing.
TEST_F(PostalBarcodeTool, TheHiddenToolPlacesATypedCodeThroughItsDialog)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Window->show();
  EXPECT_FALSE(Window->Action("lbtnZipBarCode")->isVisible());
  WhenDialogShows([](QDialog& Dialog) { dynamic_cast<TfrmZipBarCode&>(Dialog).btnCancel->click(); });
  Press("lbtnZipBarCode");
  EXPECT_EQ(Designer->ObjectCount(), 0);

  WhenDialogShows([](QDialog& Dialog) {
    auto& Postal = dynamic_cast<TfrmZipBarCode&>(Dialog);
    EXPECT_EQ(Postal.edBarCode->text(), "00000");
    Postal.edBarCode->setText("12345");
    Postal.btnOk->click();
  });
  Press("lbtnZipBarCode");
  ASSERT_EQ(Designer->ObjectCount(), 1);
  auto* Postal = dynamic_cast<TKXZipBarcode*>(Designer->Objects().back().get());
  ASSERT_NE(Postal, nullptr);
  // The object holds the five typed digits with a 9 in front.
  EXPECT_EQ(Postal->ZipCode(), "912345");
  // The stored form is 912345 reversed, then a 6, and these seven digits add up to 30.
  EXPECT_EQ(Postal->StoredZipCode(), "5432196");
  EXPECT_TRUE(Designer->Modified());
}

} // namespace
