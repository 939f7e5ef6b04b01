#pragma once

#include "document/KXDTrackListDialog.h"
#include "editors/KXMP3Tracks.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;

// Reads every MP3 file of a folder into a numbered track list of title,
// artist and play time; on OK the track-list object takes the list.
class TfrmReadMP3 : public QDialog {
  Q_OBJECT

public:
  explicit TfrmReadMP3(QWidget* Parent = nullptr);

  void Load(const TKXTrackListFields& Fields);
  void Save(TKXTrackListFields& Fields) const;

  QPushButton* btnReadMP3;
  QProgressBar* ggProcess;
  QLabel* lblMPInfo;
  QCheckBox* chkTitle;
  QCheckBox* chkArtist;
  QCheckBox* chkTime;
  QPlainTextEdit* memMP3Dsp;
  QWidget* pnMP3Path;
  QLineEdit* odMP3;
  QCheckBox* chkMP3PSave;
  QPushButton* btnFont;
  QPushButton* btnOk;
  QPushButton* btnCancel;

  // The folder read, ending in a separator.
  QString mstrMP3Path;
  QStringList FileNames;
  std::vector<TCDContent> Tracks;
  // A folder has been read.
  bool bMP3Create = false;

private:
  void btnReadMP3Click();
  // The folder to read: the remembered one or one the user chooses; empty to stop.
  QString FolderToRead();
  void ReadTracks();
  void ColumnClick();
  void ShowTrackList();
  void Inform(const QString& Text);
};

// The MP3 dialog shown modally over the main window.
class TKXEditorTrackListDialog : public TKXTrackListDialog {
public:
  explicit TKXEditorTrackListDialog(QWidget* Parent) : FParent(Parent) {}

  bool ShowReadMP3(TKXTrackListFields& Fields) override;

private:
  QWidget* FParent;
};
