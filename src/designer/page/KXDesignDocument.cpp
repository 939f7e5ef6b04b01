/*
 * Holds the pages of one open design and carries out its life: new, read, open, convert, save and
 * close, along with stock changes and the data link the pages share. A file is first read into
 * staged pages apart from the document, and only a successful read replaces the open pages. A
 * deleted page leaves an empty slot, so page numbers stay stable until the pages are cleared.
 * Observers are told of each change to pages, names, stock, data link and the modified state, the
 * last of these only when the design as a whole changes over.
 */
#include "designer/page/KXDesignDocument.h"

#include "common/uCommon.h"
#include "designer/page/KXDPageModel.h"
#include "designer/page/KXDPageUndo.h"
#include "designer/page/KXDesignContainer.h"
#include "designer/page/KXStagedPages.h"
#include "document/KXDPackageFolder.h"
#include "platform/Exceptions.h"
#include "platform/FileReplacement.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Designs below this version are saved again as the current one when opened;
// the one of NotReadBackVersion is not read back.
constexpr uint16_t ConvertedBelowVersion = 430;
constexpr uint16_t NotReadBackVersion = 420;
// A design of this size or more keeps its mixed stock as it read.
constexpr qint64 SmallDesignBytes = 2048000;

// The version word of a design file; none where it cannot be read.
std::optional<uint16_t> VersionOf(const QString& FileName)
{
  constexpr qint64 VersionWordAt = 48;
  QFile File(FileName);
  // The offset 48 is where a container's version word follows its signature area; a file too short
  // for it yields no version.
  if (!File.open(QIODevice::ReadOnly) || !File.seek(VersionWordAt))
    return std::nullopt;
  const QByteArray Word = File.read(2);
  if (Word.size() != 2)
    return std::nullopt;
  // The low byte comes first: AE 01 gives 174 + 256 = 430. The casts to uint8_t keep bytes above
  // 127 from turning negative.
  return static_cast<uint16_t>(static_cast<uint8_t>(Word[0]) | static_cast<uint8_t>(Word[1]) << 8);
}

QString WithKvfExtension(const QString& FileName)
{
  // Cuts exactly four characters, so the name must end in a dot and a three-letter extension.
  return FileName.left(FileName.size() - 4) + QStringLiteral(".kvf");
}

} // namespace

// The answers of this base class are those for opening with nobody to ask: a newer version is
// refused here.
bool TKXDocumentOpener::AcceptNewerVersion()
{
  return false;
}

// Open goes on only after true. False with Why left empty means the present design is kept by
// choice; false with a text is reported as a failure.
bool TKXDocumentOpener::LetGo(QString& /*Why*/)
{
  return true;
}

void TKXDocumentOpener::PagesTaken(bool /*WholeRecords*/) {}

std::optional<TKXStockChoice> TKXDocumentOpener::CatalogueStock(const TKXPageModel& /*Page*/)
{
  return std::nullopt;
}

// Defaulted here, where TKXStagedPages is a complete type, since destroying the pointer to it
// needs its definition.
TKXStagedDesign::TKXStagedDesign() = default;
TKXStagedDesign::TKXStagedDesign(TKXStagedDesign&&) noexcept = default;
TKXStagedDesign& TKXStagedDesign::operator=(TKXStagedDesign&&) noexcept = default;
TKXStagedDesign::~TKXStagedDesign() = default;

TKXDesignDocument::TKXDesignDocument() = default;

TKXDesignDocument::~TKXDesignDocument() = default;

void TKXDesignDocument::AddObserver(TKXDocumentObserver& Observer)
{
  FObservers.push_back(&Observer);
}

void TKXDesignDocument::RemoveObserver(TKXDocumentObserver& Observer)
{
  std::erase(FObservers, &Observer);
}

template <typename TNotice> void TKXDesignDocument::Tell(TNotice Notice) const
{
  // An observer may stop following while it is told.
  const std::vector<TKXDocumentObserver*> Following = FObservers;
  // An observer removed during the round is still in the copy and is still called if its turn has
  // not come, so it must live until Tell returns.
  for (TKXDocumentObserver* Observer : Following)
    Notice(*Observer);
}

