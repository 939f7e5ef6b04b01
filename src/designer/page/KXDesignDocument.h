#pragma once

#include "common/KXShellServices.h"
#include "designer/page/KXDesignDocumentJob.h"
#include "designer/page/KXDesignReading.h"

#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TKXPageModel;
class TKXStagedPages;
struct TKXPageStock;
struct TKXStockChoice;

// What a document tells those who follow it: its pages come and go, it is
// named, saved or modified, its stock or its data link changes. Each notice
// comes after the change.
class TKXDocumentObserver {
public:
  virtual ~TKXDocumentObserver() = default;
  virtual void PageAdded(int /*PageNo*/) {}
  // The page of number PageNo is gone; its number stays empty.
  virtual void PageRemoved(int /*PageNo*/) {}
  // Every page is gone.
  virtual void PagesCleared() {}
  virtual void DocumentNamed() {}
  virtual void ModifiedChanged() {}
  virtual void StockChanged(int /*PageNo*/) {}
  virtual void DataLinkChanged() {}
};

// What the print window chose last for this document, offered again at its
// next print.
struct TKXDocumentPrintChoices {
  // Labels per record; 0 until the print window first set it.
  int Labels = 0;
  bool SinglePagePreview = true;
  bool PrintLabelLayout = false;
  // Who the design is in the user's record of sent print jobs until it has a
  // file, and after; made when first needed, new with every design.
  QString OwnIdentity;
};

// What opening a design asks of whoever opens it: the user's answers and the
// work only a window does with the pages taken. Without a window nobody is
// asked: a newer version is not read, the open document simply goes and no
// stock is taken again.
class TKXDocumentOpener {
public:
  virtual ~TKXDocumentOpener() = default;
  // Whether a design saved by a newer version is read as far as it goes.
  virtual bool AcceptNewerVersion();
  // Asked once the design read whole, the open document still open: it goes
  // as the user lets it go (closed here or by the document) and what the
  // pages read need is made ready; false keeps it, with the cause in Why
  // where something failed rather than the user kept it.
  virtual bool LetGo(QString& Why);
  // The pages read became the document's: their records are linked again
  // and, with WholeRecords, their data pictures' copies made.
  virtual void PagesTaken(bool WholeRecords);
  // The catalogue's stock of the names Page's stock has, as a page takes it;
  // none where the catalogue has no such stock or it is not to be taken now.
  virtual std::optional<TKXStockChoice> CatalogueStock(const TKXPageModel& Page);
};

// A design file to open.
struct TKXOpenRequest {
  // The file read.
  QString FileName;
  // The name the document takes: the file itself, or the package it was
  // unpacked from.
  QString DocumentPath;
  // Whether the file is taken for a container of pages (see TKXDesignReading).
  bool AsContainer = true;
};

// How an open ended: how the file read (TempFolderFailed also when its pages
// could not be taken or made ready), whether the user kept the open document
// and whether a mixed stock was taken again from the catalogue.
struct TKXDocumentOpened : TKXDesignRead {
  bool Kept = false;
  bool StockTakenAgain = false;

  bool Opened() const { return Read() && !Kept; }
};

// A design read beside the document: how it read, and its pages when it read.
struct TKXStagedDesign {
  TKXDesignRead Outcome;
  std::unique_ptr<TKXStagedPages> Pages;

  TKXStagedDesign();
  TKXStagedDesign(TKXStagedDesign&&) noexcept;
  TKXStagedDesign& operator=(TKXStagedDesign&&) noexcept;
  ~TKXStagedDesign();
};

// A design as the user edits it, without any widget: its page models in
// order, each at the number its page was made with, the file it is saved
// to, the records it is linked to and the print window's last choices. It
// opens, saves, makes and changes itself and tells its observers what
// changed. A deleted page leaves its number empty, so the numbers of the
// pages after it stay as they were; the views show these models and never
// own them.
class TKXDesignDocument {
public:
  // Makes an empty page of number PageNo (from 0), set up as this
  // document's pages are; a page read or added is made by it.
  using TPageMaker = std::function<std::unique_ptr<TKXPageModel>(int PageNo)>;

  TKXDesignDocument();
  ~TKXDesignDocument();
  TKXDesignDocument(const TKXDesignDocument&) = delete;
  TKXDesignDocument& operator=(const TKXDesignDocument&) = delete;

  void AddObserver(TKXDocumentObserver& Observer);
  void RemoveObserver(TKXDocumentObserver& Observer);

  // How pages are made, and the folder their label files and the copies of
  // read pages lie in, asked each time, as a user may choose another.
  void SetPageMaker(TPageMaker MakePage) { FMakePage = std::move(MakePage); }
  void SetTempFolder(std::function<QString()> Folder) { FTempFolder = std::move(Folder); }
  QString TempFolder() const { return FTempFolder ? FTempFolder() : QString(); }

