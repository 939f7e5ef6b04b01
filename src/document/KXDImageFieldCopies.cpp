#include "document/KXDImageFieldCopies.h"

#include "document/KXDPackageFolder.h"
#include "platform/FileIdentity.h"
#include "platform/FileReplacement.h"
#include "platform/Paths.h"
#include "platform/PictureLoader.h"
#include "platform/PictureWriter.h"
#include "platform/Rounding.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace {

struct TScaleRow {
  long double StartFactor;
  int Steps;
  const char* Suffix;
};

// Index 0 starts so near full size that it never grows.
constexpr TScaleRow ScaleRows[] = {{0.99L, 0, "-1"}, {0.5L, 48, "-1_2"}, {0.25L, 40, "-1_4"}, {0.125L, 32, "-1_8"}};

const TScaleRow* ScaleRowOf(int ScaleIndex)
{
  return ScaleIndex >= 0 && ScaleIndex < 4 ? &ScaleRows[ScaleIndex] : nullptr;
}

QString WithoutFinalExtension(const QString& FileName)
{
  const qsizetype Dot = FileName.lastIndexOf(QLatin1Char('.'));
  return Dot > 0 ? FileName.left(Dot) : FileName;
}

QString FinalExtension(const QString& FileName)
{
  const qsizetype Dot = FileName.lastIndexOf(QLatin1Char('.'));
  return Dot > 0 ? FileName.mid(Dot) : QString();
}

// A path's folders below its root, its drive or share dropped: "D:/Photos/a.jpg"
// and "/Photos/a.jpg" both give "Photos/".
QString FoldersBelowRoot(const QString& CleanPath)
{
  static const QRegularExpression Root(QStringLiteral("^([A-Za-z]:)?/+"));
  QString Folder = QFileInfo(CleanPath).path();
  Folder.remove(Root);
  return Folder.isEmpty() || Folder == QLatin1String(".") ? QString() : Folder + QLatin1Char('/');
}

bool Inside(const QString& Folder, const QString& Path)
{
  const QString Root = QDir::cleanPath(Folder) + QLatin1Char('/');
  return QDir::cleanPath(Path).startsWith(Root);
}

TPictureFormat FormatOfExtension(const QString& Extension)
{
  const QString Upper = Extension.toUpper();
  if (Upper == QLatin1String(".GIF"))
    return TPictureFormat::pfGIF;
  if (Upper == QLatin1String(".BMP"))
    return TPictureFormat::pfBitmap;
  if (Upper == QLatin1String(".PNG"))
    return TPictureFormat::pfPNG;
  return TPictureFormat::pfJPEG;
}

// Saves Image in the format its extension names, whole or not at all.
bool SaveCopy(const QImage& Image, const QString& Target)
{
  QDir().mkpath(QFileInfo(Target).path());
  TFileReplacement File(Target);
  if (!File.open(QIODevice::WriteOnly))
    return false;
  if (!WritePicture(Image, FormatOfExtension(FinalExtension(Target)), File)) {
    File.Discard();
    return false;
  }
  return File.Commit();
}

