#pragma once

#include "platform/Exceptions.h"
#include "platform/Picture.h"

#include <QByteArray>
#include <QString>

// A picture that cannot be read: the text names the file (when there is
// one) and the fault.
class EPictureError : public EKXError {
public:
  using EKXError::EKXError;
};

// Pictures larger than this are refused from their declared size, before a
// pixel is decoded: a label never needs more, and a damaged or hostile file
// must not take the machine's memory.
inline constexpr qint64 MaxPicturePixels = 100'000'000;

// The kind of picture Bytes hold, told by their content whatever a file's
// name says; JPEG 2000 counts as PNG, which is how such pictures are kept.
TPictureFormat PictureFormatOf(const QByteArray& Bytes);

// True when Bytes start as an enhanced metafile: a header record with " EMF" at 40.
bool IsEnhancedMetafile(const QByteArray& Bytes);

// Decodes Bytes by their content. A JPEG is decoded with Options; a JPEG 2000
// picture becomes a PNG picture (its bytes re-encoded). Throws EPictureError
// with the fault when the bytes are no picture or do not decode.
TPicture DecodePicture(const QByteArray& Bytes, const TJPEGOptions& Options = {});

// Reads and decodes a picture file; EPictureError names the file and the fault.
TPicture LoadPictureFile(const QString& FileName, const TJPEGOptions& Options = {});

// A picture as a design stream stores it. It never throws: bytes that do not
// decode stay in the picture, whose Fault says why it shows nothing.
TPicture StoredPicture(TPictureFormat Format, const QByteArray& Bytes, const TJPEGOptions& Options = {});

// The same JPEG picture decoded with other options; other kinds are returned
// as they are.
TPicture WithJPEGOptions(const TPicture& Picture, const TJPEGOptions& Options);
