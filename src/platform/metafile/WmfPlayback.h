#pragma once

#include "platform/metafile/MetafileObjectTable.h"
#include "platform/metafile/PlaybackFonts.h"
#include "platform/metafile/VisibleArea.h"
#include "platform/metafile/WmfObjects.h"
#include "platform/metafile/WmfRecords.h"

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <functional>
#include <vector>

class QPainter;
class TPlaybackBudget;

// The logical area a Windows metafile covers, and how many of its units
// make an inch (0 where the file does not say).
struct TWmfFrame {
  QRectF Area;
  int UnitsPerInch = 0;
};

// What the metafile's device context holds, saved and restored as a whole.
struct TWmfState {
  int MapMode = 1;
  QPointF WindowOrg;
  QPointF WindowExt;
  QPointF ViewportOrg{0, 0};
  QPointF ViewportExt{1, 1};
  QPen Pen;
  TMetafileBrush Brush;
  TWmfFont Font;
  QColor TextColor = Qt::black;
  QColor BackColor = Qt::white;
  bool TransparentBack = false;
  Qt::FillRule FillRule = Qt::OddEvenFill;
  quint16 TextAlign = 0;
  QPointF Position;
};

// Plays records onto a painter, one at a time: the window (and viewport, the
// first one set taken as the whole picture) is stretched onto the target; in
// a fixed mapping mode, whose y grows upwards, the frame is the window.
// Records it does not know, and records too short for what they say, are
// skipped; every object index and count is checked against the table and
// the record. The painter is given back as it came when playback ends.
class TWmfPlayback {
public:
  TWmfPlayback(QPainter& Painter, const QRectF& Target, const TWmfFrame& Frame, int ObjectCount,
               TPlaybackBudget& Budget);
  ~TWmfPlayback();
  TWmfPlayback(const TWmfPlayback&) = delete;
  TWmfPlayback& operator=(const TWmfPlayback&) = delete;

  void Play(const TWmfRecord& Record);

private:
  bool PlayState(const TWmfRecord& Record);
  bool PlayMapping(const TWmfRecord& Record);
  bool PlayObject(const TWmfRecord& Record);
  bool PlayShape(const TWmfRecord& Record);
  bool PlayPolygons(const TWmfRecord& Record);
  bool PlayText(const TWmfRecord& Record);
  bool PlayBitmap(const TWmfRecord& Record);

  void ExcludeClipRect(const QRectF& Excluded);
  void SaveState();
  void RestoreState(int Which);
  void SelectObject(quint16 Index);

  QTransform Mapping() const;
  void UseMapping();
  void UseShapeTools(bool Filled);
  // Shape drawn with the current pen and brush, cut to what can show where
  // it reaches far past the picture, else drawn as AsItWas draws it.
  void DrawShape(const QPainterPath& Shape, bool Filled, const std::function<void()>& AsItWas);
  QRectF RectFrom(const TWmfRecord& Record, int FirstWord) const;
  void DrawArc(const TWmfRecord& Record);
  void DrawText(QPointF At, const QByteArray& Text, const QRectF* Box, quint16 Options);
  void FillBlockOf(const TWmfRecord& Record, const QRectF& Place);
  void DrawBitmap(QByteArrayView Dib, const QRectF& Dest, QRect Source, bool BottomUpSource, quint32 RasterOp);

  QPainter& FPainter;
  QTransform FBase;
  QRectF FTarget;
  TWmfFrame FFrame;
  TVisibleArea FVisible;
  QPointF FFirstViewportOrg{0, 0};
  QPointF FFirstViewportExt{1, 1};
  bool FViewportOrgSet = false;
  bool FViewportExtSet = false;
  TWmfState FState;
  std::vector<TWmfState> FSaved;
  TMetafileObjectTable FObjects;
  TPlaybackFonts FFonts;
};
