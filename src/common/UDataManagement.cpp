/*
 * Owns the program's database connections and the datasets on them, and opens, creates, converts
 * and rewrites the user's data files. The constructor only configures datasets and handlers; the
 * catalogue is opened by a separate call, which must come before the catalogue tables are read. A
 * data file is opened on one shared connection, converted through a second one when it lacks the
 * group and member tables, and then announced to the host, which shows its rows. Selection changes
 * travel through the handlers from group to members and from category to paper type to table list.
 */
#include "common/UDataManagement.h"

#include "common/KXCatalogueCopy.h"
#include "common/KXShellServices.h"
#include "common/KXUserDatabase.h"
#include "common/ReleaseBuild.h"
#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "common/uDetailInfo.h"
#include "platform/MessagePresenter.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/db/DbError.h"
#include "platform/db/JetSql.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XlsxWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>

TfrmDM* frmDM = nullptr;

namespace {

const QString CatalogueName = QStringLiteral("Quorvel.sqlite");
const QString DataHelpPagePath = QStringLiteral("/cs/cs_qna.html?board=qna&mode=read&id=2386&kw_name=&kw=&page=");

// canonicalFilePath() resolves links but is empty for a file that does not exist, as a newly
// chosen save name usually is; the absolute path stands in then.
QString CanonicalOrAbsolute(const QString& File)
{
  const QFileInfo info(File);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Where the package keeps its copy of a picture, as its data names it: "../"
// and the path below its root, the drive ("C:") and leading separators
// dropped, so "C:/pics/a.png" gives "../pics/a.png" and "a.png" gives
// "../a.png". Empty for a path that climbs above its folder.
QString PackageRelativePicturePath(const QString& Value)
{
  static const QRegularExpression root(QStringLiteral("^([A-Za-z]:)?/+"));
  // cleanPath() folds inner ".." parts before the test below, so "pics/../../a.png" becomes
  // "../a.png" and is refused, while "pics/b/../a.png" gives "../pics/a.png".
  QString below = QDir::cleanPath(PathFromStored(Value));
  below.remove(root);
  if (below.isEmpty() || below == QLatin1String("..") || below.startsWith(QLatin1String("../")))
    return {};
  return QStringLiteral("../") + below;
}

// A picture path that goes into a package as a relative one: naming an
// existing picture file, absolutely or from the working folder, and not yet
// relative to a package.
bool IsPackablePicturePath(const QString& Value)
{
  // Rewritten paths start with "..", so running over the same file a second time leaves them
  // alone.
  return !Value.isEmpty() && !Value.startsWith(QLatin1String("..")) && QFileInfo::exists(Value) &&
         IsKnownImageExt(QLatin1Char('.') + QFileInfo(Value).suffix()) && !PackageRelativePicturePath(Value).isEmpty();
}

} // namespace

TfrmDM::TfrmDM(TKXShellServices* Host)
    : NewTable(std::make_unique<TKXFieldList>()), FHost(Host), FProgramFolder(QCoreApplication::applicationDirPath())
{
  // quit() has no effect before the event loop runs; queued, it is carried out once the loop
  // starts, so a failure during start-up still ends the program.
  OnTerminate = [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); };
  SetUpDatasets();
}

TfrmDM::~TfrmDM()
{
  DataModuleDestroy();
}