TKXPageModel& TKXDesignDocument::AddPage()
{
  // The page is made with the number of the slot it is about to fill; slots of deleted pages are
  // not used again.
  std::unique_ptr<TKXPageModel> Made = FMakePage(Numbers());
  // A page added to a design is of the design's kind, on its stock.
  if (const TKXPageModel* First = PageOrFirst(0); First != nullptr && First->Stock().Look.Shown) {
    Made->SetDesignType(First->DesignType());
    Made->PutBackStock(First->Stock());
    Made->StartOnStock(SheetChoiceFor(*Made, First->Stock().SheetInfo));
  }
  // A design with a page more is changed; its first page is not a change.
  Made->SetModified(Count() > 0);
  return Add(std::move(Made));
}

TKXPageModel& TKXDesignDocument::Add(std::unique_ptr<TKXPageModel> Page)
{
  // The callback holds this document's address, so the document must stay in place as long as its
  // pages live. Changes to the modified flag before this line reach no observer; the
  // FollowModified call below catches up with them.
  Page->FollowModified([this] { FollowModified(); });
  FPages.push_back(std::move(Page));
  const int PageNo = Numbers() - 1;
  Tell([PageNo](TKXDocumentObserver& Observer) { Observer.PageAdded(PageNo); });
  FollowModified();
  return *FPages.back();
}

void TKXDesignDocument::DeletePage(int PageNo)
{
  TKXPageModel* Gone = Page(PageNo);
  if (Gone == nullptr)
    return;
  Gone->LabelFiles().RemoveFiles();
  // The observers let go of the page before it goes.
  Tell([PageNo](TKXDocumentObserver& Observer) { Observer.PageRemoved(PageNo); });
  // The slot stays and only its page goes, so the pages after it keep their numbers and the
  // numbers observers hold remain right.
  FPages[static_cast<size_t>(PageNo)].reset();
  if (FDataLinkPageNo == PageNo)
    FDataLinkPageNo = -1;
  SetModified(true);
}

// Removes the pages but leaves the document's names and data link as they are; Close resets those
// as well.
void TKXDesignDocument::Clear()
{
  Tell([](TKXDocumentObserver& Observer) { Observer.PagesCleared(); });
  FPages.clear();
  FDataLinkPageNo = -1;
  FPrintChoices.OwnIdentity.clear();
  FollowModified();
}

void TKXDesignDocument::Close()
{
  Clear();
  FPrintChoices.Labels = 0;
  // The next design read starts from no link: a mode, table or row choice
  // left here would otherwise be saved into a page that never chose it.
  FDataLink = {};
  SetDataTableName({});
  Name({});
}

void TKXDesignDocument::EmptyTempFolder() const
{
  // An empty path would make QDir list the current directory, and the loop would delete the files
  // there. Subfolders of the temporary folder are left alone.
  const QString Folder = TempFolder();
  if (Folder.isEmpty())
    return;
  for (const QFileInfo& File : QDir(Folder).entryInfoList(QDir::Files))
    QFile::remove(File.filePath());
}

QString TKXDesignDocument::New(const std::optional<TKXStockChoice>& Stock, const QString& Name)
{
  Clear();
  EmptyTempFolder();
  FPrintChoices.Labels = 0;
  // Taking the stock marks the page, which the new design is not.
  ++FModifiedHeld;
  TKXPageModel& First = AddPage();
  // A stock that cannot be taken does not stop the new design: the page starts without a stock and
  // the error is returned for the caller to show.
  const QString Error = Stock ? First.TakeStock(*Stock) : QString();
  if (!Stock || !Error.isEmpty())
    First.StartOnStock(std::nullopt);
  First.Undo().ClearUndo();
  First.SetModified(false);
  --FModifiedHeld;
  this->Name(Name);
  Tell([](TKXDocumentObserver& Observer) { Observer.StockChanged(0); });
  return Error;
}

