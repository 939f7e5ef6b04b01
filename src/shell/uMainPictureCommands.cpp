#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "common/uEnglishCaptions.h"
#include "designer/page/KXDPageEdits.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDImage.h"
#include "editors/KXImageOneShot.h"
#include "editors/uEditImage.h"
#include "shell/uMain.h"

#include <QAction>
#include <QPushButton>

#include <functional>
#include <vector>

namespace {

// The selected entry as a picture object; none for a group or another kind.
TKXImage* PictureOf(const TObjectOrGroup& Entry)
{
  return dynamic_cast<TKXImage*>(AsObject(Entry));
}

} // namespace

void TfrmMain::WirePictureCommands()
{
  const TMainControls& C = FControls;
  const auto Wire = [this](QAction* Item, QPushButton* Button, const std::function<void()>& Command) {
    connect(Item, &QAction::triggered, this, Command);
    connect(Button, &QPushButton::clicked, this, Command);
  };
  Wire(C.lbtn90CW, C.btn90CW, [this] { btn90CWClick(OneShotTag::TurnClockwise); });
  Wire(C.lbtn90CRW, C.btn90CRW, [this] { btn90CWClick(OneShotTag::TurnAnticlockwise); });
  // "Flip vertically" turns the picture upside down, "Flip horizontally" mirrors it left to right.
  Wire(C.lbtnHFlip, C.btnHFlip, [this] { btnHFlipClick(OneShotTag::MirrorTopBottom); });
  Wire(C.lbtnVFlip, C.btnVFlip, [this] { btnHFlipClick(OneShotTag::MirrorLeftRight); });
  Wire(C.lbtnImageInfo, C.btnImageInfo, [this] { btnImageInfoClick(); });
  Wire(C.lbtnImageEdit, C.btnImageEdit, [this] { btnImageEditClick(); });
  connect(C.lbtnHomeImage, &QAction::triggered, this, [this] { btnImageEditClick(); });
}

void TfrmMain::btn90CWClick(int MenuTag)
{
  TKXDesigner* Designer = CurrentDesigner();
  if (Designer == nullptr)
    return;
  std::vector<TKXGraphic*> Changed;
  std::vector<TPicture> Turned;
  for (const TObjectOrGroup& Entry : Designer->SelectedObjects()) {
    TKXImage* Image = PictureOf(Entry);
    TPicture Result;
    if (Image == nullptr || !OneshotImageEffect(Image->Picture(), MenuTag, Result))
      continue;
    Changed.push_back(Image);
    Turned.push_back(std::move(Result));
  }
  if (Changed.empty())
    return;
  // One step takes back pixels and frames of every turned picture together.
  Designer->Page().Edits().ChangeProperty(Changed, UndoTag::Picture, [&] {
    for (size_t i = 0; i < Changed.size(); ++i) {
      auto* Image = static_cast<TKXImage*>(Changed[i]);
      Image->SetPicture(Turned[i]);
      Image->SetObjectBounds(Image->ObjectLeftMM(), Image->ObjectTopMM(), Image->ObjectHeightMM(),
                             Image->ObjectWidthMM());
    }
  });
  ShowArrangedSelection(*Designer);
}

void TfrmMain::btnHFlipClick(int MenuTag)
{
  TKXDesigner* Designer = CurrentDesigner();
  if (Designer == nullptr || Designer->SelectedObjects().empty())
    return;
  TKXImage* Image = PictureOf(Designer->SelectedObjects().front());
  TPicture Flipped;
  if (Image == nullptr || !OneshotImageEffect(Image->Picture(), MenuTag, Flipped))
    return;
  Designer->Page().Edits().ChangeProperty({Image}, UndoTag::Picture, [&] { Image->SetPicture(Flipped); });
  ShowArrangedSelection(*Designer);
}

void TfrmMain::btnImageInfoClick()
{
  TKXDesigner* Designer = CurrentDesigner();
  TKXGraphic* First = FirstSelectedObject();
  if (First == nullptr)
    return;
  First->ShowPropertyEditor(2);
  for (TKXGraphic* Other : Designer->AllSelectedObjects())
    if (Other != First)
      Other->SetProperty(First, 65535);
  ShowArrangedSelection(*Designer);
}

void TfrmMain::btnImageEditClick()
{
  TKXDesigner* Designer = CurrentDesigner();
  if (Designer == nullptr || Designer->SelectedObjects().empty())
    return;
  if (TKXImage* Image = PictureOf(Designer->SelectedObjects().front()))
    EditPicture(*Designer, *Image, true);
}

void TfrmMain::EditPicture(TKXDesigner& Designer, TKXPictureGraphic& Image, bool UserFont)
{
  TfrmEditImage Editor(this);
  ApplyEnglishCaptions(&Editor);
  if (UserFont && !Settings.mstrDefaultFont.isEmpty() && Settings.mnDefaultFontSize > 0)
    SetFormFont(&Editor, Settings.mstrDefaultFont, Settings.mnDefaultFontSize);
  Editor.DocumentsFolder = KXMyDocumentsDir();
  if (!Editor.SetPicture(Image.Picture())) {
    // The editor works on pixels: a metafile is drawn, not edited, and bytes
    // that do not decode have none; say so rather than open an empty editor.
    WarningBoxOwned(this, Image.Picture().Format() == TPictureFormat::pfMetafile
                              ? QStringLiteral("Metafile pictures cannot be edited in the image editor.")
                              : QStringLiteral("This picture cannot be read, so it cannot be edited."));
    return;
  }
  Editor.exec();
  if (!Editor.ApplyImage || !Editor.ImageFile())
    return;
  Designer.Page().Edits().ChangeProperty({&Image}, UndoTag::Picture, [&] {
    Image.SetPicture(*Editor.ImageFile());
    Image.SetObjectBounds(Image.ObjectLeftMM(), Image.ObjectTopMM(), Image.ObjectWidthMM(), Image.ObjectHeightMM());
  });
  ShowArrangedSelection(Designer);
}
