#pragma once

#include "platform/metafile/EmfClip.h"
#include "platform/metafile/EmfRecords.h"
#include "platform/metafile/MetafileBitmap.h"
#include "platform/metafile/MetafileObjectTable.h"
#include "platform/metafile/PlaybackFonts.h"
#include "platform/metafile/VisibleArea.h"
#include "platform/metafile/WmfObjects.h"

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <optional>
#include <vector>

class QPainter;
class TPlaybackBudget;

// What an enhanced metafile's header says of the device it was made on.
struct TEmfFrame {
  // The picture's frame in the reference device's pixels.
  QRectF DeviceFrame;
  QSizeF DevicePixelsPerMM;
};

// What the metafile's device context holds, saved and restored as a whole.
// The clip is kept in the painter's coordinates; none means the target.
struct TEmfState {
  quint32 MapMode = 1;
  QPointF WindowOrg;
  QPointF WindowExt{1, 1};
  QPointF ViewportOrg;
  QPointF ViewportExt{1, 1};
  // Whether a record gave each extent.
  bool WindowExtSet = false;
  bool ViewportExtSet = false;
  QTransform World;
  QPen Pen;
  TMetafileBrush Brush;
  TWmfFont Font;
  QColor TextColor = Qt::black;
  QColor BackColor = Qt::white;
  bool TransparentBack = false;
  Qt::FillRule FillRule = Qt::OddEvenFill;
  quint32 TextAlign = 0;
  bool Clockwise = false;
  QPointF Position;
  std::optional<TEmfClip> Clip;
};

// Plays enhanced metafile records onto a painter, one at a time, the frame
// stretched onto the target. Records it does not know, and records too short
// for what they say, are skipped; object indexes are checked against the
// header's table. The painter is given back as it came when playback ends.
class TEmfPlayback {
public:
  TEmfPlayback(QPainter& Painter, const QRectF& Target, const TEmfFrame& Frame, TPlaybackBudget& Budget);
  ~TEmfPlayback();
  TEmfPlayback(const TEmfPlayback&) = delete;
  TEmfPlayback& operator=(const TEmfPlayback&) = delete;

  void Play(const TEmfRecord& Record);

private:
  bool PlayState(const TEmfRecord& Record);
  bool PlayMapping(const TEmfRecord& Record);
  bool PlayObject(const TEmfRecord& Record);
  bool PlayClip(const TEmfRecord& Record);
  bool PlayPath(const TEmfRecord& Record);
  bool PlayShape(const TEmfRecord& Record);
  bool PlayPoly(const TEmfRecord& Record);
  bool PlayText(const TEmfRecord& Record);
  bool PlayBitmap(const TEmfRecord& Record);

  void SaveState();
  void RestoreState(qint32 Which);
  void AddObject(quint32 Index, const TWmfObject& Object);
  void SelectObject(quint32 Index);

  QTransform PageToDevice() const;
  // Logical units to the painter's coordinates as playback found them.
  QTransform Mapping() const;
  // A shape in logical units: added to the open path, or drawn. A shape
  // that Continues the current figure joins the path's figure.
  void Emit(const QPainterPath& Shape, bool Filled, bool Continues = false);
  void DrawPath(const QPainterPath& Shape, bool Filled, bool Stroked);
  void DrawOpenPath(bool Filled, bool Stroked);
  void WidenOpenPath();
  void FillGradient(const TEmfRecord& Record);
  void CombineClip(const QPainterPath& Given, quint32 Mode);
  void ApplyClip();
  void DrawText(const TEmfRecord& Record, bool Wide);
  void PlayBlockTransfer(const TEmfRecord& Record);
  void PlayParallelogramTransfer(const TEmfRecord& Record);
  void DrawBitmap(const QImage& Image, const TBitmapTransfer& Transfer);
  void FillDeviceRect(const QRectF& Dest, quint32 RasterOp);

  QPainter& FPainter;
  QTransform FBase;
  QRectF FTarget;
  QTransform FDeviceToTarget;
  TEmfFrame FFrame;
  TVisibleArea FVisible;
  TEmfState FState;
  // The clip was changed since it was last made on the painter.
  bool FClipChanged = false;
  std::vector<TEmfState> FSaved;
  TMetafileObjectTable FObjects;
  TPlaybackFonts FFonts;
  bool FInPath = false;
  // The open path is a widened outline, whose parts overlap: it fills by
  // winding whatever the fill mode.
  bool FPathWidened = false;
  // The path being built, in the painter's coordinates as GDI keeps it in
  // the device's, so that a mapping changed inside it moves nothing.
  QPainterPath FPath;
};