// Reads a file without touching the open pages. The result owns the staged pages on success and
// holds none on failure, so callers check the outcome before using Pages.
TKXStagedDesign TKXDesignDocument::Read(const QString& FileName, TKXDesignReading How) const
{
  TKXStagedDesign Staged;
  Staged.Pages = std::make_unique<TKXStagedPages>(TempFolder(), FMakePage);
  if (!Staged.Pages->IsValid()) {
    Staged.Outcome = {TKXDesignReadOutcome::TempFolderFailed, How.AsContainer, Staged.Pages->Failure()};
    Staged.Pages.reset();
    return Staged;
  }
  TKXStagedPages& Pages = *Staged.Pages;
  // Any MakePage or TempDir the caller set is replaced, so that pages and their files land in the
  // staging area. The reference stays valid because the staged pages are held on the heap.
  How.MakePage = [&Pages](int) -> TKXPageModel& { return Pages.Add(); };
  How.TempDir = Pages.Folder();
  Staged.Outcome = ReadDesignFile(FileName, How);
  if (!Staged.Outcome.Read())
    Staged.Pages.reset();
  return Staged;
}

bool TKXDesignDocument::Take(TKXStagedPages& Staged, QString& Why)
{
  // The open pages go before the staged ones are released into the shared temporary folder, so a
  // failed release leaves the document without pages; TakeOpened then closes it.
  Clear();
  std::optional<std::vector<std::unique_ptr<TKXPageModel>>> Read = Staged.Release(TempFolder(), Why);
  if (!Read)
    return false;
  for (std::unique_ptr<TKXPageModel>& Page : *Read)
    Add(std::move(Page));
  return true;
}

// The order matters: the file is read completely first, then the opener may refuse to let the
// present design go, and only then is that design closed. Up to that point a bad file or a refusal
// leaves everything as it was.
TKXDocumentOpened TKXDesignDocument::Open(const TKXOpenRequest& Request, TKXDocumentOpener& Opener)
{
  TKXDesignReading How;
  How.DocumentName = QFileInfo(Request.DocumentPath).fileName();
  How.AsContainer = Request.AsContainer;
  How.AcceptNewerVersion = [&Opener] { return Opener.AcceptNewerVersion(); };
  TKXStagedDesign Staged = Read(Request.FileName, How);
  TKXDocumentOpened Opened;
  static_cast<TKXDesignRead&>(Opened) = Staged.Outcome;
  if (!Staged.Outcome.Read())
    return Opened;
  // Every failure after a good read is reported under this one outcome, with Why telling the
  // cause.
  const auto Failed = [&Opened](const QString& Why) {
    Opened.Outcome = TKXDesignReadOutcome::TempFolderFailed;
    Opened.Why = Why;
    return Opened;
  };
  if (QString Why; !Opener.LetGo(Why)) {
    Opened.Kept = Why.isEmpty();
    return Opened.Kept ? Opened : Failed(Why);
  }
  if (Numbers() > 0)
    Close();
  QString Why;
  if (!Opened.AsContainer) {
    // An old one-page file is shown by its own name and saves as a container beside it.
    Name({}, Request.DocumentPath);
    if (!TakeOpened(*Staged.Pages, false, Opener, Why) ||
        !ConvertOldVersion(ShownFileName(), GetFileExtWithoutDot(Request.FileName), Opener, Why))
      return Failed(Why);
    // Comes after the conversion, since saving the converted copy clears the modified flag and
    // reading it back replaces the page.
    Pages().back()->SetModified(true);
    // Only the file name changes; the shown name set above stays that of the old file.
    SetFileName(WithKvfExtension(Request.FileName));
  } else {
    // The pages are taken under the name whose folder their data is found from.
    Name(Request.DocumentPath);
    if (!TakeOpened(*Staged.Pages, true, Opener, Why) ||
        !ConvertOldVersion(Request.FileName, GetFileExtWithoutDot(Request.DocumentPath).toUpper(), Opener, Why))
      return Failed(Why);
  }
  // Done after the last replacement of pages, so that no step recorded while loading can be undone
  // by the user.
  for (TKXPageModel* Page : Pages())
    Page->Undo().ClearUndo();
  Opened.StockTakenAgain = TakeMixedStockAgain(Opener);
  return Opened;
}

// Opens without asking: the base opener refuses newer versions, lets the present design go and
// offers no catalogue stock.
TKXDocumentOpened TKXDesignDocument::Open(const QString& FileName)
{
  TKXDocumentOpener Nobody;
  return Open({.FileName = FileName, .DocumentPath = FileName}, Nobody);
}

