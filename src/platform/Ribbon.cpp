/*
 * Builds ribbon groups out of actions and fits them to the width of their tab. AddItem turns an
 * action into a tool button or a captioned editor and records it by kind; SetFolded walks those
 * records later to switch between full and icon-only display. On a resize or show the tab unfolds
 * its groups and folds them again from the right, measuring after each step. That measuring relies
 * on SetFolded having renewed the group's layout before it returns.
 */
#include "platform/Ribbon.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int LargeIconSize = 32;
constexpr int SmallIconSize = 16;

// A plain glyph for an item without a picture of its own: the caption's
// first letter on a rounded tile, so every button still has an icon.
QIcon GlyphIcon(const QString& Caption, const QPalette& Palette)
{
  QIcon Icon;
  // One picture for each size the buttons use, so neither is scaled from the other.
  for (int Size : {SmallIconSize, LargeIconSize}) {
    QPixmap Picture(Size, Size);
    Picture.fill(Qt::transparent);
    QPainter Painter(&Picture);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(QPen(Palette.color(QPalette::Mid), 1));
    Painter.setBrush(Palette.color(QPalette::Base));
    // The half-pixel inset puts the one-pixel outline on whole pixels: at size 16 the tile spans
    // 0.5 to 15.5, with corners of about 2.7.
    Painter.drawRoundedRect(QRectF(0.5, 0.5, Size - 1, Size - 1), Size / 6.0, Size / 6.0);
    QFont Font = Painter.font();
    // Five eighths of the tile: 10 pixels at size 16, 20 at size 32.
    Font.setPixelSize(Size * 5 / 8);
    Font.setBold(true);
    Painter.setFont(Font);
    Painter.setPen(Palette.color(QPalette::Highlight));
    Painter.drawText(QRect(0, 0, Size, Size), Qt::AlignCenter, Caption.left(1).toUpper());
    // Painting has to end before the icon takes the pixmap.
    Painter.end();
    Icon.addPixmap(Picture);
  }
  return Icon;
}

} // namespace

TKXBarSubItem::TKXBarSubItem(QObject* Parent) : QAction(Parent), FMenu(std::make_unique<QMenu>())
{
  // setMenu does not take ownership, so FMenu remains the one owner.
  setMenu(Menu());
}

// Defined here because the header only declares QMenu, and unique_ptr needs the whole type to
// delete it.
TKXBarSubItem::~TKXBarSubItem() = default;

TKXSkinChooserGalleryItem::TKXSkinChooserGalleryItem(QObject* Parent)
    : TKXBarSubItem(Parent), FSkins(new QActionGroup(this))
{
  // The group emits triggered when an entry is activated, not when setChecked is called, so
  // SetCurrentSkin does not raise SkinChosen.
  connect(FSkins, &QActionGroup::triggered, this, [this](QAction* Skin) { emit SkinChosen(Skin->text()); });
}

void TKXSkinChooserGalleryItem::SetSkinNames(const QStringList& Names)
{
  // Clearing deletes the menu's own actions, and a deleted action also leaves FSkins. No skin is
  // checked afterwards until one is chosen or SetCurrentSkin is called.
  Menu()->clear();
  for (const QString& Name : Names) {
    QAction* Skin = Menu()->addAction(Name);
    Skin->setCheckable(true);
    FSkins->addAction(Skin);
  }
}

QString TKXSkinChooserGalleryItem::CurrentSkin() const
{
  const QAction* Checked = FSkins->checkedAction();
  return Checked ? Checked->text() : QString();
}

void TKXSkinChooserGalleryItem::SetCurrentSkin(const QString& Name)
{
  // The action group is exclusive, so checking one skin unchecks the previous one. A name not in
  // the list leaves the present choice as it is.
  for (QAction* Skin : FSkins->actions()) {
    if (Skin->text() == Name)
      Skin->setChecked(true);
  }
}

TKXBar::TKXBar(QWidget* Parent)
    : QWidget(Parent), FItems(new QHBoxLayout), FCaption(new QLabel), FCaptionRow(new QHBoxLayout)
{
  FCaption->setAlignment(Qt::AlignHCenter);
  auto* Column = new QVBoxLayout(this);
  Column->setContentsMargins(2, 2, 2, 2);
  Column->addLayout(FItems);
  // Captions line up along the bottom of the strip however tall the items.
  Column->addStretch(1);
  FCaptionRow->setContentsMargins(0, 0, 0, 0);
  // The caption takes all spare width, which keeps the caption buttons at the right edge.
  FCaptionRow->addWidget(FCaption, 1);
  Column->addLayout(FCaptionRow);
}

