#include "support/MailingMerge.h"

#include "support/AddressStock.h"
#include "support/BenchSupport.h"
#include "support/MergePrinting.h"

#include <QDir>
#include <QFile>
#include <QPointF>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <charconv>
#include <cmath>
#include <map>
#include <optional>

const QString& MergeFolder()
{
  static QTemporaryDir Dir;
  static const QString Path = Dir.path();
  return Path;
}

namespace {

QString CustomerNumber(int Record)
{
  return QStringLiteral("C%1").arg(Record, 8, 10, QLatin1Char('0'));
}

// The word before each customer's number on the name line.
QString CustomerWord(TScript Script)
{
  return Script == TScript::Korean ? QStringLiteral("고객") : QStringLiteral("Customer");
}

// A syllable drawn from the whole Hangul block, the same for the same record
// and place: names and buildings of a real mailing meet thousands of glyphs.
QChar Syllable(int Record, int Place)
{
  constexpr quint32 Syllables = 11172;
  const quint32 Mixed = quint32(Record) * 2654435761U + quint32(Place) * 40503U;
  return QChar(char16_t(0xAC00 + (Mixed ^ (Mixed >> 15)) % Syllables));
}

// A Korean name as most are: a family name and a given name of two syllables.
QString KoreanName(int Record)
{
  static const QString Family = QStringLiteral("김이박최정강조윤장임한오서신권황안송류홍");
  return Family[Record % Family.size()] + QString(Syllable(Record, 1)) + Syllable(Record, 2);
}

QString Pick(const QStringList& Words, int Index)
{
  return Words[Index % Words.size()];
}

QString Name(int Record, TScript Script)
{
  if (Script == TScript::Korean)
    return QStringLiteral("고객 %1 %2 님").arg(Record).arg(KoreanName(Record));
  return QStringLiteral("Customer %1").arg(Record);
}

QString Street(int Record, TScript Script)
{
  static const QStringList Roads = {
      QStringLiteral("테헤란로"), QStringLiteral("세종대로"), QStringLiteral("을지로"),   QStringLiteral("퇴계로"),
      QStringLiteral("한강대로"), QStringLiteral("중앙로"),   QStringLiteral("번영로"),   QStringLiteral("해운대로"),
      QStringLiteral("월드컵로"), QStringLiteral("올림픽로"), QStringLiteral("반포대로"), QStringLiteral("도산대로"),
      QStringLiteral("양재대로"), QStringLiteral("광복로"),   QStringLiteral("충장로"),   QStringLiteral("대학로"),
      QStringLiteral("시청로"),   QStringLiteral("문화로"),   QStringLiteral("평화로"),   QStringLiteral("경수대로")};
  if (Script == TScript::Korean)
    return QStringLiteral("%1 %2번길 %3 %4%5%6빌딩")
        .arg(Pick(Roads, Record))
        .arg(Record % 53 + 1)
        .arg(Record % 97 + 1)
        .arg(Syllable(Record, 3))
        .arg(Syllable(Record, 4))
        .arg(Syllable(Record, 5));
  return QStringLiteral("%1 Große Hafenstraße").arg(Record % 97);
}

QString City(int Record, TScript Script)
{
  static const QStringList Cities = {
      QStringLiteral("서울특별시"),      QStringLiteral("부산광역시"),      QStringLiteral("대구광역시"),
      QStringLiteral("인천광역시"),      QStringLiteral("광주광역시"),      QStringLiteral("대전광역시"),
      QStringLiteral("울산광역시"),      QStringLiteral("세종특별자치시"),  QStringLiteral("경기도 수원시"),
      QStringLiteral("경기도 성남시"),   QStringLiteral("경기도 고양시"),   QStringLiteral("경기도 용인시"),
      QStringLiteral("경상남도 창원시"), QStringLiteral("충청북도 청주시"), QStringLiteral("전라북도 전주시"),
      QStringLiteral("충청남도 천안시"), QStringLiteral("경상북도 포항시"), QStringLiteral("제주특별자치도 제주시")};
  static const QStringList Districts = {
      QStringLiteral("강남구"), QStringLiteral("서초구"), QStringLiteral("송파구"),   QStringLiteral("마포구"),
      QStringLiteral("종로구"), QStringLiteral("중구"),   QStringLiteral("동구"),     QStringLiteral("서구"),
      QStringLiteral("남구"),   QStringLiteral("북구"),   QStringLiteral("해운대구"), QStringLiteral("수영구"),
      QStringLiteral("달서구"), QStringLiteral("유성구"), QStringLiteral("분당구"),   QStringLiteral("일산동구"),
      QStringLiteral("영통구"), QStringLiteral("기흥구"), QStringLiteral("성산구"),   QStringLiteral("상당구")};
  if (Script == TScript::Korean)
    return QStringLiteral("%1 %2 %3").arg(Pick(Cities, Record), Pick(Districts, Record / 3)).arg(10000 + Record % 89);
  return QStringLiteral("Lüdenscheid-Süd %1").arg(3000 + Record % 71);
}

QString DataName(int Count, TScript Script)
{
  return QStringLiteral("Mailing%1%2").arg(Count).arg(Script == TScript::Korean ? "ko" : "");
}

QString SqliteFile(int Count, TScript Script)
{
  const QString File = MergeFolder() + QStringLiteral("/%1.sqlite").arg(DataName(Count, Script));
  // Filled in one transaction: one commit per row would measure the disk.
  QSqlDatabase Fill = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
  Fill.setDatabaseName(File);
  Fill.open();
  QSqlQuery Query(Fill);
  Query.exec(QStringLiteral(
      "CREATE TABLE Mailing (Name VARCHAR(50), Street VARCHAR(50), City VARCHAR(50), Customer VARCHAR(20))"));
  Fill.transaction();
  Query.prepare(QStringLiteral("INSERT INTO Mailing VALUES (?, ?, ?, ?)"));
  for (int Record = 1; Record <= Count; ++Record) {
    Query.addBindValue(Name(Record, Script));
    Query.addBindValue(Street(Record, Script));
    Query.addBindValue(City(Record, Script));
    Query.addBindValue(CustomerNumber(Record));
    Query.exec();
  }
  Fill.commit();
  return File;
}

void AppendNumber(QByteArray& Line, int Value)
{
  char Digits[12];
  const auto End = std::to_chars(Digits, Digits + sizeof Digits, Value).ptr;
  Line.append(Digits, End - Digits);
}

// The same records as SqliteFile's, the Latin ones written as bytes: a
// million of them through Qt's text streams and string formatting took minutes.
QString CsvFile(int Count, TScript Script)
{
  const QString File = MergeFolder() + QStringLiteral("/%1.csv").arg(DataName(Count, Script));
  if (Script == TScript::Korean) {
    WriteRecords(File, "Name,Street,City,Customer\n", Count, [](QByteArray& Line, int Record) {
      Line += (QStringList{Name(Record, TScript::Korean), Street(Record, TScript::Korean),
                           City(Record, TScript::Korean), CustomerNumber(Record)}
                   .join(QLatin1Char(',')) +
               QLatin1Char('\n'))
                  .toUtf8();
    });
    return File;
  }
  WriteRecords(File, "Name,Street,City,Customer\n", Count, [](QByteArray& Line, int Record) {
    Line += "Customer ";
    AppendNumber(Line, Record);
    Line += ',';
    AppendNumber(Line, Record % 97);
    Line += " Große Hafenstraße,Lüdenscheid-Süd ";
    AppendNumber(Line, 3000 + Record % 71);
    Line += ",C";
    const qsizetype Start = Line.size();
    AppendNumber(Line, Record);
    Line.insert(Start, std::max<qsizetype>(0, 8 - (Line.size() - Start)), '0');
    Line += '\n';
  });
  return File;
}

} // namespace

