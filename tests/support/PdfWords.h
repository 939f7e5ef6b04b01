#pragma once

#include "support/ProgramRun.h"

#include <QRegularExpression>
#include <QString>

#include <vector>

// One word of a PDF page as pdftotext -bbox places it, in points from the
// page's top-left corner.
struct TPdfWord {
  QString Text;
  double XMin = 0;
  double YMin = 0;
  double XMax = 0;
  double YMax = 0;
};

// The words of each page of a PDF, in reading order.
inline std::vector<std::vector<TPdfWord>> PdfWords(const QString& File)
{
  const QString Html = QString::fromUtf8(
      RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), File, QStringLiteral("-")}).Output);
  std::vector<std::vector<TPdfWord>> Pages;
  static const QRegularExpression Tag(QStringLiteral(
      R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  for (auto Match = Tag.globalMatch(Html); Match.hasNext();) {
    const auto Found = Match.next();
    if (Found.captured(0).startsWith(QStringLiteral("<page"))) {
      Pages.emplace_back();
    } else if (!Pages.empty()) {
      Pages.back().push_back({Found.captured(5), Found.captured(1).toDouble(), Found.captured(2).toDouble(),
                              Found.captured(3).toDouble(), Found.captured(4).toDouble()});
    }
  }
  return Pages;
}
