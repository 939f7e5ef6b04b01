#pragma once

#include "designer/page/KXDObjectStream.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class TKXGraphic;
class TKXPageModel;

// Per-label storage and clip files of one page: each label's own objects and
// the master layer's live in files of the temp folder while the page holds
// one label, and object lists are written to and read from streams and clip
// files. Whatever only a screen has (the selection, the strip's pictures,
// repainting) is told to the page's view.
class TKXPageLabelFiles {
public:
  explicit TKXPageLabelFiles(TKXPageModel& Page) : FPage(Page) {}

  // Where the label files lie: their folder, and the page's number in its
  // design (from 1) that begins their names.
  void StoreIn(const QString& Folder) { FFolder = Folder; }
  void NumberPage(int PageNo) { FPageNo = PageNo; }
  const QString& Folder() const { return FFolder; }
  int PageNo() const { return FPageNo; }
  // The label files move into Folder, replacing what lies there under their
  // names, and are kept there from now on; a file that cannot be renamed
  // there is copied. One that can be neither throws EWriteError naming the
  // cause, and the page keeps its folder.
  void MoveFilesTo(const QString& Folder);
  // Removes the files of the master layer and of every label of the page's
  // stock, and the copy of the page's record read into the folder, as a page
  // that goes leaves nothing behind.
  void RemoveFiles();

  // Until EndPasteFromOtherPage, reading the current label again also reads
  // CopyPath, a label copied on the design's page of index SourcePageIndex
  // (from 0), when that is another page and the file lies in the folder.
  void PasteFromOtherPage(int SourcePageIndex, const QString& CopyPath);
  void EndPasteFromOtherPage() { FPasting.reset(); }

  // The temp file that holds label LabelNo's objects (0: the master layer).
  QString LabelTempFileName(int LabelNo) const;
  // Copies label nSrc's file and content flag to label nTgt (-1 stands for
  // the current label); a move leaves the source without content. The flags
  // change only after the copy; a failed copy is reported and gives false.
  bool MoveLabel(int nSrc, int nTgt, bool isCopy);
  // Layer -2: the label's own objects, -1: the master layer, 0: the whole
  // page with its groups, any other value: the objects of that layer.
  void SaveLayerToStream(QIODevice& Stream, int Layer);
  // Writes the file whole or not at all; false when it could not be written.
  bool SaveLayerToClipFile(const QString& FileName, int Layer);
  // The view's selection: its objects in z-order, then its groups. Answers
  // the objects written, in stream order.
  std::vector<TKXGraphic*> SaveSelectedObjectToStream(QIODevice& Stream);
  // Stores the page's objects into the files of the current label and of
  // the master layer and sets their content flags. A file that cannot be
  // written is reported to the view and nothing changes: flags and files
  // stay; false then.
  bool CurrentLabelToTempClipFile();
  // Rebuilds the page from the files of the current label (and of the
  // master layer); Modified stays as it was and the undo steps are dropped.
  void CurrentLabelFromTempClipFile(bool isDelete, bool isMasterInclude);
  // The stored objects of one label (master objects first), not placed on the page.
  void ListFromTempClipFile(std::vector<std::unique_ptr<TKXGraphic>>& Objs, int LabelIndex, bool isMasterInclude);
  void ListFromTempClipFile6(std::vector<std::unique_ptr<TKXGraphic>>& Objs, int LabelIndex, bool isMasterInclude);

  // Object list streams of this page, read and written through TKXObjectStream.
  void SaveObject(QIODevice& Stream, const TKXGraphic& obj);
  void SaveAllObjectToStream(QIODevice& Stream);
  // Reads onto the page; with isSelect the objects read become the view's
  // selection, also when an error ends the reading and passes on.
  void LoadObject(QIODevice& Stream, bool isSelect);
  void LoadObject(QIODevice& Stream, std::vector<std::unique_ptr<TKXGraphic>>& Objs);
  void LoadObject6(QIODevice& Stream, bool isSelect);
  void LoadObject6(QIODevice& Stream, std::vector<std::unique_ptr<TKXGraphic>>& Objs);
  // Adds a clip file's objects; false when it cannot be opened or is
  // damaged, the objects read before the damage staying.
  bool LoadFromClipFile(const QString& FileName, bool isSelect);
  bool Load6FromClipFile(const QString& FileName, bool isSelect);
  // An older clip file whose first word, wVer, is below 420: streams of
  // 301 and 302 carry no word of their own, so wVer stands for it while the
  // file is read; the page's own version is left as it was.
  bool LoadCheckOldClipFile(const QString& FileName, uint16_t wVer);
  // The selection into a new clip file, whole or not at all.
  bool SaveToClipFile(const QString& FileName);

  // The version words in effect for the page's next read of the current
  // label's lists, or of label LabelNo's.
  TObjectListSettings StreamSettings() const;
  TObjectListSettings LabelStreamSettings(int LabelNo) const;
  // After object records were written: a page converted from a version-6
  // .kvo file whose lists are still of that version notes that the current
  // label was written again.
  void NoteObjectsWritten(int Count);

private:
  struct TLabelFromOtherPage {
    int SourcePageIndex = 0;
    QString CopyPath;
  };

  TKXPageModel& FPage;
  QString FFolder;
  int FPageNo = 0;
  std::optional<TLabelFromOtherPage> FPasting;
};
