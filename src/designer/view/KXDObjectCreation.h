#pragma once

#include "document/KXDObject.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TKXDesigner;
class TKXPictureInsertion;

// Makes new objects for the page a surface shows: the factory, insertion
// with the object's editor, and several pictures inserted at once.
class TKXObjectCreation {
public:
  using TObjectMaker = std::function<std::unique_ptr<TKXGraphic>(TObjectType)>;

  explicit TKXObjectCreation(TKXDesigner& Designer);
  ~TKXObjectCreation();

  // The factory: an object of kind ot for the page, none for a kind the page cannot make.
  std::unique_ptr<TKXGraphic> CreateObject(TObjectType ot);
  // Makes the objects instead of the factory, so that a page can stand in kinds not built yet.
  void SetObjectMaker(TObjectMaker Maker) { FObjectMaker = std::move(Maker); }

  // Each insertion gives none when the object could not be made or its editor refused.
  TKXGraphic* AddObject(TObjectType ot, const TRect& rect);
  // Marks the design changed and makes nothing.
  void AddObject(TObjectType ot);
  // Places the object at rect after editor mode 4, without the kinds' adjustments.
  TKXGraphic* AddObject(TObjectType ot, const TRect& rect, int nMode);
  // Fits the file's content into a 60 mm square centred on the label outline.
  TKXGraphic* AddObject(TObjectType ot, const QString& FileName);
  TKXGraphic* OriginalWmfSize(TObjectType ot, const QString& FileName, const TRect& rect);
  // Adds the new object to the selection instead of replacing it.
  TKXGraphic* AddTbaleEdit(TObjectType ot, const TRect& rect);
  // Several pictures or clip arts at rect, all selected; empty when nothing was inserted.
  std::vector<TKXGraphic*> AddManyObject(TObjectType ot, const TRect& Arect);
  void SetPictureInsertion(std::unique_ptr<TKXPictureInsertion> Value);

private:
  // Where a new table goes, given the rectangle drawn for it.
  TRect NewTableRect(const TRect& rect) const;
  // Shows a new object, selects it (alone or besides the selection) and marks the design changed.
  TKXGraphic* PlaceNewObject(std::unique_ptr<TKXGraphic> Object, bool KeepSelection);
  // The pictures of a multiple insertion, made but not placed; false when the user cancelled.
  bool PickClipArts(std::vector<std::unique_ptr<TKXGraphic>>& Made);
  bool PickImages(std::vector<std::unique_ptr<TKXGraphic>>& Made);
  // Makes one object of kind ot per file, blank lines skipped; false at the first that fails.
  bool LoadPictures(TObjectType ot, const QStringList& Files, std::vector<std::unique_ptr<TKXGraphic>>& Made);

  TKXDesigner& FDesigner;
  TObjectMaker FObjectMaker;
  std::unique_ptr<TKXPictureInsertion> FPictureInsertion;
};