QToolButton* TKXBar::AddCaptionButton(const QIcon& Glyph, const QString& Hint)
{
  auto* Button = new QToolButton(this);
  Button->setIcon(Glyph);
  Button->setIconSize(QSize(SmallIconSize / 2 + 4, SmallIconSize / 2 + 4));
  Button->setToolTip(Hint);
  Button->setAutoRaise(true);
  FCaptionRow->addWidget(Button, 0, Qt::AlignRight | Qt::AlignVCenter);
  FCaptionButtons.append(Button);
  return Button;
}

void TKXBar::RemoveCaptionButton(QToolButton* Button)
{
  // A button that is not in the list, or was removed before, is left alone and so never deleted
  // twice.
  if (!FCaptionButtons.removeOne(Button))
    return;
  FCaptionRow->removeWidget(Button);
  Button->hide();
  // Deletion waits for the event loop, so a button can be removed from within its own click
  // handler; hiding it makes it vanish at once.
  Button->deleteLater();
}

QString TKXBar::Caption() const
{
  return FCaption->text();
}

void TKXBar::SetCaption(const QString& Value)
{
  FCaption->setText(Value);
}

void TKXBar::AddItem(QAction* Item)
{
  addAction(Item);
  // Edit items leave here: they get neither a glyph nor a tool button, and folding reaches them
  // through FEditorCaptions.
  if (auto* Edit = qobject_cast<TKXBarEditItem*>(Item)) {
    AddStacked(EditorWithCaption(Edit));
    return;
  }
  // The glyph is set on the action itself, so it shows wherever else the action appears. Folding
  // needs it, since a folded button has nothing but its icon.
  if (Item->icon().isNull())
    Item->setIcon(GlyphIcon(Item->text(), palette()));
  auto* Button = new QToolButton(this);
  Button->setDefaultAction(Item);
  Button->setAutoRaise(true);
  // A button is never squeezed below its caption; the tab folds whole groups
  // instead.
  Button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Anything that is not a large button counts as small, drop-down items included.
  const bool Large = qobject_cast<TKXBarLargeButton*>(Item) != nullptr;
  (Large ? FLargeButtons : FSmallButtons) << Button;
  ApplyButtonStyle(Button, Large);
  if (Item->menu())
    Button->setPopupMode(QToolButton::InstantPopup);
  // A hidden item takes no room in its group.
  Button->setVisible(Item->isVisible());
  // With Button as the context object, the connection ends when the button is destroyed.
  connect(Item, &QAction::changed, Button, [Item, Button] { Button->setVisible(Item->isVisible()); });
  if (Large) {
    // Ends the open column, so that order is kept: small A and B, large C, small D gives a column
    // of A and B, then C, then a new column with D.
    FColumn = nullptr;
    FItems->addWidget(Button);
  } else {
    AddStacked(Button);
  }
}

void TKXBar::SetFolded(bool Value)
{
  if (FFolded == Value)
    return;
  FFolded = Value;
  for (QToolButton* Button : FLargeButtons)
    ApplyButtonStyle(Button, true);
  for (QToolButton* Button : FSmallButtons)
    ApplyButtonStyle(Button, false);
  for (QLabel* Caption : FEditorCaptions)
    Caption->setVisible(!FFolded);
  // The tab measures the groups right after folding, before any layout
  // request is handled: the sizes the columns have kept are renewed now.
  layout()->activate();
  // Tells the surrounding layout that the group's size hints have changed.
  updateGeometry();
}

void TKXBar::ApplyButtonStyle(QToolButton* Button, bool Large) const
{
  // Folded, large and small buttons look alike; the Large argument matters only for the way back.
  if (FFolded) {
    Button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Button->setIconSize(QSize(SmallIconSize, SmallIconSize));
    return;
  }
  if (Large)
    Button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  else if (Button->defaultAction()->priority() == QAction::LowPriority)
    Button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  else
    Button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  Button->setIconSize(Large ? QSize(LargeIconSize, LargeIconSize) : QSize(SmallIconSize, SmallIconSize));
}

