#include "ClientsDataFile.h"
#include "MainWindowPage.h"

#include "datamerge/KXReportPage.h"
#include "datamerge/UDataManager.h"
#include "datamerge/uDataPreview.h"
#include "datamerge/uPostNoAuto.h"
#include "datamerge/uZipCode.h"
#include "platform/FileChooser.h"
#include "platform/NavBar.h"
#include "support/AnsweringFileChooser.h"
#include "support/ModalDialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <set>

namespace {

// The Korean texts these windows show as they are: the list report's page and
// its preview, the postal-code windows and the task items that open them keep
// the captions they were designed with; the windows of the postal search are
// named as the commands that open them.
const std::set<QString> KeptKoreanCaptions{
    // task items of the data manager that are offered only when made visible
    QStringLiteral("자료목록 인쇄"), QStringLiteral("우편번호 자동 검색"), QStringLiteral("우편번호 찾기"),
    QStringLiteral("우편번호 변환"),
    // the list report's page
    QStringLiteral("전체필드"), QStringLiteral("선택된 필드"), QStringLiteral("필드이름 :"), QStringLiteral("필드폭 :"),
    QStringLiteral("간격 :"), QStringLiteral("왼쪽"), QStringLiteral("중간"), QStringLiteral("오른쪽"),
    QStringLiteral("필드글꼴"), QStringLiteral("필드제목 글꼴"), QStringLiteral("머리말 :"),
    QStringLiteral("필드 제목과의 간격 :"), QStringLiteral("머리말 인쇄"), QStringLiteral("구분선"),
    QStringLiteral("머리말 글꼴"), QStringLiteral("꼬리말 :"), QStringLiteral("꼬리말 인쇄"),
    QStringLiteral("꼬리말 글꼴"), QStringLiteral("간선인쇄"), QStringLiteral("용지종류 :"), QStringLiteral("가로"),
    QStringLiteral("세로"), QStringLiteral("첫 페이지만 미리보기"), QStringLiteral("파일 열기"),
    QStringLiteral("파일 저장"), QStringLiteral("인쇄 미리보기"),
    // the list report's preview window
    QStringLiteral("자료 미리보기"), QStringLiteral("이  전"), QStringLiteral("다  음"), QStringLiteral("확  대"),
    QStringLiteral("축  소"), QStringLiteral("맞  춤"), QStringLiteral("인쇄"), QStringLiteral("프린터설정"),
    // the postal-code search
    QStringLiteral("우편번호 검색"), QStringLiteral("지번명 우편번호 검색"), QStringLiteral("도로명 우편번호 검색"),
    QStringLiteral("우편번호:"), QStringLiteral("읍/면/동:"), QStringLiteral("검색"),
    QStringLiteral("일치하는 지번만 검색"), QStringLiteral("우편번호"), QStringLiteral("주소"),
    QStringLiteral("우편번호, 주소"), QStringLiteral("클립보드로 복사"), QStringLiteral("확인"), QStringLiteral("취소"),
    // the automatic postal codes
    QStringLiteral("검색 시작"), QStringLiteral("원본 주소"), QStringLiteral("검색결과"), QStringLiteral("적용")};

// The window title of a task page names its task item.
const QString TaskTitlePrefix = QStringLiteral("Data management - ");

bool IsKorean(const QString& Text)
{
  static const QRegularExpression Hangul(QStringLiteral("\\p{Hangul}"));
  return Text.contains(Hangul);
}

QStringList HeaderCaptions(const QHeaderView& Header)
{
  QStringList Captions;
  if (Header.model() == nullptr)
    return Captions;
  const int Count = Header.orientation() == Qt::Horizontal ? Header.model()->columnCount() : 0;
  for (int Section = 0; Section < Count; ++Section)
    if (!Header.isSectionHidden(Section))
      Captions << Header.model()->headerData(Section, Qt::Horizontal).toString();
  return Captions;
}

// What a user reads on Window as it is shown: its title and the texts of its
// visible buttons, labels, group boxes, tabs and column headers.
QStringList VisibleCaptions(const QWidget& Window)
{
  QStringList Captions{Window.windowTitle()};
  for (const QWidget* Shown : Window.findChildren<QWidget*>()) {
    if (!Shown->isVisible())
      continue;
    if (const auto* Button = qobject_cast<const QAbstractButton*>(Shown))
      Captions << Button->text();
    else if (const auto* Label = qobject_cast<const QLabel*>(Shown))
      Captions << Label->text();
    else if (const auto* Box = qobject_cast<const QGroupBox*>(Shown))
      Captions << Box->title();
    else if (const auto* Tabs = qobject_cast<const QTabBar*>(Shown))
      for (int Tab = 0; Tab < Tabs->count(); ++Tab)
        Captions << Tabs->tabText(Tab);
    else if (const auto* Header = qobject_cast<const QHeaderView*>(Shown))
      Captions << HeaderCaptions(*Header);
  }
  return Captions;
}

// The captions of Window in Korean that are not among the kept ones, one a line.
std::string UnexpectedKorean(const QWidget& Window)
{
  QStringList Found;
  for (const QString& Caption : VisibleCaptions(Window)) {
    const QString Text = Caption.startsWith(TaskTitlePrefix) ? Caption.mid(TaskTitlePrefix.size()) : Caption;
    if (IsKorean(Text) && !KeptKoreanCaptions.contains(Text))
      Found << Caption;
  }
  return Found.join(QLatin1Char('\n')).toStdString();
}

QToolButton* LinkOf(TfrmDataManager& Manager, QAction* Item)
{
  for (QToolButton* Link : Manager.findChildren<QToolButton*>())
    if (Link->defaultAction() == Item)
      return Link;
  return nullptr;
}

class DataManagerCaptions : public TMainWindowPage {
protected:
  void TearDown() override
  {
    ForgetPendingDialogActions();
    TMainWindowPage::TearDown();
  }