bool TKXDesignDocument::TakeOpened(TKXStagedPages& Staged, bool WholeRecords, TKXDocumentOpener& Opener, QString& Why)
{
  if (!Take(Staged, Why)) {
    // Clears the name and data link too, so a failed take does not leave a named design without
    // pages.
    Close();
    return false;
  }
  // A design that is converted and read back is taken twice in one Open, so the opener may hear
  // this twice.
  Opener.PagesTaken(WholeRecords);
  return true;
}

// Saves a design older than 430 as a current container in the temporary folder and takes the pages
// read back from it. False means only that taking those pages failed and the document is now
// closed; a file that is current, cannot be saved or does not read back still gives true.
bool TKXDesignDocument::ConvertOldVersion(const QString& FileName, const QString& Extension, TKXDocumentOpener& Opener,
                                          QString& Why)
{
  const std::optional<uint16_t> Version = VersionOf(FileName);
  if (!Version || *Version >= ConvertedBelowVersion)
    return true;
  const QString Converted = TempFolder() + GetFileTitle(ShownFileName()) + QLatin1Char('.') + Extension;
  if (QString Unsaved; !Save(Converted, Unsaved))
    return true;
  // The page in front, the last one taken, is saved as this version's.
  Pages().back()->MarkVantaMark9(true);
  // A design of version 420 stops here: its copy is written, but the pages stay those first read.
  if (*Version == NotReadBackVersion)
    return true;
  TKXDesignReading How;
  How.DocumentName = QFileInfo(IsOpen() ? FFileName : Converted).fileName();
  How.AcceptNewerVersion = [&Opener] { return Opener.AcceptNewerVersion(); };
  TKXStagedDesign Staged = Read(Converted, How);
  // A converted design that does not read back leaves the pages as they read first.
  return !Staged.Outcome.Read() || TakeOpened(*Staged.Pages, Staged.Outcome.AsContainer, Opener, Why);
}

bool TKXDesignDocument::TakeMixedStockAgain(TKXDocumentOpener& Opener)
{
  const TKXPageModel* First = PageOrFirst(0);
  // QFileInfo gives size 0 for a file that does not exist, so an old one-page design whose new
  // container is not saved yet passes as small.
  if (First == nullptr || QFileInfo(FFileName).size() >= SmallDesignBytes)
    return false;
  const TKXSheetInfo& Sheet = First->Stock().SheetInfo;
  if (Sheet.MixLBLCnt <= 0 || !HasPictureShapes(Sheet.MixLBLInfo))
    return false;
  const std::optional<TKXStockChoice> Stock = Opener.CatalogueStock(*First);
  // True only when every page took the stock; an error on one of them gives false.
  return Stock && TakeStock(*Stock, true).isEmpty();
}

void TKXDesignDocument::Name(const QString& FileName, const QString& ShownFileName)
{
  FFileName = FileName;
  FShownFileName = ShownFileName;
  Tell([](TKXDocumentObserver& Observer) { Observer.DocumentNamed(); });
}

void TKXDesignDocument::SetFileName(const QString& FileName)
{
  Name(FileName, FShownFileName);
}