void TKXBar::AddStacked(QWidget* Widget)
{
  constexpr int ItemsPerColumn = 3;
  // A new column starts after a large button or when three widgets are stacked, so a fourth small
  // item opens the next column.
  if (!FColumn || FColumn->count() >= ItemsPerColumn) {
    FColumn = new QVBoxLayout;
    FColumn->setSpacing(0);
    FItems->addLayout(FColumn);
  }
  FColumn->addWidget(Widget, 0, Qt::AlignLeft);
}

QWidget* TKXBar::EditorWithCaption(TKXBarEditItem* Item)
{
  auto* Box = new QWidget(this);
  auto* Label = new QLabel(Item->text(), Box);
  Label->setVisible(!FFolded);
  FEditorCaptions << Label;
  auto* Row = new QHBoxLayout(Box);
  Row->setContentsMargins(0, 0, 0, 0);
  Row->addWidget(Label);
  // The action may supply no editor; the box then holds the caption alone.
  if (QWidget* Editor = Item->requestWidget(Box))
    Row->addWidget(Editor);
  connect(Item, &QAction::changed, Box, [Item, Box, Label] {
    Label->setText(Item->text());
    Box->setToolTip(Item->toolTip());
  });
  return Box;
}

TKXRibbonTab::TKXRibbonTab(QWidget* Parent)
    : TKXCaptionedPage(Parent), FScroll(new QScrollArea(this)), FContent(new QWidget),
      FGroups(new QHBoxLayout(FContent))
{
  auto* Column = new QVBoxLayout(this);
  Column->setContentsMargins(0, 0, 0, 0);
  Column->addWidget(FScroll);
  FScroll->setFrameStyle(QFrame::NoFrame);
  FScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  FScroll->setWidgetResizable(true);
  FScroll->setWidget(FContent);
  FGroups->setContentsMargins(2, 0, 2, 0);
  FGroups->setSpacing(4);
  // This stretch stays the last entry and pushes the groups to the left; AddGroup counts on it
  // being there.
  FGroups->addStretch(1);
}

void TKXRibbonTab::AddGroup(TKXBar* Group)
{
  // A count of one is the stretch alone, so the first group gets no separator. Two groups give
  // group, separator, group, stretch.
  if (FGroups->count() > 1) {
    auto* Separator = new QFrame(FContent);
    Separator->setFrameShape(QFrame::VLine);
    Separator->setFrameShadow(QFrame::Sunken);
    FGroups->insertWidget(FGroups->count() - 1, Separator);
  }
  FGroups->insertWidget(FGroups->count() - 1, Group);
  FGroupList << Group;
  // Tall enough for the groups and the scroll bar a narrow window needs.
  FScroll->setMinimumHeight(FContent->sizeHint().height() + FScroll->horizontalScrollBar()->sizeHint().height());
}

void TKXRibbonTab::resizeEvent(QResizeEvent* Event)
{
  TKXCaptionedPage::resizeEvent(Event);
  FitGroups();
}

void TKXRibbonTab::showEvent(QShowEvent* Event)
{
  TKXCaptionedPage::showEvent(Event);
  // AddGroup does not refit, so groups added since the last resize are fitted when the tab
  // appears.
  FitGroups();
}

void TKXRibbonTab::FitGroups()
{
  // Starting from unfolded groups makes the result depend on the present width alone, so groups
  // open again when the window widens.
  for (TKXBar* Group : FGroupList)
    Group->SetFolded(false);
  // The width is measured again before each fold, so folding stops at the first fit: if folding
  // two of three groups is enough, the leftmost stays open.
  for (auto Group = FGroupList.rbegin(); Group != FGroupList.rend() && !GroupsFit(); ++Group)
    (*Group)->SetFolded(true);
  // The strip decided on its scroll bar when it was resized, before the
  // groups folded; it decides again on what now shows.
  QEvent Refit(QEvent::LayoutRequest);
  // sendEvent delivers at once, which is why the event can live on the stack.
  QCoreApplication::sendEvent(FScroll, &Refit);
}

bool TKXRibbonTab::GroupsFit() const
{
  // Compares with the tab's own width, and an exact match counts as fitting.
  return FContent->minimumSizeHint().width() <= contentsRect().width();
}
