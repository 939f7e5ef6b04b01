#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QDoubleSpinBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSlider;
class QStackedWidget;
class TKXPageModel;
class TKXPPreviewControl;
class TfrmMain;

// The printer offsets: slot 1 for portrait pages, slot 2 for landscape ones,
// in tenths of a millimetre. The slot of the current page's orientation is
// edited, shown on a small page, tried on a test sheet and, on Confirm,
// given to every live page, the main window and the settings.
class TfrmSetMargin : public QDialog {
  Q_OBJECT
public:
  TfrmSetMargin(QWidget* Owner, TfrmMain& Main, const TKXPageModel& CurrentPage);

  // The device the test sheet prints on; none cancels it.
  std::function<std::unique_ptr<QPrinter>()> ChosenDevice;

  void btnTestPrintClick();
  void btnOkClick();

  TKXPPreviewControl* prvMgn;
  QSlider* trbLeft;
  QSlider* trbTop;
  QRadioButton* rbPrinter1;
  QRadioButton* rbPrinter2;
  QLineEdit* edPrinter1;
  QLineEdit* edPrinter2;
  QDoubleSpinBox* seMargin11;
  QDoubleSpinBox* seMargin12;
  QDoubleSpinBox* seMargin21;
  QDoubleSpinBox* seMargin22;
  QPushButton* btnTestPrint;
  QPushButton* btnOk;
  QPushButton* btnCancel;

private:
  QWidget* SlotPage(int Slot);
  void SpinChanged(QDoubleSpinBox* Box);
  void TrackChanged(QSlider* Bar);
  // Moves the preview's margin frame by the offsets.
  void MoveFrame(long double LeftMM, long double TopMM);
  // The active slot's horizontal and vertical values.
  long double Horizontal() const;
  long double Vertical() const;

  TfrmMain& FMain;
  long double FLineWidthMM = 0.1L;
  QStackedWidget* pgPrint;
  bool isModified = false;
  bool mbChange = false;
  long double mfLeft = 0;
  long double mfTop = 0;
};
