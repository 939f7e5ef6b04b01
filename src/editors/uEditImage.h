#pragma once

#include "platform/Picture.h"

#include <QDialog>
#include <QImage>
#include <QStringList>

#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTabWidget;
class TKXImageView;

// The picture editor: edits a copy of one picture object's picture and, when
// the user applies the result, hands it back in the picture's own kind.
class TfrmEditImage : public QDialog {
  Q_OBJECT

public:
  explicit TfrmEditImage(QWidget* Owner);

  // Extension of the kind the result is written in: "bmp", "ico", "jpg",
  // "gif" or "png".
  QString ImageExt;
  bool ApplyImage = false;
  int MaxUndoLevel = 0;
  int UndoLevel = 0;
  // Where "Save" starts.
  QString DocumentsFolder;

  // The picture to edit, which "Revert to original image" returns to. False
  // when the editor cannot work on it (a metafile, or bytes that do not
  // decode).
  bool SetPicture(const TPicture& Value);
  // The edited picture in the original's kind; none when the user did not
  // apply it or the kind cannot hold it.
  const std::optional<TPicture>& ImageFile() const { return FImageFile; }

  // The named steps kept for undo, newest last ("$.001" ...), and the
  // history of named operations.
  const QStringList& UndoList() const { return FUndoList; }
  QStringList History() const;

  // The picture as the editor now shows it.
  QImage CanvasImage() const;
  int ZoomPercent() const { return FZoomPercent; }

  // Runs the command of a list item or button by its tag.
  void ApplyImageOperation(int Tag);
  void btnSaveClick();

  TKXImageView* ievCanvas;
  QLabel* imgSrcImg;
  QListWidget* lstImgEdit;
  QTabWidget* pgImage;
  QPushButton* btnZPlus;
  QPushButton* btnZMinus;
  QPushButton* btnZToFit;
  QPushButton* btnSave;
  QPushButton* btnReSizing;
  QPushButton* btnCut;
  QPushButton* btnUndo;
  QPushButton* btnApply;

public slots:
  // Esc and the close box both ask whether to apply the adjusted picture.
  void reject() override;

private:
  QWidget* BuildCommandList();
  void BuildButtons(QWidget* Bar);
  void biShiningClick(int Tag, const QString& Caption);
  void SetSelectionTool(int Tag);
  void ShowColorTool(int Tag);
  void RotateFreely();
  void ResizeImage();
  void CropToSelection();
  void CopySelection();
  void PasteIntoSelection();
  // Steps the zoom by StepPercent; 0 returns to 100 %.
  void Zoom(int StepPercent);
  void ShowZoom();
  void btnCutClick();
  void btnUndoClick();
  void btnApplyClick();
  void ReturnToOriginal();

  // Shows Image as the new state of the picture, the old one kept for Undo.
  void Change(const QImage& Image);
  // False, after telling the user, when a picture of Size would be too large.
  bool FitsBudget(const QSize& Size);
  void AddUndoStep(const QString& Operation);
  void ClearUndoList();
  void HandBack();

  TPicture FOriginal;
  QImage FOriginalImage;
  std::optional<TPicture> FImageFile;
  QStringList FUndoList;
  std::vector<QImage> FSteps;
  int FZoomPercent = 100;
  bool isApplyBtn = false;
};
