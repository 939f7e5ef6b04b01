// Turns the label templates of gLabels (the Debian package glabels-data) into
// rows of the label-stock tables. Run once when the templates change; its
// output is kept in the repository as sql/20_glabels_stocks.sql:
//   glabels_stock_sql /usr/share/libglabels-3.0/templates > sql/20_glabels_stocks.sql
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTextStream>
#include <QXmlStreamReader>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct TPaper {
  double WidthMM = 0, HeightMM = 0;
};

struct TStock {
  QString Brand, Part, Description, Paper;
  double SheetWidthMM = 0, SheetHeightMM = 0;
  bool Card = false;
  int Shape = 1; // 1 rectangle, 2 ellipse
  double WidthMM = 0, HeightMM = 0, RoundMM = 0, HoleMM = 0;
  int Across = 0, Down = 0;
  double LeftMM = 0, TopMM = 0, PitchXMM = 0, PitchYMM = 0;
};

double ToMM(const QString& length)
{
  static const QMap<QString, double> units{
      {"mm", 1.0}, {"cm", 10.0}, {"in", 25.4}, {"pt", 25.4 / 72}, {"pc", 25.4 / 6}};
  QString text = length.trimmed();
  for (auto it = units.cbegin(); it != units.cend(); ++it)
    if (text.endsWith(it.key()))
      return text.chopped(it.key().size()).toDouble() * it.value();
  return text.toDouble() * 25.4 / 72; // bare numbers are points
}

QMap<QString, TPaper> ReadPapers(const QString& file)
{
  QMap<QString, TPaper> papers;
  QFile input(file);
  input.open(QIODevice::ReadOnly);
  QXmlStreamReader xml(&input);
  while (xml.readNextStartElement() || !xml.atEnd()) {
    if (xml.isStartElement() && xml.name() == u"Paper-size") {
      const auto a = xml.attributes();
      papers.insert(a.value("id").toString(), {ToMM(a.value("width").toString()), ToMM(a.value("height").toString())});
    }
    if (xml.isStartElement() && xml.name() != u"Glabels-paper-sizes" && xml.name() != u"Paper-size")
      xml.skipCurrentElement();
    xml.readNext();
  }
  return papers;
}

// Reads one <Template>; nullopt for shapes a sheet record cannot hold
// (several label kinds or layouts on one sheet, continuous rolls, paths).
std::optional<TStock> ReadTemplate(QXmlStreamReader& xml, const QMap<QString, TPaper>& papers)
{
  const auto a = xml.attributes();
  TStock stock;
  stock.Brand = a.value("brand").toString();
  stock.Part = a.value("part").toString();
  stock.Description = a.value("_description").toString();
  stock.Paper = a.value("size").toString();
  if (papers.contains(stock.Paper)) {
    stock.SheetWidthMM = papers[stock.Paper].WidthMM;
    stock.SheetHeightMM = papers[stock.Paper].HeightMM;
  } else {
    stock.Paper = QString::fromUtf8("사용자 정의");
    stock.SheetWidthMM = ToMM(a.value("width").toString());
    stock.SheetHeightMM = ToMM(a.value("height").toString());
  }
  int labels = 0, layouts = 0;
  bool usable = true;
  while (xml.readNextStartElement()) {
    const auto name = xml.name();
    const auto e = xml.attributes();
    if (name == u"Meta") {
      const QString category = e.value("category").toString();
      stock.Card = stock.Card || category == "card" || category == "business-card";
      xml.skipCurrentElement();
      continue;
    }
    if (!name.startsWith(u"Label-")) {
      xml.skipCurrentElement();
      continue;
    }
    ++labels;
    if (name == u"Label-rectangle") {
      stock.WidthMM = ToMM(e.value("width").toString());
      stock.HeightMM = ToMM(e.value("height").toString());
      stock.RoundMM = ToMM(e.value("round").toString());
    } else if (name == u"Label-ellipse") {
      stock.Shape = 2;
      stock.WidthMM = ToMM(e.value("width").toString());
      stock.HeightMM = ToMM(e.value("height").toString());
    } else if (name == u"Label-round" || name == u"Label-cd") {
      stock.Shape = 2;
      const double diameter = 2 * ToMM(e.value("radius").toString());
      stock.WidthMM = e.hasAttribute("width") ? ToMM(e.value("width").toString()) : diameter;
      stock.HeightMM = e.hasAttribute("height") ? ToMM(e.value("height").toString()) : diameter;
      if (name == u"Label-cd")
        stock.HoleMM = 2 * ToMM(e.value("hole").toString());
    } else {
      usable = false;
    }
    while (xml.readNextStartElement()) {
      const auto l = xml.attributes();
      if (xml.name() == u"Layout") {
        ++layouts;
        stock.Across = l.value("nx").toInt();
        stock.Down = l.value("ny").toInt();
        stock.LeftMM = ToMM(l.value("x0").toString());
        stock.TopMM = ToMM(l.value("y0").toString());
        stock.PitchXMM = ToMM(l.value("dx").toString());
        stock.PitchYMM = ToMM(l.value("dy").toString());
      }
      xml.skipCurrentElement();
    }
  }
  if (!usable || labels != 1 || layouts != 1 || stock.Across < 1 || stock.Down < 1 || stock.SheetWidthMM <= 0)
    return std::nullopt;
  return stock;
}

QString Text(const QString& value, int length)
{
  QString text = value.left(length);
  return '\'' + text.replace('\'', "''") + '\'';
}

