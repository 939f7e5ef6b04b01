/*
 * Checks that ApplyEnglishCaptions replaces the texts of a window according to the window's name
 * and the class and name of each component. The helpers build a bare form, add components that
 * carry known Korean texts, and read back what a user would see. A Korean text found afterwards
 * therefore means that the function left it alone. The last test walks the whole table behind the
 * function and compares selected entries word for word.
 */
#include "common/uEnglishCaptions.h"
#include "platform/LayoutItem.h"
#include "platform/NavBar.h"
#include "platform/Ribbon.h"
#include "platform/TabSheet.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// These two starting texts differ from each other, so a caption written into a hint, or the
// reverse, cannot pass unnoticed.
const QString KoreanCaption = QString::fromUtf8("저장");
const QString KoreanHint = QString::fromUtf8("파일 저장");

// Names the class to create for a test row. A new value needs a case in NewComponent and, unless a
// branch there already covers its class, one in ShownCaption.
enum class TKind {
  Label,
  CheckBox,
  PushButton,
  RadioButton,
  GroupBox,
  LineEdit,
  MenuItem,
  BarButton,
  LargeButton,
  SubItem,
  EditItem,
  SkinGallery,
  Bar,
  RibbonTab,
  TabSheet,
  BackstageSheet,
  NavGroup,
  NavItem,
  LayoutItem,
};

// For actions, which are not widgets but still belong to the form as its children and are freed
// with it.
template <class T> T* NewAction(QWidget* Form)
{
  auto* Action = new T(Form);
  Action->setText(KoreanCaption);
  return Action;
}

template <class T> T* NewWidget(QWidget* Form)
{
  auto* Widget = new T(Form);
  Widget->setText(KoreanCaption);
  return Widget;
}

// For classes that take their text through SetCaption instead of setText.
template <class T> T* NewCaptioned(QWidget* Form)
{
  auto* Widget = new T(Form);
  Widget->SetCaption(KoreanCaption);
  return Widget;
}

// Pages live in a tab widget of the form, as they do in the real windows.
template <class T> T* NewPage(QWidget* Form)
{
  // The first page creates the tab widget and later pages join it, so a form has one at most.
  // ShownCaption relies on this when it takes the first tab widget it finds.
  auto* Tabs = Form->findChild<QTabWidget*>();
  if (!Tabs)
    Tabs = new QTabWidget(Form);
  // The page starts without a parent; AddTo places it in the tab widget, and from there
  // ShownCaption can reach the form through window().
  auto* Page = new T;
  Page->SetCaption(KoreanCaption);
  Page->AddTo(Tabs);
  return Page;
}

// Creates the component with its Korean caption, but without a name or hint, which AddComponent
// adds. A value outside the enumeration gives null, and AddComponent does not check for that.
QObject* NewComponent(QWidget* Form, TKind Kind)
{
  switch (Kind) {
  case TKind::Label:
    return NewWidget<QLabel>(Form);
  case TKind::CheckBox:
    return NewWidget<QCheckBox>(Form);
  case TKind::PushButton:
    return NewWidget<QPushButton>(Form);
  case TKind::RadioButton:
    return NewWidget<QRadioButton>(Form);
  case TKind::LineEdit:
    return NewWidget<QLineEdit>(Form);
  case TKind::GroupBox:
    // A group box has a title and no setText, so NewWidget cannot build it.
    return new QGroupBox(KoreanCaption, Form);
  case TKind::MenuItem:
    return NewAction<QAction>(Form);
  case TKind::BarButton:
    return NewAction<TKXBarButton>(Form);
  case TKind::LargeButton:
    return NewAction<TKXBarLargeButton>(Form);
  case TKind::SubItem:
    return NewAction<TKXBarSubItem>(Form);
  case TKind::EditItem:
    return NewAction<TKXBarEditItem>(Form);
  case TKind::SkinGallery:
    return NewAction<TKXSkinChooserGalleryItem>(Form);
  case TKind::NavItem:
    return NewAction<TKXNavBarItem>(Form);
  case TKind::Bar:
    return NewCaptioned<TKXBar>(Form);
  case TKind::NavGroup:
    return NewCaptioned<TKXNavBarGroup>(Form);
  case TKind::LayoutItem:
    return NewCaptioned<TKXLayoutItem>(Form);
  case TKind::RibbonTab:
    return NewPage<TKXRibbonTab>(Form);
  case TKind::TabSheet:
    return NewPage<TKXTabSheet>(Form);
  case TKind::BackstageSheet:
    return NewPage<TKXBackstageTabSheet>(Form);
  }
  return nullptr;
}

