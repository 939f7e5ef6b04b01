/*
 * Presses the designer's update command against a local server and checks what the user is told,
 * which programs are started and whether the window stays open. SetUp points the download setting
 * at that server, records 9.9 as the installed version and puts a launcher into the program
 * folder; ServeVersion then decides which version is on offer. Answers to questions are queued
 * before the command is triggered. The check runs inside the trigger call, so its outcome can be
 * examined right after it.
 */
#include "MainWindowPage.h"

#include "common/uFileDownLoad.h"
#include "platform/Registry.h"
#include "shell/uMainSettings.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/LocalHttpServer.h"
#include "support/RecordingDesktopServices.h"
#include "support/TestFiles.h"
#include "support/UpdateServer.h"
#include "support/UpdateSigning.h"
#include "support/WritableProbe.h"
#include "support/ZipFiles.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const QString VersionArchiveUrl = "/update/VantaMark9/version/VantaMark9_ver.zip";

QByteArray VersionFile(const QByteArray& Version)
{
  return ReleaseSummary(Version);
}

class UpdateCommand : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function, so this one has to stop by
    // itself.
    if (HasFatalFailure())
      return;
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(DesignerSettingsKey, true));
    Registry.WriteString("DownloadServer", Server.Url("").toString());
    Registry.CloseKey();
    TrustTestUpdateKey();
    WriteTestFile(Folders.Documents() + "/Quorvel/VantaMark9/VantaMark9_ver.ini", VersionFile("9.9"));
    Launcher = Folders.Path("program/VantaMark9_Launcher");
    WriteTestFile(Launcher, "#!/bin/sh\n");
    // The launcher has to be executable, which a freshly written file need not be. It is not run
    // here: the desktop recording notes the start instead.
    QFile::setPermissions(Launcher, QFile::permissions(Launcher) | QFileDevice::ExeOwner);
    DataModule.SetProgramFolder(Folders.Path("program"));
    // The settings, version file and program folder are all in place before the restart.
    Restart();
    // Drops whatever was shown up to here, so that ShownTexts holds only the messages of the test
    // itself.
    TestPresenter().Reset();
  }

  // Until this is called the server offers nothing, which is the state the offline test relies on.
  void ServeVersion(const QByteArray& Ini)
  {
    Server.Serve("/", "root");
    const QString Zip = Folders.Path("served.zip");
    WriteCraftedArchive(Zip, {{"VantaMark9_ver.ini", Ini}});
    Server.Serve(VersionArchiveUrl, ReadTestFile(Zip));
    // The signature covers the bytes of the whole archive, not the ini inside it, so a changed
    // archive needs a new one.
    Server.Serve(VersionArchiveUrl + ".sig", SignedByTestKey(ReadTestFile(Zip)));
  }

  QStringList ShownTexts() const
  {
    QStringList Texts;
    for (const TMessageRequest& Request : TestPresenter().Shown())
      Texts << Request.Text;
    return Texts;
  }

  TLocalHttpServer Server{TrustedTestCertificate()};
  TDesktopRecording Desktop;
  QString Launcher;
};

TEST_F(UpdateCommand, OfflineSaysTheNetworkIsUnreliable)
{
  Window->Action("btnChkUpdate")->trigger();
  EXPECT_EQ(ShownTexts(), QStringList{"Network environment is unreliable."});
  EXPECT_TRUE(Desktop->Started.isEmpty());
}

TEST_F(UpdateCommand, TheSameVersionIsTheLatest)
{
  ServeVersion(VersionFile("9.9"));
  Window->Action("btnChkUpdate")->trigger();
  // The Korean text tells the user that this is the latest version.
  EXPECT_EQ(ShownTexts(), QStringList{QString::fromUtf8("최신 버전입니다.")});
  EXPECT_TRUE(Window->isVisible());
}

TEST_F(UpdateCommand, OneCheckRunsAtATimeUnderTheBusyCursor)
{
  ServeVersion(VersionFile("9.9"));
  // The handler below answers with the very bytes that were signed, so the signature still fits.
  const QByteArray Archive = ReadTestFile(Folders.Path("served.zip"));
  int Checks = 0;
  Server.ServeQueries(VersionArchiveUrl, [&](const QUrlQuery&) {
    ++Checks;
    return Archive;
  });
  // Presses while the check waits for the server, from inside its event loop.
  bool Busy = true;
  QTimer User;
  QObject::connect(&User, &QTimer::timeout, [&] {
    // Once a press finds no wait cursor, Busy stays false for the rest of the check.
    Busy = Busy && QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    Window->Action("btnChkUpdate")->trigger();
  });
  // With an interval of 0 the timer fires whenever the event loop runs, so the presses start only
  // when the check begins to wait.
  User.start(0);
  Window->Action("btnChkUpdate")->trigger();
  User.stop();
  EXPECT_TRUE(Busy);
  // No cursor is left over, so every override the check set was taken back.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(ShownTexts(), QStringList{QString::fromUtf8("최신 버전입니다.")});
  EXPECT_EQ(Checks, 1);
}