QString Number(double value)
{
  return QString::number(std::round(value * 1000000) / 1000000, 'g', 12);
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: glabels_stock_sql <templates folder>\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  const QMap<QString, TPaper> papers = ReadPapers(folder.filePath("paper-sizes.xml"));

  std::vector<TStock> stocks;
  for (const QString& file : folder.entryList({"*-templates.xml"}, QDir::Files, QDir::Name)) {
    QFile input(folder.filePath(file));
    input.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&input);
    QMap<QString, TStock> byPart;
    xml.readNextStartElement();
    while (xml.readNextStartElement()) {
      if (xml.name() != u"Template") {
        xml.skipCurrentElement();
        continue;
      }
      const QString equiv = xml.attributes().value("equiv").toString();
      const QString brand = xml.attributes().value("brand").toString();
      const QString part = xml.attributes().value("part").toString();
      if (!equiv.isEmpty()) {
        xml.skipCurrentElement();
        const auto original = byPart.constFind(brand + '\n' + equiv);
        if (original != byPart.cend()) {
          TStock copy = *original;
          copy.Part = part;
          stocks.push_back(copy);
        }
        continue;
      }
      if (const auto stock = ReadTemplate(xml, papers)) {
        byPart.insert(stock->Brand + '\n' + stock->Part, *stock);
        stocks.push_back(*stock);
      }
    }
  }

  QTextStream out(stdout);
  out << "-- Label stocks derived from the gLabels templates (glabels-data), generated by\n"
         "-- catalogue/tools/GlabelsStockSql.cpp. Lengths in millimetres.\n"
         "BEGIN;\n";
  QMap<QString, TPaper> usedPapers;
  for (const TStock& stock : stocks)
    usedPapers.insert(stock.Paper, papers.value(stock.Paper));
  for (auto it = usedPapers.cbegin(); it != usedPapers.cend(); ++it)
    out << "INSERT INTO TA100 (SHET_CODE, SHET_WIDT, SHET_HIGT, DISP_UNIT) VALUES (" << Text(it.key(), 20) << ", "
        << Number(it->WidthMM) << ", " << Number(it->HeightMM) << ", '" << (it.key().startsWith("US") ? "INCH" : "MM")
        << "');\n";
  QMap<QString, int> companies, types;
  QMap<QString, int> typeOrder;
  int labelNo = 1000, sortOrder = 0;
  for (const TStock& stock : stocks) {
    if (!companies.contains(stock.Brand)) {
      const int number = 100 + static_cast<int>(companies.size());
      companies.insert(stock.Brand, number);
      out << "INSERT INTO TA110 (COMP_NOXX, COMP_NAME, SORT_ORDR) VALUES (" << number << ", " << Text(stock.Brand, 50)
          << ", " << number << ");\n";
    }
    const QString typeKey = stock.Brand + '\n' + stock.Description;
    if (!types.contains(typeKey)) {
      const int number = 1000 + static_cast<int>(types.size());
      types.insert(typeKey, number);
      out << "INSERT INTO TA120 (TYPE_NOXX, COMP_NOXX, TYPE_NAME, SORT_ORDR) VALUES (" << number << ", "
          << companies[stock.Brand] << ", " << Text(stock.Description, 50) << ", " << ++typeOrder[stock.Brand]
          << ");\n";
    }
    const double gapAcross = stock.Across > 1 ? stock.PitchXMM - stock.WidthMM : 0;
    const double gapDown = stock.Down > 1 ? stock.PitchYMM - stock.HeightMM : 0;
    const double right =
        stock.SheetWidthMM - stock.LeftMM - stock.Across * stock.WidthMM - (stock.Across - 1) * gapAcross;
    const double bottom = stock.SheetHeightMM - stock.TopMM - stock.Down * stock.HeightMM - (stock.Down - 1) * gapDown;
    const double hole = stock.HoleMM;
    out << "INSERT INTO TA130 VALUES (" << ++labelNo << ", " << types[typeKey] << ", " << Text(stock.Part, 30) << ", "
        << Text(stock.Description, 40) << ", 0, " << Text(stock.Paper, 20) << ", " << Number(stock.SheetWidthMM) << ", "
        << Number(stock.SheetHeightMM) << ", 16777215, " << stock.Shape << ", 16777215, " << (stock.Card ? 2 : 1)
        << ", " << stock.Across << ", " << stock.Down << ", " << Number(stock.LeftMM) << ", " << Number(right) << ", "
        << Number(stock.TopMM) << ", " << Number(bottom) << ", " << Number(gapAcross) << ", " << Number(gapDown) << ", "
        << Number(2 * stock.RoundMM) << ", " << Number(2 * stock.RoundMM) << ", " << (hole > 0 ? 2 : 0) << ", "
        << Number(hole > 0 ? (stock.WidthMM - hole) / 2 : 0) << ", "
        << Number(hole > 0 ? (stock.HeightMM - hole) / 2 : 0) << ", " << Number(hole) << ", " << Number(hole)
        << ", 0, 0, 0, 0, '', 0, '', " << Text(QString::number(stock.WidthMM, 'f', 2), 20) << ", "
        << Text(QString::number(stock.HeightMM, 'f', 2), 20) << ", " << Number(stock.WidthMM) << ", "
        << Number(stock.HeightMM) << ", " << stock.Across * stock.Down << ", " << ++sortOrder << ");\n";
  }
  out << "COMMIT;\n";
  return 0;
}
