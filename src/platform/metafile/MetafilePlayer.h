#pragma once

#include "platform/metafile/EmfPlayback.h"

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

// A Windows metafile, with or without the placeable header, or an enhanced
// metafile, read for drawing. The headers are checked when it is made, and
// whether an enhanced metafile draws anything but EMF+; the records only as
// they are played, so a damaged file draws what comes before the damage.
class TMetafile {
public:
  explicit TMetafile(const QByteArray& Bytes);

  bool IsValid() const { return FFault.isEmpty(); }
  // Why the headers cannot be used; empty for a valid metafile.
  const QString& Fault() const { return FFault; }
  // The picture's own size at 96 pixels per inch.
  QSize SizeInPixels() const { return FSizeInPixels; }
  // The records drawn with the picture's frame stretched onto Target, clipped
  // to it; the painter is left as it was given.
  void Play(QPainter& Painter, const QRectF& Target) const;

private:
  void ReadEnhancedHeader();
  QSizeF DevicePixelsPerMM(qint64 HeaderBytes, const QSizeF& Measured) const;
  void ReadPlaceableHeader();
  void ReadMetaHeader(qsizetype Offset);
  void FindFrameInRecords();
  bool DrawsOnlyInEmfPlus() const;

  QByteArray FBytes;
  bool FEnhanced = false;
  TEmfFrame FEmfFrame;
  qsizetype FFirstRecord = 0;
  int FObjectCount = 0;
  // The logical area the picture covers, and how many of its units make an
  // inch (0 where the file does not say).
  QRectF FFrame;
  int FFrameUnitsPerInch = 0;
  QSize FSizeInPixels;
  QString FFault;
};
