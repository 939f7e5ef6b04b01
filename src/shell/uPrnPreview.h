#pragma once

#include "designer/print/KXDLabelWalk.h"
#include "designer/print/KXDPrintPlanner.h"
#include "designer/print/KXDRecordContent.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPPrinter.h"
#include "printengine/KXPWaitGuard.h"
#include "shell/KXLabelPrint.h"
#include "shell/KXNumberSettling.h"
#include "shell/KXPreviewNavigation.h"
#include "shell/KXPrnPage.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QWidget;
class TKXPageModel;
class TKXPPreviewControl;
class TKXPPrintJob;
class TKXColorBox;
class TKXPPrinterChoice;
class TKXPvSheet;
class TfrmMain;
class TfrmPrintProg;

// The print window: the options on the left, one preview per live design
// page on the right, navigation, zoom, printer choice and Print.
class TfrmPrnPreview : public QDialog {
  Q_OBJECT
public:
  // Previews every live page of Main; CurrentPage is the page that was
  // current when the print command started.
  TfrmPrnPreview(TfrmMain& Main, int CurrentPage);
  ~TfrmPrnPreview() override;

  // One live design page and its preview.
  using TPrnPage = TKXPrnPage;
  const std::vector<std::unique_ptr<TPrnPage>>& PrnPages() const { return FPages; }
  // Index into PrnPages of the preview in front.
  int CurrentPrv() const { return mnCurrPrv; }
  TKXPPreview& CurrentPreview() const { return *FPages.at(mnCurrPrv)->Preview; }

  // Options to every page and the previews recorded again.
  void ApplyAllPrnEnvSet();
  // A number the user is typing reaches the previews once the typing pauses
  // for this long, or when the box is left.
  static constexpr int TypingPauseMs = TKXNumberSettling::TypingPauseMs;
  // A typed number waits for the pause.
  bool NumberPending() const { return FNumbers->Pending(); }
  void CalcSheetsAndLabels();
  // Writes the registry-bound options when one of them changed, gives every
  // page the cut-line width and colour, and records the previews again.
  void btnApplyClick();
  // Puts the options back to the main window's settings.
  void btnDefaultClick();
  // The system's printer set-up on the stock's paper; the printer box follows
  // the printer chosen there, and the next print keeps what was set. Pages
  // chosen there are sheets of this print, which the print system prints.
  void btnPrintSetClick();
  // Sends the chosen pages to the chosen printer under the progress window,
  // following a queue's job for a few seconds; the window closes when the
  // print went out or was stopped, and comes back after a message when it
  // failed or the print system will not print it.
  void btnPrintClick();
  // Shows the window modally, again after each print that did not go out.
  int exec() override;
  // Opens the margin calibration, whose test sheet goes to the chosen printer.
  void btnSetMarginClick();
  // The printer PrinterName, or a PDF file the user names; none when
  // cancelled, or after a message naming a printer the print system does not
  // take jobs for. The printer set up in the printer setting is lent when
  // LendSetUp, and comes back through GiveBackDevice.
  std::unique_ptr<QPrinter> ChosenDevice(const QString& PrinterName, bool LendSetUp = true);
  // A device ChosenDevice lent is the set-up printer again.
  void GiveBackDevice(std::unique_ptr<QPrinter> Device);

  // The PDF file a print to "PDF file" writes; empty cancels the print.
  std::function<QString()> AskPdfFileName;
  // The device a print goes to before it is pointed at the chosen printer or file.
  std::function<std::unique_ptr<QPrinter>()> MakeDevice;
  // The system's printer set-up for Device; true when the user confirmed.
  std::function<bool(QPrinter& Device)> ExecPrinterSetup;
  // The content of each label; tests may give their own.
  TKXLabelSourceMaker MakeLabelSource;

  QString mstrStatus;

  // Options.
  QRadioButton* rbLabels;
  TKXTypedSpinBox* seLabels;
  QLabel* lbCnvLabels;
  QRadioButton* rbSheets;
  // Records of the page's linked data fill the labels in turn, chosen by
  // record numbers (rbData) or by the sheets they fill (rbPage).
  QRadioButton* rbData;
  QRadioButton* rbPage;
  QWidget* Panel2;
  QStackedWidget* pgPageDate;
  QRadioButton* cbAllData;
  QRadioButton* cbRangeData;
  TKXTypedSpinBox* seStartRecNo;
  TKXTypedSpinBox* seDataCount;
  QRadioButton* cbAllPage;
  QRadioButton* cbRangePage;
  TKXTypedSpinBox* sePageStartRecNo;
  TKXTypedSpinBox* sePageCount;
  // Copies from the records' NUM_OF_REPEAT field, or from seMultiple.
  QGroupBox* grPrnCount;
  QCheckBox* cbMultiple;
  QRadioButton* rbRepeatTrue;
  QRadioButton* rbRepeatFalse;
  QWidget* Panel3;
  QRadioButton* radSheetPrint1;
  QRadioButton* radSheetPrint2;
  TKXTypedSpinBox* seSheet;
  QRadioButton* radSheetPrint3;
  QGroupBox* grPrnPages;
  std::vector<QCheckBox*> cbPrnPage;
  QPushButton* btnPrnSelectAll;
  QLabel* lbMultiple;
  TKXTypedSpinBox* seMultiple;
  QCheckBox* cbMultiEach;
  QRadioButton* radHPrn;
  QRadioButton* radVPrn;
  TKXTypedSpinBox* seRow;
  TKXTypedSpinBox* seCol;
  TKXPvSheet* PreviewSheet;
  QCheckBox* cbClipping;
  QCheckBox* cbClipInner;
  QCheckBox* cbClipOuter;
  TKXTypedDoubleSpinBox* seLineWidth;
  TKXColorBox* LineColor;
  QRadioButton* rbImageMode1;
  QRadioButton* rbImageMode2;
  QPushButton* btnDefault;
  QPushButton* btnApply;
  QCheckBox* cbPrnLine;
  QCheckBox* cbSinglePage;
  QWidget* pLeft;

