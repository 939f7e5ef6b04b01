#include "platform/PdfTextMap.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The most ranges one block may hold.
constexpr int RangesPerBlock = 100;

const QByteArray MapHead = "/CIDInit /ProcSet findresource begin\n"
                           "12 dict begin\n"
                           "begincmap\n"
                           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                           "/CMapName /Adobe-Identity-UCS def\n"
                           "/CMapType 2 def\n"
                           "1 begincodespacerange\n"
                           "<0000> <FFFF>\n"
                           "endcodespacerange\n";

const QByteArray MapTail = "endcmap\n"
                           "CMapName currentdict /CMap defineresource pop\n"
                           "end\n"
                           "end\n";

// One range at the end of a line: codes First to Last, to one character
// counted on, or to a list of characters one a code.
const QRegularExpression RangeAtLineEnd(
    QStringLiteral("<([0-9A-Fa-f]{4})> <([0-9A-Fa-f]{4})> (?:<[0-9A-Fa-f]{4,8}>|\\[(?:<[0-9A-Fa-f]{4,8}> ?)*\\])$"));

} // namespace

TPdfTextMap::TPdfTextMap(const QByteArray& CMap)
{
  const QRegularExpression Block(QStringLiteral("(\\d+) beginbfrange\\n"));
  const QString Text = QString::fromLatin1(CMap);
  qsizetype From = 0;
  for (QRegularExpressionMatch Found = Block.match(Text, From); Found.hasMatch() && FProblem.isEmpty();
       Found = Block.match(Text, From)) {
    const qsizetype BodyStart = Found.capturedEnd();
    const qsizetype BodyEnd = Text.indexOf(QStringLiteral("endbfrange"), BodyStart);
    if (BodyEnd < 0) {
      FProblem = QStringLiteral("a block of ranges has no end");
      return;
    }
    ReadBlock(CMap.mid(BodyStart, BodyEnd - BodyStart), Found.captured(1).toInt());
    From = BodyEnd;
  }
  if (FProblem.isEmpty() && !Ordered())
    FProblem = QStringLiteral("its ranges overlap or run backwards");
}

void TPdfTextMap::ReadBlock(const QByteArray& Body, int Count)
{
  QList<QByteArray> Lines = Body.split('\n');
  if (Lines.isEmpty() || !Lines.back().isEmpty() || Count < 1 || Count > Lines.size() - 1) {
    FProblem = QStringLiteral("a block holds fewer ranges than it counts");
    return;
  }
  Lines.removeLast();
  FDamaged = FDamaged || Lines.size() > Count;
  for (qsizetype n = Lines.size() - Count; n < Lines.size(); ++n) {
    // The first of a block's own ranges may follow what was left in front
    // of it on the same line.
    const QRegularExpressionMatch Range = RangeAtLineEnd.match(QString::fromLatin1(Lines[n]));
    if (!Range.hasMatch()) {
      FProblem = QStringLiteral("a range cannot be read");
      return;
    }
    FDamaged = FDamaged || Range.capturedStart() > 0;
    FRanges.push_back(
        {Range.captured(1).toInt(nullptr, 16), Range.captured(2).toInt(nullptr, 16), Range.captured(0).toLatin1()});
  }
}

bool TPdfTextMap::Ordered() const
{
  int After = -1;
  for (const TRange& Range : FRanges) {
    // A range keeps the first byte of its codes.
    if (Range.First <= After || Range.Last < Range.First || (Range.First >> 8) != (Range.Last >> 8))
      return false;
    After = Range.Last;
  }
  return true;
}

void TPdfTextMap::Name(const std::map<int, QString>& Characters)
{
  for (const auto& [Code, Text] : Characters) {
    const QByteArray Hex = QByteArray::number(Code, 16).rightJustified(4, '0').toUpper();
    QByteArray Units;
    for (const QChar Unit : Text)
      Units += QByteArray::number(Unit.unicode(), 16).rightJustified(4, '0').toUpper();
    const auto After = std::find_if(FRanges.begin(), FRanges.end(),
                                    [First = Code](const TRange& Range) { return Range.First > First; });
    FRanges.insert(After, {Code, Code, '<' + Hex + "> <" + Hex + "> <" + Units + '>'});
    FAdded = true;
  }
}

QByteArray TPdfTextMap::Written() const
{
  QByteArray Map = MapHead;
  for (size_t First = 0; First < FRanges.size(); First += RangesPerBlock) {
    const size_t End = std::min(FRanges.size(), First + RangesPerBlock);
    Map += QByteArray::number(static_cast<qulonglong>(End - First)) + " beginbfrange\n";
    for (size_t n = First; n < End; ++n)
      Map += FRanges[n].Line + '\n';
    Map += "endbfrange\n";
  }
  return Map + MapTail;
}

std::map<int, QString> TPdfTextMap::Characters() const
{
  static const QRegularExpression Hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
  const auto Text = [](const QString& Digits) {
    QString Units;
    for (qsizetype n = 0; n + 4 <= Digits.size(); n += 4)
      Units += QChar(static_cast<char16_t>(Digits.mid(n, 4).toUInt(nullptr, 16)));
    return Units;
  };
  std::map<int, QString> Map;
  for (const TRange& Range : FRanges) {
    QStringList Targets;
    for (auto Found = Hex.globalMatch(QString::fromLatin1(Range.Line)); Found.hasNext();)
      Targets << Found.next().captured(1);
    // The first two are the range's codes.
    Targets.remove(0, 2);
    if (Range.Line.contains('[')) {
      for (int Code = Range.First; Code <= Range.Last && Code - Range.First < Targets.size(); ++Code)
        Map[Code] = Text(Targets[Code - Range.First]);
    } else if (!Targets.isEmpty()) {
      QString First = Text(Targets.front());
      for (int Code = Range.First; Code <= Range.Last && !First.isEmpty(); ++Code) {
        Map[Code] = First;
        First.back() = QChar(static_cast<char16_t>(First.back().unicode() + 1));
      }
    }
  }
  return Map;
}