// The picture at Size: a metafile drawn there from its vectors, since its
// pixels may be fewer than its natural size; other pictures resampled.
QImage ScaledImage(const TPicture& Picture, QSize Size)
{
  if (!Picture.Vector())
    return Picture.Image()
        .convertToFormat(QImage::Format_RGB888)
        .scaled(Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage Drawn(Size, QImage::Format_RGB888);
  Drawn.fill(Qt::white);
  QPainter Painter(&Drawn);
  Painter.setRenderHint(QPainter::Antialiasing);
  DrawVectorsInto(Painter, QRectF(QPointF(0, 0), QSizeF(Size)), *Picture.Vector());
  return Drawn;
}

// The JPEG decoder's own reduction (1/2, 1/4, 1/8) that still gives at
// least Target: a copy of a large photo is then resampled from a fraction of
// its pixels. Other kinds of picture ignore it.
TJPEGOptions ReducedDecoding(QSize Natural, QSize Target)
{
  TJPEGOptions Options;
  for (int Scale = 3; Scale > 0; --Scale) {
    const QSize Decoded = JpegDecodedSize(Natural, Scale);
    if (Decoded.width() >= Target.width() && Decoded.height() >= Target.height()) {
      Options.Scale = Scale;
      break;
    }
  }
  return Options;
}

// What a copy was made from: the source's identity and the SHA-256 of its
// bytes, one to a line.
struct TSourceNote {
  QByteArray Identity;
  QByteArray Content;
};

// The note lies hidden beside its copy, so a copy's folder taken along into a
// package leaves the notes behind.
QString NoteFileOf(const QString& Copy)
{
  const QFileInfo File(Copy);
  return File.path() + QStringLiteral("/.") + File.fileName() + QStringLiteral(".source");
}

TSourceNote NoteOfSource(const QString& Source)
{
  return {FileIdentity(Source), Sha256OfFile(Source).toLatin1()};
}

TSourceNote ReadNote(const QString& Copy)
{
  QFile File(NoteFileOf(Copy));
  if (!File.open(QIODevice::ReadOnly) || File.size() > 1024)
    return {};
  const QList<QByteArray> Lines = File.readAll().split('\n');
  return Lines.size() >= 2 ? TSourceNote{Lines[0], Lines[1]} : TSourceNote{};
}

bool WriteNote(const QString& Copy, const TSourceNote& Note)
{
  return !Note.Identity.isEmpty() && !Note.Content.isEmpty() &&
         WriteWholeFile(NoteFileOf(Copy), Note.Identity + '\n' + Note.Content + '\n');
}

// Whether Copy was made from Source as it is now: the same file untouched, or
// one of the same bytes (the same package unpacked again), which the note
// then names.
bool CopyComesFrom(const QString& Copy, const QString& Source)
{
  const TSourceNote Kept = ReadNote(Copy);
  const QByteArray Identity = FileIdentity(Source);
  if (Kept.Identity.isEmpty() || Identity.isEmpty())
    return false;
  if (Kept.Identity == Identity)
    return true;
  if (Sha256OfFile(Source).toLatin1() != Kept.Content)
    return false;
  WriteNote(Copy, {Identity, Kept.Content});
  return true;
}

} // namespace

QSize JpegDecodedSize(QSize Natural, int DecoderScale)
{
  const int Denominator = 1 << std::clamp(DecoderScale, 0, 3);
  return {(Natural.width() + Denominator - 1) / Denominator, (Natural.height() + Denominator - 1) / Denominator};
}

QSize PictureFileSize(const QString& FileName)
{
  QImageReader Reader(FileName);
  Reader.setDecideFormatFromContent(true);
  const QSize Size = Reader.size();
  return Size.isValid() ? Size : QSize();
}

QString ScaledCopyPlace(const QString& Place, int ScaleIndex)
{
  const QString Name = QFileInfo(Place).fileName();
  const QString Folder = QFileInfo(Place).path();
  const QString Scaled = WithoutFinalExtension(Name) + ScaleSuffix(ScaleIndex) + FinalExtension(Name);
  return Folder.isEmpty() || Folder == QLatin1String(".") ? Scaled : Folder + QLatin1Char('/') + Scaled;
}

QString PathBelowRoot(const QString& OriginFileName)
{
  const QString Origin = QDir::cleanPath(PathFromStored(OriginFileName));
  return FoldersBelowRoot(Origin) + QFileInfo(Origin).fileName();
}

QString PackageFolderName(const QString& DesignFileName)
{
  const QString Name = WithoutFinalExtension(QFileInfo(DesignFileName).fileName());
  // The temp folder's own folders: the picture copies, a copied page and the imported data files.
  static const QStringList ProgramFolders = {QStringLiteral("ImageField_IMG"), QStringLiteral("PageCopy"),
                                             QStringLiteral("ImportedData")};
  const bool NamesAnother = Name.isEmpty() || Name == QLatin1String(".") || Name == QLatin1String("..") ||
                            ProgramFolders.contains(Name, Qt::CaseInsensitive);
  return NamesAnother ? Name + QStringLiteral("_kvz") : Name;
}

