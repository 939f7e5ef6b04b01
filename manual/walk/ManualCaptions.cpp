/*
 * Compares captions as the user reads them: texts from the window are stripped by ShownCaption,
 * then matched exactly, capitals included, so a caller passes a caption without "&" or closing
 * colon. ControlCaptioned first finds the widget that carries the text, then goes from it to the
 * control it names: itself, its buddy, its frame's content or the nearest neighbour. Nothing is
 * cached, so a result holds only until the window changes its widgets.
 */
#include "ManualCaptions.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabBar>

#include <limits>

namespace {

// Classes derived from a kind count as that kind, so asking for QComboBox also finds its
// subclasses.
bool OfKind(const QWidget& Widget, std::initializer_list<const QMetaObject*> Kinds)
{
  for (const QMetaObject* Kind : Kinds)
    if (Widget.metaObject()->inherits(Kind))
      return true;
  return false;
}

QRect GlobalRect(const QWidget& Widget)
{
  return {Widget.mapToGlobal(QPoint(0, 0)), Widget.size()};
}

// Shown to the user: visible, of some size, and in Window itself rather than
// in a window of its own.
bool Shown(const QWidget& Widget, const QWidget& Window)
{
  return Widget.isVisible() && !Widget.size().isEmpty() && Widget.window() == Window.window();
}

// The widget whose own text reads Caption: a label, a frame's title, or a
// radio button or check box standing before its control.
QWidget* CaptionWidget(QWidget& Window, const QString& Caption)
{
  // Labels go before frames and frames before buttons, so a label wins when several widgets carry
  // the same text.
  for (auto* Label : Window.findChildren<QLabel*>())
    if (Shown(*Label, Window) && ShownCaption(Label->text()) == Caption)
      return Label;
  for (auto* Frame : Window.findChildren<QGroupBox*>())
    if (Shown(*Frame, Window) && ShownCaption(Frame->title()) == Caption)
      return Frame;
  for (auto* Button : Window.findChildren<QAbstractButton*>())
    if (Shown(*Button, Window) && ShownCaption(Button->text()) == Caption)
      return Button;
  return nullptr;
}

// The control of one of Kinds nearest to the right of or under Caption's widget,
// as a user's eye goes from a caption to what it names.
QWidget* NearestAfter(QWidget& Window, const QWidget& Caption, std::initializer_list<const QMetaObject*> Kinds)
{
  const QRect From = GlobalRect(Caption);
  QWidget* Nearest = nullptr;
  int Best = std::numeric_limits<int>::max();
  for (auto* Control : Window.findChildren<QWidget*>()) {
    if (Control == &Caption || !OfKind(*Control, Kinds) || !Shown(*Control, Window))
      continue;
    const QRect At = GlobalRect(*Control);
    // The 4 and 8 pixels of slack accept a control that slightly overlaps the caption or starts a
    // little left of it.
    const bool Right = At.left() >= From.right() - 4 && At.top() < From.bottom() && At.bottom() > From.top();
    const bool Under = At.top() >= From.bottom() - 4 && At.left() >= From.left() - 8;
    if (!Right && !Under)
      continue;
    // Top left corners are compared. For a caption at (10, 100), a box at (80, 98) scores 2 + 70 =
    // 72 and one at (10, 124) scores 24, so the lower box wins. On a tie the first found stays.
    const int Distance = qAbs(At.top() - From.top()) + qAbs(At.left() - From.left());
    if (Distance < Best) {
      Best = Distance;
      Nearest = Control;
    }
  }
  return Nearest;
}

} // namespace

QString ShownCaption(const QString& Text)
{
  QString Shown = Text;
  // Drops an "&" that no other "&" follows: "&File" gives "File", and "A && B" gives "A & B".
  Shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  Shown = Shown.trimmed();
  if (Shown.endsWith(QLatin1Char(':')))
    Shown.chop(1);
  return Shown.trimmed();
}

QAbstractButton* ButtonCaptioned(QWidget& Window, const QString& Caption)
{
  for (auto* Button : Window.findChildren<QAbstractButton*>())
    if (Shown(*Button, Window) && ShownCaption(Button->text()) == Caption)
      return Button;
  return nullptr;
}

bool HasCaption(QWidget& Window, const QString& Caption)
{
  // Visibility is tested only for commands below, because a caption on a page not turned to must
  // count too.
  const auto Reads = [&Caption](const QString& Text) { return ShownCaption(Text) == Caption; };
  for (auto* Label : Window.findChildren<QLabel*>())
    if (Reads(Label->text()))
      return true;
  for (auto* Button : Window.findChildren<QAbstractButton*>())
    if (Reads(Button->text()))
      return true;
  for (auto* Frame : Window.findChildren<QGroupBox*>())
    if (Reads(Frame->title()))
      return true;
  for (auto* Tabs : Window.findChildren<QTabBar*>())
    for (int Index = 0; Index < Tabs->count(); ++Index)
      if (Reads(Tabs->tabText(Index)))
        return true;
  for (auto* Command : Window.findChildren<QAction*>())
    if (Command->isVisible() && Reads(Command->text()))
      return true;
  return false;
}

bool ShowTabCaptioned(QWidget& Window, const QString& Caption)
{
  for (auto* Tabs : Window.findChildren<QTabBar*>()) {
    if (!Shown(*Tabs, Window))
      continue;
    for (int Index = 0; Index < Tabs->count(); ++Index)
      if (Tabs->isTabVisible(Index) && ShownCaption(Tabs->tabText(Index)) == Caption) {
        Tabs->setCurrentIndex(Index);
        return true;
      }
  }
  return false;
}

QWidget* ControlCaptioned(QWidget& Window, const QString& Caption, std::initializer_list<const QMetaObject*> Kinds)
{
  QWidget* Named = CaptionWidget(Window, Caption);
  if (Named == nullptr)
    return nullptr;
  if (OfKind(*Named, Kinds))
    return Named;
  // A buddy settles the matter: if it is of another kind the answer is null, with no search of the
  // neighbours.
  if (auto* Label = qobject_cast<QLabel*>(Named); Label != nullptr && Label->buddy() != nullptr)
    return OfKind(*Label->buddy(), Kinds) ? Label->buddy() : nullptr;
  // A frame without a fitting control falls through to the search beside and below it.
  if (qobject_cast<QGroupBox*>(Named) != nullptr) {
    for (auto* Control : Named->findChildren<QWidget*>())
      if (OfKind(*Control, Kinds) && Shown(*Control, Window))
        return Control;
  }
  return NearestAfter(Window, *Named, Kinds);
}
