#pragma once

#include "designer/KXDLabelWalk.h"
#include "printengine/KXPPreview.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QStatusBar;
class QWidget;
class TKXDesigner;
class TKXPPreviewControl;
class TKXPPrintJob;
class TKXPvSheet;
class TfrmMain;
class TfrmPrintProg;

// The printer box's entry that writes a PDF file instead of paper.
extern const QString PdfFileEntry;

// Sets a preview's paper and orientation from the page's stock: codes
// compare without case, US-Letter prints on Letter, a code of no standard
// paper gives a page of the stock's own size.
void ApplyStockPaper(TKXPPreview& Preview, const TKXDesigner& Designer);

// True when the page keeps labels with content of their own, so that its
// labels differ from one another.
bool HasPerLabelContent(const TKXDesigner& Designer);

// What a print window asks for each label's content: by default the page's
// records in the data mode, each label's own objects on a page whose labels
// differ, else the page's design.
using TKXLabelSourceMaker = std::function<std::unique_ptr<TKXLabelContentSource>(TKXDesigner&)>;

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
  struct TPrnPage {
    int PageIndex = 0;
    TKXDesigner* Designer = nullptr;
    std::unique_ptr<TKXPPreview> Preview;
    TKXPPreviewControl* Control = nullptr;
    // Chosen by the page options; an unchosen page is neither shown nor printed.
    bool Chosen = true;
  };
  const std::vector<std::unique_ptr<TPrnPage>>& PrnPages() const { return FPages; }
  // Index into PrnPages of the preview in front.
  int CurrentPrv() const { return mnCurrPrv; }
  TKXPPreview& CurrentPreview() const { return *FPages.at(mnCurrPrv)->Preview; }

  // Options to every page and the previews recorded again.
  void ApplyAllPrnEnvSet();
  void CalcSheetsAndLabels();
  // Sends the chosen pages to the chosen printer under the progress window;
  // the window closes when the print finished or was stopped.
  void btnPrintClick();
  // Opens the margin calibration, whose test sheet goes to the chosen printer.
  void btnSetMarginClick();
  // The chosen printer, or a PDF file the user names; none when cancelled or unusable.
  std::unique_ptr<QPrinter> ChosenDevice();

  // The PDF file a print to "PDF file" writes; empty cancels the print.
  std::function<QString()> AskPdfFileName;
  // The content of each label; tests may give their own.
  TKXLabelSourceMaker MakeLabelSource;

  QString mstrStatus;

  // Options.
  QRadioButton* rbLabels;
  QSpinBox* seLabels;
  QLabel* lbCnvLabels;
  QRadioButton* rbSheets;
  // Records of the page's linked data fill the labels in turn.
  QRadioButton* rbData;
  QWidget* Panel3;
  QRadioButton* radSheetPrint1;
  QRadioButton* radSheetPrint2;
  QSpinBox* seSheet;
  QRadioButton* radSheetPrint3;
  QGroupBox* grPrnPages;
  std::vector<QCheckBox*> cbPrnPage;
  QPushButton* btnPrnSelectAll;
  QLabel* lbMultiple;
  QSpinBox* seMultiple;
  QCheckBox* cbMultiEach;
  QRadioButton* radHPrn;
  QRadioButton* radVPrn;
  QSpinBox* seRow;
  QSpinBox* seCol;
  TKXPvSheet* PreviewSheet;
  QCheckBox* cbClipping;
  QCheckBox* cbClipInner;
  QCheckBox* cbClipOuter;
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
  QPushButton* btnSetMargin;
  QPushButton* btnPrint;
  QPushButton* btnClose;
  QStackedWidget* pnRightClient;
  QStatusBar* stBar;

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  // Alt+D prints.
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void BuildOptions();
  void BuildNavigation();
  void AddPagePreviews();
  void SetPrintRange();
  // Enables the controls the chosen mode uses.
  void rbLabelsClick();
  void OptionChanged();
  void FirstLabelChanged();
  TKXPrintPlan PlanFor(const TPrnPage& Page, bool ForPaper) const;
  bool PageChosen(const TPrnPage& Page) const;
  void SetPreviewOptions(TKXPPreview& Preview) const;
  void RecordPage(TPrnPage& Page);
  void BringToFront(int Index);
  void UpdateNavigation();
  void ShowPageStatus();
  void Navigate(QPushButton* Button);
  void Zoom(QPushButton* Button);
  void FillPrinters();
  // Each copy of each chosen page to the job; false when the user stopped.
  bool PrintPages(TKXPPrintJob& Job, TfrmPrintProg& Progress);
  bool PrintPage(TPrnPage& Page, int Sheets, TKXPPrintJob& Job, TfrmPrintProg& Progress, int& Done);
  bool SheetsMode() const;
  bool DataMode() const;
  // The record number of each label a data-mode print fills, in order.
  std::vector<int> RecordLabels(const TKXDesigner& Designer) const;
  std::unique_ptr<TKXLabelContentSource> LabelSourceFor(TKXDesigner& Designer) const;

  TfrmMain& FMain;
  std::vector<std::unique_ptr<TPrnPage>> FPages;
  int mnOnlyjPrnPage = 0;
  int mnCurrPrv = 0;
  bool mbShow = false;
  bool FRecording = false;
  // The first label is being set from the sheet view or from the boxes; the other side only follows.
  bool FPositionFromSheet = false;
  bool FPositionFromBoxes = false;
};

// The print window while it is open, else none.
extern TfrmPrnPreview* frmPrnPreview;
