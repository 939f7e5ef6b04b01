#include "platform/PdfRepair.h"

#include "platform/FileReplacement.h"
#include "platform/PdfFontOutlines.h"
#include "platform/PdfTextMap.h"

#include <QFile>
#include <QRegularExpression>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace {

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

int MendFontNumbers(QByteArray& Bytes)
{
  int Mended = 0;
  for (qsizetype At = Bytes.indexOf("/Type /FontDescriptor"); At >= 0;
       At = Bytes.indexOf("/Type /FontDescriptor", At + 1)) {
    const qsizetype End = Bytes.indexOf(">>", At);
    for (const char* Key : NumberKeys) {
      const qsizetype Found = Bytes.indexOf(Key, At);
      if (Found < 0 || Found > End)
        continue;
      const qsizetype Value = Found + qsizetype(qstrlen(Key));
      Mended += MendNumbers(Bytes, Value, Bytes.indexOf('\n', Value));
    }
  }
  for (qsizetype At = Bytes.indexOf("\n/W ["); At >= 0; At = Bytes.indexOf("\n/W [", At + 1)) {
    const qsizetype End = Bytes.indexOf("\n]\n", At);
    if (End > At)
      Mended += MendNumbers(Bytes, At + 4, End);
  }
  return Mended;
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

// Gives the embedded program of a font of bitmaps only the outlines Qt left out.
bool OutlineBitmapFont(QPDFObjectHandle Font, const TPdfTextMap& Text)
{
  QPDFObjectHandle Descendants = Font.getKey("/DescendantFonts");
  if (!Descendants.isArray() || Descendants.getArrayNItems() < 1)
    return false;
  QPDFObjectHandle Program = Descendants.getArrayItem(0).getKey("/FontDescriptor").getKey("/FontFile2");
  if (!Program.isStream())
    return false;
  const std::optional<QByteArray> Outlined = OutlinedFont(StreamBytes(Program), FontName(Font), Text.Characters());
  if (!Outlined)
    return false;
  Program.replaceStreamData(Outlined->toStdString(), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
  Program.getDict().replaceKey("/Length1", QPDFObjectHandle::newInteger(Outlined->size()));
  return true;
}

// Writes anew each broken text map of the file's fonts; false with Why when one cannot be mended.
bool MendTextMaps(QPDF& Pdf, bool& Changed, QString& Why)
{
  for (QPDFObjectHandle Object : Pdf.getAllObjects()) {
    if (!Object.isDictionary() || !Object.getKey("/Type").isNameAndEquals("/Font"))
      continue;
    QPDFObjectHandle Map = Object.getKey("/ToUnicode");
    if (!Map.isStream())
      continue;
    const TPdfTextMap Text(StreamBytes(Map));
    if (!Text.Problem().isEmpty()) {
      Why = QStringLiteral("the text map of the font %1 is damaged: %2.").arg(FontName(Object), Text.Problem());
      return false;
    }
    if (Text.Damaged()) {
      const QByteArray Written = Text.Written();
      Map.replaceStreamData(Written.toStdString(), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
      Changed = true;
    }
    Changed = OutlineBitmapFont(Object, Text) || Changed;
  }
  return true;
}

// The file read whole: every object parses without a complaint.
QString Check(const QByteArray& Bytes)
{
  QPDF Pdf;
  Pdf.setSuppressWarnings(true);
  Pdf.processMemoryFile("written", Bytes.constData(), static_cast<size_t>(Bytes.size()));
  for (QPDFObjectHandle Object : Pdf.getAllObjects())
    Object.unparseResolved();
  const std::vector<QPDFExc> Warnings = Pdf.getWarnings();
  return Warnings.empty() ? QString() : QString::fromStdString(Warnings.front().getMessageDetail());
}

} // namespace

QString MendWrittenPdf(const QString& FileName)
{
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly))
    return File.errorString();
  QByteArray Bytes = File.readAll();
  File.close();
  try {
    bool Changed = MendFontNumbers(Bytes) > 0;
    QPDF Pdf;
    Pdf.setSuppressWarnings(true);
    Pdf.processMemoryFile("written", Bytes.constData(), static_cast<size_t>(Bytes.size()));
    QString Why;
    if (!MendTextMaps(Pdf, Changed, Why))
      return Why;
    if (Changed) {
      QPDFWriter Writer(Pdf);
      Writer.setOutputMemory();
      Writer.write();
      const std::shared_ptr<Buffer> Out = Writer.getBufferSharedPointer();
      Bytes = QByteArray(reinterpret_cast<const char*>(Out->getBuffer()), static_cast<qsizetype>(Out->getSize()));
    }
    if (const QString Complaint = Check(Bytes); !Complaint.isEmpty())
      return Complaint;
    if (Changed && !ReplaceFileContent(FileName, Bytes, &Why))
      return Why;
  } catch (const std::exception& Error) {
    return QString::fromLocal8Bit(Error.what());
  }
  return {};
}