QString MailingDesign(TSource Source, int Count, TScript Script)
{
  const QString File =
      MergeFolder() + QStringLiteral("/%1-%2.vt9").arg(DataName(Count, Script)).arg(Source == Csv ? "csv" : "sqlite");
  if (QFile::exists(File))
    return File;
  ChildPeakMB([&] {
    const QString Data = Source == Csv ? CsvFile(Count, Script) : SqliteFile(Count, Script);
    const QString Table =
        Source == Csv ? QStringLiteral("%1#csv").arg(DataName(Count, Script)) : QStringLiteral("Mailing");
    WriteMergeDesign(File, MergeFolder(), Data, Table,
                     {{"Name", 1.5L, 60, 5, taLeftJustify},
                      {"Street", 7, 60, 5, taLeftJustify},
                      {"City", 12.5L, 60, 5, taLeftJustify}},
                     {"Customer", 18, 40, 6}, Script == TScript::Korean ? QStringLiteral("NanumGothic") : QString());
  });
  return File;
}

namespace {

// Where a customer's name line starts in the PDF: its sheet (from 1), its
// corner there, and the word after the customer's number.
struct TNamePlace {
  int Sheet = 0;
  QPointF Corner;
  QString After;
};

// Each customer's name line, by record: Customer is the word before the
// number. The words are split where the PDF's text has its spaces: a space
// that reached the text as anything else leaves the line one word, found nowhere.
std::map<int, TNamePlace> NamePlaces(const QString& Pdf, const QString& Customer)
{
  const QString Words = ProgramOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), Pdf, QStringLiteral("-")});
  const QRegularExpression Word(
      QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
  std::map<int, TNamePlace> Places;
  std::optional<QPointF> Marker;
  TNamePlace* Numbered = nullptr;
  int Sheet = 0;
  for (const auto& Found : Word.globalMatch(Words)) {
    if (Found.captured(3).isNull()) {
      ++Sheet;
      Marker.reset();
      Numbered = nullptr;
      continue;
    }
    const QPointF Corner(Found.captured(1).toDouble(), Found.captured(2).toDouble());
    const QString Part = Found.captured(3);
    if (Numbered)
      Numbered->After = Part;
    Numbered = nullptr;
    if (Marker && Part.toInt() > 0)
      Numbered = &Places.emplace(Part.toInt(), TNamePlace{Sheet, *Marker, {}}).first->second;
    Marker.reset();
    if (Part == Customer)
      Marker = Corner;
  }
  return Places;
}

