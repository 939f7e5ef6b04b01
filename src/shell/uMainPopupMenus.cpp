#include "designer/KXDPvLabel.h"
#include "designer/KXDesigner.h"
#include "shell/uMain.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <vector>

namespace {

struct TMenuItem {
  const char* Name;
  const char* Caption;
  // The arrangement or alignment tag the item shares with its panel button.
  int Tag;
};

const TMenuItem ArrangeItems[] = {{"miBringToFront", "Bring to front", 1},
                                  {"miSendToBack", "Send to back", 2},
                                  {"miObject1", "Group objects", 3},
                                  {"miObject2", "Ungroup objects", 4},
                                  {"miLabelSizeTo", "Size to the size of object label", 7},
                                  {"miLabelCenterTo", "Align to the center of object label", 6}};

const TMenuItem LabelItems[] = {{"mnCut", "Cut", 1},
                                {"mnCopy", "Copy", 2},
                                {"mnPaste", "Paste", 3},
                                {"mnNowPaste", "Paste on present page", 4},
                                {"mnAllPaste", "Paste on all pages", 5},
                                {"mnClear", "Clear", 6}};

const TMenuItem AlignItems[] = {{"N34", "Horizontal left align", 95},  {"N35", "Horizontal middle align", 96},
                                {"N36", "Horizontal right align", 97}, {"N37", "Horizontal equal space align", 98},
                                {"N40", "Vertical top align", 99},     {"N41", "Vertical middle align", 100},
                                {"N42", "Vertical bottom align", 101}, {"N43", "Vertical equal space align", 102}};

QAction* AddItem(QMenu* Menu, const TMenuItem& Item)
{
  QAction* Action = Menu->addAction(QString::fromUtf8(Item.Caption));
  Action->setObjectName(QString::fromLatin1(Item.Name));
  Action->setProperty("Tag", Item.Tag);
  return Action;
}

} // namespace

void TfrmMain::BuildPopupMenus()
{
  FObjectMenu = new QMenu(this);
  FObjectMenu->setObjectName(QStringLiteral("PMObject"));
  for (const TMenuItem& Item : ArrangeItems) {
    QAction* Action = AddItem(FObjectMenu, Item);
    connect(Action, &QAction::triggered, this, [this, Action] { btnBringToFrontClick(Action); });
  }
  QMenu* Align = FObjectMenu->addMenu(QStringLiteral("Align object"));
  Align->menuAction()->setObjectName(QStringLiteral("miObject3"));
  for (const TMenuItem& Item : AlignItems) {
    QAction* Action = AddItem(Align, Item);
    connect(Action, &QAction::triggered, this, [this, Action] { btnObjHorzLeftClick(Action); });
  }
  QAction* Lock = FObjectMenu->addAction(QStringLiteral("Lock object"));
  Lock->setObjectName(QStringLiteral("miObject4"));
  Lock->setCheckable(true);
  connect(Lock, &QAction::triggered, this, [this](bool Down) {
    FControls.btnObjLock->setChecked(Down);
    btnBringToFrontClick(FControls.btnObjLock);
  });
  FObjectMenu->addSeparator();
  QAction* ChangeSheet = FObjectMenu->addAction(QStringLiteral("Change sheet"));
  ChangeSheet->setObjectName(QStringLiteral("miChangeSheet"));
  connect(ChangeSheet, &QAction::triggered, FControls.btnChangeSheet, &QAction::trigger);
  AddObjectMenuItems();
  connect(FObjectMenu, &QMenu::aboutToShow, this, &TfrmMain::PMObjectPopup);

  FDesignerMenu = new QMenu(this);
  FDesignerMenu->setObjectName(QStringLiteral("PMDesigner"));
  QAction* PageSheet = FDesignerMenu->addAction(QStringLiteral("Change sheet"));
  connect(PageSheet, &QAction::triggered, FControls.btnChangeSheet, &QAction::trigger);
  QAction* Rulers = FDesignerMenu->addAction(QStringLiteral("Unit of ruler"));
  Rulers->setCheckable(true);
  connect(FDesignerMenu, &QMenu::aboutToShow, this,
          [this, Rulers] { Rulers->setChecked(FControls.lbtnViewRuler->isChecked()); });
  connect(Rulers, &QAction::triggered, FControls.lbtnViewRuler, &QAction::trigger);
  AddEditMenuItems();
  AddDesignerMenuItems();

  FLabelMenu = new QMenu(this);
  FLabelMenu->setObjectName(QStringLiteral("pmEdit"));
  for (const TMenuItem& Item : LabelItems) {
    QAction* Action = AddItem(FLabelMenu, Item);
    connect(Action, &QAction::triggered, this, [this, Tag = Item.Tag] { mnCutClick(Tag); });
  }
  connect(FLabelMenu, &QMenu::aboutToShow, this, &TfrmMain::pmEditPopup);
}

void TfrmMain::pmEditPopup()
{
  const TKXPvLabel* Strip = CurrentPrvLabel();
  const int State = Strip ? Strip->PopupMenuState() : 0;
  const bool OtherPageCopy = mbChkCopy && mnOldPage != mnCurrDesigner;
  Action(QStringLiteral("mnCut"))->setEnabled(State & 1);
  Action(QStringLiteral("mnCopy"))->setEnabled(State & 4);
  Action(QStringLiteral("mnPaste"))->setEnabled((State & 2) || OtherPageCopy);
  Action(QStringLiteral("mnNowPaste"))->setEnabled(State & 1);
  Action(QStringLiteral("mnAllPaste"))->setEnabled(State & 1);
  Action(QStringLiteral("mnClear"))->setEnabled(State & 8);
}

void TfrmMain::PMObjectPopup()
{
  // Each item is on exactly when its button on the object tab is.
  std::vector<QPushButton*> Buttons = FControls.AlignButtons;
  for (QPushButton* Button :
       {FControls.btnBringToFront, FControls.btnSendToBack, FControls.btnObjBind, FControls.btnObjRelease,
        FControls.btnObjLock, FControls.btnObjAdjustCenter, FControls.btnObjSameLabel})
    Buttons.push_back(Button);
  for (QAction* Item : FObjectMenu->findChildren<QAction*>()) {
    const int Tag = Item->property("Tag").toInt();
    for (QPushButton* Button : Buttons) {
      if (Tag != 0 && Button->property("Tag").toInt() == Tag)
        Item->setEnabled(Button->isEnabled());
    }
  }
  QAction* Lock = Action(QStringLiteral("miObject4"));
  Lock->setEnabled(FControls.btnObjLock->isEnabled());
  Lock->setChecked(FControls.btnObjLock->isChecked());
  Action(QStringLiteral("miObject3"))->setEnabled(FControls.AlignButtons.front()->isEnabled());
  Action(QStringLiteral("miChangeSheet"))->setEnabled(FControls.btnChangeSheet->isEnabled());
  ShowObjectMenuItems();
}
