#include "editors/KXClipArtLibrary.h"

#include "common/KXCatalogueCopy.h"
#include "common/uCommonMessages.h"
#include "platform/db/DbError.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

TClipArtFolders ClipArtFoldersFor(const QString& ProgramName, const QString& DocumentsFolder)
{
  const QString Program = ProgramName.toUpper();
  QString Root;
  if (Program == QLatin1String("VANTAMARK9"))
    Root = DocumentsFolder + QStringLiteral("/Quorvel/VantaMark9/");
  else if (Program == QLatin1String("VANTASWIFT"))
    Root = DocumentsFolder + QStringLiteral("/Quorvel/VantaSwift/");
  else
    return {};
  return {Root + QStringLiteral("ClipArt/"), Root + QStringLiteral("LocalClipArt/"),
          Root + QStringLiteral("Quorvel.sqlite")};
}

bool TClipArtCatalogue::Open(const QString& FileName, QWidget* Owner)
{
  if (!QFileInfo(FileName).isFile()) {
    InfoBoxOwned(Owner, QStringLiteral("'") + FileName + QStringLiteral("' 파일이 없습니다."));
    return false;
  }
  FConnection.Close();
  try {
    TKXCatalogueCopy::OpenShipped(FConnection, FileName);
  } catch (const EDatabaseError& Error) {
    if (Error.Kind() == TDbErrorKind::PasswordProtected || Error.Kind() == TDbErrorKind::UnreadableFormat)
      InfoBoxOwned(Owner, QStringLiteral("원본파일에 암호가 걸려있거나 변환할 수 없는 형식입니다."));
    throw;
  }
  return true;
}

std::vector<TClipArtRecord> TClipArtCatalogue::BestRecords(const QString& Code1, const QString& Code2) const
{
  return Select(QStringLiteral("SELECT TOP 5 * FROM ta500 WHERE product_code = 'clipart' AND depth1_code = :code1 "
                               "AND thumbnail_name LIKE :code2 AND UCase(fuse) = 'Y' ORDER BY [count] DESC"),
                Code1, Code2);
}

std::vector<TClipArtRecord> TClipArtCatalogue::Records(const QString& Code1, const QString& Code2) const
{
  return Select(QStringLiteral("SELECT * FROM ta500 WHERE product_code = 'clipart' AND depth1_code = :code1 "
                               "AND thumbnail_name LIKE :code2 AND UCase(fuse) = 'Y' ORDER BY idx"),
                Code1, Code2);
}

std::vector<TClipArtRecord> TClipArtCatalogue::Select(const QString& Statement, const QString& Code1,
                                                      const QString& Code2) const
{
  QSqlQuery Query =
      FConnection.Select(Statement, {{QStringLiteral("code1"), Code1},
                                     {QStringLiteral("code2"), QLatin1Char('%') + Code2 + QLatin1Char('%')}});
  std::vector<TClipArtRecord> Found;
  while (Query.next()) {
    Found.push_back({Query.value(QStringLiteral("idx")).toInt(),
                     Query.value(QStringLiteral("thumbnail_name")).toString(),
                     Query.value(QStringLiteral("contents_name")).toString()});
  }
  return Found;
}
