#include "launcher/uMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Launcher {

namespace {

constexpr int StartDelayMs = 1000;
// The bar counts in KiB, so that archives past 2 GiB in sum still fit its range.
constexpr qint64 BytesPerStep = 1024;

} // namespace

TfrmMain::TfrmMain(TLauncherFolders Folders, const QString& DesignerChannel)
    : Label1(new QLabel(QString::fromUtf8("업데이트 내역"), this)), lbList(new QListWidget(this)),
      pgBar(new QProgressBar(this)), btnClose(new QPushButton(QString::fromUtf8("닫기"), this)),
      FFolders(std::move(Folders)), FDesigner(DesignerChannel, FFolders.ProgramFolder, this)
{
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Quorvel VantaMark9 Launcher"));
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  resize(484, 220);
  Label1->setObjectName(QStringLiteral("Label1"));
  lbList->setObjectName(QStringLiteral("lbList"));
  // A reason is a sentence or two: it wraps within the window, never cut off.
  lbList->setWordWrap(true);
  lbList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lbList->setResizeMode(QListView::Adjust);
  pgBar->setObjectName(QStringLiteral("pgBar"));
  pgBar->setRange(0, 0);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  auto* Bottom = new QHBoxLayout;
  Bottom->addWidget(pgBar, 1);
  Bottom->addWidget(btnClose);
  auto* Column = new QVBoxLayout(this);
  Column->addWidget(Label1);
  Column->addWidget(lbList, 1);
  Column->addLayout(Bottom);

  Timer1.setObjectName(QStringLiteral("Timer1"));
  Timer1.setSingleShot(true);
  Timer1.setInterval(StartDelayMs);
  connect(&Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);
  connect(btnClose, &QPushButton::clicked, this, &TfrmMain::btnCloseClick);
}

void TfrmMain::showEvent(QShowEvent* Event)
{
  QWidget::showEvent(Event);
  if (!Timer1.isActive())
    Timer1.start();
}

void TfrmMain::closeEvent(QCloseEvent* Event)
{
  if (FRunning) {
    // The pass returns from its download at once and finishes the window.
    Event->ignore();
    FCloseAsked = true;
    FRunning->Cancel();
    return;
  }
  QWidget::closeEvent(Event);
  if (!FFinished) {
    Timer1.stop();
    FDesigner.StopWaiting();
    FDesigner.StartDesignerUnlessRunning();
  }
  // The program is this window.
  QCoreApplication::quit();
}

void TfrmMain::AddLine(const QString& Line)
{
  lbList->addItem(Line);
  lbList->scrollToBottom();
  lbList->repaint();
  // The window closes at the end of a pass; the log keeps what it listed.
  qInfo().noquote() << Line;
}

void TfrmMain::Timer1Timer()
{
  FDesigner.CloseRunningDesigner(
      [this] { RunUpdate(); },
      [this] {
        AddLine(QString::fromUtf8("VantaMark9가 실행 중입니다. 작업을 저장하고 VantaMark9를 닫으면 업데이트를 "
                                  "시작합니다."));
      });
}

void TfrmMain::RunUpdate()
{
  TPackageUpdate Update(FFolders);
  Update.OnListLine = [this](const QString& Line) { AddLine(Line); };
  Update.OnProgress = [this](qint64 Position, qint64 Maximum) {
    // Nothing to download is a full bar, not a busy one.
    const int Steps = std::max(1, static_cast<int>(Maximum / BytesPerStep));
    pgBar->setRange(0, Steps);
    pgBar->setValue(Maximum > 0 ? static_cast<int>(std::min(Position, Maximum) / BytesPerStep) : Steps);
    pgBar->repaint();
  };
  FRunning = &Update;
  const bool Completed = Update.Run();
  FRunning = nullptr;
  Finish(!Completed || Update.NeedsAttention());
}

void TfrmMain::Finish(bool NeedsAttention)
{
  FFinished = true;
  const bool Started = FDesigner.StartDesigner();
  if (Started && (!NeedsAttention || FCloseAsked)) {
    close();
    return;
  }
  if (!Started)
    AddLine(QStringLiteral("'%1' cannot be started.").arg(FDesigner.DesignerProgram()));
  // The list says what failed; it stays until the user closes it.
  Label1->setText(QStringLiteral("The update did not complete as published; the reasons are listed below."));
  pgBar->setRange(0, 1);
  pgBar->setValue(1);
  btnClose->setFocus();
}

void TfrmMain::btnCloseClick()
{
  close();
}

} // namespace Launcher