QString ScaleSuffix(int ScaleIndex)
{
  const TScaleRow* Row = ScaleRowOf(ScaleIndex);
  return Row ? QString::fromLatin1(Row->Suffix) : QString();
}

TCopyScale CopyScale(QSize Picture, int ScaleIndex, long double LabelWidthMM, long double LabelHeightMM)
{
  const TScaleRow* Row = ScaleRowOf(ScaleIndex);
  TCopyScale Result;
  Result.Factor = Row ? Row->StartFactor : 1;
  const int Steps = Row ? Row->Steps : 0;
  const int64_t LW = Round(LabelWidthMM);
  const int64_t LH = Round(LabelHeightMM);
  const auto Scaled = [&](int Side) { return static_cast<int>(Round(Side * Result.Factor)); };
  for (int Step = 0; Step < Steps; ++Step) {
    if (Scaled(Picture.width()) >= 2 * LW && Scaled(Picture.height()) >= 2 * LH)
      break;
    Result.Factor += 0.01L;
  }
  Result.Size = QSize(Scaled(Picture.width()), Scaled(Picture.height()));
  return Result;
}

bool IsCopiedPictureExt(const QString& Extension)
{
  static const QStringList Known = {QStringLiteral(".GIF"), QStringLiteral(".JPG"), QStringLiteral(".JPEG"),
                                    QStringLiteral(".BMP"), QStringLiteral(".PNG")};
  return Known.contains(Extension.toUpper());
}

TKXImageFieldCopies::TKXImageFieldCopies(const QString& TempDir, const QString& DesignFileName,
                                         long double LabelWidthMM, long double LabelHeightMM)
    : FTempDir(TempDir), FDesignFileName(DesignFileName), FLabelWidthMM(LabelWidthMM), FLabelHeightMM(LabelHeightMM)
{
}

QString TKXImageFieldCopies::CreateConvertedFileName(const QString& AstrOriginFileName, int AnScaleIndex) const
{
  if (FTempDir.isEmpty() || AstrOriginFileName.isEmpty())
    return {};
  const QString Origin = QDir::cleanPath(PathFromStored(AstrOriginFileName));
  const QString Name = QFileInfo(Origin).fileName();
  // Only the final extension goes, so a.b.jpg and a.jpg never share a copy.
  const QString Relative =
      FoldersBelowRoot(Origin) + WithoutFinalExtension(Name) + ScaleSuffix(AnScaleIndex) + FinalExtension(Name);
  return ConfinedPath(FTempDir + QStringLiteral("/ImageField_IMG"), Relative);
}

QString TKXImageFieldCopies::ChangeRelativeFileName(const QString& AstrRelativeFileName, const QString& AstrMode,
                                                    int AnScaleIndex, const QString& AstrCustomFileName) const
{
  const bool Origin = AstrMode == QLatin1String("Origin");
  const bool Convert = AstrMode == QLatin1String("Convert");
  if ((!Origin && !Convert) || (Convert && AnScaleIndex < 0) || AstrRelativeFileName.isEmpty() ||
      FDesignFileName.isEmpty() || FTempDir.isEmpty())
    return {};
  QString Relative = PathFromStored(AstrRelativeFileName);
  const qsizetype Up = Relative.indexOf(QStringLiteral("../"));
  if (Up >= 0)
    Relative.remove(Up, 3);
  const QString Base =
      AstrCustomFileName.isEmpty() ? PackageFolderName(FDesignFileName) : PathFromStored(AstrCustomFileName);
  const QString Package = ConfinedPath(FTempDir, Base + QStringLiteral("/ImageField_IMG/") + AstrMode);
  if (Package.isEmpty())
    return {};
  return ConfinedPath(Package, Origin ? Relative : ScaledCopyPlace(Relative, AnScaleIndex));
}