  // An empty page made at the next number, of the first page's kind and on
  // its stock; a design that had pages is modified.
  TKXPageModel& AddPage();
  // Takes Page at the next number and gives it back.
  TKXPageModel& Add(std::unique_ptr<TKXPageModel> Page);
  // The page of number PageNo goes with its label files; its number stays
  // empty and the design is modified.
  void DeletePage(int PageNo);
  // Every page goes; their label files stay for whoever empties the folder.
  void Clear();
  // No document is open any more: every page goes, the name, the whole data
  // link and the print window's labels per record with it; the label files
  // stay for whoever empties the folder.
  void Close();

  // A new design of one page on Stock, unmodified and without undo steps,
  // named Name, its print window's labels per record chosen afresh, the
  // files of the pages before it gone from the temp folder. Without
  // a stock, or on a stock the page cannot take, the page shows none; the
  // error text of such a stock.
  QString New(const std::optional<TKXStockChoice>& Stock, const QString& Name);
  // Reads FileName into pages staged apart from the document's, which it
  // leaves as it is; How says what the design is opened as (its page maker
  // and folder are the document's).
  TKXStagedDesign Read(const QString& FileName, TKXDesignReading How) const;
  // The staged pages become the document's, in place of its own; false, with
  // the cause in Why, when their files cannot move into the temp folder.
  bool Take(TKXStagedPages& Staged, QString& Why);
  // Reads Request's file and, once it read whole and Opener let the open
  // document go, takes its pages in place of the document's, named after
  // the request. A one-page file of an old version becomes a modified
  // container beside it; a design of a version before the current one is
  // saved into the temp folder and read back as this version reads it; a
  // small design on a stock of mixed picture shapes takes the catalogue's
  // stock again on every page.
  TKXDocumentOpened Open(const TKXOpenRequest& Request, TKXDocumentOpener& Opener);
  // Opens FileName as itself, with nobody to ask.
  TKXDocumentOpened Open(const QString& FileName);
  // Writes the live pages as a design container; the pages are unmodified
  // once it is written whole and keep their state otherwise. Why gives the
  // cause a write failed for, where one is known.
  bool Save(const QString& FileName, QString& Why);
  // Saves as Save does and, once written whole, is named after FileName.
  bool SaveAs(const QString& FileName, QString& Why);
  // Takes Stock on every page, or on the page of number PageNo alone, each
  // page with one undo step and modified; without a stock they show none
  // and are modified. The error text of a stock a page cannot take, which
  // leaves the pages after it as they were.
  QString TakeStock(const std::optional<TKXStockChoice>& Stock, bool AllPages, int PageNo = 0);
  // The page of number PageNo starts on Stock with nothing to take back and
  // its modified state as it was: a page on which a design begins, or one
  // taking its sheet again as the window's strip shows it. Without a stock
  // it shows none until it takes one. The error text of a stock the page
  // cannot take, which leaves it as it was.
  QString StartOnStock(const std::optional<TKXStockChoice>& Stock, int PageNo);
  // The sheet of the page of number PageNo names the pictures of its mixed
  // shapes, a list of file names.
  void NameMixedPictures(int PageNo, const QString& Pictures);
  // The stock of the page of number PageNo is named of the type TypeName,
  // as one that lost its name is looked for again; its sheet stays.
  void NameStockType(int PageNo, const QString& TypeName);
  // The printer's offsets (mm) for a sheet turned one way or the other.
  using TPrinterOffsets = std::function<std::pair<long double, long double>(bool Landscape)>;
  // Turns every page that takes a turn to Orientation, each with the
  // printer's offsets for it, and marks the design modified.
  void Turn(QPageLayout::Orientation Orientation, const TPrinterOffsets& OffsetsFor);

  // How many numbers were given out, and how many pages live.
  int Numbers() const { return static_cast<int>(FPages.size()); }
  int Count() const;
  // The page of number PageNo, none for a number not given out or emptied.
  TKXPageModel* Page(int PageNo) const;
  // The page of number PageNo, else the first live page; none without pages.
  TKXPageModel* PageOrFirst(int PageNo) const;
  // The live pages in order.
  std::vector<TKXPageModel*> Pages() const;
  // The number of Page, -1 for a page not the document's.
  int NumberOf(const TKXPageModel& Page) const;