void TfrmDM::SetUpDatasets()
{
  tbTA210.SetTableName(QStringLiteral("TA210"));
  tbTA210.SetIndexFieldNames(QStringLiteral("SORT_ORDR"));
  tbTA220.SetTableName(QStringLiteral("TA220"));
  tbTA220.SetIndexFieldNames(QStringLiteral("TABL_NOXX;SORT_ORDR"));
  // Ties the column rows to the current TA210 row: TA220 shows only those with the same TABL_NOXX.
  tbTA220.SetMasterSource(&tbTA210, QStringLiteral("TABL_NOXX"), QStringLiteral("TABL_NOXX"));
  tbAbout.SetTableName(QStringLiteral("About"));
  tbAbout.SetReadOnly(true);
  Q.SetSQL(QStringLiteral("select * from ta220 where tabl_noxx = :tabl_noxx"));
  qrTA310_2.SetSQL(QStringLiteral("select * from ta310 order by sort_ordr"));
  qrTA310_2.SetFilter(QStringLiteral("wizd_gubn=2"));
  qrTA310_2.SetFiltered(true);
  qrTA320_2.SetSQL(QStringLiteral("select * from TA320 order by sort_ordr"));
  // Only a starting value; dsTA310_2DataChange replaces this filter as soon as a TA310 row is
  // current.
  qrTA320_2.SetFilter(QStringLiteral("poom_noxx = 1"));
  qrTA320_2.SetFiltered(true);
  qrTA340.SetSQL(QStringLiteral("select * from ta340 order by sort_ordr"));
  qrZipCode.SetSQL(QStringLiteral("SELECT * FROM TAZIP WHERE DONG LIKE :dong ORDER BY DONG, BUNJI, HO"));
  qrZipCode.SetParamValue(QStringLiteral("dong"), QString::fromUtf8("중계%"));
  // The two calculated fields exist in no table; qrZipCodeCalcFields fills them for each record.
  qrZipCode.AddCalcField(QStringLiteral("cZIPCODE"), TFieldType::ftString, 7);
  qrZipCode.AddCalcField(QStringLiteral("cADDRESS"), TFieldType::ftString, 150);
  qrZipCode.OnCalcFields = [this] { qrZipCodeCalcFields(); };
  qrZipCode2.SetSQL(QStringLiteral("SELECT GU FROM TAZIP WHERE SI = :si GROUP BY GU"));
  qrZipCode2.SetParamValue(QStringLiteral("si"), QString::fromUtf8("서울"));

  tbGroup.SetTableName(QStringLiteral("GROUP_GB"));
  tbGroup.OnDataChange = [this] { dsGroupDataChange(); };
  tbGroup.BeforeDelete = [this] { return tbGroupBeforeDelete(); };
  tbMember.SetTableName(QStringLiteral("MEMBER"));
  tbMember.SetIndexFieldNames(QStringLiteral("MEMBER_SERIAL_NUM"));
  tbMember.OnNewRecord = [this] { tbMemberNewRecord(tbMember); };
  tbMember.BeforeDelete = [this] { return tbMemberBeforeDelete(); };
  // A second view of MEMBER with its own position and order, by group instead of by member number.
  // It shares the handlers, so new and deleted records are treated alike in both.
  tbDummy.SetTableName(QStringLiteral("MEMBER"));
  tbDummy.SetIndexFieldNames(QStringLiteral("GROUP_SERIAL_NUM"));
  tbDummy.OnNewRecord = [this] { tbMemberNewRecord(tbDummy); };
  tbDummy.BeforeDelete = [this] { return tbMemberBeforeDelete(); };
  tbQryMember.OnNewRecord = [this] { tbQryMemberNewRecord(); };
  tbQryMember.BeforeDelete = [this] { return tbMemberBeforeDelete(); };

  qrTA310_2.OnDataChange = [this] { dsTA310_2DataChange(); };
  qrTA320_2.OnDataChange = [this] { dsTA320_2DataChange(); };
}

QWidget* TfrmDM::MainWindow() const
{
  // Without a host the dialogs simply get no parent window.
  return FHost ? FHost->Window() : nullptr;
}

QStringList TfrmDM::CatalogueCandidates() const
{
  // DataModuleCreate picks these by position: the first is the working copy, the second the
  // catalogue installed later, the last the one beside the program. Changing the order changes
  // which file is opened.
  return {GetBaseDirectory(QStringLiteral("VantaMark9_ENG")) + CatalogueName,
          GetShellFolder(QStringLiteral("Personal")) + QStringLiteral("/Quorvel/VantaMark9/") + CatalogueName,
          QDir(FProgramFolder).filePath(QStringLiteral("Quorvel/VantaMark9/") + CatalogueName)};
}

void TfrmDM::DataModuleCreate()
{
  // A second call with the catalogue open does nothing.
  if (connQuorvel.Connected())
    return;
  const QStringList candidates = CatalogueCandidates();
  // The catalogue the program ships, or a newer one the launcher installed.
  const QString shipped = QFileInfo::exists(candidates.at(1)) ? candidates.at(1) : candidates.last();
  const QString path = TKXCatalogueCopy(candidates.first(), shipped).Choose();
  try {
    // The shipped catalogue goes through its own way of opening, because it may lie where the user
    // cannot write; any other path is opened as an ordinary database.
    if (path == shipped)
      TKXCatalogueCopy::OpenShipped(connQuorvel, path);
    else
      connQuorvel.Open(path);
  } catch (const EDatabaseError& error) {
    // Only the first line of the database's message is shown, the rest being cut off at the line
    // break.
    PresentMessage(nullptr, QStringLiteral("Error"),
                   QStringLiteral("Unable to connect '%1' file: %2\r\nPlease check and run again.")
                       .arg(QDir::toNativeSeparators(path), error.Message().section(QLatin1Char('\n'), 0, 0)),
                   TMessageIcon::Error, TMessageButtons::Ok);
    // The handler set by the constructor only queues the quit, so this returns to the caller with
    // the catalogue closed.
    if (OnTerminate)
      OnTerminate();
  }
}

void TfrmDM::DataModuleDestroy()
{
  NewTable.reset();
  // Datasets are closed before the connections they read from, as an open query must not outlive
  // its database. Add new datasets to this list.
  for (TDbDataset* dataset : {&tbTA210, &tbTA220, &tbAbout, &Q, &qrTA310_2, &qrTA320_2, &qrTA340, &qrZipCode,
                              &qrZipCode2, &qrTA400, &qrTA401, &tbGroup, &tbMember, &tbDummy, &tbQryMember})
    dataset->Close();
  connQuorvel.Close();
  connData1.Close();
  connData2.Close();
}

