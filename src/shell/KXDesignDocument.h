#pragma once

#include "common/KXShellServices.h"

#include <QString>

#include <memory>
#include <vector>

class TKXPageModel;

// What the print window chose last for this document, offered again at its
// next print.
struct TKXDocumentPrintChoices {
  // Labels per record; 0 until the print window first set it.
  int Labels = 0;
  bool SinglePagePreview = true;
  bool PrintLabelLayout = false;
};

// The main window's document: its page models in order, each at the number
// its page was made with, the file it is saved to, the records it is linked
// to and the print window's last choices. A deleted page leaves its number empty, so the
// numbers of the pages after it stay as they were; the views show these
// models and never own them.
class TKXDesignDocument {
public:
  TKXDesignDocument();
  ~TKXDesignDocument();
  TKXDesignDocument(const TKXDesignDocument&) = delete;
  TKXDesignDocument& operator=(const TKXDesignDocument&) = delete;

  // Takes Page at the next number and gives it back.
  TKXPageModel& Add(std::unique_ptr<TKXPageModel> Page);
  // Takes the page of number PageNo away; its number stays empty.
  void Remove(int PageNo);
  void Clear();

  // How many numbers were given out, and how many pages live.
  int Numbers() const { return static_cast<int>(FPages.size()); }
  int Count() const;
  // The page of number PageNo, none for a number not given out or emptied.
  TKXPageModel* Page(int PageNo) const;
  // The page of number PageNo, else the first live page; none without pages.
  TKXPageModel* PageOrFirst(int PageNo) const;
  // The live pages in order.
  std::vector<TKXPageModel*> Pages() const;

  // The file a save writes; empty while no document is open. A converted or
  // sample design saves under another name than the file it was read from,
  // which is the name the title shows.
  const QString& FileName() const { return FFileName; }
  void SetFileName(const QString& FileName) { FFileName = FileName; }
  bool IsOpen() const { return !FFileName.isEmpty(); }
  const QString& ShownFileName() const { return FShownFileName; }
  void SetShownFileName(const QString& FileName) { FShownFileName = FileName; }

  // Some live page changed since it was read or saved.
  bool Modified() const;
  void SetModified(bool Modified);

  // The records the document is linked to; the data module reads and writes
  // them too. A page stores the link when it is saved.
  TKXMergeDataState& DataLink() { return FDataLink; }
  const TKXMergeDataState& DataLink() const { return FDataLink; }
  const QString& DataTableName() const { return FDataTableName; }
  void SetDataTableName(const QString& TableName) { FDataTableName = TableName; }
  // Writes the link into Page as a saved design keeps it.
  void CopyDataLinkTo(TKXPageModel& Page, bool WithTableName) const;

  TKXDocumentPrintChoices& PrintChoices() { return FPrintChoices; }

private:
  std::vector<std::unique_ptr<TKXPageModel>> FPages;
  QString FFileName;
  QString FShownFileName;
  TKXMergeDataState FDataLink;
  QString FDataTableName;
  TKXDocumentPrintChoices FPrintChoices;
};