bool TKXDesignDocument::Save(const QString& FileName, QString& Why)
{
  const std::vector<TKXPageModel*> Used = Pages();
  if (Used.empty())
    return false;
  std::vector<bool> WasModified;
  for (const TKXPageModel* Page : Used)
    WasModified.push_back(Page->Modified());
  // The marker belongs to a document of one page only, so reading it back
  // never leaves a page behind.
  const bool Linked = Used.size() == 1 && !Used.front()->DataLink().CurrentMDBFile.isEmpty();
  const QByteArray VersionText = GetFileVersionText(QCoreApplication::applicationFilePath()).toLatin1();
  TFileReplacement File(FileName);
  bool Saved = false;
  // A page that cannot be written says why, as a write the disk refuses does.
  QString PageFailure;
  // PageNo counts the live pages, not the slots. With slot 1 of three deleted, slots 0 and 2 are
  // written as records 0 and 1, and get these numbers when the design is opened again.
  const auto WritePage = [&](int PageNo, QIODevice& Device) {
    try {
      return Used.at(PageNo)->Files().WriteContainerRecord(Device);
    } catch (const EKXError& Error) {
      PageFailure = Error.Message();
      // Write catches this and returns false, which loses the message; it is therefore kept in
      // PageFailure first.
      throw;
    }
  };
  // A write the disk refuses throws from the middle of the container.
  try {
    // Commit is reached only after the whole container was written, so a failed page never gets as
    // far as replacing the target file.
    Saved = File.open(QIODevice::WriteOnly) &&
            DesignContainer::Write(File, static_cast<int>(Used.size()), Linked, VersionText, WritePage) &&
            File.Commit();
  } catch (const EKXError&) {
    Saved = false;
  }
  Why = File.Failed() ? File.errorString() : PageFailure;
  // On failure each page gets back the flag it had before, whatever writing its record did to it.
  for (size_t i = 0; i < Used.size(); ++i)
    Used[i]->SetModified(Saved ? false : static_cast<bool>(WasModified[i]));
  return Saved;
}

bool TKXDesignDocument::SaveAs(const QString& FileName, QString& Why)
{
  if (!Save(FileName, Why))
    return false;
  // The document takes the new name only once the file is saved, so a failed save leaves it under
  // the old one.
  Name(FileName);
  return true;
}

// Stops at the first page that refuses the stock and returns its error; pages before it keep the
// new stock and their observers have been told. An absent page is skipped and counts as no error.
QString TKXDesignDocument::TakeStock(const std::optional<TKXStockChoice>& Stock, bool AllPages, int PageNo)
{
  const std::vector<TKXPageModel*> Taking = AllPages ? Pages() : std::vector<TKXPageModel*>{Page(PageNo)};
  for (TKXPageModel* Each : Taking) {
    if (Each == nullptr)
      continue;
    if (!Stock)
      Each->StartOnStock(std::nullopt);
    else if (QString Error = Each->TakeStock(*Stock); !Error.isEmpty())
      return Error;
    Each->SetModified(true);
    const int Taken = NumberOf(*Each);
    Tell([Taken](TKXDocumentObserver& Observer) { Observer.StockChanged(Taken); });
  }
  return QString();
}

// Unlike TakeStock, this does not mark the page as modified itself.
QString TKXDesignDocument::StartOnStock(const std::optional<TKXStockChoice>& Stock, int PageNo)
{
  TKXPageModel* Starting = Page(PageNo);
  if (Starting == nullptr)
    return QString();
  if (!Stock)
    Starting->StartOnStock(std::nullopt);
  else if (QString Error = Starting->StartOnStock(*Stock); !Error.isEmpty())
    return Error;
  Tell([PageNo](TKXDocumentObserver& Observer) { Observer.StockChanged(PageNo); });
  return QString();
}

void TKXDesignDocument::NameMixedPictures(int PageNo, const QString& Pictures)
{
  RenameStock(PageNo, [&Pictures](TKXPageStock& Stock) { Stock.SheetInfo.MixLBLInfo.ImageName = Pictures; });
}

void TKXDesignDocument::NameStockType(int PageNo, const QString& TypeName)
{
  RenameStock(PageNo, [&TypeName](TKXPageStock& Stock) { Stock.TypeName = TypeName; });
}

void TKXDesignDocument::RenameStock(int PageNo, const std::function<void(TKXPageStock&)>& Rename)
{
  TKXPageModel* Named = Page(PageNo);
  if (Named == nullptr)
    return;
  // Changes a copy and hands it back through PutBackStock, as the page gives out its stock for
  // reading only.
  TKXPageStock Stock = Named->Stock();
  Rename(Stock);
  Named->PutBackStock(Stock);
  Tell([PageNo](TKXDocumentObserver& Observer) { Observer.StockChanged(PageNo); });
}

void TKXDesignDocument::Turn(QPageLayout::Orientation Orientation, const TPrinterOffsets& OffsetsFor)
{
  // The offsets are asked for once, for the new orientation, and apply to every page.
  const auto [Left, Top] = OffsetsFor(Orientation == QPageLayout::Landscape);
  for (TKXPageModel* Page : Pages()) {
    Page->Turn(Orientation);
    Page->SetPrinterOffsets(Left, Top);
    const int Turned = NumberOf(*Page);
    Tell([Turned](TKXDocumentObserver& Observer) { Observer.StockChanged(Turned); });
  }
  SetModified(true);
}