// Up to this many records, every barcode is decoded; past it, drawing
// hundreds of sheets for the decoder takes minutes, many times the print:
// the first, middle and last sheets' are.
constexpr int EveryBarcodeUpTo = 1000;

// The symbols zbarimg reads on every page of Pdf, sorted: each page is
// drawn into a folder of its own once, and read in one run.
QStringList EveryBarcode(const QString& Pdf)
{
  QTemporaryDir Pages;
  ProgramOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"),
                                             QStringLiteral("-png"), Pdf, Pages.filePath(QStringLiteral("sheet"))});
  QStringList Files;
  for (const QString& Name : QDir(Pages.path()).entryList({QStringLiteral("*.png")}, QDir::Files))
    Files << Pages.filePath(Name);
  QStringList Symbols = ProgramOutput(QStringLiteral("zbarimg"), QStringList{QStringLiteral("-q")} + Files)
                            .split('\n', Qt::SkipEmptyParts);
  Symbols.sort();
  return Symbols;
}

QString MailingPdfFault(const QString& Pdf, int Count, TScript Script)
{
  const int Sheets = (Count + LabelsPerAddressSheet - 1) / LabelsPerAddressSheet;
  if (PdfPageCount(Pdf) != Sheets)
    return QStringLiteral("the PDF has not %1 pages").arg(Sheets);
  const std::map<int, TNamePlace> Places = NamePlaces(Pdf, CustomerWord(Script));
  const double PointsPerMM = 72 / 25.4;
  const TKXSheetInfo Stock = AddressStock();
  const double LeftMM = static_cast<double>(Stock.LeftMargin) + 3;
  if (Places.count(1) == 0 || std::abs(Places.at(1).Corner.x() / PointsPerMM - LeftMM) > 1.5)
    return QStringLiteral("the first name is not %1 mm from the sheet's left edge").arg(LeftMM);
  // Every other name stands where the first does in its own label, the
  // labels filled across, then down.
  const double Across = static_cast<double>(LabelWidthOf(Stock) + Stock.DistRows) * PointsPerMM;
  const double Down = static_cast<double>(LabelHeightOf(Stock) + Stock.DistCols) * PointsPerMM;
  for (int Record = 1; Record <= Count; ++Record) {
    const int Label = (Record - 1) % LabelsPerAddressSheet;
    const QPointF Corner =
        Places.at(1).Corner + QPointF(Label % Stock.LabelRows * Across, Label / Stock.LabelRows * Down);
    const auto Found = Places.find(Record);
    if (Found == Places.end() || Found->second.Sheet != (Record - 1) / LabelsPerAddressSheet + 1 ||
        (Found->second.Corner - Corner).manhattanLength() > 0.5)
      return QStringLiteral("the name of record %1 is not in its label").arg(Record);
    if (Script == TScript::Korean && Found->second.After != KoreanName(Record))
      return QStringLiteral("record %1 reads \"%2\", not \"%3\"")
          .arg(Record)
          .arg(Found->second.After, KoreanName(Record));
  }
  if (Count <= EveryBarcodeUpTo) {
    QStringList Expected;
    for (int Record = 1; Record <= Count; ++Record)
      Expected << QStringLiteral("CODE-128:") + CustomerNumber(Record);
    Expected.sort();
    if (EveryBarcode(Pdf) != Expected)
      return QStringLiteral("the barcodes do not decode to every customer once");
    return {};
  }
  for (const int Sheet : {1, (Sheets + 1) / 2, Sheets}) {
    QStringList Expected;
    for (int Record = (Sheet - 1) * LabelsPerAddressSheet + 1; Record <= std::min(Count, Sheet * LabelsPerAddressSheet);
         ++Record)
      Expected << QStringLiteral("CODE-128:") + CustomerNumber(Record);
    Expected.sort();
    if (PageBarcodes(Pdf, Sheet) != Expected)
      return QStringLiteral("the barcodes of sheet %1 do not decode to its customers").arg(Sheet);
  }
  return {};
}

} // namespace

QString CheckMailingPdf(const QString& Pdf, int Count, TScript Script)
{
  // Checked in a child process: the words of a large PDF take as much memory
  // as its print, and every later child would start with them.
  const QString Verdict = MergeFolder() + QStringLiteral("/verdict");
  QFile::remove(Verdict);
  ChildPeakMB([&] {
    const QString Fault = MailingPdfFault(Pdf, Count, Script);
    QFile Out(Verdict);
    if (Out.open(QIODevice::WriteOnly))
      Out.write(Fault.toUtf8());
  });
  QFile In(Verdict);
  if (!In.open(QIODevice::ReadOnly))
    return QStringLiteral("the PDF could not be checked");
  return QString::fromUtf8(In.readAll());
}
