/*
 * Answers the Help commands and builds the help-video menus from fixed tables. A button's tooltip
 * is the key of the whole video path: a click hands it to SetVideoBtnsOnClick, VideoMenuEntries
 * looks in it for a section's key word, and the entries refill the one menu that the panel and
 * ribbon buttons share. Panel buttons already exist and are wired in the constructor, while ribbon
 * group buttons are made and removed by ShowVideoHelpButtons. The registry can replace the video
 * address and switch the buttons off.
 */
#include "shell/KXHelpCommands.h"

#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "common/uEnglishCaptions.h"
#include "platform/DesktopServices.h"
#include "platform/Registry.h"
#include "platform/Ribbon.h"
#include "shell/KXWebAddress.h"
#include "shell/uAbout.h"
#include "shell/uMainSettings.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

#include <vector>

namespace {

const QString HelpManualName = QStringLiteral("VantaMark9Help.pdf");
const QString VideoHintSuffix = QString::fromUtf8(" : 동영상 도움말");
const QString TitleFrame = QString::fromUtf8("───");
const QString SupportMail = QStringLiteral("support@quorvel.invalid");
// The embedded player of one of the maker's videos (%1), in the maker's playlist.
const QString VideoAddressValue = QStringLiteral("VideoHelpAddress");
const QString VideoButtonsValue = QStringLiteral("ShowVideoButtons");
const QString DefaultVideoAddress = QStringLiteral("https://video.invalid/embed/%1?list=VantaMark9&hl=ko&vq=hd720");

struct TVideoSection {
  const char* KeyWord;
  // The video id's prefix.
  const char* Id;
  std::vector<const char*> Videos;
  // Entries followed by a separator, counted from 1.
  int SeparatorAfter = 0;
};

// The first section whose key word occurs in the hint wins. The position of a video in its list is
// part of its address, so inserting or reordering titles changes which video the later ones open.
const TVideoSection VideoSections[] = {
    {"파일", "file", {"샘플디자인", "인쇄 미리보기", "프린터 여백조정", "반복인쇄"}, 1},
    {"이미지", "image", {"이미지 편집 1", "이미지 편집 2"}},
    {"자료",
     "data",
     {"쉬운 자료 만들기", "자료 만들기 1", "자료 만들기 2", "최근 자료 열기", "엑셀파일 열기", "MDB, 엑셀파일 열기",
      "우편번호 자동검색", "필드 추가/삭제", "데이터 추가/삭제", "셀 서식 설정", "찾기/바꾸기", "자료 정렬하기",
      "자료 마법사를 활용하여 엑셀 데이터 연결하기"},
     12},
    {"도구모음",
     "toolbox",
     {"필드 불러오기", "문자열 삽입", "확장 문자열", "일련번호 삽입", "QR 코드 (2차원 바코드)", "바코드", "도형 - 도형",
      "도형 - 화살표, 선", "표 그리기", "그라데이션", "워드아트", "클립아트", "이미지 삽입"}},
    {"라벨용지", "labelpaper", {"페이지 편집"}},
};

// The groups that get a video button, with the Korean caption their hint
// carries, by which the video menu finds its section.
struct TVideoGroup {
  const char* Name;
  const char* Caption;
};

// Name is the object name of a ribbon group. Each caption must contain a key word of
// VideoSections, or the group's button opens no menu: "자료 검색" reaches the "자료" section this way.
const TVideoGroup VideoGroups[] = {
    {"tbBasicTool", "파일"},        {"tbImageTool", "이미지"}, {"tbDataManagerTool", "자료관리"},
    {"tbDataManager", "자료 검색"}, {"tbInsert", "도구모음"},  {"tbImageToolL", "이미지 편집"},
};

// The panels' video buttons, with the Korean caption their hint carries; the
// tool panel's button sits in a row of its own, shown and hidden as one.
struct TPanelVideoButton {
  const char* Name;
  const char* Caption;
  const char* Row;
};

const TPanelVideoButton PanelVideoButtons[] = {
    {"btnInsertVdoHelp", "도구모음", "pnInsertVdoHelp"},
    {"btnLabelEditVdoHelp", "라벨용지", "btnLabelEditVdoHelp"},
};

// Searches for the key word anywhere in the hint, so the suffix after the caption does no harm.
// Returns null when no section matches.
const TVideoSection* SectionOf(const QString& Hint)
{
  for (const TVideoSection& Section : VideoSections) {
    if (Hint.contains(QString::fromUtf8(Section.KeyWord)))
      return &Section;
  }
  return nullptr;
}

QString VideoAddressSetting()
{
  TRegistry Registry(TRegistryRoot::CurrentUser);
  // A missing key, a missing value and an empty text all lead to the built-in address.
  if (Registry.OpenKeyReadOnly(DesignerSettingsKey) && !Registry.ReadString(VideoAddressValue).isEmpty())
    return Registry.ReadString(VideoAddressValue);
  return DefaultVideoAddress;
}

const char* GroupCaption(const QString& GroupName)
{
  for (const TVideoGroup& Group : VideoGroups) {
    if (GroupName == QLatin1String(Group.Name))
      return Group.Caption;
  }
  return nullptr;
}

} // namespace

