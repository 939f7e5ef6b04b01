/*
 * Builds the guidance window for a data file that cannot be read, along with the texts for it. The
 * window never calls the text routines: its creator passes the result of MissingDataReaders to
 * DataReaderGuidance and puts the text into lbTitle.
 */
#include "common/uDetailInfo.h"

#include "common/uCommon.h"
#include "platform/DesktopServices.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QUrl>
#include <QVBoxLayout>

TfrmDetailInfo::TfrmDetailInfo(QWidget* Owner)
    : QDialog(Owner, Qt::Tool), lbTitle(new QLabel(this)),
      btnDetail(new QPushButton(QString::fromUtf8("자료 확인사항"), this)),
      btnOk(new QPushButton(QString::fromUtf8("확인"), this))
{
  setWindowTitle(QString::fromUtf8("안내"));
  SetFormFont(this, QString::fromUtf8("맑은 고딕"), 9);
  resize(344, 171);
  lbTitle->setWordWrap(true);
  // The guidance names the user's files.
  lbTitle->setTextFormat(Qt::PlainText);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnDetail);
  buttons->addWidget(btnOk);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lbTitle, 1);
  layout->addLayout(buttons);
  connect(btnDetail, &QPushButton::clicked, this, &TfrmDetailInfo::btnDetailClick);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmDetailInfo::btnDetailClick()
{
  // The hint is read at each click, so the address may be set or changed after construction. An
  // empty or invalid address makes the click do nothing.
  const QUrl page(btnDetail->toolTip());
  if (page.isValid() && !page.isEmpty())
    DesktopServices().OpenUrl(page);
}

QStringList MissingDataReaders()
{
  QStringList missing;
  // This only asks whether Qt can find the driver; no database is opened.
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
    missing << QStringLiteral("the SQLite driver of Qt (package libqt6sql6-sqlite)");
  return missing;
}

QString ReadableDataFileKinds()
{
  return QStringLiteral("Data files are Vanta Mark data files (.sqlite), Microsoft Access files (.mdb, .accdb) and "
                        "Excel workbooks (.xlsx, .xls), which are read and converted on the first change.");
}

QString DataReaderGuidance(const QString& FileName, const QStringList& Missing)
{
  // The three texts are inserted in one pass, so a "%2" inside a file name stays as it is. Two
  // missing readers A and B read "A and B".
  return QStringLiteral("'%1' cannot be read: this installation lacks %2.\nPlease install what is missing and open "
                        "the file again.\n\n%3")
      .arg(QFileInfo(FileName).fileName(), Missing.join(QStringLiteral(" and ")), ReadableDataFileKinds());
}
