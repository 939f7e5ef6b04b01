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

QString Name(int Record)
{
  return QStringLiteral("Customer %1").arg(Record);
}

QString Street(int Record)
{
  return QStringLiteral("%1 Große Hafenstraße").arg(Record % 97);
}

QString City(int Record)
{
  return QStringLiteral("Lüdenscheid-Süd %1").arg(3000 + Record % 71);
}

QString SqliteFile(int Count)
{
  const QString File = MergeFolder() + QStringLiteral("/Mailing%1.sqlite").arg(Count);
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
    Query.addBindValue(Name(Record));
    Query.addBindValue(Street(Record));
    Query.addBindValue(City(Record));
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

// The same records as SqliteFile's, written as bytes: a million of them
// through Qt's text streams and string formatting took minutes.
QString CsvFile(int Count)
{
  const QString File = MergeFolder() + QStringLiteral("/Mailing%1.csv").arg(Count);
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

QString MailingDesign(TSource Source, int Count)
{
  const QString File =
      MergeFolder() + QStringLiteral("/Mailing%1-%2.vt9").arg(Count).arg(Source == Csv ? "csv" : "sqlite");
  if (QFile::exists(File))
    return File;
  ChildPeakMB([&] {
    const QString Data = Source == Csv ? CsvFile(Count) : SqliteFile(Count);
    const QString Table = Source == Csv ? QStringLiteral("Mailing%1#csv").arg(Count) : QStringLiteral("Mailing");
    WriteMergeDesign(File, MergeFolder(), Data, Table,
                     {{"Name", 1.5L, 60, 5, taLeftJustify},
                      {"Street", 7, 60, 5, taLeftJustify},
                      {"City", 12.5L, 60, 5, taLeftJustify}},
                     {"Customer", 18, 40, 6});
  });
  return File;
}

namespace {

// Where each customer's name starts in the PDF, by record: its sheet (from
// 1) and its corner there.
std::map<int, std::pair<int, QPointF>> NamePlaces(const QString& Pdf)
{
  const QString Words = ProgramOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), Pdf, QStringLiteral("-")});
  const QRegularExpression Word(
      QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
  std::map<int, std::pair<int, QPointF>> Places;
  std::optional<QPointF> Customer;
  int Sheet = 0;
  for (const auto& Found : Word.globalMatch(Words)) {
    if (Found.captured(3).isNull()) {
      ++Sheet;
      Customer.reset();
      continue;
    }
    if (Customer && Found.captured(3).toInt() > 0)
      Places.emplace(Found.captured(3).toInt(), std::make_pair(Sheet, *Customer));
    Customer.reset();
    if (Found.captured(3) == QLatin1String("Customer"))
      Customer = QPointF(Found.captured(1).toDouble(), Found.captured(2).toDouble());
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

QString MailingPdfFault(const QString& Pdf, int Count)
{
  const int Sheets = (Count + LabelsPerAddressSheet - 1) / LabelsPerAddressSheet;
  if (PdfPageCount(Pdf) != Sheets)
    return QStringLiteral("the PDF has not %1 pages").arg(Sheets);
  const std::map<int, std::pair<int, QPointF>> Places = NamePlaces(Pdf);
  const double PointsPerMM = 72 / 25.4;
  const double LeftMM = static_cast<double>(AddressStock().LeftMargin) + 3;
  if (Places.count(1) == 0 || std::abs(Places.at(1).second.x() / PointsPerMM - LeftMM) > 1.5)
    return QStringLiteral("the first name is not %1 mm from the sheet's left edge").arg(LeftMM);
  for (int Record = 1; Record <= Count; ++Record) {
    const int SameLabel = (Record - 1) % LabelsPerAddressSheet + 1;
    const auto Found = Places.find(Record);
    if (Found == Places.end() || Places.count(SameLabel) == 0 ||
        Found->second.first != (Record - 1) / LabelsPerAddressSheet + 1 ||
        (Found->second.second - Places.at(SameLabel).second).manhattanLength() > 0.5)
      return QStringLiteral("the name of record %1 is not in its label").arg(Record);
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

QString CheckMailingPdf(const QString& Pdf, int Count)
{
  // Checked in a child process: the words of a large PDF take as much memory
  // as its print, and every later child would start with them.
  const QString Verdict = MergeFolder() + QStringLiteral("/verdict");
  QFile::remove(Verdict);
  ChildPeakMB([&] {
    const QString Fault = MailingPdfFault(Pdf, Count);
    QFile Out(Verdict);
    if (Out.open(QIODevice::WriteOnly))
      Out.write(Fault.toUtf8());
  });
  QFile In(Verdict);
  if (!In.open(QIODevice::ReadOnly))
    return QStringLiteral("the PDF could not be checked");
  return QString::fromUtf8(In.readAll());
}
