#include "printengine/KXPPageChoice.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using TRange = std::pair<int, int>;

QString SheetsText(int Sheets)
{
  return Sheets == 1 ? QStringLiteral("1 sheet") : QStringLiteral("%1 sheets").arg(Sheets);
}

// What may be chosen from Sheets sheets, with examples of each way of typing it.
QString AllowedPages(int Sheets)
{
  if (Sheets == 1)
    return QStringLiteral("choose page 1 in the printer setting, typed 1 or 1-");
  const QString Examples = Sheets == 2 ? QStringLiteral("2, 1-2, 1,2 or 2-") : QStringLiteral("2, 2-3, 1,3 or 3-");
  return QStringLiteral("choose pages from 1 to %1 in the printer setting, for example %2").arg(Sheets).arg(Examples);
}

TKXPPageChoice Refused(const QString& Cause, int Sheets)
{
  return {{}, QStringLiteral("%1 This print has %2: %3.").arg(Cause, SheetsText(Sheets), AllowedPages(Sheets))};
}

QString Chosen(const QString& Typed)
{
  return QStringLiteral("The pages \"%1\" chosen in the printer setting").arg(Typed);
}

// The print system takes ranges in ascending order that do not overlap:
// pages typed twice or out of order print once, in the document's order.
QString AscendingRanges(std::vector<TRange> Ranges)
{
  std::sort(Ranges.begin(), Ranges.end());
  std::vector<TRange> Joined;
  for (const TRange& Range : Ranges)
    if (!Joined.empty() && Range.first <= Joined.back().second + 1)
      Joined.back().second = std::max(Joined.back().second, Range.second);
    else
      Joined.push_back(Range);
  QStringList Texts;
  for (const TRange& Range : Joined)
    Texts << QStringLiteral("%1-%2").arg(Range.first).arg(Range.second);
  return Texts.join(QLatin1Char(','));
}

} // namespace

TKXPPageChoice ReadPageChoice(const QString& Typed, int Sheets)
{
  if (Typed.trimmed().isEmpty())
    return Refused(QStringLiteral("No pages were typed in the printer setting's \"Pages\" box."), Sheets);
  // A page, or a range with either end left open; numbers past what an int holds are no page.
  static const QRegularExpression Item(QStringLiteral("^\\s*(\\d{1,9})?\\s*(-\\s*(\\d{1,9})?)?\\s*$"));
  std::vector<TRange> Ranges;
  for (const QString& Text : Typed.split(QLatin1Char(','))) {
    const QRegularExpressionMatch Match = Item.match(Text);
    const bool IsRange = Match.hasMatch() && Match.hasCaptured(2);
    if (!Match.hasMatch() || (!Match.hasCaptured(1) && !Match.hasCaptured(3)))
      return Refused(Chosen(Typed) + QStringLiteral(" cannot be read as pages."), Sheets);
    const int First = Match.hasCaptured(1) ? Match.captured(1).toInt() : 1;
    const int Last = IsRange ? (Match.hasCaptured(3) ? Match.captured(3).toInt() : std::max(First, Sheets)) : First;
    if (First == 0 || Last == 0)
      return Refused(Chosen(Typed) + QStringLiteral(" name page 0, but pages count from 1."), Sheets);
    if (Last < First)
      return Refused(Chosen(Typed) + QStringLiteral(" run backwards from %1 to %2.").arg(First).arg(Last), Sheets);
    if (Last > Sheets)
      return Refused(Chosen(Typed) + QStringLiteral(" go up to page %1.").arg(Last), Sheets);
    Ranges.emplace_back(First, Last);
  }
  return {AscendingRanges(std::move(Ranges)), {}};
}
