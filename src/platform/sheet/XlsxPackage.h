#pragma once

#include "platform/sheet/Workbook.h"

#include <QHash>
#include <QIODevice>
#include <QList>
#include <QSet>

#include <memory>
#include <optional>

struct zip;
struct zip_file;

// Bounds far above any real workbook. A file beyond one is refused at the
// first byte, text or cell past it, with a message naming the file and the
// bound, so that no file can take more time or memory than its data is worth.
struct TXlsxLimits {
  qint64 CellsPerSheet = 5'000'000;
  qint64 SharedTexts = 5'000'000;
  int Sheets = 1'000;
  qint64 PartBytes = 256ll * 1024 * 1024;
  qint64 PackageBytes = 1024ll * 1024 * 1024;
};

class TXlsxPackage;

// A relationship of a part: where it points to, with the target made a part
// name ("xl/worksheets/sheet1.xml") from the source part's folder.
struct TXlsxRelation {
  QString Id;
  QString Type; // the last word of its type URI ("worksheet", "chartsheet"), or empty
  QString Target;
};

// One part of the package, inflated as it is read. It stops with a failure
// instead of giving more bytes than the part or the package may hold, and it
// checks the part's checksum when read to its end.
class TXlsxPart : public QIODevice {
public:
  TXlsxPart(TXlsxPackage& Package, const QString& Name, zip_file* Entry);
  ~TXlsxPart() override;

  const QString& Name() const { return FName; }
  // Why the part could not be read whole; empty when it could.
  const QString& Failure() const { return FFailure; }
  // Reads what the XML parser left, so that the checksum is checked.
  void ReadToEnd();

  bool isSequential() const override { return true; }
  bool atEnd() const override { return FFinished && QIODevice::atEnd(); }

protected:
  qint64 readData(char* Data, qint64 MaxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

private:
  TXlsxPackage& FPackage;
  QString FName;
  zip_file* FEntry;
  qint64 FInflatedBytes = 0;
  bool FFinished = false;
  QString FFailure;
};

// The ZIP package of an .xlsx workbook. Each part may be opened once: a part
// that two places of the workbook point at is damage, and reading it again
// would multiply the work a small file asks for.
class TXlsxPackage {
public:
  // Throws EWorkbookError naming the file when it is not a ZIP package.
  TXlsxPackage(const QString& FileName, const TXlsxLimits& Limits);
  ~TXlsxPackage();
  TXlsxPackage(const TXlsxPackage&) = delete;
  TXlsxPackage& operator=(const TXlsxPackage&) = delete;

  const TXlsxLimits& Limits() const { return FLimits; }
  // The part, or nullptr when the package has none of that name, matched
  // regardless of case as package part names are. Throws
  // EWorkbookError with the reason alone when it was opened before or
  // declares too many bytes.
  std::unique_ptr<TXlsxPart> OpenPart(const QString& Name);
  // The relationships of a part, read from its ".rels" part; none when that
  // is missing. Throws EWorkbookError with the reason alone when damaged.
  QList<TXlsxRelation> Relations(const QString& SourcePart);
  // The workbook part the package's own relationships name, or the usual one.
  QString WorkbookPart();
  // Counts inflated bytes against the package's bound; false beyond it.
  bool Spend(qint64 Bytes);

private:
  // The entry of a part name: the one spelt so, else the first one whose
  // name differs only in case.
  std::optional<quint64> Locate(const QString& Name);

  TXlsxLimits FLimits;
  zip* FArchive = nullptr;
  std::optional<QHash<QString, quint64>> FFoldedNames;
  QSet<qint64> FOpened;
  qint64 FInflatedBytes = 0;
};

// Throws the workbook error for FileName, naming the file and why.
[[noreturn]] void FailWorkbook(const QString& FileName, const QString& Why);
