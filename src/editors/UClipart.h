#pragma once

#include "editors/KXClipArtLibrary.h"

#include <QDialog>
#include <QList>

#include <array>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The older clip-art browser: a category tree, and for the local library the
// five most used pictures and the category's pictures fifteen a page. A
// picture's package is copied below the clip-art root; OK unpacks it there
// and hands back its metafile in edt3.
class TfrmClipArt : public QDialog {
  Q_OBJECT

public:
  static constexpr int BestCount = 5;
  static constexpr int PageSize = 15;

  explicit TfrmClipArt(QWidget* Owner);

  QString GetCode_1;
  QString GetCode_2;
  QString GetCode_3;
  QString CdirCode;
  QString dFileName;
  QString dLocalPath;
  bool mbLocalClipArt = false;
  int mnDspMode = 0;
  int mnBNack = 0;
  int mnDgtVer = 0;
  QTreeWidget* tv1;
  QLineEdit* edt1;
  QLineEdit* edt2;
  QLineEdit* edt3;
  QPushButton* btn3;
  QPushButton* btn2;
  QStackedWidget* pgcPages;
  QWidget* tsWeb;
  QLabel* lblWeb;
  QWidget* tsLocal;
  std::array<QLabel*, BestCount> imgBest{};
  std::array<QPushButton*, BestCount> btnPrevDown{};
  std::array<QLabel*, PageSize> img{};
  std::array<QPushButton*, PageSize> btnDown{};
  QLabel* cxLabel3;
  QPushButton* btnPrevPage;
  QPushButton* btnNextPage;
  // The number of the first picture of every page after the first.
  QList<int> lbCount;
  QWidget* pnl9;
  QPushButton* btn4;
  QLabel* lbl2;
  QProgressBar* ProgressBar2;

  // Prepares the window for showing; false, after the error was shown, when
  // the local catalogue cannot be opened and the window must not open.
  bool FormShow();
  int exec() override;
  void done(int Result) override;

  void tv1Click(QTreeWidgetItem* Node);
  void ShowLocalCategory();
  void FillPage();
  void btnNextPageClick();
  void btnPrevPageClick();
  // The download button carrying Tag, a picture's number; 0 does nothing.
  void ExecPrevOrDown(int Tag);
  void btn3Click();

private:
  void BuildTree();
  void SelectInitialNode(const QString& Text);
  void ShowWebPage();
  void ShowThumbnail(QLabel* Image, const QString& ThumbnailName) const;
  // Moves to the picture numbered idx; false when the list has none.
  bool MoveTo(int idx);
  // The folder a category's packages are copied to, created when missing.
  QString CategoryFolder() const;

  // Where the library lies, by the program's name.
  TClipArtFolders FFolders;
  QString ClipArtBaseDir;
  QString mstrWMFFileName;
  QString mstrClipArtDir;
  QString mstrMDBDir;
  int mnCurrCnt = 0;
  int mnTotalCnt = 0;
  int mnStartNo = 0;
  TClipArtCatalogue FCatalogue;
  bool FCatalogueOpen = false;
  bool FShown = false;
  // The category's list and the record the next page starts at.
  std::vector<TClipArtRecord> FRecords;
  size_t FRecNo = 0;
};