// Returns false only after the user has been told why, so callers need no message of their own. A
// missing file leaves ac as it was; every later failure comes after the previous file was closed.
bool TfrmDM::OpenADOConnection(TDbConnection& ac, const QString& fn)
{
  if (!QFileInfo::exists(fn)) {
    ShowCatalogMessage(30, MainWindow(), fn);
    return false;
  }
  ac.Close();
  try {
    ac.Open(fn);
    return true;
  } catch (const EDatabaseError& error) {
    switch (error.Kind()) {
    case TDbErrorKind::UnreadableFormat:
      // The reader's own text names the file and what is wrong with it, with
      // advice where there is some (a sheet too wide for a table).
      ErrorBox(error.Message());
      break;
    case TDbErrorKind::ReaderMissing: {
      // Where Windows would install a database engine, tell what is missing.
      TfrmDetailInfo guide(MainWindow());
      guide.lbTitle->setText(DataReaderGuidance(fn, MissingDataReaders()));
      guide.btnDetail->setToolTip(DownloadServerRoot() + DataHelpPagePath);
      guide.exec();
      break;
    }
    case TDbErrorKind::PasswordProtected:
    case TDbErrorKind::Locked:
      ErrorBox(PasswordProtectedFileMessage());
      break;
    default:
      ErrorBox(error.Message());
    }
    return false;
  }
}

// A table named GUBUN marks a simple data file; NewSimpleDataDB makes it for that purpose and its
// content is not looked at. A closed connection or a failed listing counts as not simple.
bool TfrmDM::GetDBMode()
{
  try {
    if (!connData1.Connected())
      return false;
    for (const QString& name : connData1.GetTableNames())
      if (name.trimmed() == QLatin1String("GUBUN"))
        return true;
  } catch (const EDatabaseError&) {
  }
  return false;
}

bool TfrmDM::isOldAddressDB(TDbConnection& ac, const QString&)
{
  // Either table missing is enough, so a spreadsheet or a foreign database is also sent to
  // conversion.
  return !(ac.TableExists(QStringLiteral("GROUP_GB")) && ac.TableExists(QStringLiteral("MEMBER")));
}

void TfrmDM::OpenDataDB(const QString& fn)
{
  OpenDataDBWith(fn, false);
}

void TfrmDM::OpenDataDBEtc(const QString& fn)
{
  OpenDataDBWith(fn, true);
}

void TfrmDM::OpenDataDBWith(const QString& fn, bool Etc)
{
  if (!OpenADOConnection(connData1, fn))
    return;
  if (isOldAddressDB(connData1, fn)) {
    // Only the answer 1 goes on to the conversion.
    if (ShowCatalogMessage(26, MainWindow()) != 1)
      return;
    if (!ConvertToAddressDB(fn, Etc ? QStringLiteral("Save data under a different name") : QStringLiteral("Save As..."),
                            Etc ? 27 : 68))
      return;
  } else if (FHost) {
    FHost->LinkDataFile(fn, FHost->MergeData().mstrDataMode);
  }
  // By now connData1 holds a file with the group and member tables: fn itself or its converted
  // copy. fn still names the original, which is why AfterDataOpened takes the file name from the
  // host instead.
  AfterDataOpened(fn, Etc);
}

// Expects connData1 to be open on fn. The source is only read: a new file is filled from it
// through connData2, and connData1 moves to the new file once it is complete. False means that the
// user cancelled or has been told of the failure, or that there is no host to ask for a name.
bool TfrmDM::ConvertToAddressDB(const QString& fn, const QString& SaveTitle, int SameFileMessage)
{
  if (!FHost)
    return false;
  const QFileInfo source(fn);
  // The proposal never equals the source: "list.sqlite" leads to "new_list.sqlite" in the same
  // folder, and other files get a name ending in ".sqlite".
  const QString proposed = source.suffix().compare(QLatin1String("sqlite"), Qt::CaseInsensitive) != 0
                               ? source.dir().filePath(GetFileTitle(fn) + QStringLiteral(".sqlite"))
                               : source.dir().filePath(QStringLiteral("new_") + source.fileName());
  const QString target = FHost->AskSaveFileName(SaveTitle, QStringLiteral("Vanta Mark Data Files(*.sqlite)|*.sqlite"),
                                                QStringLiteral("sqlite"), FHost->KXDataDir(), proposed);
  if (target.isEmpty())
    return false;
  // Compared by real path, so a link or another spelling of the source is recognised. This has to
  // precede the removal below, which would otherwise delete the records about to be copied.
  if (CanonicalOrAbsolute(target) == CanonicalOrAbsolute(fn)) {
    ShowCatalogMessage(SameFileMessage, MainWindow());
    return false;
  }
  if (QFileInfo::exists(target)) {
    if (ShowCatalogMessage(18, MainWindow(), QFileInfo(target).fileName()) != 1)
      return false;
    QFile::remove(target);
  }
  try {
    // A zero-length file is a valid empty SQLite database, so connData2 can open it and the tables
    // are made inside.
    QFile(target).open(QIODevice::WriteOnly);
    connData2.Open(target);
    CreateConvertDB(connData1, connData2);
    CopyRecords(connData1, connData2);
  } catch (const EDatabaseError& error) {
    // A half-made data file would look like a good one the next time.
    connData2.Close();
    // Possible only after the connection is closed, since Windows does not remove a file that is
    // still open.
    QFile::remove(target);
    ErrorBox(error.Message());
    return false;
  }
  // Releases the new file, with all its records written, before connData1 opens it.
  connData2.Close();
  if (!OpenADOConnection(connData1, target))
    return false;
  FHost->LinkDataFile(target, FHost->MergeData().mstrDataMode);
  return true;
}

