#include "designer/print/KXDSheetPipeline.h"

#include "designer/page/KXDObjectStream.h"
#include "designer/page/KXDPageModel.h"
#include "designer/print/KXDPagePrinting.h"
#include "document/KXDFieldDataLink.h"
#include "document/KXDPictureGraphic.h"
#include "platform/Exceptions.h"
#include "platform/FreeCores.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"
#include "platform/db/DbDataset.h"
#include "printengine/KXPPdfPart.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPPrintJob.h"
#include "printengine/KXPPrinter.h"
#include "printengine/KXPTempFolderWrites.h"
#include "printengine/KXPTypes.h"

#include <QBuffer>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

int CoreSheetWorkers()
{
  return std::min(FreeProcessorCores(), MostSheetWorkers);
}

namespace {

// The records as the field objects of a copy see them: the page's fields and
// the record it stands on, copied while the copy is made. The records each
// label shows reach a copy as values, so a worker never reads the page's data
// set while the calling thread reads records from it, and no notice of the
// page's records reaches a copy.
class TCopiedRecords : public TKXDataSource {
public:
  explicit TCopiedRecords(TKXDataSource* Source)
      : FStanding(Source != nullptr && Source->Active() ? Source->DataSet()->CopyHolding(Source->CurrentRecord())
                                                        : nullptr)
  {
  }
  TDbDataset* DataSet() const override { return FStanding.get(); }

private:
  std::unique_ptr<TDbDataset> FStanding;
};

// Data pictures are copied to files of the page's temporary folder as records
// need them, which workers laying sheets out side by side would write at once:
// a page showing any is laid out on the calling thread.
bool CanCopy(const TKXPageModel& Page)
{
  return std::none_of(Page.Objects().begin(), Page.Objects().end(),
                      [](const auto& Object) { return Object->ObjectType() == TObjectType::otImageData; });
}

// A copy prints the very image its page's picture holds, not one decoded
// again: each part of the document compresses and embeds an image once
// however many labels print it, and the same whatever the number of
// workers. Only the writers read the image's pixels.
void SharePicture(const TKXGraphic& Original, TKXGraphic& Same)
{
  const auto* Picture = dynamic_cast<const TKXPictureGraphic*>(&Original);
  auto* SamePicture = dynamic_cast<TKXPictureGraphic*>(&Same);
  if (Picture != nullptr && SamePicture != nullptr)
    SamePicture->SetPicture(Picture->Picture());
}

// The page's stock, settings and objects on a page of their own, its
// objects written and read back as a clipboard copy is; none when they do
// not read back whole.
std::unique_ptr<TKXPageModel> CopyOfPage(TKXPageModel& Page, TKXDataSource& Records)
{
  auto Copy = std::make_unique<TKXPageModel>();
  Copy->SetPixelsPerInch(Page.PixelsPerInch());
  Copy->PutBackStock(Page.Stock());
  Copy->TakeDataLink(Page.DataLink());
  Copy->SetFxLabelRepeat(Page.FxLabelRepeat());
  Copy->SetTextBorder(Page.TextBorder());
  Copy->SetDesignType(Page.DesignType());
  Copy->SetRulerUnit(Page.RulerUnit());
  Copy->SetTableSettings(Page.TableSettings());
  Copy->SetLocalClipArt(Page.LocalClipArt());
  Copy->LabelFiles().StoreIn(Page.LabelFiles().Folder());
  Copy->LabelFiles().NumberPage(Page.LabelFiles().PageNo());
  Copy->SetCurrentLabel(Page.CurrentLabel());
  Copy->ReadListsAs(Page);
  Copy->SetDesignFileType(Page.DesignFileType());
  Copy->MarkVantaMark9(Page.IsVantaMark9());
  for (int LabelNo = 0; LabelNo < Page.LabelSlots(); ++LabelNo)
    Copy->MarkLabelContent(LabelNo, Page.LabelHasContent(LabelNo));
  // Field objects find their fields in the records as they are read.
  Copy->SetDataSource(&Records);
  QBuffer Buffer;
  Buffer.open(QIODevice::ReadWrite);
  TLittleEndianWriter Writer(Buffer);
  TKXObjectStream(Page).SaveAllObjectToStream(Writer);
  Buffer.seek(0);
  TLittleEndianReader Reader(Buffer);
  std::vector<TKXGraphic*> Read;
  try {
    TKXObjectStream(*Copy).LoadObject(Reader, TObjectListSettings(), Read);
  } catch (const EKXError&) {
    return nullptr;
  }
  if (Copy->ObjectCount() != Page.ObjectCount())
    return nullptr;
  for (int n = 0; n < Page.ObjectCount(); ++n) {
    const TKXGraphic& Original = *Page.Objects().at(static_cast<size_t>(n));
    TKXGraphic& Same = *Copy->Objects().at(static_cast<size_t>(n));
    Same.SetLayer(Original.Layer());
    Same.SetVisible(Original.Visible());
    SharePicture(Original, Same);
  }
  Copy->SetCurrentLayer(Page.CurrentLayer());
  Copy->SetModified(false);
  return Copy;
}

using TPrintables = std::vector<std::unique_ptr<TKXPBaseObject>>;

// The runs of a page's sheets a print hands to workers. Into a job written
// in parts, whole parts run on the workers, each written there; the sheets
// before the first whole part (which end a part the job holds open) and
// after the last one are laid out on workers and drawn by the job's thread
// one by one. The parts thus fall on the same sheets whatever the number of
// workers. Into any other job every sheet is a run of its own.
class TSheetRuns {
public:
  TSheetRuns(int Sheets, const TKXPPrintJob& Job)
      : FSheets(Sheets), FSheetsBefore(Job.SheetsSent()),
        FHead(Job.WritesParts() ? std::min(Sheets, Job.SheetsToPartEnd()) : Sheets),
        FParts(Job.WritesParts() ? (Sheets - FHead) / Job.SheetsPerPart() : 0), FPerPart(Job.SheetsPerPart())
  {
  }

