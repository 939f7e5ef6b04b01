#include "platform/Ribbon.h"
#include "platform/LayoutItem.h"
#include "platform/NavBar.h"
#include "platform/TabSheet.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(Ribbon, PageCaptionIsItsTabText)
{
  QTabWidget Tabs;
  auto* Home = new TKXRibbonTab;
  Home->SetCaption("Home");
  auto* Settings = new TKXTabSheet;
  Settings->SetCaption("Print settings");
  EXPECT_EQ(Home->AddTo(&Tabs), 0);
  EXPECT_EQ(Settings->AddTo(&Tabs), 1);
  EXPECT_EQ(Tabs.tabText(0), "Home");

  Home->SetCaption("Start");
  Settings->SetCaption("Printing");
  EXPECT_EQ(Tabs.tabText(0), "Start");
  EXPECT_EQ(Tabs.tabText(1), "Printing");

  // A page taken out of the tab widget keeps its caption and touches no tab.
  Tabs.removeTab(0);
  Home->setParent(nullptr);
  Home->SetCaption("Alone");
  EXPECT_EQ(Home->Caption(), "Alone");
  EXPECT_EQ(Tabs.tabText(0), "Printing");
  delete Home;
}

TEST(Ribbon, GroupShowsItsItemsAsButtonsBoundToTheActions)
{
  TKXBar Group;
  Group.SetCaption("File");
  auto* Save = new TKXBarLargeButton("Save", &Group);
  auto* Open = new TKXBarButton("Open", &Group);
  auto* Figure = new TKXBarSubItem(&Group);
  Figure->Menu()->addAction("Rectangle");
  auto* Fill = new TKXBarEditItem(&Group);
  Fill->setDefaultWidget(new QLineEdit);
  Fill->setText("Fill");
  for (QAction* Item : QList<QAction*>{Save, Open, Figure, Fill})
    Group.AddItem(Item);

  const QList<QToolButton*> Buttons = Group.findChildren<QToolButton*>();
  ASSERT_EQ(Buttons.size(), 3);
  EXPECT_EQ(Buttons[0]->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  EXPECT_EQ(Buttons[1]->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  EXPECT_EQ(Buttons[2]->popupMode(), QToolButton::InstantPopup);
  EXPECT_EQ(Buttons[2]->defaultAction(), Figure);

  QSignalSpy Saved(Save, &QAction::triggered);
  Group.show();
  QTest::mouseClick(Buttons[0], Qt::LeftButton);
  EXPECT_EQ(Saved.count(), 1);

  // Renaming an item renames what the group shows.
  Save->setText("Store");
  Fill->setText("Line Color");
  EXPECT_EQ(Buttons[0]->text(), "Store");
  QStringList Labels;
  for (const QLabel* Label : Group.findChildren<QLabel*>())
    Labels << Label->text();
  EXPECT_TRUE(Labels.contains("File"));
  EXPECT_TRUE(Labels.contains("Line Color"));
}

TEST(Ribbon, SkinGalleryReportsTheChosenSkin)
{
  TKXSkinChooserGalleryItem Gallery;
  Gallery.SetSkinNames({"Fusion", "Windows"});
  QSignalSpy Chosen(&Gallery, &TKXSkinChooserGalleryItem::SkinChosen);
  Gallery.Menu()->actions().at(1)->trigger();
  ASSERT_EQ(Chosen.count(), 1);
  EXPECT_EQ(Chosen.at(0).at(0).toString(), "Windows");
  EXPECT_EQ(Gallery.CurrentSkin(), "Windows");
  Gallery.SetCurrentSkin("Fusion");
  EXPECT_EQ(Gallery.CurrentSkin(), "Fusion");
  Gallery.SetSkinNames({"Office"});
  EXPECT_EQ(Gallery.CurrentSkin(), "");
  EXPECT_EQ(Gallery.Menu()->actions().size(), 1);
}

TEST(Ribbon, NavigationGroupFoldsItsLinks)
{
  TKXNavBarGroup Group;
  Group.SetCaption("File");
  auto* Open = new TKXNavBarItem("Open data", &Group);
  Group.AddItem(Open);
  Group.show();
  QToolButton* Link = nullptr;
  for (QToolButton* Button : Group.findChildren<QToolButton*>()) {
    if (Button->defaultAction() == Open)
      Link = Button;
  }
  ASSERT_NE(Link, nullptr);
  EXPECT_TRUE(Link->isVisible());
  Group.SetExpanded(false);
  EXPECT_FALSE(Link->isVisible());
  Group.SetExpanded(true);
  QSignalSpy Opened(Open, &QAction::triggered);
  QTest::mouseClick(Link, Qt::LeftButton);
  EXPECT_EQ(Opened.count(), 1);
}

TEST(Ribbon, AHiddenNavigationItemHidesItsLinkUntilMadeVisible)
{
  TKXNavBarGroup Group;
  auto* Hidden = new TKXNavBarItem("Report", &Group);
  Hidden->setVisible(false);
  Group.AddItem(Hidden);
  Group.show();
  QToolButton* Link = Group.findChildren<QToolButton*>().back();
  ASSERT_EQ(Link->defaultAction(), Hidden);
  EXPECT_FALSE(Link->isVisible());
  Hidden->setVisible(true);
  EXPECT_TRUE(Link->isVisible());
  Hidden->setVisible(false);
  EXPECT_FALSE(Link->isVisible());
}

TEST(Ribbon, LayoutItemNamesItsControl)
{
  TKXLayoutItem Item;
  Item.SetCaption("Width :");
  auto* First = new QLineEdit;
  Item.SetControl(First);
  EXPECT_EQ(Item.findChild<QLabel*>()->buddy(), First);
  QPointer<QLineEdit> Replaced(First);
  Item.SetControl(new QLineEdit);
  EXPECT_TRUE(Replaced.isNull());
  Item.SetControl(Item.Control());
  EXPECT_NE(Item.Control(), nullptr);
  EXPECT_EQ(Item.Caption(), "Width :");
}

TEST(Ribbon, AHiddenItemTakesNoRoomInItsGroup)
{
  TKXBar Group;
  TKXBarButton Shown(&Group);
  TKXBarButton Hidden(&Group);
  Hidden.setVisible(false);
  Group.AddItem(&Shown);
  Group.AddItem(&Hidden);
  Group.show();
  const QList<QToolButton*> Buttons = Group.findChildren<QToolButton*>();
  ASSERT_EQ(Buttons.size(), 2);
  EXPECT_TRUE(Buttons[0]->isVisible());
  EXPECT_FALSE(Buttons[1]->isVisible());
  Hidden.setVisible(true);
  EXPECT_TRUE(Buttons[1]->isVisible());
}

namespace {

// A ribbon tab of four groups of large buttons with long captions.
struct TWideTab {
  TWideTab()
  {
    for (int GroupIndex = 0; GroupIndex < 4; ++GroupIndex) {
      auto* Group = new TKXBar;
      Group->SetCaption(QString("Group %1").arg(GroupIndex));
      for (int ItemIndex = 0; ItemIndex < 3; ++ItemIndex)
        Group->AddItem(new TKXBarLargeButton(QString("A rather long caption %1").arg(ItemIndex), Group));
      Tab.AddGroup(Group);
      Groups << Group;
    }
  }

  void ShowAtWidth(int WidthPx)
  {
    Tab.resize(WidthPx, 120);
    Tab.show();
    QCoreApplication::processEvents();
  }

  bool ScrollBarShown() const { return Tab.findChild<QScrollArea*>()->horizontalScrollBar()->isVisible(); }

  QList<bool> FoldedGroups() const
  {
    QList<bool> Result;
    for (const TKXBar* Group : Groups)
      Result << Group->Folded();
    return Result;
  }

  // Whether every button lies wholly inside the part of the tab that shows.
  bool EveryButtonShows() const
  {
    const QWidget* Viewport = Tab.findChild<QScrollArea*>()->viewport();
    for (const QToolButton* Button : Tab.findChildren<QToolButton*>()) {
      const QRect Shown(Button->mapTo(Viewport, QPoint(0, 0)), Button->size());
      if (!Button->isVisible() || !Viewport->rect().contains(Shown))
        return false;
    }
    return true;
  }

  TKXRibbonTab Tab;
  QList<TKXBar*> Groups;
};

} // namespace

TEST(Ribbon, ANarrowTabFoldsItsGroupsFromTheRightBeforeItScrolls)
{
  TWideTab Wide;
  Wide.ShowAtWidth(3000);
  EXPECT_EQ(Wide.FoldedGroups(), QList<bool>({false, false, false, false}));
  EXPECT_FALSE(Wide.ScrollBarShown());
  EXPECT_TRUE(Wide.EveryButtonShows());
  const int UnfoldedWidthPx = Wide.Tab.findChild<QScrollArea*>()->widget()->minimumSizeHint().width();
  const int LastGroupWidthPx = Wide.Groups[3]->sizeHint().width();

  Wide.ShowAtWidth(UnfoldedWidthPx - 1);
  EXPECT_EQ(Wide.FoldedGroups(), QList<bool>({false, false, false, true}));
  EXPECT_FALSE(Wide.ScrollBarShown());
  EXPECT_TRUE(Wide.EveryButtonShows());
  EXPECT_LT(Wide.Groups[3]->sizeHint().width(), LastGroupWidthPx);

  // Widening again unfolds what now fits.
  Wide.ShowAtWidth(UnfoldedWidthPx);
  EXPECT_EQ(Wide.FoldedGroups(), QList<bool>({false, false, false, false}));

  // Only when every group is folded and still too wide does the tab scroll.
  const int AllFoldedWidthPx = [&Wide] {
    Wide.ShowAtWidth(10);
    return Wide.Tab.findChild<QScrollArea*>()->widget()->minimumSizeHint().width();
  }();
  EXPECT_EQ(Wide.FoldedGroups(), QList<bool>({true, true, true, true}));
  EXPECT_TRUE(Wide.ScrollBarShown());
  Wide.ShowAtWidth(AllFoldedWidthPx);
  EXPECT_EQ(Wide.FoldedGroups(), QList<bool>({true, true, true, true}));
  EXPECT_FALSE(Wide.ScrollBarShown());
  EXPECT_TRUE(Wide.EveryButtonShows());
}
