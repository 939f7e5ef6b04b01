#include "editors/KXBarcodeExportBox.h"

#include "common/KXLanguageResource.h"
#include "editors/KX2DBarcodeExport.h"
#include "editors/KXDialogControls.h"
#include "platform/FileReplacement.h"
#include "platform/MessagePresenter.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// FileName with its extension replaced by Extension, or given it when it has none.
QString WithExtension(const QString& FileName, const QString& Extension)
{
  const qsizetype dot = FileName.lastIndexOf(QLatin1Char('.'));
  const qsizetype folderEnd = std::max(FileName.lastIndexOf(QLatin1Char('/')), FileName.lastIndexOf(QLatin1Char('\\')));
  return (dot > folderEnd ? FileName.left(dot) : FileName) + Extension;
}

} // namespace

TKXBarcodeExportBox::TKXBarcodeExportBox(const QString& BaseName, TSubjectSource Subject, QWidget* Parent)
    : QGroupBox(LanguageText(53), Parent),
      rbBitmapFile(Named(new QRadioButton(QStringLiteral("Bitmap File(*.bmp)"), this), "rbBitmapFile")),
      rbMetaFile(Named(new QRadioButton(QStringLiteral("Meta File(*.svg)"), this), "rbMetaFile")),
      rbSaveToFile(Named(new QRadioButton(LanguageText(56), this), "rbSaveToFile")),
      rbCopyToClipboard(Named(new QRadioButton(LanguageText(57), this), "rbCopyToClipboard")),
      FilenameEdit1(
          Named(new QLineEdit(QDir::home().filePath(BaseName + QStringLiteral(".svg")), this), "FilenameEdit1")),
      btnBrowse(Named(new QToolButton(this), "btnBrowse")),
      btnSave(Named(new QPushButton(LanguageText(53), this), "btnSave")), FBaseName(BaseName),
      FSubject(std::move(Subject))
{
  auto* formats = Named(new QGroupBox(LanguageText(54), this), "RadioGroup1");
  auto* formatLayout = new QVBoxLayout(formats);
  formatLayout->addWidget(rbBitmapFile);
  formatLayout->addWidget(rbMetaFile);
  rbMetaFile->setChecked(true);
  auto* targets = Named(new QGroupBox(LanguageText(55), this), "RadioGroup2");
  auto* targetLayout = new QVBoxLayout(targets);
  targetLayout->addWidget(rbSaveToFile);
  targetLayout->addWidget(rbCopyToClipboard);
  rbSaveToFile->setChecked(true);
  btnBrowse->setText(QStringLiteral("..."));
  auto* caption = Named(new QLabel(LanguageText(199), this), "Label17");
  auto* file = new QHBoxLayout;
  file->addWidget(caption);
  file->addWidget(FilenameEdit1, 1);
  file->addWidget(btnBrowse);
  file->addWidget(btnSave);
  auto* layout = new QGridLayout(this);
  layout->addWidget(formats, 0, 0);
  layout->addWidget(targets, 0, 1);
  layout->addLayout(file, 1, 0, 1, 2);

  connect(rbSaveToFile, &QRadioButton::toggled, FilenameEdit1, &QWidget::setEnabled);
  connect(rbSaveToFile, &QRadioButton::toggled, btnBrowse, &QWidget::setEnabled);
  connect(btnBrowse, &QToolButton::clicked, this, [this] { BrowseExportFile(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { Export(); });
}

QString TKXBarcodeExportBox::ExportExtension() const
{
  return rbBitmapFile->isChecked() ? QStringLiteral(".bmp") : QStringLiteral(".svg");
}

void TKXBarcodeExportBox::BrowseExportFile()
{
  const QString extension = ExportExtension();
  const QString chosen =
      QFileDialog::getSaveFileName(this, LanguageText(199), QDir::home().filePath(FBaseName + extension),
                                   (rbBitmapFile->isChecked() ? rbBitmapFile : rbMetaFile)->text());
  if (!chosen.isEmpty())
    FilenameEdit1->setText(chosen);
}

void TKXBarcodeExportBox::Export()
{
  const TKXBarcodeExportSubject subject = FSubject();
  if (!subject.Symbol || subject.SizePx.isEmpty()) {
    PresentMessage(window(), window()->windowTitle(),
                   QStringLiteral("There is no symbol to save yet: create it first."), TMessageIcon::Information,
                   TMessageButtons::Ok);
    return;
  }
  if (rbCopyToClipboard->isChecked())
    CopyToClipboard(subject);
  else
    SaveToFile(WithExtension(FilenameEdit1->text().remove(QLatin1Char('"')).trimmed(), ExportExtension()), subject);
}

// A name that is nothing but the extension is no name at all.
void TKXBarcodeExportBox::SaveToFile(const QString& FileName, const TKXBarcodeExportSubject& Subject)
{
  const QString extension = QFileInfo(FileName).fileName().toLower();
  if (extension == QLatin1String(".bmp") || extension == QLatin1String(".svg")) {
    PresentMessage(window(), window()->windowTitle(), QStringLiteral("파일명을 입력하세요."), TMessageIcon::Information,
                   TMessageButtons::Ok);
    return;
  }
  bool written = false;
  if (FileName.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) {
    written = SymbolBitmap(*Subject.Symbol, Subject.Look, Subject.SizePx).save(FileName, "BMP");
  } else {
    TFileReplacement file(FileName);
    written = file.open(QIODevice::WriteOnly) &&
              file.write(SymbolSvg(*Subject.Symbol, Subject.Look, Subject.SizePx)) >= 0 && file.Commit();
  }
  if (!written)
    PresentMessage(window(), window()->windowTitle(),
                   QStringLiteral("The symbol could not be saved as %1.").arg(FileName), TMessageIcon::Warning,
                   TMessageButtons::Ok);
}

// Every program can paste the picture; the metafile choice adds the
// scalable form for those that take it.
void TKXBarcodeExportBox::CopyToClipboard(const TKXBarcodeExportSubject& Subject)
{
  auto* data = new QMimeData;
  data->setImageData(SymbolPicture(*Subject.Symbol, Subject.Look, Subject.SizePx));
  if (rbMetaFile->isChecked())
    data->setData(QStringLiteral("image/svg+xml"), SymbolSvg(*Subject.Symbol, Subject.Look, Subject.SizePx));
  QGuiApplication::clipboard()->setMimeData(data);
}
