#include "document/KXDZipBarcode.h"

#include "common/KXLanguageResource.h"
#include "printengine/KXPPreview.h"

#include <algorithm>

namespace {

QString DigitsOf(const QString& Value)
{
  QString digits;
  for (const QChar c : Value)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
      digits += c;
  return digits;
}

} // namespace

TKXZipBarcode::TKXZipBarcode(TKXDesignSurface& AOwner) : TKXGraphic(AOwner)
{
  SetObjectType(TObjectType::otZipBarcode);
  SetObjectName(LanguageText(29));
  SetZipCode(QStringLiteral("000000"));
}

QString TKXZipBarcode::ZipCode() const
{
  QString digits = FZipCode.left(6);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

void TKXZipBarcode::SetZipCode(const QString& Value)
{
  QString digits = DigitsOf(Value).left(6);
  digits = digits.leftJustified(6, QLatin1Char('0'));
  int sum = 0;
  for (const QChar digit : digits)
    sum += digit.digitValue();
  const int check = sum % 10 == 0 ? 0 : 10 - sum % 10;
  std::reverse(digits.begin(), digits.end());
  SetStoredZipCode(digits + QChar(u'0' + check));
}

void TKXZipBarcode::SetStoredZipCode(const QString& Value)
{
  if (Value == FZipCode)
    return;
  FZipCode = Value;
  Invalidate();
}

void TKXZipBarcode::SetBarColor(TColor Value)
{
  FBarColor = Value;
  Invalidate();
}

void TKXZipBarcode::SetBackColor(TColor Value)
{
  FBackColor = Value;
  Invalidate();
}

void TKXZipBarcode::SetTransparent(bool Value)
{
  FTransparent = Value;
  Invalidate();
}

void TKXZipBarcode::TakeFieldValue(const QString& Text)
{
  const QString digits = DigitsOf(Text);
  if (Text.trimmed().isEmpty())
    SetZipCode(QStringLiteral("900000"));
  else if (digits.size() == 5)
    SetZipCode(QLatin1Char('9') + digits);
  else if (digits.size() == 6)
    SetZipCode(digits);
  else
    SetStoredZipCode({});
}

void TKXZipBarcode::Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                          long double ClipAdjY)
{
  TKXGraphic::Print(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  if (FZipCode.isEmpty())
    return;
  const TPrintPlace place = PrintPlace(OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  Preview.Canvas().ZipBarCode(place.X, place.Y, place.X2, place.Y2, FZipCode, FBarColor, FBackColor, FTransparent,
                              place.OuterClip, place.InnerClip);
}
