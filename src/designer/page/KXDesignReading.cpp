/*
 * Reads a design file into page models the caller makes, choosing the way by the file's leading
 * bytes. ReadDesignFile sorts the signature into a kind, then either has one page load the whole
 * file or reads a container's head and lets ReadPages call back for each page record. Read and
 * write errors thrown on the container path come back as outcomes in TKXDesignRead.
 */
#include "designer/page/KXDesignReading.h"

#include "designer/page/KXDPageModel.h"
#include "designer/page/KXDesignContainer.h"
#include "platform/Exceptions.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray CurrentSignature = QByteArrayLiteral("Quorvel Vanta Mark 9 Design File");

TKXDesignRead Outcome(TKXDesignReadOutcome Outcome, bool AsContainer, QString Why = {})
{
  return {Outcome, AsContainer, std::move(Why)};
}

TKXDesignRead ReadOnePageFile(const QString& FileName, const TKXDesignReading& Reading)
{
  // The page is made before loading, so the caller holds one even when the file proves damaged.
  TKXPageModel& Page = Reading.MakePage(0);
  if (QFileInfo(FileName).suffix().toUpper() == QLatin1String("KVO")) {
    Page.SetDesignFileType(TDesignFileType::dftKVO);
    Page.SetDesignType(TDesignType::dtKVO);
  }
  const bool Read = Page.Files().LoadFromFile(FileName);
  return Outcome(Read ? TKXDesignReadOutcome::Read : TKXDesignReadOutcome::Damaged, false);
}

} // namespace

std::unique_ptr<TKXPageModel> MakeDesignPage(int PageNo, const QString& LabelFolder)
{
  auto Page = std::make_unique<TKXPageModel>();
  // Pages count from 0 in the code and from 1 in their label files: PageNo 0 gives number 1.
  Page->LabelFiles().NumberPage(PageNo + 1);
  Page->LabelFiles().StoreIn(LabelFolder);
  Page->SetDesignType(TDesignType::dtKVF);
  Page->ReadPagesAs(TDesignType::dtKVF);
  Page->FollowStoredOrientation();
  return Page;
}

TKXDesignRead ReadDesignFile(const QString& FileName, const TKXDesignReading& Reading)
{
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly))
    return Outcome(TKXDesignReadOutcome::NotOpened, Reading.AsContainer, File.errorString());
  const QByteArray Signature = File.read(DesignContainer::SignatureBytes);
  const DesignContainer::TFileKind Kind = DesignContainer::KindOf(Signature);
  if (Kind == DesignContainer::TFileKind::NotDesign)
    return Outcome(TKXDesignReadOutcome::NotDesign, Reading.AsContainer);
  // The current signature wins over Reading.AsContainer set to false, and a one-page file wins
  // over it set to true; for other designs the caller's choice decides.
  const bool AsContainer = Signature.startsWith(CurrentSignature) ||
                           (Reading.AsContainer && Kind != DesignContainer::TFileKind::OnePageFile);
  if (!AsContainer)
    return ReadOnePageFile(FileName, Reading);
  TKXContainerHead Head;
  try {
    Head = DesignContainer::ReadHead(File);
  } catch (const EReadError& Error) {
    return Outcome(TKXDesignReadOutcome::Damaged, true, Error.Message());
  }
  // Asked before ReadPages runs, so declining leaves the caller without a page made here.
  if (Head.Version > DesignContainer::CurrentVersion && Reading.AcceptNewerVersion && !Reading.AcceptNewerVersion())
    return Outcome(TKXDesignReadOutcome::Declined, true);
  const auto ReadPage = [&](int PageNo, QIODevice& Device, qint64 End, uint16_t Version) {
    TKXPageModel& Page = Reading.MakePage(PageNo);
    // The name is set before the record is read, because reading copies data pictures below it.
    if (!Reading.DocumentName.isEmpty())
      Page.NameOpenDesign(Reading.DocumentName);
    return Page.Files().ReadContainerRecord(Device, End, Version, Head.VantaMark9());
  };
  try {
    if (!DesignContainer::ReadPages(File, Head, Reading.TempDir, ReadPage))
      return Outcome(TKXDesignReadOutcome::Damaged, true);
  } catch (const EWriteError& Error) {
    // The design file is open for reading only, so a write error can only concern the copies in
    // TempDir.
    return Outcome(TKXDesignReadOutcome::TempFolderFailed, true, Error.Message());
  } catch (const EReadError& Error) {
    return Outcome(TKXDesignReadOutcome::Damaged, true, Error.Message());
  }
  return Outcome(TKXDesignReadOutcome::Read, true);
}
