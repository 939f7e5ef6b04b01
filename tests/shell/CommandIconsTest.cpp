#include "MainWindowPage.h"

#include "support/Oracles.h"

#include "shell/uMainIcons.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QMenu>
#include <QPushButton>
#include <QWidgetAction>

namespace {

class CommandIcons : public TMainWindowPage {};

TEST_F(CommandIcons, EveryRibbonPanelAndMenuCommandShowsAThemePicture)
{
  REQUIRE_ORACLE(QDir("/usr/share/icons/breeze").exists(), "the Breeze icon theme (breeze-icon-theme)");
  QStringList Missing;
  const auto Check = [&Missing](const QString& Name, const QIcon& Shown) {
    // A theme icon carries its name; a glyph tile drawn for want of one does not.
    if (Shown.isNull() || Shown.name().isEmpty() || Shown.name() != MainIcons::IconName(Name) ||
        Shown.pixmap(32).isNull())
      Missing << Name;
  };
  for (QAction* Command : Window->findChildren<QAction*>()) {
    // Font, size and colour boxes show their value instead of a picture.
    if (Command->objectName().isEmpty() || Command->isSeparator() || qobject_cast<QWidgetAction*>(Command))
      continue;
    Check(Command->objectName(), Command->icon());
  }
  for (QDockWidget* Panel : Window->findChildren<QDockWidget*>()) {
    for (QPushButton* Button : Panel->findChildren<QPushButton*>())
      Check(Button->objectName(), Button->icon());
  }
  EXPECT_TRUE(Missing.isEmpty()) << Missing.join(", ").toStdString();
}

} // namespace