  struct TRun {
    int FirstSheet = 0;
    int Sheets = 0;
    bool Part = false;
    // The document's sheets before this run's first.
    int DocumentSheetsBefore = 0;
  };

  int Count() const { return FSheets - FParts * (FPerPart - 1); }

  TRun At(int Index) const
  {
    TRun Run;
    if (Index < FHead || Index >= FHead + FParts) {
      const int Skipped = Index < FHead ? 0 : FParts * (FPerPart - 1);
      Run.FirstSheet = Index + Skipped + 1;
      Run.Sheets = 1;
    } else {
      Run.FirstSheet = FHead + (Index - FHead) * FPerPart + 1;
      Run.Sheets = FPerPart;
      Run.Part = true;
    }
    Run.DocumentSheetsBefore = FSheetsBefore + Run.FirstSheet - 1;
    return Run;
  }

private:
  int FSheets;
  int FSheetsBefore;
  int FHead;
  int FParts;
  int FPerPart;
};

// A run's labels read by the calling thread, waiting for a worker; a whole
// part follows DocumentSheetsBefore sheets of the document.
struct TRunWork {
  int Run = 0;
  int FirstSheet = 0;
  std::vector<std::vector<TKXSheetLabel>> Sheets;
  bool Part = false;
  int DocumentSheetsBefore = 0;
};

// A run done: a single sheet's printables, or a whole part written and ended.
// The labels the calling thread read go back to it, to be freed by the thread
// that allocated their values: a worker lays out copies of its own.
struct TRunDone {
  TPrintables Printables;
  std::unique_ptr<TKXPPdfPart> Part;
  std::vector<std::vector<TKXSheetLabel>> Given;
};

// Labels whose records share no value with the calling thread's: what a
// worker's objects keep of a record, and free, is the worker's own, so
// neither thread's heap holds blocks of the other.
std::vector<TKXSheetLabel> OwnLabels(const std::vector<TKXSheetLabel>& Given)
{
  std::vector<TKXSheetLabel> Own;
  Own.reserve(Given.size());
  for (const TKXSheetLabel& Label : Given)
    Own.push_back({Label.Place, Label.Record.Unshared(), Label.Counted});
  return Own;
}

} // namespace

// What the threads of one print hand each other, under one lock: runs to
// lay out, runs done, and the first fault.
class TKXSheetPipeline::TQueues {
public:
  std::mutex Lock;
  std::condition_variable WorkWaiting;
  std::condition_variable SheetLaidOut;
  std::deque<TRunWork> Work;
  std::map<int, TRunDone> LaidOut;
  bool Closing = false;
  std::exception_ptr Fault;

  void Give(TRunWork Run)
  {
    const std::lock_guard<std::mutex> Hold(Lock);
    Work.push_back(std::move(Run));
    WorkWaiting.notify_one();
  }

  // Run once a worker did it; none once a thread failed.
  std::optional<TRunDone> Take(int Run)
  {
    std::unique_lock<std::mutex> Hold(Lock);
    SheetLaidOut.wait(Hold, [&] { return Fault || LaidOut.count(Run) != 0; });
    if (Fault)
      return std::nullopt;
    TRunDone Done = std::move(LaidOut.at(Run));
    LaidOut.erase(Run);
    return Done;
  }

