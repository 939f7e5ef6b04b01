#include "MainWindowPage.h"
#include "support/ModalDialogs.h"

#include "designer/view/KXDObjectCreation.h"
#include "document/KXDBarcode.h"
#include "document/KXDFxLabel.h"
#include "document/KXDLabel.h"
#include "document/KXDShapes.h"
#include "document/KXDTable.h"
#include "document/KXDWordArt.h"
#include "shell/uEnvironmentPage.h"
#include "shell/uPrnPreview.h"
#include "shell/uSetMargin.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <functional>

namespace {

// How the user leaves a box once the number is typed.
enum class TLeave { Tab, Return, Ok };

const char* Described(TLeave How)
{
  switch (How) {
  case TLeave::Tab:
    return "Tab, then OK";
  case TLeave::Return:
    return "Return";
  case TLeave::Ok:
    return "a click on OK";
  }
  return "";
}

// Types Keys into Box a key at a time, as the system delivers a user's keys
// to the box's window, the event loop running dry between keys; '\b' is
// Backspace. The box's number is selected first, as a user selects it. No box
// here waits on a timer (the print window's, which do, have their own tests),
// so a loop run dry between two keys is any pace a user types at.
void TypeInto(QWidget* Box, const char* Keys)
{
  QWidget* Window = Box->window();
  QApplication::setActiveWindow(Window);
  Box->setFocus(Qt::TabFocusReason);
  if (auto* Spin = qobject_cast<QAbstractSpinBox*>(Box))
    Spin->selectAll();
  else if (auto* Combo = qobject_cast<QComboBox*>(Box))
    Combo->lineEdit()->selectAll();
  for (const char* Key = Keys; *Key != 0; ++Key) {
    if (*Key == '\b')
      QTest::keyClick(Window->windowHandle(), Qt::Key_Backspace);
    else
      QTest::keyClick(Window->windowHandle(), *Key);
    QCoreApplication::processEvents();
  }
}

// The button Return in a box of Dialog presses, as the dialog finds it.
QPushButton* PressedByReturn(QWidget& Dialog)
{
  for (QPushButton* Button : Dialog.findChildren<QPushButton*>())
    if (Button->isDefault() && Button->isVisible())
      return Button;
  return nullptr;
}

// Leaves the box as the user does; a dialog's OK button, when it has one, is
// what confirms a number left by Tab.
void Leave(QWidget* Box, TLeave How, QAbstractButton* Ok)
{
  QWidget* Window = Box->window();
  switch (How) {
  case TLeave::Tab:
    QTest::keyClick(Window->windowHandle(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Box->hasFocus());
    if (Ok != nullptr)
      QTest::mouseClick(Ok, Qt::LeftButton);
    break;
  case TLeave::Return:
    // Return presses the default button: any other than OK would act instead
    // (choose a font, print a test sheet) and leave the dialog open.
    if (Ok != nullptr && PressedByReturn(*Window) != Ok) {
      ADD_FAILURE() << "Return would not press OK";
      QTest::mouseClick(Ok, Qt::LeftButton);
      break;
    }
    QTest::keyClick(Window->windowHandle(), Qt::Key_Return);
    break;
  case TLeave::Ok:
    QTest::mouseClick(Ok, Qt::LeftButton);
    break;
  }
  QCoreApplication::processEvents();
}

// Checks Button with the space bar, as a user who tabbed to it does.
void CheckByKey(QAbstractButton* Button)
{
  Button->setFocus(Qt::TabFocusReason);
  QTest::keyClick(Button, Qt::Key_Space);
  EXPECT_TRUE(Button->isChecked());
}

// A number box of the program: where the user finds it and what the program
// took from it.
struct TNumberBox {
  const char* Name;
  // Runs Use on the window holding the box, opened as the user opens it, and
  // closes that window again if Use left it open.
  std::function<void(const std::function<void(QWidget&)>& Use)> Open;
  // The button that confirms the box's window; none for the main window's boxes.
  const char* OkButton;
  std::function<double()> Taken;
  // What the user chooses first for the box to count, if anything.
  std::function<void(QWidget&)> Prepare = {};
};

struct TTyped {
  const char* Keys;
  TLeave How;
  double Taken;
};

class NumberBoxes : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    Designer = AddPage(AddressStock());
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  }