  // The file a save writes; empty while no document is open. A converted or
  // sample design saves under another name than the file it was read from,
  // which is the name the title shows.
  const QString& FileName() const { return FFileName; }
  // The file a save writes becomes FileName; the name shown stays.
  void SetFileName(const QString& FileName);
  // Names the document after FileName, as a save or an open names it.
  void Name(const QString& FileName) { Name(FileName, FileName); }
  // Saves to FileName and shows the name of ShownFileName.
  void Name(const QString& FileName, const QString& ShownFileName);
  bool IsOpen() const { return !FFileName.isEmpty(); }
  const QString& ShownFileName() const { return FShownFileName; }

  // Some live page changed since it was read or saved; observers are told
  // whenever this answer changes, whichever page made it change.
  bool Modified() const;
  void SetModified(bool Modified);

  // The records the document is linked to and the data windows' state; only
  // the operations below change them. A page stores the link when it is saved.
  const TKXMergeDataState& DataLink() const { return FDataLink; }
  const QString& DataTableName() const { return FDataTableName; }
  // The changes of the data link the window makes, each told to the
  // observers. The records come from File, read in Mode ("DM_DATA", or
  // "DM_ADDRESS" for the address book).
  void LinkDataFile(const QString& File, const QString& Mode);
  // The rows merged: Mode 0 every row, 1 the selected rows, 2 a group or a
  // table, in the order of IndexField.
  void ChooseDataRows(int Mode, const QString& IndexField);
  // The link a page read from its file keeps becomes the document's, and
  // the document holds that page's link.
  void TakeDataLinkOf(const TKXPageModel& Page);
  // The document names no data file any more and holds no page's link; its
  // table name stays.
  void ForgetDataFile();
  void SetDataTableName(const QString& TableName);
  // Whether the data open is a plain table rather than an address book.
  void UseSimpleData(bool Simple);
  // The data windows were left; with ReopenRecords the records are opened
  // again on what they chose.
  void LeaveDataWindows(bool ReopenRecords);
  // Writes the link into Page as a saved design keeps it; the document
  // holds Page's link from now on.
  void CopyDataLinkTo(TKXPageModel& Page, bool WithTableName);
  // Before a save: the link goes into Page where it is Page's own, or where
  // the window has records open to give it. A page whose list could not be
  // reached keeps the link it stored, whatever another page left behind.
  void CopyOwnDataLinkTo(TKXPageModel& Page, bool WithTableName);
  // Whether the document's link is the one Page took or gave.
  bool HoldsDataLinkOf(const TKXPageModel& Page) const;

  TKXDocumentPrintChoices& PrintChoices() { return FPrintChoices; }

  // While a package is open, the folder of the temp folder it is unpacked
  // into; empty for a design file.
  QString PackageFolder() const;
  // The job's own copy of a picture a record names where the name leads
  // nowhere by itself: in the package the document was opened from, or
  // beside the design saved from one; empty where neither has it.
  QString CarriedPicture(const QString& Name) const;
  // What the job of the list List carries: its memo files and the pictures
  // PictureNames give, each found where its name leads or as the job's copy.
  TKXDocumentJob JobOf(const QString& List, const QStringList& PictureNames) const;

private:
  template <typename TNotice> void Tell(TNotice Notice) const;
  // Tells the observers when the design's modified state is no longer the one they were told.
  void FollowModified();
  void EmptyTempFolder() const;
  // The stock of the page of number PageNo takes the names Rename gives it, its sheet staying.
  void RenameStock(int PageNo, const std::function<void(TKXPageStock&)>& Rename);
  // Takes the staged pages under the request's name and has Opener follow;
  // false, the document closed and the cause in Why, when they cannot move.
  bool TakeOpened(TKXStagedPages& Staged, bool WholeRecords, TKXDocumentOpener& Opener, QString& Why);
  // A design saved by a version before the current one is saved into the
  // temp folder as Extension and, unless its version is not read back,
  // read back as this version reads it.
  // False, the document closed and the cause in Why, when the pages read
  // back cannot be taken.
  bool ConvertOldVersion(const QString& FileName, const QString& Extension, TKXDocumentOpener& Opener, QString& Why);
  // A small design on a stock of mixed picture shapes takes the catalogue's
  // stock again on every page; whether it did.
  bool TakeMixedStockAgain(TKXDocumentOpener& Opener);

  std::vector<TKXDocumentObserver*> FObservers;
  TPageMaker FMakePage;
  std::function<QString()> FTempFolder;
  std::vector<std::unique_ptr<TKXPageModel>> FPages;
  QString FFileName;
  QString FShownFileName;
  TKXMergeDataState FDataLink;
  QString FDataTableName;
  // The number of the page whose link the document holds; -1 for none.
  int FDataLinkPageNo = -1;
  TKXDocumentPrintChoices FPrintChoices;
  bool FToldModified = false;
  // While held, a page's flip is not told: the work ends in a state of its own.
  int FModifiedHeld = 0;
};
