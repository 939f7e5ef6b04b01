#pragma once

#include <QSize>
#include <QString>

// The scale a data picture's copy is made at, and the size that gives.
struct TCopyScale {
  long double Factor = 0;
  QSize Size;
};

// The suffix a copy's name takes for a scale index: "-1", "-1_2", "-1_4",
// "-1_8"; none for any other index.
QString ScaleSuffix(int ScaleIndex);

// From the index's start factor, grown by 0.01 a step, the first factor that
// keeps two pixels per millimetre of the label (its size rounded to whole
// millimetres), or the last the index allows.
TCopyScale CopyScale(QSize Picture, int ScaleIndex, long double LabelWidthMM, long double LabelHeightMM);

// True for the extensions (with the dot, any case) a copy can be made of.
bool IsCopiedPictureExt(const QString& Extension);

// The size the JPEG decoder gives a picture of Natural size at its scale
// (0 full, 1 half, 2 quarter, 3 eighth), rounded up.
QSize JpegDecodedSize(QSize Natural, int DecoderScale);

// A picture file's size in pixels read from its header alone, without
// decoding it; empty when the file holds no picture Qt can measure.
QSize PictureFileSize(const QString& FileName);

// The picture a data field's text names and the copy that stands for it.
struct TImageFieldFiles {
  QString Origin;
  QString Convert;
};

// The place of a copy at a scale beside the picture's own place: the scale's
// suffix before the extension ("pics/a.jpg" at index 1 gives "pics/a-1_2.jpg").
QString ScaledCopyPlace(const QString& Place, int ScaleIndex);

// A picture's path below its root, its drive or share dropped: the name a
// package keeps it under in its Origin folder ("D:/pics/a.jpg" gives
// "pics/a.jpg").
QString PathBelowRoot(const QString& OriginFileName);

// The scaled copies a page keeps of the pictures its data records name, in
// its temporary folder, and the pictures a package carries, named relatively.
// Every name it gives lies inside the temporary folder; a name that would
// lead out of it gives the empty text.
class TKXImageFieldCopies {
public:
  // Without a temporary folder: no copy is named or made.
  TKXImageFieldCopies() = default;
  // DesignFileName is the open design's file name without its folder.
  TKXImageFieldCopies(const QString& TempDir, const QString& DesignFileName, long double LabelWidthMM,
                      long double LabelHeightMM);

  // The copy's name for a source file given with its whole path: the
  // source's folders under ImageField_IMG, its name with the scale suffix
  // before the extension.
  QString CreateConvertedFileName(const QString& AstrOriginFileName, int AnScaleIndex) const;
  // A packaged picture named "..\folder\name.ext", in the package's Origin
  // folder or, at a scale, its Convert folder. The custom name stands for
  // the design's name when given.
  QString ChangeRelativeFileName(const QString& AstrRelativeFileName, const QString& AstrMode, int AnScaleIndex,
                                 const QString& AstrCustomFileName = {}) const;
  // Makes one copy; true when it was written. Nothing is made for a missing
  // or unsupported source, a negative index, a target outside the temporary
  // folder, or (with AbDupFileNotSave) a target that exists already.
  bool CreateTempImageOneData(const QString& AstrOriginFileName, const QString& AstrConvertFileName, int AnScaleIndex,
                              bool AbDupFileNotSave) const;

  // The source and the copy a field's text names: a name that is no file and
  // begins with ".." is a packaged picture, any other the source itself.
  TImageFieldFiles FilesOf(const QString& FieldText, int AnScaleIndex) const;
  // What UpdateCopy left: no copy to read, the copy that was there, or one
  // made now.
  enum class TCopyState { None, Kept, Made };
  // Keeps the copy only when it was made from the file Files.Origin names as
  // it is now (the same file unchanged, or one of the same bytes) and has
  // the size the label needs; otherwise makes it again. A photo replaced on
  // disk, or another package's picture under the same name, is thus never
  // shown through a copy of what was there before. Sizes are read from the
  // files' headers.
  TCopyState UpdateCopy(const TImageFieldFiles& Files, int AnScaleIndex) const;
  // Whether Copy was made by UpdateCopy from Source as it is now.
  static bool IsCopyOf(const QString& Copy, const QString& Source);

private:
  QString FTempDir;
  QString FDesignFileName;
  long double FLabelWidthMM = 0;
  long double FLabelHeightMM = 0;
};