bool TKXImageFieldCopies::CreateTempImageOneData(const QString& AstrOriginFileName, const QString& AstrConvertFileName,
                                                 int AnScaleIndex, bool AbDupFileNotSave) const
{
  if (AstrOriginFileName.isEmpty() || AstrConvertFileName.isEmpty() || AnScaleIndex < 0)
    return false;
  // Copies are written only among the page's temporary files, never over their source.
  if (FTempDir.isEmpty() || !Inside(FTempDir, AstrConvertFileName) ||
      QDir::cleanPath(AstrConvertFileName) == QDir::cleanPath(AstrOriginFileName))
    return false;
  if (AbDupFileNotSave && QFileInfo::exists(AstrConvertFileName))
    return false;
  const QFileInfo Source(AstrOriginFileName);
  if (!Source.isFile() || !IsCopiedPictureExt(FinalExtension(Source.fileName())) ||
      !IsCopiedPictureExt(FinalExtension(AstrConvertFileName)))
    return false;
  try {
    const QSize Declared = PictureFileSize(AstrOriginFileName);
    const TJPEGOptions Decoding =
        Declared.isEmpty()
            ? TJPEGOptions{}
            : ReducedDecoding(Declared, CopyScale(Declared, AnScaleIndex, FLabelWidthMM, FLabelHeightMM).Size);
    const TPicture Picture = LoadPictureFile(AstrOriginFileName, Decoding);
    // The scale is the source's own size's, whatever the decoder left out.
    const QSize Natural = Decoding.Scale > 0 ? Declared : Picture.NaturalSize();
    const TCopyScale Scale = CopyScale(Natural, AnScaleIndex, FLabelWidthMM, FLabelHeightMM);
    if (Scale.Size.isEmpty())
      return false;
    return SaveCopy(ScaledImage(Picture, Scale.Size), AstrConvertFileName);
  } catch (const EPictureError&) {
    return false;
  }
}

TImageFieldFiles TKXImageFieldCopies::FilesOf(const QString& FieldText, int AnScaleIndex) const
{
  if (!QFileInfo::exists(FieldText) && FieldText.startsWith(QLatin1String("..")))
    return {ChangeRelativeFileName(FieldText, QStringLiteral("Origin"), -1),
            ChangeRelativeFileName(FieldText, QStringLiteral("Convert"), AnScaleIndex)};
  return {FieldText, CreateConvertedFileName(FieldText, AnScaleIndex)};
}

bool TKXImageFieldCopies::IsCopyOf(const QString& Copy, const QString& Source)
{
  return CopyComesFrom(Copy, Source);
}

TKXImageFieldCopies::TCopyState TKXImageFieldCopies::UpdateCopy(const TImageFieldFiles& Files, int AnScaleIndex) const
{
  const QFileInfo Origin(Files.Origin);
  if (Files.Origin.isEmpty() || Files.Convert.isEmpty() || FTempDir.isEmpty() || !Inside(FTempDir, Files.Convert) ||
      !Origin.isFile() || !IsCopiedPictureExt(FinalExtension(Origin.fileName())))
    return TCopyState::None;
  const QSize Source = PictureFileSize(Files.Origin);
  if (Source.isEmpty())
    return TCopyState::None;
  const QSize Expected = CopyScale(Source, AnScaleIndex, FLabelWidthMM, FLabelHeightMM).Size;
  if (QFileInfo::exists(Files.Convert) && PictureFileSize(Files.Convert) == Expected &&
      IsCopyOf(Files.Convert, Files.Origin))
    return TCopyState::Kept;
  // Taken before the source is read: a source changed meanwhile is copied again next time.
  const TSourceNote Note = NoteOfSource(Files.Origin);
  // The copy about to be replaced answers for no source, should the new one fail.
  QFile::remove(NoteFileOf(Files.Convert));
  if (!CreateTempImageOneData(Files.Origin, Files.Convert, AnScaleIndex, false))
    return TCopyState::None;
  return WriteNote(Files.Convert, Note) ? TCopyState::Made : TCopyState::None;
}
