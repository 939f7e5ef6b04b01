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
#include "printengine/KXPPreview.h"
#include "printengine/KXPPrintJob.h"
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
// again: the document compresses and embeds an image once however many
// labels, sheets and workers print it, and the same whatever the number of
// workers. Only the writer reads the image's pixels.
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

// A sheet's labels read by the calling thread, waiting for a worker.
struct TSheetWork {
  int Sheet = 0;
  std::vector<TKXSheetLabel> Labels;
};

} // namespace

// What the threads of one print hand each other, under one lock: sheets to
// lay out, sheets laid out, and the first fault.
class TKXSheetPipeline::TQueues {
public:
  std::mutex Lock;
  std::condition_variable WorkWaiting;
  std::condition_variable SheetLaidOut;
  std::deque<TSheetWork> Work;
  std::map<int, TPrintables> LaidOut;
  bool Closing = false;
  std::exception_ptr Fault;

  void Give(TSheetWork Sheet)
  {
    const std::lock_guard<std::mutex> Hold(Lock);
    Work.push_back(std::move(Sheet));
    WorkWaiting.notify_one();
  }

  // Sheet's printables once a worker laid it out; none once a thread failed.
  std::optional<TPrintables> Take(int Sheet)
  {
    std::unique_lock<std::mutex> Hold(Lock);
    SheetLaidOut.wait(Hold, [&] { return Fault || LaidOut.count(Sheet) != 0; });
    if (Fault)
      return std::nullopt;
    TPrintables Printables = std::move(LaidOut.at(Sheet));
    LaidOut.erase(Sheet);
    return Printables;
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

  // Lays sheets out for the writer, drawn at DrawnAtPpi; OnLaidOut is told
  // of each on this worker's thread.
  void Start(TQueues& Queues, const TKXPrintPlan& Plan, double DrawnAtPpi, const std::function<void(int)>& OnLaidOut)
  {
    for (const auto& Object : FCopy->Objects())
      Object->StartPrint();
    FPaper.DrawnAtPpi = DrawnAtPpi;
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
      TSheetWork Work;
      {
        std::unique_lock<std::mutex> Hold(Queues.Lock);
        Queues.WorkWaiting.wait(Hold, [&] { return Queues.Closing || !Queues.Work.empty(); });
        if (Queues.Closing)
          return;
        Work = std::move(Queues.Work.front());
        Queues.Work.pop_front();
      }
      TPrintables Printables;
      try {
        FPaper.ClearToPage(Work.Sheet);
        FWalk->LayOutSheet(FPaper, Plan, Work.Labels);
        // The next sheet starts the paper afresh before anything is recorded.
        Printables = FPaper.ActivePage().TakeObjects();
        if (OnLaidOut)
          OnLaidOut(Work.Sheet);
      } catch (...) {
        Queues.Fail(std::current_exception());
        return;
      }
      const std::lock_guard<std::mutex> Hold(Queues.Lock);
      Queues.LaidOut.emplace(Work.Sheet, std::move(Printables));
      Queues.SheetLaidOut.notify_all();
    }
  }

  explicit TWorker(const TKXPageModel& Page) : FRecords(Page.DataSource()) {}

  TCopiedRecords FRecords;
  std::unique_ptr<TKXPageModel> FCopy;
  std::unique_ptr<TKXLabelContentSource> FContent;
  std::unique_ptr<TKXLabelWalk> FWalk;
  TKXPPreview FPaper;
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

// The calling thread reads each sheet's records ahead for the workers and
// draws the laid out sheets into the job in order, on its own thread: the
// serial part of a print is reading records and writing the document.
bool TKXSheetPipeline::Send(TKXPPreview& Paper, const TKXPrintPlan& Plan, TKXPPrintJob& Job,
                            const std::function<bool(int Sheet, int Labels)>& OnLabel,
                            const std::function<void(int Sheet)>& OnLaidOut)
{
  const TKXForwardWalk Forward(FPage.DataSource());
  const TKXLabelWalk Walk(FPage, FSource);
  const int Sheets = Walk.SheetCount(Plan);
  const long double PageHeightMM = Paper.PageHeight().AsMillimeters();
  Paper.Clear();
  TQueues Queues;
  for (const auto& Worker : FWorkers)
    Worker->Start(Queues, Plan, Paper.DrawnAtPpi, OnLaidOut);

  // Enough sheets ahead to keep every worker busy while this thread writes,
  // and few enough that memory stays flat however long the print.
  const int Ahead = 2 * static_cast<int>(FWorkers.size()) + 2;
  bool GoOn = true;
  int Printed = 0;
  std::deque<std::vector<bool>> Counted;
  int Read = 0;
  try {
    for (int Sheet = 1; GoOn && Sheet <= Sheets; ++Sheet) {
      for (; Read < Sheets && Read - Sheet + 1 < Ahead; ++Read) {
        TSheetWork Work{Read + 1, Walk.SheetLabels(Plan, PageHeightMM, Read + 1)};
        std::vector<bool> Counts;
        for (const TKXSheetLabel& Label : Work.Labels)
          Counts.push_back(Label.Counted);
        Counted.push_back(std::move(Counts));
        Queues.Give(std::move(Work));
      }
      std::optional<TPrintables> Printables = Queues.Take(Sheet);
      if (!Printables)
        break;
      TKXPPage& Page = Paper.ActivePage();
      for (auto& Printable : *Printables)
        Page.AddObject(std::move(Printable));
      Job.AddPages(Paper, 1, 1);
      Page.ClearObjects();
      // A stop ends the print right after the sheet whose progress said so.
      for (const bool Counts : Counted.front()) {
        Printed += Counts ? 1 : 0;
        if (OnLabel && !OnLabel(Sheet, Printed))
          GoOn = false;
      }
      Counted.pop_front();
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
