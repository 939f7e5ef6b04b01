#pragma once

#include "document/KXDShapeDialogs.h"
#include "editors/KXShownNumber.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TKXColorBox;
class TKXShapePreview;

// The counts, background and line colour of a table, and per row and per
// column a fixed size and a background. It edits its own copy of the rows
// and columns; only OK hands them back.
class TfrmTableInfo : public QDialog {
  Q_OBJECT

public:
  explicit TfrmTableInfo(QWidget* Parent = nullptr);

  void Load(const TKXTableDialogFields& Fields);
  void Save(TKXTableDialogFields& Fields) const;

  TKXPTableList TableInfo;
  TBrush TableBrush;
  TPen TablePen;
  long double TablePenWidth = 0; // mm
  bool MatchBrushColor = false;
  int OldRow = 0;
  int OldCol = 0;
  int CurrentRow = 1;
  int CurrentCol = 1;
  // The row and column controls store into the list only while this is true.
  bool ClickCheck = true;

  TKXShapePreview* Shape1;
  QTabWidget* PageControl1;
  QWidget* TabSheetTable;
  QWidget* TabSheetRow;
  QWidget* TabSheetCol;
  QSpinBox* seRows;
  QSpinBox* seCols;
  TKXColorBox* cbBrushColor;
  QCheckBox* chbBackTrans;
  TKXColorBox* cbLineColor;
  QCheckBox* cbMatchBrushColor;
  QPushButton* btPrevRow;
  QPushButton* btNextRow;
  QLabel* lbRow;
  QCheckBox* cbRowHeight;
  QDoubleSpinBox* seRowHeight;
  QCheckBox* cbRowTran;
  TKXColorBox* cmbRowColor;
  QPushButton* btAllRowApply;
  QComboBox* cbRowUnit;
  QPushButton* btPrevCol;
  QPushButton* btNextCol;
  QLabel* lbCol;
  QCheckBox* cbColWidth;
  QDoubleSpinBox* seColWidth;
  QCheckBox* cbColTran;
  TKXColorBox* cmbColColor;
  QPushButton* btAllColApply;
  QComboBox* cbColUnit;
  QPushButton* btnOk;
  QPushButton* btnCancel;

private:
  // The controls of the Row page or of the Column page, which work alike.
  struct TAxis {
    bool Rows;
    QSpinBox* Count;
    int* Current;
    QPushButton* Prev;
    QPushButton* Next;
    QLabel* Number;
    QCheckBox* Fixed;
    QDoubleSpinBox* Size;
    QCheckBox* Tran;
    TKXColorBox* Color;
    QPushButton* AllApply;
    TKXShownNumber ShownSize;
  };

  struct TAxisTexts;

  void BuildTablePage();
  void BuildAxisPage(QWidget* Page, TAxis& Axis, QComboBox* Unit, const TAxisTexts& Texts);

  int ItemCount(const TAxis& Axis) const;
  TKXPTableInfo& Item(const TAxis& Axis, int Number);
  void EnterPage(TAxis& Axis);
  void ShowCurrent(TAxis& Axis);
  void StoreCurrent(TAxis& Axis);
  // The record the controls show.
  TKXPTableInfo ShownItem(const TAxis& Axis) const;
  void Move(TAxis& Axis, int Step);
  void ApplyToAll(TAxis& Axis);
  static void ShowSizeEnabled(const TAxis& Axis);

  // Brush and pen changes show on the mirror too.
  void BrushChanged();
  void PenChanged();

  TAxis FRowAxis;
  TAxis FColAxis;
};
