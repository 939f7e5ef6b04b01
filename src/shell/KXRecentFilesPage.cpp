/*
 * Builds the backstage's Open page and keeps its list of design files, and the stock page's list
 * of recent stocks, in line with the user's tables. An addition or a clearing goes to the tables
 * through TKXRecentLists, and then the list on screen is refreshed. Rows are read and written
 * inside Kept, which turns a database error into a notice, and only while the database is
 * connected. The stock page must already exist at construction, since its clearing callback is set
 * there.
 */
#include "shell/KXRecentFilesPage.h"

#include "common/KXUserDatabase.h"
#include "common/UDataManagement.h"
#include "platform/db/DbError.h"
#include "shell/KXRecentLists.h"
#include "shell/uSelectSheet.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The recent lists are a convenience: a database error in them is told once
// and never fails the Save, Open or stock choice that asked for them.
template <typename TWork> void Kept(TWork&& Work)
{
  // Only EDatabaseError stops here; another exception goes on to the caller. Work is left at the
  // statement that failed, and the caller carries on after Kept.
  try {
    Work();
  } catch (const EDatabaseError& Error) {
    TKXUserDatabase::Lost(Error.Message());
  }
}

} // namespace

TKXRecentFilesPage::TKXRecentFilesPage(TKXRecentFilesHost& Host, QTabWidget* Backstage, QObject* Parent)
    : QObject(Parent), FHost(Host)
{
  auto* Page = new QWidget;
  Page->setObjectName(QStringLiteral("bvsOpen"));
  auto* Column = new QVBoxLayout(Page);
  auto* Open = new QPushButton(QStringLiteral("Open"), Page);
  Open->setObjectName(QStringLiteral("btnBVFileOpen"));
  Column->addWidget(Open, 0, Qt::AlignLeft);
  FRecentFiles = new QListWidget(Page);
  FRecentFiles->setObjectName(QStringLiteral("bvgcOpenLatelyFile"));
  Column->addWidget(FRecentFiles, 1);
  FClear = new QPushButton(QStringLiteral("Initialize"), Page);
  FClear->setObjectName(QStringLiteral("btnRecentFileClear"));
  FClear->setEnabled(false);
  Column->addWidget(FClear, 0, Qt::AlignLeft);
  Backstage->insertTab(0, Page, QStringLiteral("Open"));
  connect(Open, &QPushButton::clicked, this, [this] { FHost.btnFileOpenClick(); });
  connect(FClear, &QPushButton::clicked, this, &TKXRecentFilesPage::btnRecentFileClearClick);
  connect(FRecentFiles, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* Item) { FHost.RecentOpenQuorvelFile(Item->data(Qt::UserRole).toString()); });
  FHost.SelectSheet()->OnClearRecentLabels = [this] { btnRecentLabelClearClick(); };
}

void TKXRecentFilesPage::AddDesignFile(const QString& FileName)
{
  if (FileName.isEmpty() || frmDM == nullptr || !frmDM->connQuorvel.Connected())
    return;
  Kept([&] { TKXRecentLists(TKXUserDatabase::Tables()).AddDesignFile(FileName, QDateTime::currentDateTime()); });
  ShowRecentFiles();
}

// The list is emptied first, so without a connection, or when the rows cannot be read, it stays
// empty and the clear button goes off.
void TKXRecentFilesPage::ShowRecentFiles()
{
  FRecentFiles->clear();
  if (frmDM != nullptr && frmDM->connQuorvel.Connected())
    Kept([this] { FillRecentFiles(); });
  // Emptying an empty list would do nothing.
  FClear->setEnabled(FRecentFiles->count() > 0);
}

void TKXRecentFilesPage::FillRecentFiles()
{
  for (const TKXRecentFile& Row : TKXRecentLists(TKXUserDatabase::Tables()).DesignFiles()) {
    // Two designs of one name in different folders must look different, and
    // the date is when the file was last written, not when it was last opened.
    const QFileInfo File(Row.FilePath);
    // A file that is gone or out of reach stays in the list, with the date its row holds.
    const QDateTime Saved = File.exists() ? File.lastModified() : Row.RegiDate;
    auto* Item = new QListWidgetItem(QStringLiteral("File name : ") + Row.FileName + QStringLiteral("   Save date : ") +
                                         QLocale().toString(Saved, QLocale::ShortFormat) + QLatin1Char('\n') +
                                         QDir::toNativeSeparators(File.absolutePath()),
                                     FRecentFiles);
    // The path goes along as the table has it, for the double click hands it to the host; the text
    // above is only for reading.
    Item->setData(Qt::UserRole, Row.FilePath);
    Item->setToolTip(Row.FilePath);
  }
}

void TKXRecentFilesPage::AddLabelStock()
{
  if (frmDM == nullptr || !frmDM->connQuorvel.Connected() || !FHost.SelectSheet()->HasCurrentStock())
    return;
  Kept([this] {
    TKXRecentLists(TKXUserDatabase::Tables())
        .AddLabelStock(FHost.SelectSheet()->CurrentCompName(), FHost.SelectSheet()->CurrentTypeName(),
                       FHost.SelectSheet()->CurrentLablName(), QDateTime::currentDateTime());
  });
  // Reads both lists again, so the stock page shows the new or renewed stock at its place by date.
  Load();
}

void TKXRecentFilesPage::Load()
{
  if (frmDM == nullptr || !frmDM->connQuorvel.Connected())
    return;
  const TKXRecentLists Lists(TKXUserDatabase::Tables());
  // Without the table both lists stay as they are on screen.
  if (!Lists.Available())
    return;
  QList<QStringList> Stocks;
  Kept([&] {
    for (const TKXRecentStock& Row : Lists.LabelStocks())
      Stocks << QStringList{Row.Comp, Row.Type, Row.Code};
  });
  // If the read failed, Stocks is still empty and the stock page lists none; the design files are
  // then tried on their own.
  FHost.SelectSheet()->SetRecentLabels(Stocks);
  ShowRecentFiles();
}

void TKXRecentFilesPage::btnRecentFileClearClick()
{
  if (frmDM != nullptr && frmDM->connQuorvel.Connected())
    Kept([] { TKXRecentLists(TKXUserDatabase::Tables()).ClearDesignFiles(); });
  // Read again rather than just emptied: if the deletion failed, the rows still in the table show
  // again.
  ShowRecentFiles();
}

void TKXRecentFilesPage::btnRecentLabelClearClick()
{
  if (frmDM != nullptr && frmDM->connQuorvel.Connected())
    Kept([] { TKXRecentLists(TKXUserDatabase::Tables()).ClearLabelStocks(); });
  FHost.SelectSheet()->SetRecentLabels({});
}
