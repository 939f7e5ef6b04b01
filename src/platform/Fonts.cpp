#include "platform/Fonts.h"

#include <QFont>
#include <QStringList>

void InstallFontSubstitutions()
{
  QFont::insertSubstitution("Arial", "Liberation Sans");
  QFont::insertSubstitution("Times New Roman", "Liberation Serif");
  QFont::insertSubstitution("Courier New", "Liberation Mono");
  const QStringList koreanFaces = {
      "Malgun Gothic", QStringLiteral("맑은 고딕"), QStringLiteral("굴림"), QStringLiteral("돋움"), "Gulim", "Dotum"};
  for (const QString& face : koreanFaces)
    QFont::insertSubstitution(face, "NanumGothic");
  QFont::insertSubstitution(QStringLiteral("굴림체"), "NanumGothicCoding");
  QFont::insertSubstitution(QStringLiteral("돋움체"), "NanumGothicCoding");
}