TEST_F(UpdateCommand, AnUnsignedVersionFileIsNamedAndNoUpdateIsOffered)
{
  ServeVersion(VersionFile("9.10"));
  // A genuine signature of the trusted key, but over other bytes: the key alone is not enough, the
  // signature must belong to this archive.
  Server.Serve(VersionArchiveUrl + ".sig", SignedByTestKey("another file"));
  Window->Action("btnChkUpdate")->trigger();
  ASSERT_EQ(ShownTexts().size(), 1);
  EXPECT_TRUE(ShownTexts()[0].contains("signature")) << ShownTexts()[0].toStdString();
  EXPECT_TRUE(Desktop->Started.isEmpty());
  EXPECT_TRUE(Window->isVisible());
}

TEST_F(UpdateCommand, YesOnAModifiedDesignAsksToSaveThenHandsOverToTheLauncher)
{
  // 9.10 is offered over the installed 9.9, although it would sort before it as text.
  ServeVersion(VersionFile("9.10"));
  AddPage(AddressStock())->SetModified(true);
  // The answers are used in order: Yes to the update, then No to saving, which still goes on with
  // the update.
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  TestPresenter().QueueAnswer(TMessageAnswer::No);
  Window->Action("btnChkUpdate")->trigger();
  ASSERT_EQ(ShownTexts().size(), 2);
  EXPECT_EQ(ShownTexts()[0], "Update available. Would you like to update?");
  EXPECT_TRUE(ShownTexts()[1].contains("save the design")) << ShownTexts()[1].toStdString();
  // A launcher still running from an earlier update is ended first.
  EXPECT_EQ(Desktop->Ended, QStringList{"VantaMark9_Launcher"});
  ASSERT_EQ(Desktop->Started.size(), 1);
  EXPECT_EQ(Desktop->Started.front().Program, QFileInfo(Launcher).absoluteFilePath());
  // The launcher is told which release the user agreed to.
  EXPECT_EQ(Desktop->Started.front().Arguments, QStringList({"--release", "9.10"}));
  EXPECT_FALSE(Window->isVisible());
}

TEST_F(UpdateCommand, CancelInTheSaveQuestionOrNoToTheUpdateKeepsTheDesigner)
{
  ServeVersion(VersionFile("9.10"));
  AddPage(AddressStock())->SetModified(true);
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  TestPresenter().QueueAnswer(TMessageAnswer::Cancel);
  Window->Action("btnChkUpdate")->trigger();
  // The second press gets a single answer, as No to the update ends the matter before saving is
  // asked about.
  TestPresenter().QueueAnswer(TMessageAnswer::No);
  Window->Action("btnChkUpdate")->trigger();
  EXPECT_TRUE(Desktop->Started.isEmpty());
  EXPECT_TRUE(Window->isVisible());
  EXPECT_TRUE(Page()->Modified());
  // Leaves no modified design behind for the teardown of the window.
  Page()->SetModified(false);
}

// A slow server does not hold the designer: the check's window closes and
// the check ends without a word.
TEST_F(UpdateCommand, TheChecksWindowCancelsTheCheck)
{
  ServeVersion(VersionFile("9.10"));
  // The archive request gets no answer, so closing the window is what ends the check here.
  Server.StaySilentOn(VersionArchiveUrl);
  QTimer User;
  // The window appears only during the trigger call below, so the timer looks for it every 20 ms
  // from inside the check's event loop.
  User.setInterval(20);
  QObject::connect(&User, &QTimer::timeout, [&] {
    if (auto* Check = Window->findChild<TfrmFileDownLoad*>("frmUpdateCheck"); Check && Check->isVisible()) {
      // Stopping the timer also records that the window was found, which is tested after the
      // check.
      User.stop();
      QTest::mouseClick(Check->btnClose, Qt::LeftButton);
    }
  });
  User.start();
  Window->Action("btnChkUpdate")->trigger();
  EXPECT_FALSE(User.isActive()) << "the check's window never showed";
  EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join('|').toStdString();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(Desktop->Started.isEmpty());
}

// An installation the user cannot write, or a build without a key, says so
// and asks the server nothing.
TEST_F(UpdateCommand, WhatCannotTakeUpdatesSaysWhyAndAsksNothing)
{
  ServeVersion(VersionFile("9.10"));
  {
    // The probe is in force for this block only, so the second press gets past it and fails on the
    // missing key.
    const TScopedWritableProbe ReadOnly([](const QString&) { return false; });
    Window->Action("btnChkUpdate")->trigger();
  }
  TRegistry Registry;
  ASSERT_TRUE(Registry.OpenKey(DesignerSettingsKey, true));
  Registry.DeleteValue("UpdatePublicKey");
  Registry.CloseKey();
  Window->Action("btnChkUpdate")->trigger();
  ASSERT_EQ(ShownTexts().size(), 2);
  EXPECT_TRUE(ShownTexts()[0].contains("system's package manager")) << ShownTexts()[0].toStdString();
  EXPECT_TRUE(ShownTexts()[1].contains("no update key built in")) << ShownTexts()[1].toStdString();
  // An update was on offer, yet both refusals came before any request was sent.
  EXPECT_EQ(Server.RequestCount(), 0);
  EXPECT_TRUE(Desktop->Started.isEmpty());
}

} // namespace