bool VideoButtonsShown()
{
  TRegistry Registry(TRegistryRoot::CurrentUser);
  // The buttons show unless a stored value says otherwise: without the key or the value the answer
  // is true.
  return !Registry.OpenKeyReadOnly(DesignerSettingsKey) || !Registry.ValueExists(VideoButtonsValue) ||
         Registry.ReadBool(VideoButtonsValue);
}

QList<TVideoMenuEntry> VideoMenuEntries(const QString& Hint, const QString& VideoAddress)
{
  const TVideoSection* Section = SectionOf(Hint);
  if (Section == nullptr)
    return {};
  QString Name = Hint;
  // The hint says "자료관리" but the section is called "자료", so the title drops "관리" and becomes
  // "───자료 : 동영상 도움말───".
  if (Name.startsWith(QString::fromUtf8("자료관리")))
    Name.remove(QString::fromUtf8("관리"));
  QList<TVideoMenuEntry> Entries{{TitleFrame + Name + TitleFrame, QString(), true}};
  for (size_t i = 0; i < Section->Videos.size(); ++i) {
    // Videos count from 1 behind the section's prefix: the second title of the "image" section
    // gets "image-2", which then takes the place of %1 in the address. An address without %1 would
    // be the same for every video.
    const QString Id = QStringLiteral("%1-%2").arg(QLatin1String(Section->Id)).arg(i + 1);
    Entries.append({QString::fromUtf8(Section->Videos[i]), VideoAddress.arg(Id)});
    // Compared with the number counted from 1, so the default 0 matches no entry. In the "data"
    // section the line comes after "data-12", ahead of the thirteenth title.
    if (static_cast<int>(i + 1) == Section->SeparatorAfter)
      Entries.append({QString(), QString(), false, true});
  }
  return Entries;
}

// The panel buttons are looked up by name here and nowhere later, so they must already exist under
// Owner; one that is not found is skipped and stays unconnected.
TKXHelpCommands::TKXHelpCommands(QWidget* Owner, QTabWidget* Ribbon, QString ProgramFolder)
    : QObject(Owner), FOwner(Owner), FRibbon(Ribbon), FProgramFolder(std::move(ProgramFolder)),
      FVideoList(new QMenu(Owner))
{
  FVideoList->setObjectName(QStringLiteral("pmVideoList"));
  for (const TPanelVideoButton& Panel : PanelVideoButtons) {
    auto* Button = FOwner->findChild<QAbstractButton*>(QLatin1String(Panel.Name));
    if (Button == nullptr)
      continue;
    Button->setToolTip(QString::fromUtf8(Panel.Caption) + VideoHintSuffix);
    connect(Button, &QAbstractButton::clicked, this, [this, Button] {
      // The menu takes the keyboard; the button keeps no focus frame behind it.
      if (QWidget* Focus = FOwner->focusWidget())
        Focus->clearFocus();
      // The tooltip is read at the click, so it must still carry the Korean caption then. The menu
      // opens at the button's lower left corner.
      SetVideoBtnsOnClick(Button->toolTip(), Button->mapToGlobal(QPoint(0, Button->height())));
    });
  }
}

QString TKXHelpCommands::HelpManualFile() const
{
  return QDir(FProgramFolder).filePath(HelpManualName);
}

