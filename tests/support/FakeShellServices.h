#pragma once

#include "common/KXShellServices.h"

// A main window for tests: folders and merge-data fields to set, and a record
// of what was asked of it.
class TFakeShellServices : public TKXShellServices {
public:
  QWidget* Window() override { return nullptr; }

  QString KXBaseDir() const override { return BaseDir; }
  QString KX9Dir() const override { return Kx9Dir; }
  QString KXTempDir() const override { return TempDir; }
  QString KXDataDir() const override { return DataDir; }
  QString KXMyDocumentsDir() const override { return MyDocumentsDir; }

  const TKXMergeDataState& MergeData() const override { return State; }
  void LinkDataFile(const QString& File, const QString& Mode) override
  {
    State.mstrCurrentMDBFile = File;
    State.mstrDataMode = Mode;
  }
  void ForgetDataFile() override { State.mstrCurrentMDBFile.clear(); }
  void ChooseDataRows(int Mode, const QString& IndexField) override
  {
    State.mnCurrentSelectMode = Mode;
    State.mstrCurrentIndexField = IndexField;
  }
  void UseSimpleData(bool Simple) override { State.mbSimpleData = Simple; }
  void LeaveDataWindows(bool ReopenRecords) override { State.mnDataFormExitState = ReopenRecords ? 1 : 0; }

  void OpenActiveMember(int, int, const QString&, const QString&) override { ++Reopened; }
  void OpenActiveMember(const QString&) override { ++Reopened; }

  // Answers with SaveAnswer, or with the proposed name when none is set.
  QString AskSaveFileName(const QString&, const QString&, const QString&, const QString&,
                          const QString& Proposed) override
  {
    return SaveAnswer.isNull() ? Proposed : SaveAnswer;
  }

  void ShowProgressPanel(int Max) override
  {
    PanelMax = Max;
    PanelShown = true;
  }
  void SetProgressPanelPosition(int Position) override
  {
    PanelPositions.push_back(Position);
    if (OnPanelPosition)
      OnPanelPosition(Position);
  }
  void HideProgressPanel() override { PanelShown = false; }

  std::unique_ptr<TKXPrintProgress> CreatePrintProgress(QWidget*) override { return nullptr; }
  std::unique_ptr<TKXImageProgress> CreateImageProgress(QWidget*) override { return nullptr; }

  QString BaseDir, Kx9Dir, TempDir, DataDir, MyDocumentsDir;
  TKXMergeDataState State;
  int Reopened = 0;
  QString SaveAnswer;
  // The progress panel: its maximum, each position it was moved to, and
  // whether it shows; OnPanelPosition acts as the user would meanwhile.
  int PanelMax = -1;
  std::vector<int> PanelPositions;
  bool PanelShown = false;
  std::function<void(int Position)> OnPanelPosition;
};
