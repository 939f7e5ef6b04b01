#pragma once

#include "platform/Colors.h"

#include <QDateTime>
#include <QDialog>
#include <QFont>
#include <QLocale>

#include <functional>
#include <memory>

class QCheckBox;
class QColorDialog;
class QComboBox;
class QFontDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TKXTextLayoutControls;
struct TKXFxLabelDialogFields;

// The text with functions: a pattern with serial, date and time tokens, the
// numbering, and the text's formatting. The object fills the tokens in.
class TfrmFxLabelInfo : public QDialog {
  Q_OBJECT

public:
  explicit TfrmFxLabelInfo(QWidget* Parent = nullptr);
  ~TfrmFxLabelInfo() override;

  void Load(const TKXFxLabelDialogFields& Fields);
  void Save(TKXFxLabelDialogFields& Fields) const;

  // Where the examples take today's date and the time, and how they write them.
  std::function<QDateTime()> Clock;
  QLocale Locale;

  QTabWidget* pcMain;
  QLineEdit* edTokenStr;
  QComboBox* cbFunctions;
  QPushButton* btAdd;
  QLabel* lbFuncDesc;
  QSpinBox* txtW;
  QLabel* lblCap;
  QSpinBox* seFxRepeat;
  QLabel* Label5;
  QSpinBox* seStartNo;
  QSpinBox* seStepNo;
  QSpinBox* seEndNo;
  QFontDialog* dlgFont;
  QPushButton* btnFont;
  QColorDialog* dlgColor;
  QPushButton* btnBgColor;
  QCheckBox* cbTransparency;
  QCheckBox* cbAutoSize;
  std::unique_ptr<TKXTextLayoutControls> Layout;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  QWidget* GeneralPage();
  void FunctionChanged(int Index);
  void NumbersChanged();
  void AddFunction();
  void AlignmentClicked();
  void RunColorDialog();

  QFont FFont;
  TColor FColor = clWhite;
};