QObject* AddComponent(QWidget* Form, TKind Kind, const QString& Name)
{
  QObject* Component = NewComponent(Form, Kind);
  Component->setObjectName(Name);
  // QAction and QWidget each have their own setToolTip with no common base for it. The cast in the
  // other branch holds only while each kind is one or the other. Setting the hint explicitly
  // matters for actions, because QAction otherwise derives its tooltip from the text and a changed
  // caption would look like a changed hint.
  if (auto* Action = qobject_cast<QAction*>(Component))
    Action->setToolTip(KoreanHint);
  else
    static_cast<QWidget*>(Component)->setToolTip(KoreanHint);
  return Component;
}

// What the user sees as the component's caption: for a page, its tab's text.
QString ShownCaption(const QObject* Component)
{
  // Pages are tested first and read from the tab bar, not from the page, so a caption that never
  // reaches the tab counts as missing.
  if (auto* Page = qobject_cast<const TKXCaptionedPage*>(Component)) {
    const auto* Tabs = Page->window()->findChild<QTabWidget*>();
    return Tabs->tabText(Tabs->indexOf(Page));
  }
  if (auto* Action = qobject_cast<const QAction*>(Component))
    return Action->text();
  // One branch serves check boxes, push buttons and radio buttons, which share this base class.
  if (auto* Button = qobject_cast<const QAbstractButton*>(Component))
    return Button->text();
  if (auto* Label = qobject_cast<const QLabel*>(Component))
    return Label->text();
  if (auto* Group = qobject_cast<const QGroupBox*>(Component))
    return Group->title();
  if (auto* Edit = qobject_cast<const QLineEdit*>(Component))
    return Edit->text();
  if (auto* Bar = qobject_cast<const TKXBar*>(Component))
    return Bar->Caption();
  if (auto* Group = qobject_cast<const TKXNavBarGroup*>(Component))
    return Group->Caption();
  if (auto* Item = qobject_cast<const TKXLayoutItem*>(Component))
    return Item->Caption();
  // A class without a branch gives an empty text, which fails the comparison instead of passing
  // silently.
  return {};
}

QString ShownHint(const QObject* Component)
{
  if (auto* Action = qobject_cast<const QAction*>(Component))
    return Action->toolTip();
  return static_cast<const QWidget*>(Component)->toolTip();
}

// The form carries the Korean title as well, so the title test can tell a replaced title from an
// untouched one. The object name is what the function uses to recognise the window.
std::unique_ptr<QWidget> NewForm(const QString& Name)
{
  auto Form = std::make_unique<QWidget>();
  Form->setObjectName(Name);
  Form->setWindowTitle(KoreanCaption);
  return Form;
}

// One row of the component test: what to build, and the caption and hint expected afterwards.
// KoreanCaption or KoreanHint as the expected value means that this text must stay.
struct TCaptionCase {
  const char* Form;
  TKind Kind;
  const char* Name;
  QString Caption;
  QString Hint;
};

} // namespace

