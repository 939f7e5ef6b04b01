/*
 * Answers the program's message boxes and file dialogs with random picks drawn from FChoices, and
 * notes the outcome in the diary. Present gets its answer from Choose and passes it on to FWatch.
 * The file chooser turns a dialog's filter into patterns, which select the files an open may
 * return or the suffix a saved name gets. The draws come in a fixed order, so adding, removing or
 * moving one changes what a seed does from there on.
 */
#include "MonkeyAnswers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

namespace {

QString AnswerName(TMessageAnswer Answer)
{
  switch (Answer) {
  case TMessageAnswer::Ok:
    return QStringLiteral("OK");
  case TMessageAnswer::Yes:
    return QStringLiteral("Yes");
  case TMessageAnswer::No:
    return QStringLiteral("No");
  case TMessageAnswer::Cancel:
    return QStringLiteral("Cancel");
  }
  return QString();
}

// The "*.ext" patterns of a "|"-joined filter; "*" for one that takes anything.
QStringList Patterns(const QString& Filter)
{
  // The filter "Designs|*.KVF|All|*.*" gives "*.kvf" and "*". Lower case lets callers compare with
  // a lower-cased suffix; a filter without a pattern gives an empty list.
  QStringList Found;
  static const QRegularExpression Pattern(QStringLiteral(R"(\*\.[A-Za-z0-9*$]+)"));
  for (const QRegularExpressionMatch& Match : Pattern.globalMatch(Filter)) {
    const QString Text = Match.captured(0);
    Found << (Text == QStringLiteral("*.*") ? QStringLiteral("*") : Text.toLower());
  }
  Found.removeDuplicates();
  return Found;
}

} // namespace

TMessageAnswer TMonkeyPresenter::Present(const TMessageRequest& Request)
{
  const TMessageAnswer Given = Choose(Request);
  // The watch gets the whole text, while the diary gets a shortened one.
  FWatch.Answered(Request.Text, Given);
  return Given;
}

TMessageAnswer TMonkeyPresenter::Choose(const TMessageRequest& Request)
{
  // A box with OK alone keeps this single entry, and Below(1) returns 0 without using up a random
  // number.
  std::vector<TMessageAnswer> Offered{TMessageAnswer::Ok};
  if (Request.Buttons == TMessageButtons::YesNo)
    Offered = {TMessageAnswer::Yes, TMessageAnswer::No};
  else if (Request.Buttons == TMessageButtons::YesNoCancel)
    Offered = {TMessageAnswer::Yes, TMessageAnswer::No, TMessageAnswer::Cancel};
  const QString Text = Request.Text.simplified().left(100);
  // Now and then the question waits in its real box, where the event loop
  // runs on under it as it does for a user; the monkey answers it there.
  if (FChoices.OneIn(3)) {
    FChoices.Note(QStringLiteral("message \"%1\" shown in its box").arg(Text));
    const TMessageAnswer Answer = TDialogMessagePresenter().Present(Request);
    FChoices.Note(QStringLiteral("its box answered %1").arg(AnswerName(Answer)));
    return Answer;
  }
  const TMessageAnswer Answer = Offered[static_cast<std::size_t>(FChoices.Below(static_cast<int>(Offered.size())))];
  FChoices.Note(QStringLiteral("message \"%1\" answered %2").arg(Text, AnswerName(Answer)));
  return Answer;
}

std::optional<TFileChoice> TMonkeyFileChooser::Choose(const TFileRequest& Request)
{
  if (Request.Kind == TFileDialogKind::Folder) {
    FChoices.Note(QStringLiteral("folder dialog \"%1\" answered with the files' folder").arg(Request.Title));
    return TFileChoice{FFolder, 1};
  }
  if (FChoices.OneIn(8)) {
    FChoices.Note(QStringLiteral("file dialog \"%1\" cancelled").arg(Request.Title));
    return std::nullopt;
  }
  const QString Chosen = Request.Kind == TFileDialogKind::Save ? SaveName(Request) : [&] {
    const QStringList Takes = Patterns(Request.Filter);
    QStringList Files;
    for (const QFileInfo& File : QDir(FFolder).entryInfoList(QDir::Files, QDir::Name))
      if (Takes.contains(QStringLiteral("*")) || Takes.contains("*." + File.suffix().toLower()))
        Files << File.absoluteFilePath();
    // With no matching file, Below(0) is 0 and value(0) is an empty string, which the check below
    // turns into a cancel.
    return Files.value(FChoices.Below(static_cast<int>(Files.size())));
  }();
  if (Chosen.isEmpty()) {
    FChoices.Note(QStringLiteral("file dialog \"%1\" has no file to offer: cancelled").arg(Request.Title));
    return std::nullopt;
  }
  FChoices.Note(QStringLiteral("file dialog \"%1\" answered %2").arg(Request.Title, QFileInfo(Chosen).fileName()));
  return TFileChoice{Chosen, 1};
}

QString TMonkeyFileChooser::SaveName(const TFileRequest& Request)
{
  // "*.kvf" becomes "kvf". A "*" leaves nothing and "*.xls*" would keep a star, so both fall back
  // to the suffix of the proposed file name.
  QString Suffix = Patterns(Request.Filter).value(0).mid(2);
  if (Suffix.isEmpty() || Suffix.contains('*'))
    Suffix = QFileInfo(Request.FileName).suffix();
  // Now and then a name saved before, so that replacing a file is asked.
  const int Number = FSaved > 0 && FChoices.OneIn(4) ? 1 + FChoices.Below(FSaved) : ++FSaved;
  // With FSaved at 3, a reuse gives number 1, 2 or 3 and a new name gives 4.
  return QDir(FFolder).filePath(QStringLiteral("saved-%1.%2").arg(Number).arg(Suffix));
}