// The records of the source's first table become the members of one group
// named after that table.
void TfrmDM::CopyRecords(TDbConnection& From, TDbConnection& To)
{
  const QString table = From.GetTableNames().value(0);
  if (table.isEmpty())
    return;
  // The group has to exist before any member, because MEMBER.GROUP_SERIAL_NUM may not be null and
  // refers to it.
  To.Execute(QStringLiteral("INSERT INTO GROUP_GB (GROUP_NAME) VALUES (:name)"), {{QStringLiteral("name"), table}});
  // The table was just made and holds this one row, so the highest number is the new group's.
  const qint64 group = [&To] {
    QSqlQuery query = To.Select(QStringLiteral("SELECT max(GROUP_SERIAL_NUM) FROM GROUP_GB"));
    query.next();
    return query.value(0).toLongLong();
  }();
  TDbDataset source(&From);
  source.SetTableName(table);
  source.Open();
  TDbDataset members(&To);
  members.SetTableName(QStringLiteral("MEMBER"));
  members.Open();
  // The same names as in GetConnectionToSQL, which made the columns: a source column "SelectRow"
  // was created as "SelectRow_" and is filled under that name here. A change to one list must be
  // made in the other, or the column's values are silently left out.
  static const QStringList reserved{"SelectRow", "GROUP_SERIAL_NUM", "MEMBER_SERIAL_NUM"};
  // One transaction for all rows; without it SQLite would write each row to disk as a transaction
  // of its own. If a row throws, nothing is committed and the caller removes the file.
  To.Database().transaction();
  for (source.First(); !source.Eof(); source.Next()) {
    members.Append();
    // This local dataset has none of the form's handlers, so the group must be set by hand.
    // MEMBER_SERIAL_NUM and SelectRow are left to the table's own numbering and default.
    members.FieldByName(QStringLiteral("GROUP_SERIAL_NUM")).SetValue(group);
    for (int i = 0; i < source.FieldCount(); ++i) {
      const QString name = source.FieldDef(i).Name;
      const QString target = reserved.contains(name) ? name + QLatin1Char('_') : name;
      if (const auto field = members.FindField(target))
        field->SetValue(source.Fields(i).Value());
    }
    members.Post();
  }
  To.Database().commit();
}

void TfrmDM::AfterDataOpened(const QString&, bool Etc)
{
  if (!FHost)
    return;
  // The name stays and only the mode changes, to DM_DATA.
  FHost->LinkDataFile(FHost->MergeData().mstrCurrentMDBFile, QStringLiteral("DM_DATA"));
  const bool simple = GetDBMode();
  FHost->UseSimpleData(simple);
  // Rows are chosen anew in two cases: a grouped file opened through OpenDataDBEtc, and a simple
  // file opened through OpenDataDB while the exit state is 1. The other combinations keep the
  // present choice.
  if (Etc && !simple) {
    FHost->LeaveDataWindows(true);
    FHost->ChooseDataRows(2, tbMember.IndexFieldNames());
  } else if (!Etc && simple && FHost->MergeData().mnDataFormExitState == 1) {
    FHost->ChooseDataRows(FHost->MergeData().mnCurrentSelectMode, tbMember.IndexFieldNames());
  }
  if (FHost->MergeData().mnDataFormExitState == 1)
    FHost->OpenActiveMember(FHost->MergeData().mnCurrentSelectMode, -1, FHost->MergeData().mstrCurrentIndexField,
                            QString());
}

void TfrmDM::ExecDBCommand(TDbConnection& ac, const QString& cmd)
{
  ac.Execute(cmd);
}

QString TfrmDM::GetAboutItem(const QString& item)
{
  // Opened on first use and left open for later questions; an unknown item gives an empty text.
  if (!tbAbout.Active())
    tbAbout.Open();
  return tbAbout.Locate(QStringLiteral("ITEM"), item) ? tbAbout.FieldByName(QStringLiteral("DESCRIPTION")).AsString()
                                                      : QString();
}

void TfrmDM::CreateRecentDataTable()
{
  // The table lives in the user's own database, made with it.
  TKXUserDatabase::Tables();
}

TUpdateLocations TfrmDM::UpdateLocations() const
{
  // The first folder must remain the one CatalogueCandidates names second, where a later catalogue
  // is looked for.
  return {QDir(GetShellFolder(QStringLiteral("Personal"))).filePath(QStringLiteral("Quorvel/VantaMark9")),
          DownloadServerRoot(), UpdatePublicKey(), FProgramFolder, BuiltInReleaseFloor()};
}

TUpdateCheckResult TfrmDM::UpdateChkeck()
{
  return TUpdateCheck(UpdateLocations()).Run();
}

QString TfrmDM::HelpVideoPassword()
{
  TRegistry registry;
  if (registry.OpenKeyReadOnly(QStringLiteral("\\Software\\Quorvel\\Vanta Mark9_ENG")) &&
      registry.ValueExists(QStringLiteral("HelpVideoPassword")))
    return registry.ReadString(QStringLiteral("HelpVideoPassword"));
  return QStringLiteral("palovisterom");
}

// --- event handlers -------------------------------------------------------

