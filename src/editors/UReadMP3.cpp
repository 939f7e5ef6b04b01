#include "editors/UReadMP3.h"

#include "common/KXLanguageResource.h"
#include "document/KXDAutoCD.h"
#include "editors/KXDialogControls.h"
#include "platform/FileChooser.h"
#include "platform/Fonts.h"
#include "platform/MessagePresenter.h"
#include "platform/TextEdits.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString FirstInfo = QStringLiteral("read the MP3 File of information. Please press button.");
constexpr int ReadingStartPercent = 25;
constexpr int FullPercent = 100;

constexpr int TrackListPointSize = 9;

QString WithSeparator(const QString& Folder)
{
  return Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

} // namespace

TfrmReadMP3::TfrmReadMP3(QWidget* Parent)
    : QDialog(Parent), btnReadMP3(Named(new QPushButton(QStringLiteral("MP3 File Read"), this), "btnReadMP3")),
      ggProcess(Named(new QProgressBar(this), "ggProcess")), lblMPInfo(Named(new QLabel(this), "lblMPInfo")),
      chkTitle(Named(new QCheckBox(QStringLiteral("Title"), this), "chkTitle")),
      chkArtist(Named(new QCheckBox(QStringLiteral("Artist"), this), "chkArtist")),
      chkTime(Named(new QCheckBox(QStringLiteral("Time"), this), "chkTime")),
      memMP3Dsp(Named(new TKXPlainTextEdit(this), "memMP3Dsp")), pnMP3Path(Named(new QWidget(this), "pnMP3Path")),
      odMP3(Named(new QLineEdit(pnMP3Path), "odMP3")),
      chkMP3PSave(Named(new QCheckBox(QStringLiteral("MP3 경로저장"), pnMP3Path), "chkMP3PSave")),
      btnFont(Named(new QPushButton(LanguageText(59), this), "btnFont")),
      btnOk(Named(new QPushButton(LanguageText(69), this), "btnOk")),
      btnCancel(Named(new QPushButton(LanguageText(70), this), "btnCancel"))
{
  ggProcess->setRange(0, FullPercent);
  memMP3Dsp->setLineWrapMode(QPlainTextEdit::NoWrap);
  memMP3Dsp->setFont(FixedPitchFontFor(QString(), TrackListPointSize));
  memMP3Dsp->setMinimumSize(520, 300);
  odMP3->setReadOnly(true);
  chkMP3PSave->setVisible(false);
  // The list takes a monospaced font of the machine's own choosing.
  btnFont->setEnabled(false);
  for (QCheckBox* Column : {chkTitle, chkArtist, chkTime}) {
    Column->setChecked(true);
    connect(Column, &QCheckBox::clicked, this, [this] { ColumnClick(); });
  }

  auto* PathRow = new QHBoxLayout(pnMP3Path);
  PathRow->setContentsMargins(0, 0, 0, 0);
  PathRow->addWidget(odMP3);
  PathRow->addWidget(chkMP3PSave);
  auto* Top = new QHBoxLayout;
  Top->addWidget(btnReadMP3);
  Top->addWidget(ggProcess, 1);
  auto* Columns = new QHBoxLayout;
  Columns->addWidget(chkTitle);
  Columns->addWidget(chkArtist);
  Columns->addWidget(chkTime);
  Columns->addStretch();
  auto* Buttons = new QHBoxLayout;
  Buttons->addWidget(btnFont);
  Buttons->addStretch();
  Buttons->addWidget(btnOk);
  Buttons->addWidget(btnCancel);
  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Top);
  Layout->addWidget(lblMPInfo);
  Layout->addLayout(Columns);
  Layout->addWidget(memMP3Dsp, 1);
  Layout->addWidget(pnMP3Path);
  Layout->addLayout(Buttons);

  connect(btnReadMP3, &QPushButton::clicked, this, [this] { btnReadMP3Click(); });
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  btnOk->setDefault(true);
}

void TfrmReadMP3::Load(const TKXTrackListFields& Fields)
{
  setWindowTitle(Fields.Caption);
  bMP3Create = false;
  lblMPInfo->setText(FirstInfo);
  const TMP3PathSetting Setting = ReadMP3PathSetting();
  odMP3->setText(Setting.Stored ? Setting.Path : QString());
  chkMP3PSave->setChecked(Setting.Stored && Setting.Save && !Setting.Path.isEmpty());
}