  void Fail(std::exception_ptr Error)
  {
    const std::lock_guard<std::mutex> Hold(Lock);
    if (!Fault)
      Fault = std::move(Error);
    Closing = true;
    WorkWaiting.notify_all();
    SheetLaidOut.notify_all();
  }

  // The workers end once each has laid out the sheet in hand.
  void Close()
  {
    const std::lock_guard<std::mutex> Hold(Lock);
    Closing = true;
    WorkWaiting.notify_all();
  }
};

// One layout thread: its own copy of the page, its content and its paper.
class TKXSheetPipeline::TWorker {
public:
  // None when the page's content cannot be laid out on a copy.
  static std::unique_ptr<TWorker> For(TKXPageModel& Page, TKXLabelContentSource& Source,
                                      const std::function<void(TKXPPreview&)>& Prepare)
  {
    std::unique_ptr<TWorker> Worker(new TWorker(Page));
    Worker->FCopy = CopyOfPage(Page, Worker->FRecords);
    if (!Worker->FCopy)
      return nullptr;
    Worker->FContent = Source.ForCopy(*Worker->FCopy);
    if (!Worker->FContent)
      return nullptr;
    Worker->FWalk = std::make_unique<TKXLabelWalk>(*Worker->FCopy, *Worker->FContent);
    PreparePaper(Worker->FPaper, Page, Prepare);
    return Worker;
  }

  // Lays sheets out for Job, drawn at DrawnAtPpi, and writes its whole
  // parts; OnLaidOut is told of each sheet on this worker's thread.
  void Start(TQueues& Queues, const TKXPrintPlan& Plan, const TKXPPrintJob& Job, double DrawnAtPpi,
             const std::function<void(int)>& OnLaidOut)
  {
    for (const auto& Object : FCopy->Objects())
      Object->StartPrint();
    FPaper.DrawnAtPpi = DrawnAtPpi;
    FJob = &Job;
    if (Job.WritesParts())
      FPartDevice = Job.NewPartDevice();
    FThread = std::thread([this, &Queues, Plan, OnLaidOut] { Run(Queues, Plan, OnLaidOut); });
  }

  void Join()
  {
    if (FThread.joinable())
      FThread.join();
  }

private:
  void Run(TQueues& Queues, const TKXPrintPlan& Plan, const std::function<void(int)>& OnLaidOut)
  {
    for (;;) {
      TRunWork Work;
      {
        std::unique_lock<std::mutex> Hold(Queues.Lock);
        Queues.WorkWaiting.wait(Hold, [&] { return Queues.Closing || !Queues.Work.empty(); });
        if (Queues.Closing)
          return;
        Work = std::move(Queues.Work.front());
        Queues.Work.pop_front();
      }
      TRunDone Done;
      try {
        Done = LayOut(Work, Plan, OnLaidOut);
      } catch (...) {
        Queues.Fail(std::current_exception());
        return;
      }
      const std::lock_guard<std::mutex> Hold(Queues.Lock);
      Queues.LaidOut.emplace(Work.Run, std::move(Done));
      Queues.SheetLaidOut.notify_all();
    }
  }

  TRunDone LayOut(TRunWork& Work, const TKXPrintPlan& Plan, const std::function<void(int)>& OnLaidOut)
  {
    TRunDone Done;
    if (Work.Part)
      Done.Part = FJob->NewPart(*FPartDevice, Work.DocumentSheetsBefore);
    // A part that fails for want of room is told so while its file still takes that room.
    WritingThroughTempFolder([&] {
      for (size_t n = 0; n < Work.Sheets.size(); ++n) {
        const int Sheet = Work.FirstSheet + static_cast<int>(n);
        FPaper.ClearToPage(Sheet);
        FWalk->LayOutSheet(FPaper, Plan, OwnLabels(Work.Sheets[n]));
        if (Done.Part)
          Done.Part->Send(FPaper, 1);
        else
          // The next sheet starts the paper afresh before anything is recorded.
          Done.Printables = FPaper.ActivePage().TakeObjects();
        if (OnLaidOut)
          OnLaidOut(Sheet);
      }
      if (Done.Part)
        Done.Part->End();
    });
    Done.Given = std::move(Work.Sheets);
    return Done;
  }

  explicit TWorker(const TKXPageModel& Page) : FRecords(Page.DataSource()) {}

  TCopiedRecords FRecords;
  std::unique_ptr<TKXPageModel> FCopy;
  std::unique_ptr<TKXLabelContentSource> FContent;
  std::unique_ptr<TKXLabelWalk> FWalk;
  TKXPPreview FPaper;
  const TKXPPrintJob* FJob = nullptr;
  std::unique_ptr<TKXPPrinter> FPartDevice;
  std::thread FThread;
};