void TfrmDM::dsGroupDataChange()
{
  if (!tbGroup.Active() || !tbMember.Active())
    return;
  const TDbField group = tbGroup.FieldByName(QStringLiteral("GROUP_SERIAL_NUM"));
  // A group without a number yet, such as one just being added, cannot be filtered by, so all
  // members are shown.
  if (group.IsNull()) {
    tbMember.SetFiltered(false);
    return;
  }
  tbMember.SetFilter(QStringLiteral("GROUP_SERIAL_NUM=") + group.AsString());
  tbMember.SetFiltered(true);
}

// Puts a new member into the current group. With tbGroup closed the group stays null, which the
// MEMBER table does not accept, so the caller has to set it before posting.
void TfrmDM::tbMemberNewRecord(TDbDataset& DataSet)
{
  DataSet.FieldByName(QStringLiteral("GROUP_SERIAL_NUM"))
      .SetValue(tbGroup.Active() ? tbGroup.FieldByName(QStringLiteral("GROUP_SERIAL_NUM")).Value() : QVariant());
  DataSet.FieldByName(QStringLiteral("SelectRow")).SetValue(false);
}

bool TfrmDM::tbMemberBeforeDelete()
{
  return ShowCatalogMessage(28, nullptr) == 1;
}

bool TfrmDM::tbGroupBeforeDelete()
{
  // False for the only group left, so that members always have a group to belong to.
  return tbGroup.RecordCount() != 1;
}

void TfrmDM::tbQryMemberNewRecord()
{
  // FindField, because the query's columns vary and SelectRow may be absent; FieldByName is for
  // columns that must be there.
  if (const auto field = tbQryMember.FindField(QStringLiteral("SelectRow")))
    field->SetValue(false);
}

void TfrmDM::dsTA310_2DataChange()
{
  if (!qrTA310_2.Active() || qrTA310_2.IsEmpty())
    return;
  const TDbField poom = qrTA310_2.FieldByName(QStringLiteral("POOM_NOXX"));
  // A null would leave the filter without a right-hand side, so a number takes its place. The new
  // filter decides the current TA320 row, from which dsTA320_2DataChange then filters TA210.
  qrTA320_2.SetFilter(QStringLiteral("POOM_NOXX = ") + (poom.IsNull() ? QStringLiteral("9999") : poom.AsString()));
}

// Rebuilds the table list for the chosen type. The old NewTable is destroyed here, so no pointer
// to it or its fields may be kept across a change of selection.
void TfrmDM::dsTA320_2DataChange()
{
  NewTable = std::make_unique<TKXFieldList>();
  tbTA210.Close();
  tbTA220.Close();
  tbTA220.Open();
  const QVariant typeCode = qrTA320_2.Active() && !qrTA320_2.IsEmpty()
                                ? qrTA320_2.FieldByName(QStringLiteral("TYPE_CODE")).Value()
                                : QVariant();
  // Type -1 stands for every table. A missing row or a null type converts to 0 and therefore
  // filters on TYPE_CODE=0 instead of showing everything.
  if (typeCode.toLongLong() == -1) {
    tbTA210.SetFiltered(false);
  } else {
    tbTA210.SetFilter(QStringLiteral("TYPE_CODE=") + QString::number(typeCode.toLongLong()));
    tbTA210.SetFiltered(true);
  }
  // Reopened last, with the new filter in place, so that TA220 follows the first matching table.
  tbTA210.Open();
}

void TfrmDM::qrZipCodeCalcFields()
{
  auto text = [this](const char* name) { return qrZipCode.FieldByName(QLatin1String(name)).AsString(); };
  qrZipCode.FieldByName(QStringLiteral("cZIPCODE")).SetValue(text("NEW_ZIPCODE"));
  // The five parts are joined by single spaces whether filled or not; an empty HO leaves a space
  // at the end.
  qrZipCode.FieldByName(QStringLiteral("cADDRESS"))
      .SetValue(text("SI") + QLatin1Char(' ') + text("GU") + QLatin1Char(' ') + text("DONG") + QLatin1Char(' ') +
                text("BUNJI") + QLatin1Char(' ') + text("HO"));
}

// --- data files -----------------------------------------------------------

namespace {

// These statements use Access's column types, such as AUTOINCREMENT and LOGICAL, as do the column
// lists built further down.
const QString GroupTableSQL =
    QStringLiteral("CREATE TABLE GROUP_GB (GROUP_SERIAL_NUM   AUTOINCREMENT PRIMARY KEY,GROUP_NAME       VARCHAR(30))");
// Left open on purpose: it ends in a comma, and CreateAddressTables adds the data columns and the
// closing bracket. The added columns may therefore not be empty.
const QString MemberTableSQL = QStringLiteral(
    "CREATE TABLE MEMBER (SelectRow           LOGICAL DEFAULT FALSE,MEMBER_SERIAL_NUM   AUTOINCREMENT PRIMARY "
    "KEY,GROUP_SERIAL_NUM   LONG NOT NULL REFERENCES GROUP_GB(GROUP_SERIAL_NUM),");
const QString MemberIndexSQL = QStringLiteral("CREATE INDEX A ON MEMBER(GROUP_SERIAL_NUM)");
const QString TemplateName = QStringLiteral("empty.sqlite");

} // namespace

