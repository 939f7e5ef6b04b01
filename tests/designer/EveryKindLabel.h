#pragma once

#include "designer/view/KXDObjectCreation.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDData.h"
#include "document/KXDFxLabel.h"
#include "document/KXDLabel.h"
#include "document/KXDPictureGraphic.h"
#include "document/KXDSymbolGraphic.h"
#include "platform/PictureLoader.h"
#include "support/PictureFiles.h"

#include <vector>

// Every kind the page can make and design files keep, in the order of their
// type numbers. A rich-text table is stored as its kind byte alone.
inline std::vector<TObjectType> EveryObjectKind(TKXDesigner& Designer)
{
  std::vector<TObjectType> Kinds;
  for (int ot = 0; ot < static_cast<int>(TObjectType::otSheet); ++ot)
    if (ot != static_cast<int>(TObjectType::otTableEx) &&
        Designer.Creation().CreateObject(static_cast<TObjectType>(ot)))
      Kinds.push_back(static_cast<TObjectType>(ot));
  return Kinds;
}

// Fills the label being edited with Count objects, the kinds in turn, in a
// grid of ten cells across; texts, symbols and pictures get content to show.
inline void AddEveryKind(TKXDesigner& Designer, int Count)
{
  const std::vector<TObjectType> Kinds = EveryObjectKind(Designer);
  const QByteArray Png = PictureFiles::Encoded(PictureFiles::Quadrants(40, 24), "PNG");
  const int Rows = (Count + 9) / 10;
  const long double CellWidthMM = Designer.Sheet().WidthMM() / 10;
  const long double CellHeightMM = Designer.Sheet().HeightMM() / Rows;
  for (int i = 0; i < Count; ++i) {
    TKXGraphic* Object =
        Designer.AdoptObject(Designer.Creation().CreateObject(Kinds[static_cast<size_t>(i) % Kinds.size()]));
    Object->SetObjectBounds((i % 10) * CellWidthMM + 0.5L, (i / 10) * CellHeightMM + 0.5L, CellWidthMM - 1,
                            CellHeightMM - 1);
    // Files keep no text of a memo's own: it shows the one every new memo has.
    if (Object->ObjectType() == TObjectType::otMemo)
      continue;
    if (auto* Serial = dynamic_cast<TKXFxLabel*>(Object))
      Serial->SetTokenStr(QStringLiteral("Ab %1 라벨").arg(i));
    if (auto* Field = dynamic_cast<TKXData*>(Object))
      Field->SetDataField(QStringLiteral("Ab %1").arg(i));
    else if (auto* Text = dynamic_cast<TKXCustomLabel*>(Object))
      Text->SetCaption(QStringLiteral("Ab %1 라벨").arg(i));
    else if (auto* Symbol = dynamic_cast<TKXSymbolGraphic*>(Object))
      Symbol->SetbcBarCode(QStringLiteral("12345670"));
    else if (auto* Picture = dynamic_cast<TKXPictureGraphic*>(Object))
      Picture->SetPicture(DecodePicture(Png));
    else
      Object->SetBrush({0x40A0FF, bsSolid});
  }
}
