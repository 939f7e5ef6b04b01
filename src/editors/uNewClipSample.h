#pragma once

#include "editors/KXContentService.h"

#include <QDialog>
#include <QImage>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The online content browser: the content service's categories as a tree,
// the best and all items of a category as thumbnails, a preview with zoom on
// a click, and on a double click (or Apply) the item's package fetched and
// unpacked below the documents folder. In "clipart" mode it hands back
// metafiles, in "sdesign" mode a design file; the paths are in mmoTmp after
// OK.
class TfrmNewClipSample : public QDialog {
  Q_OBJECT
public:
  static constexpr int MaxMultiSelect = 5;
  static constexpr int MaxBestItems = 5;
  static constexpr int ClickWindowMs = 300;

  explicit TfrmNewClipSample(QWidget* Owner);

  QString mstrFormType;
  QString mstrTypeName;
  QString mstrLabelName;
  // The content files chosen, one full path each.
  QStringList mmoTmp;

  TKXContentService& Service() { return *FService; }
  // The window has loaded what it shows at opening (or given up).
  bool Loaded() const { return FLoaded; }
  bool Busy() const { return FBusy; }

  // Loads the tree and the first category; run once the window shows.
  void FormShow();
  void done(int Result) override;

  void tvNavChange(QTreeWidgetItem* Node);
  void ShowCategory(const QString& Code1, const QString& Title1, const QString& Title2, const QString& Code2);
  void btnSearchClick();
  void PreviewBtnsClick(int Tag);
  void chkBoxesClick(int Tag);
  // The node a type and a label (or a category and a subcategory) name; the
  // tree's first node when none matches.
  QTreeWidgetItem* FindCategoryNode(const QString& ChildName, const QString& ParentName) const;
  // Where the package of Address lands: the empty text when no category is
  // selected or the address names no safe file.
  QString GetLocalPackagePath(const QString& Address) const;
  QString FetchContent(const QString& TargetFile, bool Ask, const QString& Address);
  // Every item of both groups of the gallery.
  QList<QListWidgetItem*> GalleryItems() const;
  QString ItemPackage(const QListWidgetItem* Item) const;

  QString mstrDir;
  bool mbRestErr = false;
  int mnPreviewHeight = -1;
  int mnPreviewWidth = -1;

  QWidget* lcrTop;
  QTreeWidget* tvNav;
  QComboBox* cbxOne;
  QComboBox* cbxTwo;
  QLineEdit* edtSearch;
  QPushButton* btnSearch;
  QCheckBox* chkCategory;
  QCheckBox* chkDirectOK;
  QCheckBox* chkMultiClip;
  QLineEdit* edtMultiClipCnt;
  QStackedWidget* FRightSide;
  QScrollArea* sbxView;
  QWidget* gclView;
  QLabel* lblBestGroup;
  QListWidget* gclBest;
  QLabel* lblItemsGroup;
  QListWidget* gclItems;
  QWidget* litEmpty;
  QLabel* pnEmpty;
  QProgressBar* pgTotal;
  QLabel* lblInfo1;
  QLabel* lblInfo2;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QWidget* pnlPreview;
  QScrollArea* sbxPreview;
  QLabel* imgPreview;
  QLineEdit* edtImgZipURL;
  QPushButton* btnImgOK;
  QPushButton* btnImgClose;
  QPushButton* btnImgZoomIn;
  QPushButton* btnImgZoomOut;
  QToolButton* btnImgZoomHelp;

protected:
  void showEvent(QShowEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void BuildControls();
  void ApplyLanguageTexts();
  void LoadCategoryTree();
  void ReadSettings();
  void WriteSetting(const QString& Name, bool Value) const;
  void RestError(const QString& Reason);
  void SetBusy(bool Busy);
  void ShowEmpty(const QString& Text);
  void FillGroup(QListWidget* Group, const QList<TKXContentItem>& Items, int Limit, const QString& CacheFolder,
                 bool Progress);
  QImage Thumbnail(const QString& Address, const QString& CacheFolder);
  void ItemClicked(QListWidgetItem* Item);
  void ItemDoubleClicked(QListWidgetItem* Item);
  void ItemChecked(QListWidgetItem* Item);
  void HandleGalleryClick(QListWidgetItem* Item, bool Double);
  bool LoadPreviewPicture(const QString& Address);
  void ZoomPreview(int Steps);
  void CenterPreview();
  void cbxPropertiesChange(int Tag);
  int CheckedCount() const;
  void ShowCheckedCount();
  QStringList CandidateFiles(const QString& Folder, const QString& Base) const;
  // Whether the package Archive holds one of Base's candidate files; it is
  // unpacked apart to tell. Throws EZipError when it cannot be unpacked.
  bool PackageHolds(const QString& Archive, const QString& Base) const;

  std::unique_ptr<TKXContentService> FService;
  QTimer FClickTimer;
  QListWidgetItem* FClickedItem = nullptr;
  // The release that ends a double click may report one more click, which
  // starts no preview; the next press ends the wait for it.
  bool FIgnoreClick = false;
  QImage FPreview;
  QString FImmKeyName;
  QString FCategorySearchName;
  bool FLoaded = false;
  bool FShown = false;
  bool FBusy = false;
  bool mbFirstReg = false;
  bool mbNavFlag = false;
  std::optional<int> FCloseWhenIdle;
};
