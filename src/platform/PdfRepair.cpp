#include "platform/PdfRepair.h"

#include "platform/PdfCrossReference.h"
#include "platform/PdfFontOutlines.h"
#include "platform/PdfTextMap.h"

#include <QFile>
#include <QRegularExpression>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <exception>
#include <map>
#include <vector>

namespace {

// The most bytes a font's dictionary takes: its widths list one number a glyph.
constexpr qint64 MostFontObjectBytes = 64 * 1024 * 1024;

// The keys of a font descriptor whose values are numbers, each on a line of its own as Qt writes them.
const char* const NumberKeys[] = {"/FontBBox ", "/ItalicAngle ", "/Ascent ",  "/Descent ",  "/CapHeight ",
                                  "/StemV ",    "/XHeight ",     "/Leading ", "/AvgWidth ", "/MaxWidth "};

bool IsNumber(const QByteArray& Token)
{
  static const QRegularExpression Number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
  return Number.match(QString::fromLatin1(Token)).hasMatch();
}

bool IsSeparator(char Byte)
{
  return Byte == ' ' || Byte == '\n' || Byte == '\r' || Byte == '\t' || Byte == '[' || Byte == ']';
}

// Each token between From and To that is no number becomes 0, padded with
// blanks to its length, so that no object of the file moves. What Qt writes
// for a number it cannot write holds no blank, bracket or line end.
int MendNumbers(QByteArray& Bytes, qsizetype From, qsizetype To)
{
  int Mended = 0;
  qsizetype At = From;
  while (At < To) {
    while (At < To && IsSeparator(Bytes[At]))
      ++At;
    const qsizetype Start = At;
    while (At < To && !IsSeparator(Bytes[At]))
      ++At;
    if (At > Start && !IsNumber(Bytes.mid(Start, At - Start))) {
      Bytes[Start] = '0';
      for (qsizetype n = Start + 1; n < At; ++n)
        Bytes[n] = ' ';
      ++Mended;
    }
  }
  return Mended;
}

// Mends the numbers of one object of a font: a descriptor's sizes or a font's widths.
int MendFontNumbers(QByteArray& Bytes)
{
  int Mended = 0;
  if (const qsizetype At = Bytes.indexOf("/Type /FontDescriptor"); At >= 0) {
    const qsizetype End = Bytes.indexOf(">>", At);
    for (const char* Key : NumberKeys) {
      const qsizetype Found = Bytes.indexOf(Key, At);
      if (Found < 0 || Found > End)
        continue;
      const qsizetype Value = Found + qsizetype(qstrlen(Key));
      Mended += MendNumbers(Bytes, Value, Bytes.indexOf('\n', Value));
    }
  }
  if (const qsizetype At = Bytes.indexOf("\n/W ["); At >= 0) {
    const qsizetype End = Bytes.indexOf("\n]\n", At);
    if (End > At)
      Mended += MendNumbers(Bytes, At + 4, End);
  }
  return Mended;
}

// Where the objects of the file's fonts stand: the fonts themselves and
// their descriptors, told from every other object by the head of their
// dictionaries, so that no page is read.
struct TFontObjects {
  std::map<int, qint64> Fonts;
  std::vector<qint64> Descriptors;
};

// How many bytes of an object tell whether it is a font's.
constexpr qint64 FontHeadBytes = 96;

// "Font" or "FontDescriptor" when Start, the first bytes of an object, opens
// a font's object; empty for any other.
QString FontKindOf(const QByteArray& Start)
{
  static const QRegularExpression FontHead(
      QStringLiteral("^\\s*\\d+\\s+\\d+\\s+obj\\s*<<\\s*/Type\\s*/(Font|FontDescriptor)[\\s/>]"));
  if (!Start.contains("/Font"))
    return QString();
  return FontHead.match(QString::fromLatin1(Start)).captured(1);
}

bool FindFontObjects(QFile& File, TPdfCrossReference& Table, TFontObjects& Found)
{
  return Table.ForEachObject([&](int Number, qint64 Offset) {
    if (!File.seek(Offset))
      return;
    const QString Kind = FontKindOf(File.read(FontHeadBytes));
    if (Kind.isEmpty())
      return;
    if (Kind == QLatin1String("Font"))
      Found.Fonts[Number] = Offset;
    else
      Found.Descriptors.push_back(Offset);
  });
}

// Writes the numbers of each font object anew where it stands, so that the
// objects parse; false with Why when one cannot be read or written.
bool MendNumbersInPlace(QFile& File, const TFontObjects& Found, QString& Why)
{
  std::vector<qint64> Places = Found.Descriptors;
  for (const auto& [Number, Offset] : Found.Fonts)
    Places.push_back(Offset);
  for (const qint64 Offset : Places) {
    QByteArray Object = PdfObjectAt(File, Offset, MostFontObjectBytes);
    if (Object.isEmpty()) {
      Why = QStringLiteral("a font's object has no end.");
      return false;
    }
    if (MendFontNumbers(Object) == 0)
      continue;
    if (!File.seek(Offset) || File.write(Object) != Object.size()) {
      Why = File.errorString();
      return false;
    }
  }
  return true;
}

QString FontName(QPDFObjectHandle Font)
{
  QPDFObjectHandle Name = Font.getKey("/BaseFont");
  return Name.isName() ? QString::fromStdString(Name.getName()).mid(1) : QStringLiteral("?");
}

QByteArray StreamBytes(QPDFObjectHandle Stream)
{
  const std::shared_ptr<Buffer> Data = Stream.getStreamData();
  return QByteArray(reinterpret_cast<const char*>(Data->getBuffer()), static_cast<qsizetype>(Data->getSize()));
}

// A stream of the file given new content, to be appended to it.
struct TNewStream {
  QPDFObjGen Id;
  QPDFObjectHandle Dictionary;
  QByteArray Content;
  // The length of a font program before it is compressed.
  qsizetype ProgramLength = -1;
};

// The TrueType program Qt embeds for Font; no stream when it embeds none.
QPDFObjectHandle ProgramOf(QPDFObjectHandle Font)
{
  QPDFObjectHandle Descendants = Font.getKey("/DescendantFonts");
  if (!Descendants.isArray() || Descendants.getArrayNItems() < 1)
    return QPDFObjectHandle::newNull();
  return Descendants.getArrayItem(0).getKey("/FontDescriptor").getKey("/FontFile2");
}

// The embedded program of a font of bitmaps only, with the outlines Qt left out.
std::optional<TNewStream> OutlinedProgram(QPDFObjectHandle Font, QPDFObjectHandle Program, const TPdfTextMap& Text)
{
  const std::optional<QByteArray> Outlined = OutlinedFont(StreamBytes(Program), FontName(Font), Text.Characters());
  if (!Outlined)
    return std::nullopt;
  return TNewStream{Program.getObjGen(), Program.getDict(), *Outlined, Outlined->size()};
}

// The streams each font of the file needs anew: a broken text map written
// again, a program of bitmaps given outlines. False with Why when a map cannot be mended.
bool MendFonts(QPDF& Pdf, const TFontObjects& Found, std::vector<TNewStream>& Mended, QString& Why)
{
  for (const auto& [Number, Offset] : Found.Fonts) {
    QPDFObjectHandle Font = Pdf.getObjectByID(Number, 0);
    QPDFObjectHandle Map = Font.getKey("/ToUnicode");
    if (!Map.isStream())
      continue;
    TPdfTextMap Text(StreamBytes(Map));
    if (!Text.Problem().isEmpty()) {
      Why = QStringLiteral("the text map of the font %1 is damaged: %2.").arg(FontName(Font), Text.Problem());
      return false;
    }
    QPDFObjectHandle Program = ProgramOf(Font);
    if (!Program.isStream())
      continue;
    Text.Name(CharactersPastTheBasicPlane(StreamBytes(Program), FontName(Font), Text.Characters()));
    if (Text.Damaged() || Text.Added())
      Mended.push_back({Map.getObjGen(), Map.getDict(), Text.Written()});
    if (std::optional<TNewStream> Outlined = OutlinedProgram(Font, Program, Text))
      Mended.push_back(std::move(*Outlined));
  }
  return true;
}

QByteArray BytesOf(const std::string& Text)
{
  return QByteArray::fromStdString(Text);
}

// The streams appended to the end of the file as an update of it, with a
// table of their places that names the file's own before it: every page
// stays where Qt wrote it.
bool AppendUpdate(QFile& File, QPDF& Pdf, qint64 TableBefore, const std::vector<TNewStream>& Streams, QString& Why)
{
  QByteArray Update;
  const qint64 End = File.size();
  std::map<int, qint64> Places;
  for (const TNewStream& Stream : Streams) {
    // qCompress gives a zlib stream behind four bytes of its length.
    const QByteArray Packed = qCompress(Stream.Content).mid(4);
    QPDFObjectHandle Dictionary = QPDFObjectHandle(Stream.Dictionary).shallowCopy();
    Dictionary.replaceKey("/Length", QPDFObjectHandle::newInteger(Packed.size()));
    Dictionary.replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
    Dictionary.removeKey("/DecodeParms");
    if (Stream.ProgramLength >= 0)
      Dictionary.replaceKey("/Length1", QPDFObjectHandle::newInteger(Stream.ProgramLength));
    Places[Stream.Id.getObj()] = End + Update.size();
    Update += QByteArray::number(Stream.Id.getObj()) + ' ' + QByteArray::number(Stream.Id.getGen()) + " obj\n" +
              BytesOf(Dictionary.unparse()) + "\nstream\n" + Packed + "\nendstream\nendobj\n";
  }
  const qint64 Table = End + Update.size();
  Update += "xref\n0 1\n0000000000 65535 f \n";
  for (const auto& [Number, Place] : Places)
    Update += QByteArray::number(Number) + " 1\n" + QByteArray::number(Place).rightJustified(10, '0') + " 00000 n \n";
  QPDFObjectHandle Trailer = Pdf.getTrailer().shallowCopy();
  Trailer.replaceKey("/Prev", QPDFObjectHandle::newInteger(TableBefore));
  Trailer.removeKey("/XRefStm");
  Update += "trailer\n" + BytesOf(Trailer.unparse()) + "\nstartxref\n" + QByteArray::number(Table) + "\n%%EOF\n";
  if (!File.seek(End) || File.write(Update) != Update.size() || !File.flush()) {
    Why = File.errorString();
    return false;
  }
  return true;
}

// The file's fonts read again as a reader reads them: every object of each
// parses without a complaint, and each text map is whole.
QString Check(const QString& FileName, const TFontObjects& Found)
{
  QPDF Pdf;
  Pdf.setSuppressWarnings(true);
  Pdf.processFile(QFile::encodeName(FileName).constData());
  Pdf.getRoot();
  for (const auto& [Number, Offset] : Found.Fonts) {
    QPDFObjectHandle Font = Pdf.getObjectByID(Number, 0);
    Font.unparseResolved();
    QPDFObjectHandle Map = Font.getKey("/ToUnicode");
    if (!Map.isStream())
      continue;
    const TPdfTextMap Text(StreamBytes(Map));
    if (!Text.Problem().isEmpty() || Text.Damaged())
      return QStringLiteral("the text map of the font %1 is still damaged.").arg(FontName(Font));
  }
  const std::vector<QPDFExc> Warnings = Pdf.getWarnings();
  return Warnings.empty() ? QString() : QString::fromStdString(Warnings.front().getMessageDetail());
}

QString Mend(QFile& File, const QString& FileName)
{
  TPdfCrossReference Table(File);
  TFontObjects Found;
  if (!FindFontObjects(File, Table, Found))
    return Table.Problem() + QLatin1Char('.');
  QString Why;
  if (!MendNumbersInPlace(File, Found, Why))
    return Why;
  std::vector<TNewStream> Mended;
  {
    QPDF Pdf;
    Pdf.setSuppressWarnings(true);
    if (!File.flush())
      return File.errorString();
    Pdf.processFile(QFile::encodeName(FileName).constData());
    if (!MendFonts(Pdf, Found, Mended, Why))
      return Why;
    if (!Mended.empty() && !AppendUpdate(File, Pdf, Table.Start(), Mended, Why))
      return Why;
  }
  File.close();
  return Check(FileName, Found);
}

} // namespace

int MendFontObjectNumbers(QByteArray& Object)
{
  return FontKindOf(Object.left(FontHeadBytes)).isEmpty() ? 0 : MendFontNumbers(Object);
}

QString MendWrittenPdf(const QString& FileName)
{
  QFile File(FileName);
  if (!File.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
    return File.errorString();
  try {
    return Mend(File, FileName);
  } catch (const std::exception& Error) {
    return QString::fromLocal8Bit(Error.what());
  }
}
