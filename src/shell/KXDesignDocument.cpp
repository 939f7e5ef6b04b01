/*
 * Holds the document's pages in a vector of owning pointers whose index is the page number, so a
 * null entry marks a deleted page. Page checks the range before it reads the vector, while Pages
 * gathers the non-null entries into a fresh list that PageOrFirst, Modified and SetModified work
 * on. CopyDataLinkTo carries the document's link state into one page.
 */
#include "shell/KXDesignDocument.h"

#include "designer/page/KXDPageModel.h"

#include <algorithm>

TKXDesignDocument::TKXDesignDocument() = default;

TKXDesignDocument::~TKXDesignDocument() = default;

TKXPageModel& TKXDesignDocument::Add(std::unique_ptr<TKXPageModel> Page)
{
  FPages.push_back(std::move(Page));
  return *FPages.back();
}

void TKXDesignDocument::Remove(int PageNo)
{
  // Emptied, not erased, so later indexes hold: with three pages, Remove(1) leaves Numbers() at 3
  // and Count() at 2.
  if (PageNo >= 0 && PageNo < Numbers())
    FPages[static_cast<size_t>(PageNo)].reset();
}

void TKXDesignDocument::Clear()
{
  FPages.clear();
}

int TKXDesignDocument::Count() const
{
  return static_cast<int>(
      std::count_if(FPages.begin(), FPages.end(), [](const auto& Page) { return Page != nullptr; }));
}

TKXPageModel* TKXDesignDocument::Page(int PageNo) const
{
  if (PageNo < 0 || PageNo >= Numbers())
    return nullptr;
  return FPages[static_cast<size_t>(PageNo)].get();
}

std::vector<TKXPageModel*> TKXDesignDocument::Pages() const
{
  std::vector<TKXPageModel*> Live;
  for (const auto& Page : FPages)
    if (Page)
      Live.push_back(Page.get());
  return Live;
}

TKXPageModel* TKXDesignDocument::PageOrFirst(int PageNo) const
{
  if (TKXPageModel* Numbered = Page(PageNo))
    return Numbered;
  const std::vector<TKXPageModel*> Live = Pages();
  return Live.empty() ? nullptr : Live.front();
}

bool TKXDesignDocument::Modified() const
{
  const std::vector<TKXPageModel*> Live = Pages();
  return std::any_of(Live.begin(), Live.end(), [](const TKXPageModel* Page) { return Page->Modified(); });
}

void TKXDesignDocument::SetModified(bool Modified)
{
  for (TKXPageModel* Page : Pages())
    Page->SetModified(Modified);
}

void TKXDesignDocument::CopyDataLinkTo(TKXPageModel& Page, bool WithTableName) const
{
  // Starts from the page's own link, so whatever is not overwritten below stays, the table name
  // included when WithTableName is false.
  TKXPageDataLink Link = Page.DataLink();
  Link.CurrentDataMode = FDataLink.mstrDataMode;
  Link.CurrentMDBFile = FDataLink.mstrCurrentMDBFile;
  Link.CurrentSelectMode = FDataLink.mnCurrentSelectMode;
  Link.CurrentIndexField = FDataLink.mstrCurrentIndexField;
  if (WithTableName)
    Link.CurrentTableName = FDataTableName;
  Page.TakeDataLink(Link);
}