int TKXDesignDocument::NumberOf(const TKXPageModel& Page) const
{
  const auto Found =
      std::find_if(FPages.begin(), FPages.end(), [&Page](const auto& Each) { return Each.get() == &Page; });
  // A page that is not in this document, such as one still staged, gives -1.
  return Found == FPages.end() ? -1 : static_cast<int>(Found - FPages.begin());
}

int TKXDesignDocument::Count() const
{
  return static_cast<int>(
      std::count_if(FPages.begin(), FPages.end(), [](const auto& Page) { return Page != nullptr; }));
}

// Null both for a number out of range and for the slot of a deleted page, so callers must check
// the result.
TKXPageModel* TKXDesignDocument::Page(int PageNo) const
{
  if (PageNo < 0 || PageNo >= Numbers())
    return nullptr;
  return FPages[static_cast<size_t>(PageNo)].get();
}

std::vector<TKXPageModel*> TKXDesignDocument::Pages() const
{
  std::vector<TKXPageModel*> Live;
  for (const auto& Page : FPages)
    if (Page)
      Live.push_back(Page.get());
  return Live;
}

TKXPageModel* TKXDesignDocument::PageOrFirst(int PageNo) const
{
  // With page 0 deleted and page 1 live, PageOrFirst(0) gives page 1; null is left for a design
  // without live pages.
  if (TKXPageModel* Numbered = Page(PageNo))
    return Numbered;
  const std::vector<TKXPageModel*> Live = Pages();
  return Live.empty() ? nullptr : Live.front();
}

bool TKXDesignDocument::Modified() const
{
  const std::vector<TKXPageModel*> Live = Pages();
  return std::any_of(Live.begin(), Live.end(), [](const TKXPageModel* Page) { return Page->Modified(); });
}

void TKXDesignDocument::SetModified(bool Modified)
{
  for (TKXPageModel* Page : Pages())
    Page->SetModified(Modified);
}

void TKXDesignDocument::FollowModified()
{
  // Runs at every change of a page's flag but goes on only when the state of the whole design
  // differs from the one last told. Marking a second page as modified therefore sends nothing.
  if (FModifiedHeld > 0 || Modified() == FToldModified)
    return;
  // Turned over before the notice, so that an observer changing a page in response is compared
  // with the new state.
  FToldModified = !FToldModified;
  Tell([](TKXDocumentObserver& Observer) { Observer.ModifiedChanged(); });
}

void TKXDesignDocument::LinkDataFile(const QString& File, const QString& Mode)
{
  FDataLink.mstrCurrentMDBFile = File;
  FDataLink.mstrDataMode = Mode;
  Tell([](TKXDocumentObserver& Observer) { Observer.DataLinkChanged(); });
}

void TKXDesignDocument::ChooseDataRows(int Mode, const QString& IndexField)
{
  FDataLink.mnCurrentSelectMode = Mode;
  FDataLink.mstrCurrentIndexField = IndexField;
  Tell([](TKXDocumentObserver& Observer) { Observer.DataLinkChanged(); });
}

// Brings a page's link into the document and remembers that page as its holder; CopyDataLinkTo
// goes the other way. The table name is not taken along.
void TKXDesignDocument::TakeDataLinkOf(const TKXPageModel& Page)
{
  const TKXPageDataLink& Link = Page.DataLink();
  FDataLink.mstrDataMode = Link.CurrentDataMode;
  FDataLink.mstrCurrentMDBFile = Link.CurrentMDBFile;
  FDataLink.mnCurrentSelectMode = Link.CurrentSelectMode;
  FDataLink.mstrCurrentIndexField = Link.CurrentIndexField;
  FDataLinkPageNo = NumberOf(Page);
  Tell([](TKXDocumentObserver& Observer) { Observer.DataLinkChanged(); });
}