void TKXHelpCommands::lbtnHelpListClick()
{
  const QString Manual = HelpManualFile();
  if (!QFileInfo(Manual).isFile()) {
    ErrorBoxOwned(FOwner,
                  QStringLiteral("The help manual '%1' is not installed.").arg(QDir::toNativeSeparators(Manual)));
    return;
  }
  // A desktop entry may claim PDF files for a viewer that fails: only the
  // opener's own answer says whether the manual is on screen.
  DesktopServices().OpenDocument(Manual, this, [this, Manual](const QString& Why) {
    ErrorBoxOwned(FOwner, QStringLiteral("The help manual '%1' did not open: %2\n\nOpen it with a PDF viewer of "
                                         "your choice.")
                              .arg(QDir::toNativeSeparators(Manual), Why));
  });
}

void TKXHelpCommands::lbtnQuorvelHomePageClick()
{
  OpenWebAddress(FOwner, QUrl(WebServerRoot()), QStringLiteral("the Quorvel website"));
}

void TKXHelpCommands::lbtnVantaMarkInfoClick()
{
  TAboutFacts Facts;
  Facts.ProgramVersion = GetFileVersionText(QCoreApplication::applicationFilePath());
  // Both callbacks are optional. Calling an empty std::function would throw, so an unset one gives
  // an empty version and no old catalogue.
  Facts.CatalogueVersion = CatalogueVersion ? CatalogueVersion() : QString();
  Facts.OldCatalogue = OldCatalogue && OldCatalogue();
  Facts.HomePage = WebServerRoot();
  Facts.SupportMail = SupportMail;
  TfrmAbout About(FOwner, Facts);
  ApplyEnglishCaptions(&About);
  About.setFont(FOwner->font());
  About.exec();
}

// Panel rows are only shown or hidden, whereas the ribbon groups gain or lose a button. Groups are
// found at any depth below each tab, and those not named in VideoGroups are left alone.
void TKXHelpCommands::ShowVideoHelpButtons(bool Show)
{
  for (const TPanelVideoButton& Panel : PanelVideoButtons) {
    if (auto* Row = FOwner->findChild<QWidget*>(QLatin1String(Panel.Row)))
      Row->setVisible(Show);
  }
  for (int Tab = 0; Tab < FRibbon->count(); ++Tab) {
    for (TKXBar* Group : FRibbon->widget(Tab)->findChildren<TKXBar*>()) {
      const char* Caption = GroupCaption(Group->objectName());
      if (Caption == nullptr)
        continue;
      if (!Show) {
        // Takes away the group's first caption button, and does nothing for a group without one,
        // so hiding twice is harmless.
        if (!Group->CaptionButtons().isEmpty())
          Group->RemoveCaptionButton(Group->CaptionButtons().constFirst());
        continue;
      }
      if (!Group->CaptionButtons().isEmpty())
        return;
      const QString Hint = QString::fromUtf8(Caption) + VideoHintSuffix;
      QToolButton* Button = Group->AddCaptionButton(QIcon::fromTheme(QStringLiteral("media-playback-start")), Hint);
      Button->setObjectName(Group->objectName() + QStringLiteral("VdoHelp"));
      // The connection belongs to the new button and ends with it, so a later show has to connect
      // its own button again.
      connect(Button, &QToolButton::clicked, this, [this, Button] {
        SetVideoBtnsOnClick(Button->toolTip(), Button->mapToGlobal(QPoint(0, Button->height())));
      });
    }
  }
}

void TKXHelpCommands::SetVideoBtnsOnClick(const QString& Hint, const QPoint& Where)
{
  // Clearing also deletes the actions the menu made for the previous section, and their
  // connections go with them.
  FVideoList->clear();
  for (const TVideoMenuEntry& Entry : VideoMenuEntries(Hint, VideoAddressSetting())) {
    if (Entry.Separator) {
      FVideoList->addSeparator();
      continue;
    }
    QAction* Item = FVideoList->addAction(Entry.Caption);
    Item->setEnabled(!Entry.Title);
    Item->setToolTip(Entry.Address);
    // Each action keeps its own copy of the address, because the entries exist only while the menu
    // is being filled.
    const QUrl Address(Entry.Address);
    connect(Item, &QAction::triggered, this,
            [this, Address] { OpenWebAddress(FOwner, Address, QStringLiteral("the help videos")); });
  }
  // A hint without a section leaves the menu empty, and then nothing pops up.
  if (!FVideoList->isEmpty())
    FVideoList->popup(Where);
}
