#pragma once

#include "common/KXBarcodeService.h"

#include <functional>

class TKX2DBarcodeDialogs;
class TKXZipBarcodeDialogs;
class TKXDataSource;
class TKXPictureDialogs;
class TKXShapeDialogs;
class TKXTextDialogs;
class TKXTrackListDialog;

// What the main window gives every page it makes: the shape and picture
// dialogs objects open, the maker of the page's hidden barcode dialog and the
// linked records.
// Tests give their own; a page without them opens no dialog and renders no
// barcode.
struct TKXPageServices {
  // Not owned: the main window keeps it for as long as its pages live.
  TKXShapeDialogs* ShapeDialogs = nullptr;
  TKXBarcodeServiceFactory BarcodeFactory;
  TKXTextDialogs* TextDialogs = nullptr;
  // Not owned, as the shape dialogs.
  TKXPictureDialogs* PictureDialogs = nullptr;
  // Not owned, as the shape dialogs.
  TKX2DBarcodeDialogs* Barcode2DDialogs = nullptr;
  // Not owned, as the shape dialogs.
  TKXTrackListDialog* TrackListDialog = nullptr;
  TKXZipBarcodeDialogs* ZipBarcodeDialogs = nullptr;
  // The linked records every page's field objects follow; not owned.
  TKXDataSource* DataSource = nullptr;
  // Whether a file of a newer version is read all the same, asked while a
  // page is read off the screen; without it nothing newer is read.
  std::function<bool()> ConfirmNewerVersion;
};
