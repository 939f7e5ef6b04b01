#pragma once

#include "designer/page/KXDPageModel.h"
#include "designer/page/KXDPageUndo.h"
#include "designer/page/KXDesignReading.h"
#include "shell/KXDesignDocument.h"

#include <QString>

#include <memory>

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
