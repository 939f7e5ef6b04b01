#pragma once

#include <QStringView>

#include <span>

class QWidget;

enum class TFormNameMatch { Equal, Contains };

// The English text of one component, found by its object name.
struct TEnglishCaption {
  QStringView Name;
  QStringView Text;
};

// One window's English interface: how its object name is recognised, its
// caption (empty: the window keeps its own) and its components' texts.
struct TEnglishCaptionWindow {
  QStringView FormName;
  TFormNameMatch Match;
  QStringView Caption;
  std::span<const TEnglishCaption> Texts;
};

// Every window that has an English interface, in the order they are tried.
std::span<const TEnglishCaptionWindow> EnglishCaptionWindows();

// Gives a window laid out with Korean texts its English interface: the
// window's caption and the caption, text or hint of every component it knows.
// Unknown windows and components keep their texts.
void ApplyEnglishCaptions(QWidget* Form);