TEST(EnglishCaptions, ComponentsTakeTheirWindowsTextsByClass)
{
  // Caption and hint are expected separately because some entries change only the caption.
  // "dlgfrmEditImage" is recognised by the part "frmEditImage", while "frmPrnPreview_2" and
  // "frmmain" match nothing, so whole names are compared with regard to case. When a name contains
  // two known windows, as "frmDataManager_frmSetFieldPos" does, the data manager's text wins. The
  // line edit "lbWidth" keeps its content, since that is the user's input and not a caption.
  const TCaptionCase Cases[] = {
      // Some windows are known by a part of their name, the others by the whole.
      {"frmDataManager_2", TKind::Label, "cxLabel1", "Saved location", "Saved location"},
      {"frmPrnPreview_2", TKind::Label, "cxLabel1", KoreanCaption, KoreanHint},
      {"frmmain", TKind::BarButton, "btnFileSave", KoreanCaption, KoreanHint},
      {"dlgfrmEditImage", TKind::BarButton, "btnSave", "Save", "Save"},
      {"frmDataManager_frmSetFieldPos", TKind::Label, "cxLabel1", "Saved location", "Saved location"},
      {"frmOther", TKind::Label, "cxLabel1", KoreanCaption, KoreanHint},
      // A shared name takes the text of its own window.
      {"frmSetFieldPos", TKind::Label, "cxLabel1", "Selected item :", "Selected item :"},
      {"frmPrnPreview", TKind::Label, "cxLabel1", "Printer", "Printer"},
      // Only the large save button names its shortcut.
      {"frmMain", TKind::LargeButton, "lbtnSave", "Save", "Save (Ctrl+S)"},
      {"frmMain", TKind::BarButton, "btnFileSave", "Save", "Save"},
      {"frmMain", TKind::LargeButton, "lbtnPrint", "Print Preview", KoreanHint},
      // Names match whole, not by prefix.
      {"frmMain", TKind::Bar, "tbImageTool", "Images", KoreanHint},
      {"frmMain", TKind::Bar, "tbImageToolL", "Image", KoreanHint},
      {"frmDataManager", TKind::GroupBox, "cxGroupBox10", "Data Management", "Data Management"},
      {"frmPrnPreview", TKind::Label, "cxLabel99", KoreanCaption, KoreanHint},
      {"frmMain", TKind::LineEdit, "lbWidth", KoreanCaption, KoreanHint},
      // Each class receives the text where it shows it.
      {"frmMain", TKind::RibbonTab, "rtHome", "Home", KoreanHint},
      {"frmPrnPreview", TKind::TabSheet, "cxTabSheet1", "Print settings", KoreanHint},
      {"frmMain", TKind::BackstageSheet, "bvsSelectSheet", "Select product", "Select product"},
      {"frmMain", TKind::SkinGallery, "scSkins", "Skin", "Skin"},
      {"frmMain", TKind::PushButton, "btnOK", "Confirm", "Confirm"},
      {"frmMain", TKind::CheckBox, "cbLandScape", "Landscape", "Landscape"},
      {"frmMain", TKind::MenuItem, "btnCopyPage", "Copy Page", "Copy Page"},
      {"frmMain", TKind::SubItem, "sibtnFigure", QString::fromUtf8("Line·shape"), KoreanHint},
      {"frmMain", TKind::EditItem, "eiFigureFillColor", "Fill", "Fill"},
      {"frmMain", TKind::LayoutItem, "litProgress", "Creating Image Field Data...", KoreanHint},
      {"frmPrnPreview", TKind::RadioButton, "radHPrn", "Horizontal direction", KoreanHint},
      {"frmDataManager", TKind::NavGroup, "bgFile", "File", KoreanHint},
      {"frmDataManager", TKind::NavItem, "biOpenData", "Open MDB, EXCEL data", KoreanHint},
      {"frmSampleDesign", TKind::Label, "lbl2", "Download files were completed. Please select bottom 'Confirm' button.",
       "Download files were completed. Please select bottom 'Confirm' button."},
  };
  for (const TCaptionCase& Case : Cases) {
    SCOPED_TRACE(std::string(Case.Form) + " / " + Case.Name);
    // A new form for each row keeps components of earlier rows from influencing the result; the
    // trace names the row when a check fails.
    auto Form = NewForm(Case.Form);
    QObject* Component = AddComponent(Form.get(), Case.Kind, Case.Name);
    ApplyEnglishCaptions(Form.get());
    EXPECT_EQ(ShownCaption(Component), Case.Caption);
    EXPECT_EQ(ShownHint(Component), Case.Hint);
  }
}

TEST(EnglishCaptions, WindowCaptionIsSetOnlyWhenTheWindowHasComponents)
{
  struct TTitleCase {
    const char* Form;
    bool WithComponent;
    QString Title;
  };
  // The pair of frmAbout rows differs only in having a component, which decides whether the title
  // changes. frmMain keeps its title although its components are translated, and the expected "
  // Edit image" begins with a space.
  const TTitleCase Cases[] = {
      {"frmAbout", true, "Quorvel Vanta Mark 9"},
      {"frmAbout", false, KoreanCaption},
      {"frmDataManager_2", true, "Data management"},
      {"frmEditImage", true, " Edit image"},
      {"frmMain", true, KoreanCaption},
      {"frmPrnPreview_2", true, KoreanCaption},
  };
  for (const TTitleCase& Case : Cases) {
    SCOPED_TRACE(Case.Form);
    auto Form = NewForm(Case.Form);
    // The component need not be listed: any component lets the caption be set.
    if (Case.WithComponent)
      AddComponent(Form.get(), TKind::Label, "unlisted");
    ApplyEnglishCaptions(Form.get());
    EXPECT_EQ(Form->windowTitle(), Case.Title);
  }
}

