#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QFile;

// The cross-reference table a PDF file ends with, in the classic form Qt's
// writer gives it, read a block of entries at a time: a file of any number of
// pages is looked through in the same small memory.
class TPdfCrossReference {
public:
  // Reads where the table starts; Problem() says why when the file has none.
  explicit TPdfCrossReference(QFile& File);

  const QString& Problem() const { return FProblem; }
  // Where the table starts: what an update appended to the file names as the one before it.
  qint64 Start() const { return FStart; }

  // Calls Visit with the number and the place of each object in use, in the
  // table's order; false with Problem() when the table cannot be read.
  bool ForEachObject(const std::function<void(int Number, qint64 Offset)>& Visit);

private:
  QFile& FFile;
  qint64 FStart = -1;
  QString FProblem;
};

// The bytes of the object that starts at Offset of File, up to and with its
// "endobj"; empty when none ends within Most bytes.
QByteArray PdfObjectAt(QFile& File, qint64 Offset, qint64 Most);