  // Clicks the link of Item, first making it visible when it is hidden as shipped.
  static void ClickTask(TfrmDataManager& Manager, TKXNavBarItem* Item)
  {
    Item->setVisible(true);
    QToolButton* Link = LinkOf(Manager, Item);
    ASSERT_NE(Link, nullptr) << Item->objectName().toStdString();
    ASSERT_TRUE(Link->isVisible()) << Item->objectName().toStdString();
    QTest::mouseClick(Link, Qt::LeftButton);
    QCoreApplication::processEvents();
  }

  // Clicks the link of Item and checks the modal window it opens, closing it.
  template <class T> void CheckWindowOf(TfrmDataManager& Manager, TKXNavBarItem* Item)
  {
    bool Checked = false;
    WhenDialogShows([&Checked](QDialog& Dialog) {
      EXPECT_NE(qobject_cast<T*>(&Dialog), nullptr) << Dialog.objectName().toStdString();
      EXPECT_EQ(UnexpectedKorean(Dialog), "") << Dialog.objectName().toStdString();
      for (QTabWidget* Pages : Dialog.findChildren<QTabWidget*>())
        for (int Page = 0; Page < Pages->count(); ++Page) {
          Pages->setCurrentIndex(Page);
          EXPECT_EQ(UnexpectedKorean(Dialog), "") << Dialog.objectName().toStdString() << " " << Page;
        }
      Checked = true;
      Dialog.reject();
    });
    ClickTask(Manager, Item);
    EXPECT_TRUE(Checked) << Item->objectName().toStdString();
  }
};

} // namespace

// Every page of the data manager, its list report with the report's preview,
// and both postal-code windows, each opened through the data manager's own
// links, show English captions but for the Korean ones they were made with.
TEST_F(DataManagerCaptions, EveryPageAndWindowShowsEnglishButForItsKeptKoreanCaptions)
{
  AddPage(AddressStock());
  const QString File = Folders.Path("Clients.sqlite");
  WriteClientsFile(File, {"Name", "Address"}, {{"Kim", "서울 종로구 사직로 161"}, {"Lee", "부산 중구 중앙대로 1"}});
  bool Shown = false;
  Window->ShowDataManager = [&](TfrmDataManager& Manager) {
    Shown = true;
    Manager.show();
    QApplication::setActiveWindow(&Manager);
    for (TKXNavBarItem* Item : {Manager.biEasyDataCreate, Manager.biDataCreate, Manager.biRecentFileOpen}) {
      ClickTask(Manager, Item);
      EXPECT_EQ(UnexpectedKorean(Manager), "") << Item->objectName().toStdString();
    }
    TestFileChooser().QueueChoice(File);
    QTest::mouseClick(Manager.btnDataOpen, Qt::LeftButton);
    ASSERT_EQ(Manager.pgControl->currentWidget(), Manager.tbData1_3);
    EXPECT_EQ(UnexpectedKorean(Manager), "") << "the data editing page";

    ClickTask(Manager, Manager.biPrintList);
    ASSERT_EQ(Manager.pgControl->currentWidget(), Manager.tbData1_5);
    EXPECT_EQ(UnexpectedKorean(Manager), "") << "the list report";
    TKXReportPage& Report = *Manager.tbData1_5;
    Report.lstAllField3_4->setCurrentRow(0);
    QTest::mouseClick(Report.btnAddField3_4, Qt::LeftButton);
    bool PreviewShown = false;
    Manager.ShowDataPreview = [&PreviewShown](TfrmDataPreview& Preview) {
      Preview.show();
      PreviewShown = true;
      EXPECT_EQ(UnexpectedKorean(Preview), "") << "the report's preview";
    };
    QTest::mouseClick(Report.btnPreview3_4, Qt::LeftButton);
    EXPECT_TRUE(PreviewShown);

    CheckWindowOf<TfrmZipCode>(Manager, Manager.biSearchPost);
    CheckWindowOf<TfrmPostNoAuto>(Manager, Manager.biPostNoAuto);
  };
  Press("lbtnDataManager");
  EXPECT_TRUE(Shown);
}