void TfrmReadMP3::Save(TKXTrackListFields& Fields) const
{
  const QString Text = memMP3Dsp->toPlainText();
  Fields.Lines = Text.isEmpty() ? QStringList() : Text.split(QLatin1Char('\n'));
  Fields.Folder = mstrMP3Path;
  Fields.SaveFolder = chkMP3PSave->isChecked();
  // The list is set in a monospaced font that this machine has, so that its
  // columns line up on the label as they do here.
  Fields.Font = memMP3Dsp->font();
}

QString TfrmReadMP3::FolderToRead()
{
  if (!chkMP3PSave->isChecked()) {
    TFileRequest Request;
    Request.Owner = this;
    Request.Title = QStringLiteral("Choose a folder with mp3 files");
    Request.Kind = TFileDialogKind::Folder;
    const std::optional<TFileChoice> Choice = FileChooser().Choose(Request);
    return Choice && !Choice->FileName.isEmpty() ? WithSeparator(Choice->FileName) : QString();
  }
  const QString Remembered = odMP3->text();
  if (!Remembered.isEmpty() && QFileInfo(Remembered).isDir())
    return WithSeparator(Remembered);
  Inform(Remembered.isEmpty()
             ? QStringLiteral("Save path of MP3 files, you need to select the folder.\n"
                              "Please select a folder with MP3 files or uncheck the path stored in MP3")
             : QStringLiteral("Saved path has been deleted move.\n"
                              "Please re-select the folder that contains the MP3 file"));
  odMP3->clear();
  chkMP3PSave->setChecked(false);
  return QString();
}

void TfrmReadMP3::btnReadMP3Click()
{
  const QString Folder = FolderToRead();
  if (Folder.isEmpty())
    return;
  ggProcess->setValue(0);
  lblMPInfo->setText(QStringLiteral("Reading mp3 file"));
  const QStringList Found = MP3FilesOf(Folder);
  if (Found.isEmpty()) {
    Inform(QStringLiteral("Selected folder does not exist MP3 files."));
    lblMPInfo->setText(FirstInfo);
    ggProcess->setValue(0);
    return;
  }
  mstrMP3Path = Folder;
  FileNames = Found;
  btnReadMP3->setEnabled(false);
  btnOk->setEnabled(false);
  ggProcess->setValue(ReadingStartPercent);
  ReadTracks();
  btnReadMP3->setEnabled(true);
  btnOk->setEnabled(true);
  pnMP3Path->setEnabled(true);
  odMP3->setText(mstrMP3Path);
}

void TfrmReadMP3::ReadTracks()
{
  lblMPInfo->setText(QStringLiteral("Collection of information from mp3 file"));
  Tracks.clear();
  for (const QString& File : FileNames) {
    // A file removed since the folder was listed is left out of the list.
    if (std::optional<TCDContent> Track = ReadMP3Track(File, static_cast<int>(Tracks.size()) + 1))
      Tracks.push_back(*Track);
    ggProcess->setValue(std::min(FullPercent, ggProcess->value() + 1));
  }
  bMP3Create = true;
  ShowTrackList();
  ggProcess->setValue(FullPercent);
  lblMPInfo->setText(QStringLiteral("Please press button."));
}

void TfrmReadMP3::ColumnClick()
{
  if (!bMP3Create)
    return;
  if (!chkTitle->isChecked() && !chkArtist->isChecked() && !chkTime->isChecked()) {
    Inform(QStringLiteral("Title, Artist, either of Time, you need to check."));
    return;
  }
  ShowTrackList();
}

void TfrmReadMP3::ShowTrackList()
{
  const TTrackColumns Columns{chkTitle->isChecked(), chkArtist->isChecked(), chkTime->isChecked()};
  const QString Text = TrackListLines(Tracks, Columns).join(QLatin1Char('\n'));
  memMP3Dsp->setFont(FixedPitchFontFor(Text, TrackListPointSize));
  memMP3Dsp->setPlainText(Text);
}

void TfrmReadMP3::Inform(const QString& Text)
{
  PresentMessage(this, windowTitle(), Text, TMessageIcon::Information, TMessageButtons::Ok);
}

bool TKXEditorTrackListDialog::ShowReadMP3(TKXTrackListFields& Fields)
{
  return RunFieldsDialog<TfrmReadMP3>(FParent, Fields);
}
