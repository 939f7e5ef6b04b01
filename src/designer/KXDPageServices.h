#pragma once

#include "common/KXBarcodeService.h"

class TKXPictureDialogs;
class TKXShapeDialogs;
class TKXTextDialogs;

// What the main window gives every page it makes: the shape and picture
// dialogs objects open and the maker of the page's hidden barcode dialog.
// Tests give their own; a page without them opens no dialog and renders no
// barcode.
struct TKXPageServices {
  // Not owned: the main window keeps it for as long as its pages live.
  TKXShapeDialogs* ShapeDialogs = nullptr;
  TKXBarcodeServiceFactory BarcodeFactory;
  TKXTextDialogs* TextDialogs = nullptr;
  // Not owned, as the shape dialogs.
  TKXPictureDialogs* PictureDialogs = nullptr;
};