// Call it once the tables exist, since the host may read the new file's members at once.
// CopyIndexFields also makes the host choose the rows anew in tbMember's order; simple files go
// without that.
void TfrmDM::RecordNewDataFile(const QString& fn, bool CopyIndexFields)
{
  if (!FHost)
    return;
  FHost->LinkDataFile(fn, QStringLiteral("DM_DATA"));
  if (FHost->MergeData().mnDataFormExitState != 1)
    return;
  if (CopyIndexFields)
    FHost->ChooseDataRows(FHost->MergeData().mnCurrentSelectMode, tbMember.IndexFieldNames());
  FHost->OpenActiveMember(FHost->MergeData().mnCurrentSelectMode, -1, FHost->MergeData().mstrCurrentIndexField,
                          QString());
}

// Copies the first template found, looking in the base folder before the KX9 folder, and reports
// whether fn exists afterwards. Without a host both folders are skipped.
bool TfrmDM::CreateEmptyDB(const QString& fn)
{
  const QStringList folders = FHost ? QStringList{FHost->KXBaseDir(), FHost->KX9Dir()} : QStringList();
  for (const QString& folder : folders) {
    const QString source = QDir(folder).filePath(TemplateName);
    if (!folder.isEmpty() && QFileInfo::exists(source)) {
      ShellCopyFiles(source, fn, false);
      return QFileInfo::exists(fn);
    }
  }
  // Without a template a new SQLite data file starts as an empty file.
  QFile file(fn);
  // Truncate empties a file that already has this name, so its former tables are gone.
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && QFileInfo::exists(fn);
}

// Makes a flat file: one table named by the caller, with its own key and SelectRow, and no groups.
// fl must hold at least one field, because a comma already precedes its columns.
bool TfrmDM::NewDataDB(const QString& fn, const TKXFieldList& fl, const QString& Table)
{
  try {
    if (!CreateEmptyDB(fn) || !OpenADOConnection(connData1, fn))
      return false;
    // The table name comes from the caller and is quoted, so spaces or reserved words in it do not
    // break the statement.
    ExecDBCommand(connData1, QStringLiteral("CREATE TABLE ") + TJetSql::QuoteName(Table) +
                                 QStringLiteral(" ( IMPORTANDINDEX  AUTOINCREMENT PRIMARY KEY,") +
                                 QStringLiteral("SelectRow LOGICAL DEFAULT FALSE,") + FieldListToSQL(&fl) +
                                 QStringLiteral(")"));
  } catch (const EKXError&) {
    return false;
  }
  RecordNewDataFile(fn, true);
  return true;
}

bool TfrmDM::NewDataDB(const QString& fn, const TKXFieldList& fl)
{
  try {
    if (!CreateEmptyDB(fn) || !OpenADOConnection(connData1, fn))
      return false;
    // This overload makes the group and member tables instead of a flat one, so the file later
    // passes isOldAddressDB without conversion.
    CreateAddressTables(connData1, FieldListToSQL(&fl));
  } catch (const EKXError&) {
    return false;
  }
  RecordNewDataFile(fn, true);
  return true;
}

bool TfrmDM::NewSimpleDataDB(const QString& fn, const TKXFieldList& fl)
{
  try {
    if (!CreateEmptyDB(fn) || !OpenADOConnection(connData1, fn))
      return false;
    // The table stays empty; its name alone makes GetDBMode report a simple file.
    ExecDBCommand(connData1, QStringLiteral("CREATE TABLE GUBUN (GUBUN          VARCHAR(30))"));
    CreateAddressTables(connData1, FieldListToSQL(&fl));
  } catch (const EKXError&) {
    return false;
  }
  RecordNewDataFile(fn, false);
  return true;
}

void TfrmDM::CreateAddressTables(TDbConnection& ac, const QString& MemberColumns)
{
  // The order follows the references: MEMBER refers to GROUP_GB, and the index needs MEMBER.
  ExecDBCommand(ac, GroupTableSQL);
  ExecDBCommand(ac, MemberTableSQL + MemberColumns + QLatin1Char(')'));
  ExecDBCommand(ac, MemberIndexSQL);
}

void TfrmDM::CreateDefaultAddressDB(TDbConnection& ac)
{
  // BASIC_ADDRBOOK must be listed in TA210: an unknown name gives no columns, and the MEMBER
  // statement would end in a comma.
  CreateAddressTables(ac, GetCreateTableSQL(QStringLiteral("BASIC_ADDRBOOK")));
}

QString TfrmDM::GetCreateTableSQL(const QString& tn)
{
  if (!tbTA210.Active())
    tbTA210.Open();
  if (!tbTA210.Locate(QStringLiteral("TABL_NAME"), tn))
    return {};
  // Replaces the statement the constructor gave Q, and it stays replaced afterwards; a later user
  // of Q must set its own.
  Q.SetSQL(QStringLiteral("SELECT * FROM TA220 WHERE TABL_NOXX = :tabl_noxx ORDER BY SORT_ORDR"));
  Q.SetParamValue(QStringLiteral("tabl_noxx"), tbTA210.FieldByName(QStringLiteral("TABL_NOXX")).Value());
  Q.Open();
  QStringList columns;
  for (Q.First(); !Q.Eof(); Q.Next()) {
    const QString type = Q.FieldByName(QStringLiteral("DATA_TYPE")).AsString();
    // Only VARCHAR takes its length from FILD_SIZE: a size of 30 gives VARCHAR(30). Other types
    // are used exactly as the catalogue names them.
    columns << TJetSql::QuoteName(Q.FieldByName(QStringLiteral("FILD_NAME")).AsString()) + QLatin1Char(' ') +
                   (type == QLatin1String("VARCHAR")
                        ? QStringLiteral("VARCHAR(%1)").arg(Q.FieldByName(QStringLiteral("FILD_SIZE")).AsInteger())
                        : type);
  }
  Q.Close();
  return columns.join(QLatin1String(", "));
}

