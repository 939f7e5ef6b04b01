/*
 * Runs outside programs whose results the tests compare with. The presence checks only answer yes
 * or no, while a failing script is recorded as a test failure and a failing PDF rendering gives
 * just a null image. Both Python functions use the same fixed interpreter, so a module found by
 * the check is there for the script.
 */
#include "support/Oracles.h"

#include "support/TestEnvironment.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Debian's interpreter, with the modules its packages install, whatever
// other Python comes first on the search path.
const QString DebianPython = QStringLiteral("/usr/bin/python3");

} // namespace

bool MissingOracleFails()
{
  // Only its presence counts, so even CI=0 makes a missing oracle fail.
  return qEnvironmentVariableIsSet("CI");
}

bool ProgramInstalled(const QString& Name)
{
  return !QStandardPaths::findExecutable(Name).isEmpty();
}

bool PythonModulesInstalled(const QStringList& Modules)
{
  QProcess python;
  // One import statement names them all, such as "import xlrd,openpyxl", so a single missing
  // module makes the exit code nonzero.
  python.start(DebianPython, {QStringLiteral("-c"), QStringLiteral("import ") + Modules.join(QLatin1Char(','))});
  return python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

QString RunPythonOracle(const QString& Script, const QStringList& Arguments)
{
  QProcess python;
  python.start(DebianPython, QStringList{TestDataPath(Script)} + Arguments);
  const bool finished = python.waitForFinished(120000);
  const QByteArray output = python.readAllStandardOutput();
  if (!finished || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
    ADD_FAILURE() << Script.toStdString() << " failed: " << python.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(output);
}

QImage PdfPageImage(const QString& Pdf, double Ppi)
{
  QTemporaryDir Folder;
  const QString Prefix = Folder.filePath(QStringLiteral("page"));
  // With -singlefile the output is exactly Prefix plus ".png", without a page number, which the
  // load below relies on.
  const int Exit = QProcess::execute(QStringLiteral("pdftoppm"),
                                     {QStringLiteral("-r"), QString::number(Ppi, 'f', 4), QStringLiteral("-singlefile"),
                                      QStringLiteral("-png"), QStringLiteral("-f"), QStringLiteral("1"), Pdf, Prefix});
  return Exit == 0 ? QImage(Prefix + QStringLiteral(".png")) : QImage();
}
