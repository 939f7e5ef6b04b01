#pragma once

// How the picture of each data record is shown; every value is 0 or false
// until the data-picture dialog sets them.
struct TKXImageDataOption {
  int ImageAlign = 0;
  int Scale = 0; // copies and JPEG decoder: 0 full, 1 half, 2 quarter, 3 eighth
  int PixelFormatForJPG = 0;
  int GrayscaleForJPG = 0;
  int PerformanceForJPG = 0;
  bool ProgressiveDisplayForJPG = false;
  bool ProgressiveEncodingForJPG = false;
  bool operator==(const TKXImageDataOption&) const = default;
};