void TKXDesignDocument::ForgetDataFile()
{
  // Only the file and the holding page are forgotten; the data mode and the row choice stay.
  FDataLink.mstrCurrentMDBFile.clear();
  FDataLinkPageNo = -1;
  Tell([](TKXDocumentObserver& Observer) { Observer.DataLinkChanged(); });
}

void TKXDesignDocument::SetDataTableName(const QString& TableName)
{
  FDataTableName = TableName;
  Tell([](TKXDocumentObserver& Observer) { Observer.DataLinkChanged(); });
}

void TKXDesignDocument::UseSimpleData(bool Simple)
{
  FDataLink.mbSimpleData = Simple;
}

void TKXDesignDocument::LeaveDataWindows(bool ReopenRecords)
{
  FDataLink.mnDataFormExitState = ReopenRecords ? 1 : 0;
}

void TKXDesignDocument::CopyOwnDataLinkTo(TKXPageModel& Page, bool WithTableName)
{
  // The page that holds the link is written even when the file name is empty, so a link emptied in
  // the document is emptied in that page as well. Other pages get the link only when there is a
  // file.
  if (HoldsDataLinkOf(Page) || !FDataLink.mstrCurrentMDBFile.isEmpty())
    CopyDataLinkTo(Page, WithTableName);
}

bool TKXDesignDocument::HoldsDataLinkOf(const TKXPageModel& Page) const
{
  // The first test is needed because NumberOf gives -1 for a foreign page, which would otherwise
  // match the -1 that stands for no holder.
  return FDataLinkPageNo >= 0 && FDataLinkPageNo == NumberOf(Page);
}

void TKXDesignDocument::CopyDataLinkTo(TKXPageModel& Page, bool WithTableName)
{
  // Starts from the page's own link, so its table name survives when WithTableName is false.
  TKXPageDataLink Link = Page.DataLink();
  Link.CurrentDataMode = FDataLink.mstrDataMode;
  Link.CurrentMDBFile = FDataLink.mstrCurrentMDBFile;
  Link.CurrentSelectMode = FDataLink.mnCurrentSelectMode;
  Link.CurrentIndexField = FDataLink.mstrCurrentIndexField;
  if (WithTableName)
    Link.CurrentTableName = FDataTableName;
  Page.TakeDataLink(Link);
  FDataLinkPageNo = NumberOf(Page);
}

QString TKXDesignDocument::PackageFolder() const
{
  // Only a design with the extension kvz, in either case of letters, has a package folder. The
  // result is empty or ends with a slash, so names can be appended to it.
  if (!IsOpen() || QFileInfo(FFileName).suffix().compare(QLatin1String("kvz"), Qt::CaseInsensitive) != 0 ||
      TempFolder().isEmpty())
    return {};
  const QString Folder = ConfinedPath(TempFolder(), PackageFolderName(FFileName));
  return Folder.isEmpty() ? QString() : Folder + QLatin1Char('/');
}

QString TKXDesignDocument::CarriedPicture(const QString& Name) const
{
  const QString Place = CarriedPicturePlace(Name);
  if (Place.isEmpty() || !IsOpen())
    return {};
  const QString Package = PackageFolder();
  // Beside a design its pictures lie in the folder named after it; a design
  // saved before they did keeps them beside itself.
  const QStringList Folders = Package.isEmpty()
                                  ? QStringList{PicturesFolderBeside(FFileName), QFileInfo(FFileName).absolutePath()}
                                  : QStringList{Package + QStringLiteral("ImageField_IMG/Origin")};
  // The first folder that holds the file wins, so the design's own picture folder goes before the
  // files beside it. An empty result means the picture was not found.
  for (const QString& Folder : Folders)
    if (const QString File = ConfinedPath(Folder, Place); QFileInfo(File).isFile())
      return File;
  return {};
}

TKXDocumentJob TKXDesignDocument::JobOf(const QString& List, const QStringList& PictureNames) const
{
  TKXDocumentJob Job;
  Job.List = List;
  Job.MemoFiles = MemoFilesOf(List);
  // A name that is an existing file is used as it stands; only otherwise is the picture looked for
  // among those the design carries, which may give an empty path.
  for (const QString& Name : PictureNames)
    Job.AddPicture(Name, QFileInfo(Name).isFile() ? Name : CarriedPicture(Name));
  return Job;
}
