#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QTextImageFormat>

#include <array>
#include <string_view>

// A picture of an RTF text as the file holds it: the blip kind with its
// parameter, the raw bytes (kept so that writing gives them back unchanged)
// and the sizes \picw, \pich, \picwgoal, \pichgoal, \picscalex, \picscaley.
struct TRtfPicture {
  QByteArray Kind;
  int KindParameter = -1;
  QByteArray Data;
  int Width = 0;
  int Height = 0;
  int GoalWidth = 0;
  int GoalHeight = 0;
  int ScaleX = 100;
  int ScaleY = 100;
  int BitsPerPixel = 1;
  int WidthBytes = 0;

  static constexpr std::array<std::string_view, 7> BlipKinds = {"pngblip",   "jpegblip", "dibitmap",  "wbitmap",
                                                                "wmetafile", "emfblip",  "pmmetafile"};

  // The picture's size on the page in pixels at 96 per inch.
  QSizeF DisplaySize() const;

  // The decoded image, whose pixels are taken from PixelBudget; a Windows or
  // enhanced metafile is drawn at its display size. An OS/2 metafile, an
  // unknown kind, damaged bytes or an image larger than the budget give a
  // placeholder box.
  QImage Image(qint64& PixelBudget) const;

  void Store(QTextImageFormat& Format) const;
  static TRtfPicture FromFormat(const QTextImageFormat& Format);
};