  // Navigation, zoom and printing.
  QWidget* Panel1;
  QPushButton* btnFirstPage;
  QPushButton* btnPrevPage;
  QPushButton* btnNextPage;
  QPushButton* btnLastPage;
  QPushButton* btnZPlus;
  QPushButton* btnZMinus;
  QPushButton* btnZToFit;
  QComboBox* cbPrinterName;
  // Beside the printer list while the print system does not answer or offers no printer.
  QLabel* lbNoPrinter;
  // The print system named its printers to the printer list.
  bool PrintersKnown() const;
  QPushButton* btnPrintSet;
  QPushButton* btnSetMargin;
  QPushButton* btnPrint;
  QPushButton* btnClose;
  // Hidden until a double click on Panel1 while the stock code box holds the word.
  QPushButton* btnChkLine;
  QStackedWidget* pnRightClient;
  QStatusBar* stBar;

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  // Alt+D prints.
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void BuildOptions();
  void BuildRecordRanges(QWidget* Settings);
  void BuildOtherOptions(QTabWidget* Tabs);
  void ConnectOptions();
  void BuildNavigation();
  // Shows or hides the cut-line button when the stock code box holds the word.
  void Panel1DblClick();
  // Writes the stock's margins, gaps, corners, description and today's date
  // on the page shown.
  void btnChkLineClick();
  void AddPagePreviews();
  void SetPrintRange();
  // Enables the controls the chosen mode uses.
  void rbLabelsClick();
  void OptionChanged();
  void FirstLabelChanged();
  // The options the boxes hold now, and the planner that reads them.
  TKXPrintOptions PrintOptions() const;
  TKXPrintPlanner Planner() const { return TKXPrintPlanner(PrintOptions()); }
  bool PageChosen(const TPrnPage& Page) const;
  void SetPreviewOptions(TKXPPreview& Preview) const;
  // Starts the page's preview afresh: its pages made, the first recorded.
  void RecordPage(TPrnPage& Page);
  // Records the preview page the user arrived at, when not recorded yet.
  void RecordShownPage(TPrnPage& Page);
  void ShowPageStatus();
  TKXPPrinterChoice* FPrinterChoice = nullptr;
  std::unique_ptr<TKXPreviewNavigation> FNavigation;
  // The printer the user set up in the system's printer set-up, until a print takes it.
  std::unique_ptr<QPrinter> FSetUpDevice;
  // The pages chosen for it there, as typed; none when every page prints.
  std::optional<QString> FPagesChosen;
  // The set-up printer is out on a print.
  bool FSetUpLent = false;
  // The print of the chosen pages as the options plan it now.
  TKXLabelPrint LabelPrint() const;
  bool SheetsMode() const;
  bool DataMode() const;
  bool PageMode() const;
  // Records fill the labels: the data or the page mode.
  bool RecordsMode() const;
  // The linked records have a NUM_OF_REPEAT field.
  bool HasRepeatField() const;
  // Each record's copies come from that field.
  bool RepeatByField() const;
  void SetRbRepeat();
  std::unique_ptr<TKXLabelContentSource> LabelSourceFor(TKXPageModel& Page) const;

  TfrmMain& FMain;
  std::vector<std::unique_ptr<TPrnPage>> FPages;
  int mnOnlyjPrnPage = 0;
  int mnCurrPrv = 0;
  bool mbShow = false;
  // A registry-bound option changed in this window.
  bool isModified = false;
  // The labels mode was allowed when the window opened.
  bool FLabelsAllowed = false;
  // A typed number, the line width's included, applies once the typing paused.
  TKXNumberSettling* FNumbers = nullptr;
  bool FRecording = false;
  // A print hid the window and did not go out: it shows again for another try.
  bool FShowAgain = false;
  // A handler that waits on the print system runs alone; a close waits for it.
  TKXPWaitGuard FWaits{*this};
  // The first label is being set from the sheet view or from the boxes; the other side only follows.
  bool FPositionFromSheet = false;
  bool FPositionFromBoxes = false;
};

// The print window while it is open, else none.
extern TfrmPrnPreview* frmPrnPreview;