void TfrmDM::CreateConvertDB(TDbConnection& FromAc, TDbConnection& ac)
{
  CreateAddressTables(ac, GetConnectionToSQL(FromAc));
}

// Describes the columns of the file's first table, the same one CopyRecords reads. Throwing on a
// file without tables lets ConvertToAddressDB remove the unfinished target and show the message.
QString TfrmDM::GetConnectionToSQL(TDbConnection& ac)
{
  const QString table = ac.GetTableNames().value(0);
  if (table.isEmpty())
    throw EDatabaseError(TDbErrorKind::NoSuchTable, QStringLiteral("The data file holds no table."));
  // MEMBER has columns of these names already, so a source column of the same name gets an
  // underscore; CopyRecords has to use the same list.
  static const QStringList reserved{"SelectRow", "GROUP_SERIAL_NUM", "MEMBER_SERIAL_NUM"};
  QStringList columns;
  for (const TDbColumnInfo& column : ac.Columns(table)) {
    const QString type = GetFieldTypeToAccessType(column.DataType, column.Size);
    // A column whose type has no Access counterpart keeps its values as text.
    columns << TJetSql::QuoteName(reserved.contains(column.Name) ? column.Name + QLatin1Char('_') : column.Name) +
                   QLatin1Char(' ') + (type.isEmpty() ? QStringLiteral("MEMO") : type);
  }
  return columns.join(QLatin1String(", "));
}

bool TfrmDM::ModifyDB(const TKXFieldList& flAdd, const TKXFieldList& flDrop)
{
  // Remembered before the table changes, because reopening the members loses the current record;
  // -1 is passed on when there was none.
  const QVariant group = tbMember.Active() && !tbMember.IsEmpty()
                             ? tbMember.FieldByName(QStringLiteral("GROUP_SERIAL_NUM")).Value()
                             : QVariant();
  if (flAdd.Count() > 0) {
    ExecDBCommand(connData1, QStringLiteral("ALTER TABLE MEMBER ADD ") + FieldListToSQL(&flAdd));
    // Rows that were there before hold null in a new column, so the repeat count is set to 1 for
    // them.
    if (flAdd.IndexOf(QStringLiteral("NUM_OF_REPEAT")) >= 0)
      ExecDBCommand(connData1, QStringLiteral("update MEMBER set NUM_OF_REPEAT = 1 where NUM_OF_REPEAT is null"));
  }
  if (flDrop.Count() > 0)
    ExecDBCommand(connData1, QStringLiteral("ALTER TABLE MEMBER DROP ") + FieldListToSQL2(&flDrop));
  // The open datasets still have the old columns; reopening the members makes the change visible
  // and returns to the remembered group.
  if ((flAdd.Count() > 0 || flDrop.Count() > 0) && FHost)
    FHost->OpenActiveMember(FHost->MergeData().mnCurrentSelectMode, group.isNull() ? -1 : group.toInt(),
                            FHost->MergeData().mstrCurrentIndexField, QString());
  return true;
}

