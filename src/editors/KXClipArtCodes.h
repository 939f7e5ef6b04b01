#pragma once

#include <QString>
#include <QStringView>

#include <span>

// A subcategory of the clip-art tree and the code its pages are known by.
struct TClipArtSubcategory {
  QStringView Text;
  QStringView Code;
};

// A category of the clip-art tree: its code (the prefix of its subcategories'
// page names), the word its search page uses and its subcategories.
struct TClipArtCategory {
  QStringView Text;
  QStringView Code;
  QStringView SearchWord;
  std::span<const TClipArtSubcategory> Subcategories;
};

// The ten categories in the order the tree shows them.
std::span<const TClipArtCategory> ClipArtCategories();

// The codes of a tree selection: the category's code and the subcategory's,
// or, for a category node itself, its search form and no subcategory code.
struct TClipArtCodes {
  QString Code1;
  QString Code2;
};

// Texts are compared with their spaces removed; a category outside the table
// gives two empty codes.
TClipArtCodes ClipArtCodesOf(const QString& Category, const QString& Subcategory, bool CategoryNode);