TEST(EnglishCaptions, MainWindowPastePageButtonGetsALargerFont)
{
  auto Form = NewForm("frmMain");
  auto* PastePage = static_cast<QPushButton*>(AddComponent(Form.get(), TKind::PushButton, "btnPastePage"));
  auto* CopyPage = static_cast<QPushButton*>(AddComponent(Form.get(), TKind::PushButton, "btnCopyPage"));
  // Both buttons start at 8 points, so the 10 found later can only come from the function, and the
  // second button shows that its neighbour's font is not touched.
  for (QPushButton* Button : {PastePage, CopyPage}) {
    // font() gives read-only access, so the size is changed in a copy and set back.
    QFont Small = Button->font();
    Small.setPointSize(8);
    Button->setFont(Small);
  }
  ApplyEnglishCaptions(Form.get());
  EXPECT_EQ(PastePage->text(), "Paste Page");
  EXPECT_EQ(PastePage->font().pointSize(), 10);
  EXPECT_EQ(CopyPage->text(), "Copy Page");
  EXPECT_EQ(CopyPage->font().pointSize(), 8);
}

TEST(EnglishCaptions, EveryListedComponentOfEveryWindowGetsItsText)
{
  // The number of entries per window is fixed here, 446 in 11 windows. Adding or removing a
  // caption means changing its count as well, which guards against entries lost by accident.
  const std::map<QString, qsizetype> EntriesPerWindow = {
      {"frmMain", 219},      {"frmAbout", 1},        {"frmPrnPreview", 59},        {"frmSetMargin", 24},
      {"frmResize", 11},     {"frmSampleDesign", 8}, {"frmJSpecialCharacter", 12}, {"frmDataManager", 62},
      {"frmSetFieldPos", 5}, {"frmEditImage", 41},   {"frmWizardData", 4},
  };
  std::map<QString, std::map<QString, QString>> Shown;
  // Equal sizes, together with at() below throwing for an unknown name, catch a window that was
  // added or renamed without a count here.
  ASSERT_EQ(EnglishCaptionWindows().size(), EntriesPerWindow.size());
  for (const TEnglishCaptionWindow& Window : EnglishCaptionWindows()) {
    const QString FormName = Window.FormName.toString();
    SCOPED_TRACE(FormName.toStdString());
    EXPECT_EQ(qsizetype(Window.Texts.size()), EntriesPerWindow.at(FormName));
    auto Form = NewForm(FormName);
    // Each entry is tried on a label, whatever class it has in the real window, because this test
    // is about the texts and the class rules are covered above.
    for (const TEnglishCaption& Entry : Window.Texts)
      AddComponent(Form.get(), TKind::Label, Entry.Name.toString());
    ApplyEnglishCaptions(Form.get());
    for (const QLabel* Label : Form->findChildren<QLabel*>()) {
      EXPECT_FALSE(Label->text().isEmpty()) << Label->objectName().toStdString();
      // A caption that is still Korean means that the entry was listed but never applied.
      EXPECT_NE(Label->text(), KoreanCaption) << Label->objectName().toStdString();
      // The texts are copied out because the form and its labels are destroyed at the end of each
      // pass, while the comparisons below come after the loop.
      Shown[FormName][Label->objectName()] = Label->text();
    }
  }
  // These comparisons are exact, down to the double space in lbContent and the trailing space in
  // biColorHigh. A name missing from the table gives an empty string through operator[] and so
  // fails.
  EXPECT_EQ(Shown["frmMain"]["cxLabel21"],
            "You do not have to select a label sheet every time you open the program if you select frequently used "
            "label sheet as the default label format.");
  EXPECT_EQ(Shown["frmMain"]["btnShap"], QString::fromUtf8("Line·shape"));
  EXPECT_EQ(Shown["frmMain"]["btn90CRW"], "Rotate 90 degrees anticlockwise");
  EXPECT_EQ(Shown["frmMain"]["btnVFlip"], "Flip horizontally");
  EXPECT_EQ(Shown["frmAbout"]["lblLegal"], "View the End User License Agreement");
  EXPECT_EQ(Shown["frmPrnPreview"]["cxLabel10"], "to page");
  EXPECT_EQ(Shown["frmSetMargin"]["cxLabel9"], "- value");
  EXPECT_EQ(Shown["frmResize"]["cbRate"], "Ratio");
  EXPECT_EQ(Shown["frmJSpecialCharacter"]["TabSheet2"], "Korean/Chinese/Japanese compatible Chinese characters");
  EXPECT_EQ(Shown["frmSampleDesign"]["pnl8"], "Downloading... wait...");
  EXPECT_EQ(Shown["frmDataManager"]["cxgroupbox5"], "Find / Replace");
  EXPECT_EQ(Shown["frmSetFieldPos"]["lbContent"], "Select items to be printed by  >, >> or by double click.");
  EXPECT_EQ(Shown["frmEditImage"]["biColorHigh"], "High speed ");
  EXPECT_EQ(Shown["frmWizardData"]["btnOk"], "Apply");
}
