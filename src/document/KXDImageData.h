#pragma once

#include "platform/Picture.h"

#include <QString>

class TKXDataSource;
struct TKXImageDataOption;
struct TKXRecordBinding;

// True for the extensions (with the dot, any case) a data picture shows.
bool IsPictureExt(const QString& Ext);

// True for a file name ending in ".jpg" or ".jpeg", in any case.
bool IsJpegFileName(const QString& FileName);

// The file a data field's value names, or the empty text when it names none
// that may be read: a name relative to a package ("..\folder\a.jpg") leads
// only into that package's pictures, which Source knows when the design came
// from one; a full name that leads nowhere leads to the copy the design's
// package or folder carries, where Source has one.
QString DataPictureFileName(const QString& FieldValue, const TKXDataSource* Source = nullptr);

// How a data picture's options decode a JPEG file.
TJPEGOptions JPEGOptionsOf(const TKXImageDataOption& Options);

// The picture of a record: FileName decoded with the options, or no picture
// for a missing file, an extension that names no picture or bytes that do
// not decode. It never throws: one bad record must not stop a page or a print.
TPicture LoadRecordPicture(const QString& FileName, const TKXImageDataOption& Options);

// How data pictures are stored: the data field and how its pictures are shown.
const TKXRecordBinding& ImageDataRecordBinding();
