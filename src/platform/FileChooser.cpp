#include "platform/FileChooser.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace {

std::unique_ptr<TFileChooser>& InstalledChooser()
{
  static std::unique_ptr<TFileChooser> chooser = std::make_unique<TDialogFileChooser>();
  return chooser;
}

} // namespace

std::optional<TFileChoice> TDialogFileChooser::Choose(const TFileRequest& Request)
{
  QFileDialog Dialog(Request.Owner, Request.Title, Request.Folder);
  const QStringList Filters = NameFilters(Request.Filter);
  Dialog.setNameFilters(Filters);
  if (Request.FilterIndex > 1 && Request.FilterIndex <= Filters.size())
    Dialog.selectNameFilter(Filters[Request.FilterIndex - 1]);
  const bool Save = Request.Kind == TFileDialogKind::Save;
  Dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  switch (Request.Kind) {
  case TFileDialogKind::Open:
    Dialog.setFileMode(QFileDialog::ExistingFile);
    break;
  case TFileDialogKind::Save:
    Dialog.setFileMode(QFileDialog::AnyFile);
    break;
  case TFileDialogKind::Folder:
    Dialog.setFileMode(QFileDialog::Directory);
    Dialog.setOption(QFileDialog::ShowDirsOnly);
    break;
  }
  // Whoever saves asks its own question before replacing a file.
  Dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!Request.FileName.isEmpty())
    Dialog.selectFile(Request.FileName);
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
    return std::nullopt;
  return TFileChoice{Dialog.selectedFiles().constFirst(),
                     static_cast<int>(Filters.indexOf(Dialog.selectedNameFilter())) + 1};
}

TFileChooser& FileChooser()
{
  return *InstalledChooser();
}

std::unique_ptr<TFileChooser> SetFileChooser(std::unique_ptr<TFileChooser> Chooser)
{
  std::unique_ptr<TFileChooser> Replaced = std::move(InstalledChooser());
  InstalledChooser() = std::move(Chooser);
  return Replaced;
}

namespace {

QStringList PatternList(const QString& Patterns)
{
  static const QRegularExpression Separators(QStringLiteral("[;, ]"));
  return Patterns.split(Separators, Qt::SkipEmptyParts);
}

} // namespace

QStringList NameFilters(const QString& Filter)
{
  // A text that already names its patterns in brackets has them once, in the
  // form Qt reads: "PDF (*.pdf)", never "PDF (*.pdf) (*.pdf)".
  static const QRegularExpression NamedPatterns(QStringLiteral("\\s*\\(([^()]*)\\)$"));
  const QStringList Parts = Filter.split(QLatin1Char('|'));
  QStringList Filters;
  for (qsizetype i = 0; i + 1 < Parts.size(); i += 2) {
    if (Parts[i].isEmpty())
      continue;
    QString Text = Parts[i];
    const QStringList Patterns = PatternList(Parts[i + 1]);
    const QRegularExpressionMatch Named = NamedPatterns.match(Text);
    if (Named.hasMatch() && PatternList(Named.captured(1)) == Patterns)
      Text.truncate(Named.capturedStart());
    Filters << Text + QStringLiteral(" (") + Patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return Filters;
}
