#pragma once

#include "designer/page/KXDPageModel.h"
#include "designer/page/KXDPageUndo.h"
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
    auto Page = std::make_unique<TKXPageModel>();
    Page->LabelFiles().NumberPage(PageNo + 1);
    Page->LabelFiles().StoreIn(Folder);
    Page->Undo().SetMaxUndoLevel(100);
    Page->SetDesignType(TDesignType::dtKVF);
    Page->ReadPagesAs(TDesignType::dtKVF);
    Page->FollowStoredOrientation();
    return Page;
  });
}
