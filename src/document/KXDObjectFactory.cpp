/*
 * Turns a TObjectType value into a new design object owned by the caller. NewDesignObject looks
 * the kind up in one table of maker functions and calls the maker it finds with the surface.
 * Several kinds share a class and differ only in what their maker sets: an arrow is a TKXLine, a
 * round rectangle a TKXRect, and the clip-art and data pictures are TKXImage objects. A new kind
 * takes a row in the table, plus a maker of its own when the constructor alone is not enough.
 */
#include "document/KXDObjectFactory.h"

#include "common/KXLanguageResource.h"
#include "document/KXD2DBarcode.h"
#include "document/KXDAutoCD.h"
#include "document/KXDBarcode.h"
#include "document/KXDClipArt.h"
#include "document/KXDCustomWord.h"
#include "document/KXDDF.h"
#include "document/KXDData.h"
#include "document/KXDFxLabel.h"
#include "document/KXDImage.h"
#include "document/KXDLabel.h"
#include "document/KXDLine.h"
#include "document/KXDRectangle.h"
#include "document/KXDRichLabel.h"
#include "document/KXDShapes.h"
#include "document/KXDTable.h"
#include "document/KXDTableEx.h"
#include "document/KXDVLabel.h"
#include "document/KXDWordArt.h"
#include "document/KXDZipBarcode.h"

#include <functional>
#include <map>

namespace {

using TObjectMaker = std::function<std::unique_ptr<TKXGraphic>(TKXDesignSurface&)>;

// Serves the kinds that need nothing beyond their constructor. Returning the base pointer gives
// every instance the same signature, so they fit one table; deletion through it works because
// TKXGraphic has a virtual destructor.
template <typename T> std::unique_ptr<TKXGraphic> Make(TKXDesignSurface& Surface)
{
  return std::make_unique<T>(Surface);
}

std::unique_ptr<TKXGraphic> MakeArrow(TKXDesignSurface& Surface)
{
  auto Line = std::make_unique<TKXLine>(Surface);
  // SetArrow takes both ends at once, so the sizes the new line already has are handed back and
  // only the styles are chosen.
  Line->SetArrow(asNone, Line->StartArrowSize(), asSolidArrow, Line->EndArrowSize());
  return Line;
}

std::unique_ptr<TKXGraphic> MakeRoundRect(TKXDesignSurface& Surface)
{
  auto Rect = std::make_unique<TKXRect>(Surface);
  // The rounding is the sole difference from the otRect row, which makes the same class.
  Rect->SetRoundWidth(2);
  Rect->SetRoundHeight(2);
  return Rect;
}

// The clip-art tools make fixed pictures marked for their folders.
std::unique_ptr<TKXGraphic> MakeClipArtPicture(TKXDesignSurface& Surface, bool Calendar)
{
  auto Image = std::make_unique<TKXImage>(Surface);
  // The flags are opposites, so exactly one is set: Calendar false gives isClipArt and text 9 as
  // the name, true gives isCClipArt and text 10.
  Image->isClipArt = !Calendar;
  Image->isCClipArt = Calendar;
  Image->SetObjectName(LanguageText(Calendar ? 10 : 9));
  return Image;
}

std::unique_ptr<TKXGraphic> MakeDataPicture(TKXDesignSurface& Surface)
{
  auto Image = std::make_unique<TKXImage>(Surface);
  Image->SetImageDataStatus(true);
  return Image;
}

const std::map<TObjectType, TObjectMaker>& Makers()
{
  // Built on the first call and kept until the program ends. The kinds otSheet, otDesigner,
  // otGroupInfo and otNone have no row.
  static const std::map<TObjectType, TObjectMaker> Table = {
      {TObjectType::otLine, Make<TKXLine>},
      {TObjectType::otArrow, MakeArrow},
      {TObjectType::otRect, Make<TKXRect>},
      {TObjectType::otEllipse, Make<TKXEllipse>},
      {TObjectType::otRoundRect, MakeRoundRect},
      {TObjectType::otGradRect, Make<TKXGradRect>},
      {TObjectType::otCDDisc, Make<TKXCDDisc>},
      {TObjectType::otLabel, Make<TKXLabel>},
      {TObjectType::otMemo, Make<TKXMemo>},
      {TObjectType::otVLabel, Make<TKXVLabel>},
      {TObjectType::otRichLabel, Make<TKXRichLabel>},
      {TObjectType::otFxLabel, Make<TKXFxLabel>},
      {TObjectType::otData, Make<TKXData>},
      {TObjectType::otTable, Make<TKXTable>},
      {TObjectType::otBarcode, Make<TKXBarcode>},
      {TObjectType::ot2DBarcode, Make<TKX2DBarcode>},
      {TObjectType::otZipBarcode, Make<TKXZipBarcode>},
      {TObjectType::otImage, Make<TKXImage>},
      {TObjectType::otClipArt, [](TKXDesignSurface& Surface) { return MakeClipArtPicture(Surface, false); }},
      {TObjectType::otCalClipArt, [](TKXDesignSurface& Surface) { return MakeClipArtPicture(Surface, true); }},
      {TObjectType::otImageData, MakeDataPicture},
      {TObjectType::otClipArtN, Make<TKXClipArtN>},
      {TObjectType::otWordArt, Make<TKXWordArt>},
      {TObjectType::otCustomWord, Make<TKXCustomWord>},
      {TObjectType::otDF, Make<TKXDF>},
      {TObjectType::otAutoCD, Make<TKXAutoCD>},
      {TObjectType::otTableEx, Make<TKXTableEx>},
  };
  return Table;
}

} // namespace

std::unique_ptr<TKXGraphic> NewDesignObject(TObjectType ot, TKXDesignSurface& Surface)
{
  // A kind without a row gives nullptr, not an exception, so the caller has to test the result.
  const auto Found = Makers().find(ot);
  return Found == Makers().end() ? nullptr : Found->second(Surface);
}
