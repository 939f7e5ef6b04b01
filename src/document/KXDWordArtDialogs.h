#pragma once

#include "platform/Colors.h"

#include <QFont>
#include <QString>

// What the word-art dialog shows and gives back. Angles are whole degrees as
// its spin boxes hold them; the shadow angle may carry decimals, which the
// object cuts off.
struct TKXWordArtDialogFields {
  QString Caption;
  QString Text;
  int WordartType = 0; // 0 straight, 1 on a circle
  QFont Font;
  int Alignment = 0; // 0 left, 1 centre, 2 right
  int Angle = 0;
  int RotateAngle = 0;
  bool Clockwise = true;
  bool ShowGuide = false;
  bool ShowShadow = false;
  TColor ShadowColor = clSilver;
  double ShadowAngle = 0;
  double ShadowDistance = 0; // mm
  bool Shadow3D = false;
  TColor Shadow3DColor = clBlack;
  int Total3DStep = 0;
};

// What the circular-text dialog shows and gives back.
struct TKXCustomWordDialogFields {
  QString Caption;
  QString Text;
  int CustomWordType = 0; // 0 straight, 1 on a circle
  QFont Font;
  int StrAngle = 0; // degrees, straight text
  int ArcAngle = 0; // degrees, text on the circle
  bool Clockwise = true;
  bool ShowGuide = false;
};
