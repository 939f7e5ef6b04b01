#pragma once

#include "designer/page/KXDPageModel.h"
#include "designer/page/KXDPageUndo.h"
#include "designer/page/KXDesignDocument.h"
#include "designer/page/KXDesignReading.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

// Sets Document up as a design without a window: its pages are numbered,
// keep their label files in Folder, keep the program's 100 undo steps and
// are read and saved as design pages.
inline void KeepPagesIn(TKXDesignDocument& Document, const QString& Folder)
{
  Document.SetTempFolder([Folder] { return Folder; });
  Document.SetPageMaker([Folder](int PageNo) {
    std::unique_ptr<TKXPageModel> Page = MakeDesignPage(PageNo, Folder);
    Page->Undo().SetMaxUndoLevel(100);
    return Page;
  });
}

// What a document told its observer, in order.
class TNoticeLog : public TKXDocumentObserver {
public:
  void PageAdded(int PageNo) override { Notices << QStringLiteral("added %1").arg(PageNo); }
  void PageRemoved(int PageNo) override { Notices << QStringLiteral("removed %1").arg(PageNo); }
  void PagesCleared() override { Notices << QStringLiteral("cleared"); }
  void DocumentNamed() override { Notices << QStringLiteral("named"); }
  void ModifiedChanged() override { Notices << QStringLiteral("modified"); }
  void StockChanged(int PageNo) override { Notices << QStringLiteral("stock %1").arg(PageNo); }
  void DataLinkChanged() override { Notices << QStringLiteral("data link"); }

  // The notices since the last call.
  QStringList Take() { return std::exchange(Notices, {}); }

private:
  QStringList Notices;
};

// The bytes of a saved design; none when it cannot be read.
inline QByteArray SavedBytes(const QString& FileName)
{
  QFile File(FileName);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}