TKXSheetPipeline::TKXSheetPipeline(TKXPageModel& Page, TKXLabelContentSource& Source) : FPage(Page), FSource(Source) {}

TKXSheetPipeline::~TKXSheetPipeline() = default;

std::unique_ptr<TKXSheetPipeline> TKXSheetPipeline::For(TKXPageModel& Page, TKXLabelContentSource& Source, int Workers,
                                                        const std::function<void(TKXPPreview&)>& Prepare)
{
  // One worker would only add a hand-over to what the calling thread does alone.
  if (Workers < 2 || !CanCopy(Page))
    return nullptr;
  // Read here, so that the workers measure text at this screen's resolution.
  ScreenPixelsPerInch();
  std::unique_ptr<TKXSheetPipeline> Pipeline(new TKXSheetPipeline(Page, Source));
  for (int n = 0; n < Workers; ++n) {
    std::unique_ptr<TWorker> Worker = TWorker::For(Page, Source, Prepare);
    if (!Worker)
      return nullptr;
    Pipeline->FWorkers.push_back(std::move(Worker));
  }
  return Pipeline;
}

// The calling thread reads each run's records ahead for the workers, joins
// the parts they wrote and draws the single sheets they laid out into the
// job in order, on its own thread: the serial part of a print is reading
// records and joining the document.
bool TKXSheetPipeline::Send(TKXPPreview& Paper, const TKXPrintPlan& Plan, TKXPPrintJob& Job,
                            const std::function<bool(int Sheet, int Labels)>& OnSheet,
                            const std::function<void(int Sheet)>& OnLaidOut)
{
  const TKXForwardWalk Forward(FPage.DataSource());
  const TKXLabelWalk Walk(FPage, FSource);
  const TSheetRuns Runs(Walk.SheetCount(Plan), Job);
  const long double PageHeightMM = Paper.PageHeight().AsMillimeters();
  Paper.Clear();
  TQueues Queues;
  for (const auto& Worker : FWorkers)
    Worker->Start(Queues, Plan, Job, Paper.DrawnAtPpi, OnLaidOut);

  // Enough runs ahead to keep every worker busy while this thread writes,
  // and few enough that memory stays flat however long the print.
  const int Ahead = 2 * static_cast<int>(FWorkers.size()) + 2;
  bool GoOn = true;
  int Printed = 0;
  // The labels with content of each sheet read and not yet sent.
  std::deque<int> Counted;
  int Read = 0;
  try {
    for (int Run = 0; GoOn && Run < Runs.Count(); ++Run) {
      for (; Read < Runs.Count() && Read - Run < Ahead; ++Read) {
        const TSheetRuns::TRun Next = Runs.At(Read);
        TRunWork Work{Read, Next.FirstSheet, {}, Next.Part, Next.DocumentSheetsBefore};
        for (int Sheet = Next.FirstSheet; Sheet < Next.FirstSheet + Next.Sheets; ++Sheet) {
          Work.Sheets.push_back(Walk.SheetLabels(Plan, PageHeightMM, Sheet));
          const std::vector<TKXSheetLabel>& Labels = Work.Sheets.back();
          Counted.push_back(static_cast<int>(
              std::count_if(Labels.begin(), Labels.end(), [](const TKXSheetLabel& Label) { return Label.Counted; })));
        }
        Queues.Give(std::move(Work));
      }
      std::optional<TRunDone> Done = Queues.Take(Run);
      if (!Done)
        break;
      if (Done->Part) {
        Job.AddPart(*Done->Part);
      } else {
        TKXPPage& Page = Paper.ActivePage();
        for (auto& Printable : Done->Printables)
          Page.AddObject(std::move(Printable));
        Job.AddPages(Paper, 1, 1);
        Page.ClearObjects();
      }
      // A stop ends the print right after the run whose progress said so.
      const TSheetRuns::TRun Sent = Runs.At(Run);
      for (int Sheet = Sent.FirstSheet; Sheet < Sent.FirstSheet + Sent.Sheets; ++Sheet) {
        Printed += Counted.front();
        Counted.pop_front();
        if (OnSheet && !OnSheet(Sheet, Printed))
          GoOn = false;
      }
    }
  } catch (...) {
    Queues.Fail(std::current_exception());
  }
  Queues.Close();
  for (const auto& Worker : FWorkers)
    Worker->Join();
  if (Queues.Fault)
    std::rethrow_exception(Queues.Fault);
  return GoOn;
}