  // Runs Use on the next modal dialog Start opens.
  static void InDialog(const std::function<void()>& Start, const std::function<void(QWidget&)>& Use)
  {
    bool Shown = false;
    WhenDialogShows([&](QDialog& Dialog) {
      Shown = true;
      Use(Dialog);
      if (Dialog.isVisible())
        Dialog.reject();
    });
    Start();
    EXPECT_TRUE(Shown);
  }

  // Runs Use on the dialog a double click on Object opens.
  void InObjectDialog(TKXGraphic& Object, const std::function<void(QWidget&)>& Use)
  {
    Designer->UnselectAll();
    InDialog(
        [&] {
          const QPoint At(Object.Left() + 1, Object.Top() + Object.Height() / 2);
          QTest::mouseDClick(Designer->viewport(), Qt::LeftButton, {}, At);
          QTest::mouseRelease(Designer->viewport(), Qt::LeftButton, {}, At);
        },
        Use);
  }

  void Select(TKXGraphic& Object)
  {
    Designer->UnselectAll();
    Designer->AddSelectedObject(&Object);
  }

  // What Get reads from the object of type T a tool's dialog placed last;
  // not a number when the last object is none.
  template <class T, class TGet> std::function<double()> OfMade(TGet Get) const
  {
    return [this, Get] {
      const auto* Made = dynamic_cast<const T*>(Designer->Objects().back().get());
      return Made != nullptr ? double(Get(*Made)) : std::nan("");
    };
  }

  // Opens the backstage on its settings tab: File, then the tab.
  TEnvironmentPage& OpenSettings()
  {
    QTest::mouseClick(Window->findChild<QToolButton*>("rbApplicationButton"), Qt::LeftButton);
    auto* Backstage = Window->findChild<QTabWidget*>("rbBackView");
    QTabBar* Tabs = Backstage->tabBar();
    const int Index = Backstage->indexOf(Window->findChild<QWidget*>("bvsEnvironment"));
    QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(Index).center());
    return Window->EnvironmentPage();
  }

  // Types each case into Box and checks what the program took.
  static void Sweep(const TNumberBox& Box, std::initializer_list<TTyped> Cases)
  {
    for (const TTyped& Case : Cases) {
      SCOPED_TRACE(QStringLiteral("%1: \"%2\", then %3")
                       .arg(Box.Name, QString::fromLatin1(Case.Keys).replace('\b', "<Backspace>"), Described(Case.How))
                       .toStdString());
      bool Typed = false;
      Box.Open([&](QWidget& Holder) {
        if (Box.Prepare)
          Box.Prepare(Holder);
        auto* Edit = Holder.findChild<QWidget*>(Box.Name);
        ASSERT_NE(Edit, nullptr);
        ASSERT_TRUE(Edit->isVisible());
        ASSERT_TRUE(Edit->isEnabled());
        auto* Ok = Box.OkButton != nullptr ? Holder.findChild<QAbstractButton*>(Box.OkButton) : nullptr;
        TypeInto(Edit, Case.Keys);
        Leave(Edit, Case.How, Ok);
        Typed = true;
      });
      EXPECT_TRUE(Typed);
      EXPECT_DOUBLE_EQ(Box.Taken(), Case.Taken);
    }
  }

  TKXDesigner* Designer = nullptr;
};

} // namespace

