#pragma once

#include "platform/PdfMergedFonts.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QFile;
class QIODevice;

// Writes one PDF document made of the pages of documents Qt's PDF writer
// wrote, each appended as it comes: a document of any number of pages is
// written in the same small memory, but for its fonts. Each font is written
// once, at the end, with the glyphs every part drew with it.
class TPdfJoiner {
public:
  // Out: open for writing, empty; the joiner writes the whole document into it.
  explicit TPdfJoiner(QIODevice& Out);
  // Appends every page of the PDF file Part, in its page order. Raises EKXError
  // (platform/Exceptions.h) saying what it cannot read; Out is then not a document.
  void Append(const QString& Part);
  // Writes the fonts, the page tree, the catalogue, the cross-reference table and the trailer.
  // The document's information (title, creator, producer, creation date) is the first part's.
  // Raises EKXError when no part was appended or Out fails to take the bytes.
  void End();
  int Pages() const;

private:
  void AppendPart(QFile& File);
  void CopyObject(const QByteArray& Object, int Number, const std::vector<int>& NewNumbers);
  void PutObject(int Number, const QByteArray& Object);
  void BeginObject(int Number);
  void Put(const char* Bytes, qsizetype Size);
  void Put(const QByteArray& Bytes) { Put(Bytes.constData(), Bytes.size()); }
  void PutNumber(qint64 Number);
  void Flush();
  void WriteOut(const char* Bytes, qsizetype Size);

  QIODevice& FOut;
  // Where each object of the document starts, by its number; 0 stays unused.
  std::vector<qint64> FOffsets;
  // The numbers of the document's pages, in their order.
  std::vector<int> FPages;
  TPdfMergedFonts FFonts;
  qint64 FWritten = 0;
  // What goes to Out next: small pieces are gathered so that Out takes few writes.
  QByteArray FPending;
  // Nothing more is written once the document is ended or a part failed to join.
  bool FClosed = false;
};
