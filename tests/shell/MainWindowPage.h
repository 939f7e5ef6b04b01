#pragma once

#include "ShellTestFolders.h"

#include "designer/KXDesigner.h"
#include "shell/uMain.h"

#include <gtest/gtest.h>

#include <memory>

// The main window with a document open on pages the test adds, each wired
// to the window's selection and drawing-tool handlers.
class TMainWindowPage : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Adds a page showing Stock and makes it current.
  TKXDesigner* AddPage(const TKXSheetInfo& Stock);
  TKXDesigner* Page() const { return Window->CurrentDesigner(); }
  // Starts a new window on the same settings, closing the old one.
  void Restart();

  // The 30-up US letter address sheet: 3 across, 10 down.
  static TKXSheetInfo AddressStock();

  bool Enabled(const char* Command) const;
  void Press(const char* Tool);

  TShellTestFolders Folders;
  std::unique_ptr<TfrmMain> Window;
};
