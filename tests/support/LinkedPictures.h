#pragma once

#include "document/KXDFieldDataLink.h"
#include "platform/db/DbConnection.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Records whose field "Photo" names a picture file, linked as a design's
// records: each record is one value of Photos, and the test moves through
// them as the window holding a design's records would, the objects told.
class TLinkedPictures : public TKXDataSource {
public:
  explicit TLinkedPictures(const QStringList& Photos)
  {
    const QString File = FFolder.filePath(QStringLiteral("Photos.sqlite"));
    QFile(File).open(QIODevice::WriteOnly);
    FConnection.Open(File);
    FConnection.Execute(QStringLiteral("CREATE TABLE [Photos] (IMPORTANDINDEX AUTOINCREMENT PRIMARY KEY, SelectRow "
                                       "LOGICAL DEFAULT FALSE, [Name] VARCHAR(30), [Photo] VARCHAR(255))"));
    for (int Row = 0; Row < Photos.size(); ++Row)
      FConnection.Execute(
          QStringLiteral("INSERT INTO Photos (Name, Photo) VALUES (:n, :p)"),
          {{QStringLiteral("n"), QStringLiteral("Person %1").arg(Row + 1)}, {QStringLiteral("p"), Photos.at(Row)}});
  }

  TDbDataset* DataSet() const override { return FPhotos.get(); }
  QString PackagedPictureFile(const QString& Name) const override { return Carried ? Carried(Name) : QString(); }

  // Where the design's package carries a picture its name no longer finds.
  std::function<QString(const QString& Name)> Carried;

  // Opens the records on the first.
  void Link()
  {
    FPhotos = std::make_unique<TDbDataset>(&FConnection);
    FPhotos->SetTableName(QStringLiteral("Photos"));
    FPhotos->Open();
    NotifyActiveChange();
  }
  void Unlink()
  {
    FPhotos.reset();
    NotifyActiveChange();
  }
  // Stands on record Number (1 for the first).
  void GoTo(int Number)
  {
    FPhotos->First();
    FPhotos->MoveBy(Number - 1);
    NotifyDataChange();
  }

private:
  QTemporaryDir FFolder;
  TDbConnection FConnection;
  std::unique_ptr<TDbDataset> FPhotos;
};

// A PNG file of one colour at Path.
inline QString WritePlainPicture(const QString& Path, int Width, int Height, QColor Colour)
{
  QImage Picture(Width, Height, QImage::Format_RGB32);
  Picture.fill(Colour);
  Picture.save(Path, "PNG");
  return Path;
}