// Every number box keeps the number typed a key at a time, decimals and a
// corrected key included, and the program takes that number whether the box
// is left by Tab, Return or the dialog's OK; a key that would take the number
// out of the box's range is refused and the number shown is the one taken.
TEST_F(NumberBoxes, EveryBoxTakesTheNumberTypedKeyByKey)
{
  TKXGraphic& Rect = *Designer->Creation().AddObject(TObjectType::otRect, {60, 200, 120, 240});
  auto* Text = static_cast<TKXLabel*>(Designer->AdoptObject(std::make_unique<TKXLabel>(Designer->Page())));
  Text->SetObjectBounds(2, 2, 30, 8);

  const auto InMainWindowWith = [this](TKXGraphic& Object) {
    return [this, &Object](const std::function<void(QWidget&)>& Use) {
      Select(Object);
      Use(*Window);
    };
  };
  Sweep({"seFigureDrawWidth", InMainWindowWith(Rect), nullptr, [&] { return double(Rect.PenWidthMM()); }},
        {{"2.5", TLeave::Tab, 2.5}, {"7\b8", TLeave::Return, 8}, {"0.3", TLeave::Return, 0.3}, {"12", TLeave::Tab, 1}});
  // The position boxes are on the side panel's object tab.
  const auto ObjectTab = [](QWidget& Main) {
    auto* Tabs = Main.findChild<QTabWidget*>("pgLabelObjEdit");
    const int Index = Tabs->indexOf(Main.findChild<QWidget*>("tsObjEdit"));
    QTest::mouseClick(Tabs->tabBar(), Qt::LeftButton, {}, Tabs->tabBar()->tabRect(Index).center());
  };
  Sweep({"seLeft", InMainWindowWith(Rect), nullptr, [&] { return double(Rect.ObjectLeftMM()); }, ObjectTab},
        {{"25.5", TLeave::Tab, 25.5}, {"7\b8", TLeave::Return, 8}});
  Sweep({"seWidth", InMainWindowWith(Rect), nullptr, [&] { return double(Rect.ObjectWidthMM()); }, ObjectTab},
        {{"12.25", TLeave::Return, 12.25}, {"3\b4", TLeave::Tab, 4}});
  Sweep({"cbFontSize", InMainWindowWith(*Text), nullptr, [&] { return double(Text->FontSize()); }},
        {{"15", TLeave::Return, 15}, {"4", TLeave::Return, 4}, {"7\b9", TLeave::Tab, 9}, {"13", TLeave::Tab, 13}});

  const auto ObjectDialogOf = [this](TKXGraphic& Object) {
    return [this, &Object](const std::function<void(QWidget&)>& Use) { InObjectDialog(Object, Use); };
  };
  Sweep({"seLineWidth", ObjectDialogOf(Rect), "btnOk", [&] { return double(Rect.PenWidthMM()); }},
        {{"2.5", TLeave::Ok, 2.5}, {"7\b8", TLeave::Return, 8}, {"0.35", TLeave::Tab, 0.35}, {"99", TLeave::Ok, 9}});

  auto& Gradient =
      dynamic_cast<TKXGradRect&>(*Designer->Creation().AddObject(TObjectType::otGradRect, {200, 200, 260, 240}));
  Sweep({"sePrecision", ObjectDialogOf(Gradient), "btnOk", [&] { return double(Gradient.Precision()); }},
        {{"250", TLeave::Ok, 250}, {"7\b8", TLeave::Return, 8}});
  const auto WithFrame = [](QWidget& Dialog) {
    auto* Frame = Dialog.findChild<QCheckBox*>("cbShowFrame");
    if (!Frame->isChecked())
      CheckByKey(Frame);
  };
  Sweep({"seFrameWidth", ObjectDialogOf(Gradient), "btnOk", [&] { return double(Gradient.PenWidthMM()); }, WithFrame},
        {{"2.5", TLeave::Tab, 2.5}, {"7\b8", TLeave::Return, 8}});

  // Each of these dialogs places a new object with the number typed.
  const auto ToolDialog = [this](const char* Tool) {
    return [this, Tool](const std::function<void(QWidget&)>& Use) { InDialog([this, Tool] { Press(Tool); }, Use); };
  };
  Sweep({"seRows", ToolDialog("btnTable"), "btnOk",
         OfMade<TKXTable>([](const TKXTable& Table) { return Table.RowCount(); })},
        {{"7\b8", TLeave::Ok, 8}, {"12", TLeave::Return, 12}});
  Sweep({"seAngle", ToolDialog("lbtnWordArt"), "btnOk",
         OfMade<TKXWordArt>([](const TKXWordArt& Art) { return Art.Angle(); })},
        {{"45", TLeave::Tab, 45}, {"7\b8", TLeave::Return, 8}, {"400", TLeave::Ok, 40}});
  Sweep({"seStartNo", ToolDialog("lbtnFxLabel"), "btnOk",
         OfMade<TKXFxLabel>([](const TKXFxLabel& Serial) { return Serial.StartNo(); })},
        {{"-12", TLeave::Ok, -12}, {"7\b8", TLeave::Return, 8}});
  Sweep({"txtW", ToolDialog("lbtnFxLabel"), "btnOk",
         OfMade<TKXFxLabel>([](const TKXFxLabel& Serial) { return Serial.NumberWidth(); })},
        {{"25", TLeave::Tab, 2}, {"7\b8", TLeave::Return, 8}});
  // The row spacing is on the dialog's alignment tab.
  const auto AlignmentTab = [](QWidget& Dialog) {
    auto* Tabs = Dialog.findChild<QTabWidget*>("pcMain");
    QTest::mouseClick(Tabs->tabBar(), Qt::LeftButton, {}, Tabs->tabBar()->tabRect(1).center());
  };
  Sweep({"seRowDist", ToolDialog("lbtnFxLabel"), "btnOk",
         OfMade<TKXFxLabel>([](const TKXFxLabel& Serial) { return Serial.RowDist(); }), AlignmentTab},
        {{"1.25", TLeave::Ok, 1.25}, {"-0.5", TLeave::Tab, -0.5}, {"7\b8", TLeave::Return, 8}});
  const auto SerialBarcode = [](QWidget& Dialog) { CheckByKey(Dialog.findChild<QRadioButton*>("rbSerial")); };
  Sweep({"seStartNo", ToolDialog("lbtnBarCode"), "btnOk",
         OfMade<TKXBarcode>([](const TKXBarcode& Code) { return Code.StartNo(); }), SerialBarcode},
        {{"1250", TLeave::Ok, 1250}, {"7\b8", TLeave::Return, 8}});

  // The print window's margin window, opened from its button.
  const auto MarginWindow = [this](const std::function<void(QWidget&)>& Use) {
    InDialog(
        [this] {
          QApplication::setActiveWindow(Window.get());
          QTest::keyClick(Window.get(), Qt::Key_P, Qt::ControlModifier);
        },
        [&Use](QWidget& Print) {
          InDialog([&Print] { QTest::mouseClick(static_cast<TfrmPrnPreview&>(Print).btnSetMargin, Qt::LeftButton); },
                   Use);
        });
  };
  Sweep({"seMargin11", MarginWindow, "btnOk", [this] { return double(Window->Settings.KXPrinter1_LeftMargin); }},
        {{"-1.5", TLeave::Ok, -1.5}, {"2.5", TLeave::Tab, 2.5}, {"7\b8", TLeave::Return, 8}});

  // The settings page of the backstage, confirmed by its own button.
  const auto Settings = [this](const std::function<void(QWidget&)>& Use) { Use(OpenSettings()); };
  Sweep({"seMaxUndoLevel", Settings, "btnEnvOk", [this] { return double(Designer->Page().Undo().MaxUndoLevel()); }},
        {{"7\b8", TLeave::Ok, 8}, {"250", TLeave::Tab, 250}});
}
