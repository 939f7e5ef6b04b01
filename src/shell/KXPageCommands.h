#pragma once

#include "shell/KXCommandHost.h"

#include <QObject>
#include <QString>

#include <vector>

class TKXViewCommands;
class TKXDesignDocument;
class TKXPageModel;
struct TMainControls;

// What the page commands ask of the window: its pages, a new one, a page's
// stock copied onto another, and which page is in front.
class TKXPageCommandsHost : public virtual TKXPageEditingHost {
public:
  virtual TKXDesignDocument& Document() = 0;
  virtual int CurrentPageNo() const = 0;
  virtual bool CurrentPageShowsStock() const = 0;
  // How many pages the tabs show.
  virtual int PageTabCount() const = 0;
  // A new page at the next number comes to the front.
  virtual void AddDesignPage() = 0;
  virtual void SetDesignToDesign(int nOrg, int nNew) = 0;
  virtual void SetDataCommandsForPageCount() = 0;
  // The label files a page's stock can have, the master layer's included.
  virtual int LabelFileCount(const TKXPageModel& Page) const = 0;
  virtual void ShowPage(int Index) = 0;
  virtual TKXViewCommands& ViewCommands() = 0;
};

// The page commands of the label strip: a new page, a page copied onto
// another, a label pasted on the present or every page, and the strip's menu.
class TKXPageCommands : public QObject {
  Q_OBJECT
public:
  TKXPageCommands(TKXPageCommandsHost& Main, TMainControls& Controls);

  // The strip's menu, by item tag: 1 cut, 2 copy, 3 paste, 4 and 5 the paste
  // commands of the page, 6 clear.
  void mnCutClick(int Tag);
  // A page was copied and may be pasted on another.
  bool PageCopied() const { return FPageCopied; }
  // A label copied in a strip waits to be pasted on another page.
  bool LabelCopiedFromOtherPage() const;
  // A deleted page takes the copied page with it.
  void ForgetCopiedPage();

private:
  void btnNewPageClick();
  void btnCopyPageClick();
  void btnPastePageClick();
  // No page with a stock, or a mixed stock, takes a label pasted on pages (told).
  bool LabelPasteRefused() const;
  void btnNowPasteClick();
  void btnAllPasteClick();
  QString PageCopyFolder() const;

  // The main window, as far as these commands see it.
  TKXPageCommandsHost& FMain;
  TMainControls& FControls;
  bool FPageCopied = false;
  bool FPagePastable = false;
  int FCopiedPage = 0;
  // Per label of the copied page (0 the master layer): its snapshot file, or
  // the empty text for a label without content.
  std::vector<QString> FPastedLabelFiles;
  // A single label copied in a strip, for pasting on another page.
  bool FLabelCopied = false;
  QString FCopiedLabelFile;
  // The page that label was copied from.
  int FLabelCopyPage = 0;
};
