#include "designer/view/KXDesigner.h"
#include "document/KXDFieldDataLink.h"
#include "document/KXDImage.h"
#include "document/KXDImageDataOption.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbDataset.h"
#include "support/AddressStock.h"
#include "support/BenchSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int PhotoCount = 50;
constexpr int RecordCount = 1000;
constexpr int Eighth = 3;

// A 4000 × 3000 photograph stand-in: smooth colour with fine detail, so the
// decoder has every block to work through, as with a real photo.
QImage PhotoLike(int Seed)
{
  QImage Photo(4000, 3000, QImage::Format_RGB32);
  for (int y = 0; y < Photo.height(); ++y) {
    auto* Line = reinterpret_cast<QRgb*>(Photo.scanLine(y));
    for (int x = 0; x < Photo.width(); ++x)
      Line[x] = qRgb((x / 16 + Seed * 5) & 0xFF, (y / 12 + x * y % 7 * 9) & 0xFF, ((x ^ y) + Seed * 31) & 0xFF);
  }
  return Photo;
}

// Fifty photos made once for every benchmark of the program, and a thousand
// records naming them in turn, linked as a design's records.
class TPhotoRecords : public TKXDataSource {
public:
  TPhotoRecords()
  {
    QDir().mkpath(PhotoFolder());
    for (int Photo = 0; Photo < PhotoCount; ++Photo)
      PhotoLike(Photo).save(PhotoName(Photo), "JPG", 85);
    const QString File = FFolder.filePath(QStringLiteral("Photos.sqlite"));
    {
      QSqlDatabase Fill = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
      Fill.setDatabaseName(File);
      Fill.open();
      QSqlQuery Query(Fill);
      Query.exec(QStringLiteral("CREATE TABLE Photos (Name VARCHAR(50), Photo VARCHAR(255))"));
      Fill.transaction();
      Query.prepare(QStringLiteral("INSERT INTO Photos VALUES (?, ?)"));
      for (int Record = 0; Record < RecordCount; ++Record) {
        Query.addBindValue(QStringLiteral("Person %1").arg(Record + 1));
        Query.addBindValue(PhotoName(Record % PhotoCount));
        Query.exec();
      }
      Fill.commit();
      Fill.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    FConnection.Open(File);
    FPhotos = std::make_unique<TDbDataset>(&FConnection);
    FPhotos->SetTableName(QStringLiteral("Photos"));
    FPhotos->Open();
  }

  TDbDataset* DataSet() const override { return FPhotos.get(); }
  QString Folder() const { return FFolder.path(); }

  // Stands on record Number (1 for the first), the objects told.
  void GoTo(int Number)
  {
    FPhotos->MoveBy(Number - FPhotos->RecNo());
    NotifyDataChange();
  }

private:
  QString PhotoFolder() const { return FFolder.filePath(QStringLiteral("Photos")); }
  QString PhotoName(int Photo) const { return PhotoFolder() + QStringLiteral("/photo%1.jpg").arg(Photo); }

  QTemporaryDir FFolder;
  TDbConnection FConnection;
  std::unique_ptr<TDbDataset> FPhotos;
};

TPhotoRecords& Photos()
{
  static TPhotoRecords Records;
  return Records;
}

// An address label with a data picture of the photos, keeping eighth-size
// copies in TempName below the records' folder; no folder keeps none.
struct TPhotoPage {
  TKXDesigner Designer;
  TKXImage* Picture;

  explicit TPhotoPage(const QString& TempName)
  {
    TakeSheet(Designer.Page(), AddressStock());
    if (!TempName.isEmpty()) {
      Designer.Page().LabelFiles().StoreIn(Photos().Folder() + QLatin1Char('/') + TempName + QLatin1Char('/'));
      QDir().mkpath(Designer.Page().LabelFiles().Folder());
    }
    Designer.Page().SetDataSource(&Photos());
    Photos().GoTo(1);
    Picture = static_cast<TKXImage*>(Designer.AdoptObject(std::make_unique<TKXImage>(Designer.Page())));
    Picture->SetImageDataStatus(true);
    Picture->ImageOptions()->Scale = Eighth;
    Picture->SetObjectBounds(2, 2, 20, 20);
    Picture->SetDataGubun(TKXDataGubun::dgField);
    Picture->SetDataField(QStringLiteral("Photo"));
  }
};

// The copies of the fifty photos made from nothing, by the walk over the
// thousand records a design gets when it is read.
void MakeCopies(benchmark::State& State)
{
  for (auto _ : State) {
    State.PauseTiming();
    QDir(Photos().Folder() + QStringLiteral("/Made")).removeRecursively();
    TPhotoPage Page(QStringLiteral("Made"));
    State.ResumeTiming();
    Page.Designer.CreateTempImageData(false, nullptr);
  }
  State.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK(MakeCopies)->Unit(benchmark::kMillisecond)->Iterations(2);

// A second run over the same records finds every copy current.
void CheckCopies(benchmark::State& State)
{
  TPhotoPage Page(QStringLiteral("Checked"));
  Page.Designer.CreateTempImageData(false, nullptr);
  for (auto _ : State)
    Page.Designer.CreateTempImageData(false, nullptr);
}
BENCHMARK(CheckCopies)->Unit(benchmark::kMillisecond);

// One record change of the data picture: the next record's copy is loaded
// and fitted into the box.
void RecordChange(benchmark::State& State, const QString& TempName)
{
  TPhotoPage Page(TempName);
  if (!TempName.isEmpty())
    Page.Designer.CreateTempImageData(false, nullptr);
  int Record = 1;
  for (auto _ : State) {
    Record = Record % RecordCount + 1;
    Photos().GoTo(Record);
    benchmark::DoNotOptimize(Page.Picture->Picture().Width());
  }
  State.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK_CAPTURE(RecordChange, FromCopies, QStringLiteral("Browsed"))->Unit(benchmark::kMillisecond);
// The same without a temporary folder: every record decodes its photo.
BENCHMARK_CAPTURE(RecordChange, FromPhotos, QString())->Unit(benchmark::kMillisecond);

} // namespace
