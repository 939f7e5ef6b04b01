#pragma once

#include "platform/rtf/RtfWriter.h"

#include <QColor>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <initializer_list>

// One run of a rich text paragraph in its own format.
struct TRun {
  QString Text;
  int PointSize = 11;
  bool Bold = false;
  QColor Color = Qt::black;
};

// The RTF of one paragraph with its alignment, made of runs of Arial text.
inline QString RichText(Qt::Alignment Alignment, std::initializer_list<TRun> Runs)
{
  QTextDocument Document;
  QTextCursor Cursor(&Document);
  QTextBlockFormat Paragraph;
  Paragraph.setAlignment(Alignment);
  Cursor.setBlockFormat(Paragraph);
  for (const TRun& Run : Runs) {
    QTextCharFormat Format;
    Format.setFontFamilies(QStringList{QStringLiteral("Arial")});
    Format.setFontPointSize(Run.PointSize);
    Format.setFontWeight(Run.Bold ? QFont::Bold : QFont::Normal);
    Format.setForeground(Run.Color);
    Cursor.insertText(Run.Text, Format);
  }
  return QString::fromLatin1(WriteRtf(Document));
}