// Prepares a data file for a package in one of two ways: it clears the row selection, or makes
// picture paths relative to the package. Any other mode, and a file type other than the three
// below, leaves the file untouched. Database errors are not caught here, unlike in
// SaveModifyExcel, so the caller must handle them.
void TfrmDM::SaveModifyMDB(const QString& AstrMode, const QString& AstrDBFile, const QStringList& AslFieldList,
                           bool AbisSelData, const QString& AstrTableName)
{
  const QString mode = AstrMode.toUpper();
  const QString ext = QLatin1Char('.') + QFileInfo(AstrDBFile).suffix().toUpper();
  if (ext != QLatin1String(".MDB") && ext != QLatin1String(".ACCDB") && ext != QLatin1String(".SQLITE"))
    return;
  const bool clearSelection = mode == QLatin1String("SELECTED_ROWS_CHECK_MDB") && !AbisSelData;
  const bool relativePictures = mode == QLatin1String("SAVE_IMAGEFIELD_INFO_MDB") && !AslFieldList.isEmpty();
  if (!clearSelection && !relativePictures)
    return;
  // A genuine Access file is never written; its copy goes into the package as it is.
  if (DetectDbFileKind(AstrDBFile) == TDbFileKind::Access)
    return;

  TDbConnection connection;
  connection.Open(AstrDBFile);
  const QStringList tables = connection.GetTableNames();
  // A table name that is not in the file falls back to the first table.
  const QString table = tables.contains(AstrTableName) ? AstrTableName : tables.value(0);
  if (table.isEmpty())
    return;
  const QString quotedTable = TJetSql::QuoteName(table);
  TDbDataset records(&connection);
  records.SetTableName(table);
  records.Open();

  if (clearSelection) {
    // A table without SelectRow has no selection to clear. In Access's convention -1 is the value
    // for true.
    if (records.FindField(QStringLiteral("SelectRow")))
      connection.Execute(QStringLiteral(" UPDATE ") + quotedTable +
                         QStringLiteral(" SET SelectRow =0  WHERE SelectRow =-1 "));
    return;
  }
  if (records.IsEmpty())
    return;
  for (const QString& fieldName : AslFieldList) {
    const auto field = records.FindField(fieldName);
    // A listed field that this table lacks is passed over and the others are still handled.
    if (!field)
      continue;
    const QString column = TJetSql::QuoteName(field->FieldName());
    for (records.First(); !records.Eof(); records.Next()) {
      const QString value = field->DisplayText();
      if (!IsPackablePicturePath(value))
        continue;
      // Changes every row with this value at once, so a picture used by ten records needs one
      // statement. When a later row still shows the old value, its update finds nothing more to
      // change. Binding the values keeps quotes in file names from breaking the SQL.
      connection.Execute(QStringLiteral(" UPDATE ") + quotedTable + QStringLiteral(" SET ") + column +
                             QStringLiteral(" = :new WHERE ") + column + QStringLiteral(" = :old"),
                         {{QStringLiteral("new"), PackageRelativePicturePath(value)}, {QStringLiteral("old"), value}});
    }
  }
}

namespace {

// Rewrites the picture paths of the named fields; a field is handled on the
// first worksheet whose first row holds it. True when a cell changed.
bool RewritePicturePaths(TWorkbook& Book, const QStringList& FieldNames)
{
  QStringList handled;
  bool changed = false;
  for (TWorksheet& sheet : Book.Sheets)
    for (const QString& field : FieldNames) {
      // A field found on an earlier sheet is finished; a column of the same name on a later sheet
      // keeps its paths.
      if (handled.contains(field))
        continue;
      int column = -1;
      for (int c = 0; c < sheet.ColumnCount() && column < 0; ++c) {
        // Names are compared exactly, case included, and the leftmost matching column is taken.
        const QString header = CellText(sheet.Cell(0, c));
        if (!header.isEmpty() && header == field)
          column = c;
      }
      if (column < 0)
        continue;
      handled << field;
      // Starts at the header row, whose cell is passed over by the comparison with the field name
      // below.
      for (int row = 0; row < sheet.RowCount(); ++row) {
        const QVariant cell = sheet.Cell(row, column);
        // Numbers, dates and empty cells cannot be paths and keep their type.
        if (cell.typeId() != QMetaType::QString)
          continue;
        const QString value = cell.toString();
        if (value != field && IsPackablePicturePath(value)) {
          sheet.SetCell(row, column, PackageRelativePicturePath(value));
          changed = true;
        }
      }
    }
  return changed;
}

// Where an .xls workbook's rewritten copy goes: beside it as .xlsx, numbered
// when that name is taken.
QString XlsxBeside(const QString& XlsFile)
{
  const QFileInfo source(XlsFile);
  // completeBaseName() drops only the last suffix: "a.b.xls" gives "a.b.xlsx", and "a.b (2).xlsx"
  // when that is taken.
  QString target = source.dir().filePath(source.completeBaseName() + QStringLiteral(".xlsx"));
  for (int n = 2; QFileInfo::exists(target); ++n)
    target = source.dir().filePath(QStringLiteral("%1 (%2).xlsx").arg(source.completeBaseName()).arg(n));
  return target;
}

} // namespace

// Returns the file that now holds the relative paths: the given one for .xlsx, a new one beside it
// otherwise. Empty means that nothing was written because no cell needed a change, or that the
// user has been told of an error. The caller has to go on with the returned name, which may differ
// from the one it passed.
QString TfrmDM::SaveModifyExcel(const QString& AstrDBFile, const QStringList& AslFieldList)
{
  if (AstrDBFile.isEmpty() || AslFieldList.isEmpty())
    return {};
  try {
    const TWorkbookFormat format = DetectWorkbookFormat(AstrDBFile);
    TWorkbook book = LoadWorkbook(AstrDBFile);
    // The paths are changed in memory only; without a change no file is written and no copy is
    // made.
    if (!RewritePicturePaths(book, AslFieldList))
      return {};
    if (format == TWorkbookFormat::Xlsx) {
      // Overwriting is possible because the workbook was loaded completely before.
      WriteXlsxWorkbook(book, AstrDBFile);
      return AstrDBFile;
    }
    const QString target = XlsxBeside(AstrDBFile);
    WriteXlsxWorkbook(book, target);
    InfoBox(QStringLiteral("'%1' is an Excel 97-2003 workbook, which can only be read.\r\nIts picture paths were "
                           "saved into the Excel workbook '%2' beside it; the original file stays unchanged.")
                .arg(QFileInfo(AstrDBFile).fileName(), QFileInfo(target).fileName()));
    return target;
  } catch (const EWorkbookError& error) {
    ErrorBox(error.Message());
    return {};
  }
}
