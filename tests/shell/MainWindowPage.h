#pragma once

#include "ShellTestFolders.h"

#include "common/UDataManagement.h"
#include "designer/view/KXDesigner.h"
#include "shell/uMain.h"
#include "support/FakeShellServices.h"
#include "support/ScopedState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class TfrmPrnPreview;

// The main window on a copy of the catalogue with a document open on pages
// the test gives a stock.
class TMainWindowPage : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Gives the next page Stock (page 0 first, then new pages) and makes it current.
  TKXDesigner* AddPage(const TKXSheetInfo& Stock);
  TKXDesigner* Page() const { return Window->CurrentDesigner(); }
  // Starts a new window on the same settings, closing the old one.
  void Restart();
  // Starts a 1600 x 1000 window without a document: it opens on its stock page.
  void StartAsAtFirstStart();
  // Starts so and confirms the stock chosen from the lists.
  void StartOnChosenStock(const QString& Company, const QString& Type, const QString& Code);
  // Chooses a stock from the stock page's lists.
  void ChooseStock(const QString& Company, const QString& Type, const QString& Code);
  // Clicks shape Shape of a mixed stock in the strip beside the page, a little
  // above its middle where a round one has its hole.
  void ShowMixedShape(int Shape);
  void Close();

  // The 30-up US letter address sheet: 3 across, 10 down.
  static TKXSheetInfo AddressStock();

  bool Enabled(const char* Command) const;
  void Press(const char* Tool);
  // Links the records of the data file File to the design through the data
  // manager, as the user does.
  void LinkDataFile(const QString& File);
  // Links the records of File through the data wizard, placing all its fields.
  void LinkThroughDataWizard(const QString& File);
  // Prints the design into the PDF file File through the print window opened
  // with Ctrl+P, after Options has set the window up; false when it did not show.
  bool PrintToPdf(const QString& File, const std::function<void(TfrmPrnPreview&)>& Options = {});

  TShellTestFolders Folders;
  TFakeShellServices Host;
  TfrmDM DataModule{&Host};
  const TScopedCurrent<TfrmDM> CurrentDataModule{frmDM, &DataModule};
  std::unique_ptr<TfrmMain> Window;
  bool FirstPageGiven = false;
};
