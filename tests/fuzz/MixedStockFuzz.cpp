/*
 * Fuzzes the path from stored mixed-stock rows to preview geometry. Each input is spelled out as
 * typed cells, which fill one table of a SQLite database kept for the whole run. The rows are read
 * back as shapes, and each shape goes through the layout calls, whose results are dropped because
 * only their arithmetic is under test. Every input first empties the table, so no rows carry over
 * from the one before.
 */
#include "designer/view/KXDPvGeometry.h"
#include "platform/Exceptions.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"
#include "printengine/KXPClipShape.h"
#include "shell/KXStockCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Cells are taken from the input in this order, so moving or adding a name changes what saved
// inputs mean. The names also serve as table columns and as bind names.
const char* const Columns[] = {"LABL_TYPE", "MAGN_LEFT", "MAGN_TOPX", "LABL_WIDT", "LABL_HIGT",
                               "ROND_WIDT", "ROND_HIGT", "HOLE_TYPE", "HOLE_LEFT", "HOLE_TOPX",
                               "HOLE_WIDT", "HOLE_HIGT", "HOLO_WIDT", "HOLO_HIGT", "SORT_ORDR"};
constexpr int MaxRows = 64;

// Cells as the fuzzer spells them: a tag byte (null, whole number, real, text)
// and its payload; running out of bytes ends the rows.
class TCellReader {
public:
  TCellReader(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}
  bool AtEnd() const { return FPosition >= FSize; }

  QVariant Next()
  {
    // A tag byte of 5 gives 5 % 4 = 1, a whole number from the next eight bytes.
    switch (Byte() % 4) {
    case 0:
      return QVariant();
    case 1: {
      // Starts at zero because a payload cut short by the end of input fills only its first bytes.
      qint64 whole = 0;
      Copy(&whole, sizeof whole);
      return whole;
    }
    case 2: {
      double real = 0;
      Copy(&real, sizeof real);
      return real;
    }
    default: {
      const size_t length = std::min<size_t>(Byte() % 32, FSize - FPosition);
      const QString text = QString::fromLatin1(reinterpret_cast<const char*>(FData + FPosition), length);
      FPosition += length;
      return text;
    }
    }
  }

private:
  // Past the end this gives 0, the tag for null, so a row begun on the last bytes is completed
  // with nulls.
  uint8_t Byte() { return FPosition < FSize ? FData[FPosition++] : 0; }
  void Copy(void* Target, size_t Length)
  {
    const size_t available = std::min(Length, FSize - std::min(FPosition, FSize));
    std::memcpy(Target, FData + FPosition, available);
    FPosition += available;
  }

  const uint8_t* FData;
  size_t FSize;
  size_t FPosition = 0;
};

// One catalogue for the whole run, never destroyed: it would outlive Qt's own
// registry of connections at exit.
TDbConnection& Catalogue()
{
  static TDbConnection* const catalogue = [] {
    static QTemporaryDir work;
    const QString file = QDir(work.path()).filePath("Quorvel.sqlite");
    // Leaves an empty file, which SQLite accepts as a new database.
    QFile(file).open(QIODevice::WriteOnly);
    auto* connection = new TDbConnection;
    connection->Open(file);
    // Skips waiting for the disk at each input's commit; the file is scratch data.
    connection->Database().exec("PRAGMA synchronous = OFF");
    QString create = "CREATE TABLE TA131 (MIXD_NOXX AUTOINCREMENT PRIMARY KEY, LABL_NOXX LONG";
    for (const char* column : Columns)
      create += QStringLiteral(", %1 DOUBLE").arg(QLatin1String(column));
    connection->Execute(create + ")");
    return connection;
  }();
  return *catalogue;
}

} // namespace

// Any values in the mixed-stock table must read as shapes or be refused with
// a message; the shapes read must then lay out in a preview without overflow.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  static QCoreApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  TDbConnection& catalogue = Catalogue();
  // One transaction spares a separate commit for each of up to 64 inserts.
  catalogue.Database().transaction();
  catalogue.Execute("DELETE FROM TA131");
  TCellReader cells(Data, Size);
  for (int row = 0; row < MaxRows && !cells.AtEnd(); ++row) {
    QString names = "LABL_NOXX";
    // Must match the label number given to ReadMixLBLInfo below, or no row would be found.
    QString values = "7";
    QVariantMap params;
    for (const char* column : Columns) {
      names += QStringLiteral(", %1").arg(QLatin1String(column));
      values += QStringLiteral(", :%1").arg(QLatin1String(column));
      params.insert(QLatin1String(column), cells.Next());
    }
    catalogue.Execute("INSERT INTO TA131 (" + names + ") VALUES (" + values + ")", params);
  }
  catalogue.Database().commit();
  // Filling the table stays outside, so a database error there ends the run instead of passing as
  // refused data.
  try {
    const TKXMixedShapes shapes = ReadMixLBLInfo(catalogue, 7);
    TKXSheetInfo sheet;
    sheet.SheetWidth = 210;
    sheet.SheetHeight = 297;
    sheet.MixLBLCnt = shapes.Count;
    sheet.MixLBLInfo = shapes.Info;
    const TKXPvGeometry geometry(sheet, 213, 300);
    // Shapes are numbered from 1, so Count itself is included.
    for (int shape = 1; shape <= shapes.Count; ++shape) {
      geometry.MixedRect(shape);
      const TKXLabelClips clips = geometry.MixedClips(shape);
      LabelAreaPath(clips.Outer, clips.Inner, geometry.Ppi(), geometry.Offset());
      const TKXMixLBLInfo one = SetOneMixLblInfo(shapes.Info, shape);
      MixItemToFloat(one.Width);
    }
    SheetInfoError(sheet);
  } catch (const EDatabaseError&) {
  }
  return 0;
}
