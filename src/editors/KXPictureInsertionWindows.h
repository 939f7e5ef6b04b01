#pragma once

#include "designer/view/KXDPictureInsertion.h"

class QWidget;

// The windows a page uses to insert several pictures at once: the
// picture-open dialog, the picture information dialog and the loader that
// tells the user about a file it cannot read.
class TKXPictureInsertionWindows : public TKXPictureInsertion {
public:
  explicit TKXPictureInsertionWindows(QWidget* Owner) : FOwner(Owner) {}

  // The online content browser in its clip-art mode.
  bool ChooseClipArt(const QString& Caption, QStringList& Files) override;
  bool ChooseImageFiles(QStringList& Files) override;
  bool ShowImageInfo(const QString& Caption, int Zoom, long double LabelWidth,
                     std::vector<TKXGraphic*>& Images) override;
  bool LoadPicture(TKXGraphic& Object, const QString& FileName) override;

private:
  QWidget* FOwner;
};

// The filter of the picture-open dialogs: every picture kind the loader reads.
QString PictureFileFilter();
