#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The streams of an OLE compound file (the container of .xls workbooks), read
// from the whole file in memory. Every sector chain is checked against the
// file: a chain that leaves it, loops or breaks off gives no stream, so a
// damaged file costs no more than its own bytes.
class TCompoundFile {
public:
  explicit TCompoundFile(const QByteArray& File);

  // The stream of the root storage named one of Names (in any case), or
  // nothing; Failure() then tells why in words for the user.
  std::optional<QByteArray> Stream(const QStringList& Names);
  const QString& Failure() const { return FFailure; }
  // Whether the root storage holds a stream named Name (in any case),
  // without reading it.
  bool Holds(const QString& Name);

private:
  bool ReadHeader();
  bool ReadAllocationTable();
  std::optional<QByteArray> Chain(quint32 First, const QList<quint32>& Table, const QByteArray& Area,
                                  qint64 SectorBytes, qint64 HeaderBytes);
  std::optional<QByteArray> Chain(quint32 First);
  std::optional<QByteArray> Directory();
  std::optional<QByteArray> Fail(const QString& Why);

  const QByteArray& FFile;
  qint64 FSectorBytes = 512;
  qint64 FMiniSectorBytes = 64;
  QList<quint32> FTable;
  bool FValid = false;
  QString FFailure;
};
