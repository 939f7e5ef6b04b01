// Writes the enhanced and Windows metafiles of the player's comparison tests
// with libUEMF, the record writer Inkscape uses: each file shows one thing a
// player must get right (mapping modes, extents, world transforms, clipping,
// bitmaps, paths, clip-art drawings). Built and run by
// tools/make-metafile-references.sh, never by the project's build.

#include <uemf.h>
#include <uwmf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The corners go in as given and are not sorted. FixedModes relies on that for boxes whose bottom
// is a smaller number than their top, and so does 0, 0, -1, -1, an empty box that stands for
// bounds not worked out.
U_RECTL Rect(int Left, int Top, int Right, int Bottom)
{
  return rectl_set(point32_set(Left, Top), point32_set(Right, Bottom));
}

U_COLORREF Colour(int Red, int Green, int Blue)
{
  return colorref3_set(Red, Green, Blue);
}

// One enhanced metafile: its header says the picture is Frame (hundredths of
// a millimetre) on a device of DevicePixels covering DeviceMM.
class TEmfWriter {
public:
  // Frame is in hundredths of a millimetre, but the header also wants the bounds in device pixels,
  // so the constructor derives them from the device's size. The header has to be the first record,
  // which is why it is appended here and not left to the callers.
  TEmfWriter(const std::string& Name, U_RECTL Frame, U_SIZEL DevicePixels, U_SIZEL DeviceMM)
  {
    emf_start(Name.c_str(), 1 << 16, 1 << 16, &FTrack);
    emf_htable_create(128, 128, &FHandles);
    // Pixels in a hundredth of a millimetre: the printer gives 2480 / 210 / 100, about 0.118, so a
    // frame 6000 wide is 708.57 pixels. The cast to double keeps the division from dropping the
    // fraction.
    const double PxX = double(DevicePixels.cx) / DeviceMM.cx / 100;
    const double PxY = double(DevicePixels.cy) / DeviceMM.cy / 100;
    // The bounds include their last pixel, hence the 1 taken off right and bottom: 708.57 is cut
    // to 708 and the right edge becomes 707.
    const U_RECTL Bounds =
        Rect(int(Frame.left * PxX), int(Frame.top * PxY), int(Frame.right * PxX) - 1, int(Frame.bottom * PxY) - 1);
    emf_append((PU_ENHMETARECORD)U_EMRHEADER_set(Bounds, Frame, nullptr, 0, nullptr, DevicePixels, DeviceMM, 0), FTrack,
               1);
  }
  // The end record must go in before emf_finish, which completes the header's totals from the
  // track and the handle table and writes the file. Both are freed only after that, so a file is
  // complete once its writer leaves scope.
  ~TEmfWriter()
  {
    Add(U_EMREOF_set(0, nullptr, FTrack));
    emf_finish(FTrack, FHandles);
    emf_free(&FTrack);
    emf_htable_free(&FHandles);
  }

  // Takes Record over: the last argument has libUEMF free it once it is appended. A record must
  // therefore come from malloc, as those of the library's setters do, and cannot be used again
  // afterwards.
  void Add(char* Record) { emf_append((PU_ENHMETARECORD)Record, FTrack, 1); }
  // A record libUEMF has no writer for, from its type and parameters.
  void AddRaw(uint32_t Type, const std::vector<uint32_t>& Params)
  {
    std::vector<uint32_t> Words{Type, uint32_t(8 + 4 * Params.size())};
    Words.insert(Words.end(), Params.begin(), Params.end());
    char* Record = (char*)malloc(4 * Words.size());
    memcpy(Record, Words.data(), 4 * Words.size());
    Add(Record);
  }

  // Creates the pen without selecting it; the returned handle goes to Select. A Width of 0 draws
  // one pixel wide under every mapping, while other widths are in logical units. Only the x of W
  // counts as the width.
  uint32_t Pen(uint32_t Style, int Width, U_COLORREF Colour)
  {
    uint32_t Handle = 0;
    U_POINT W = point32_set(Width, 0);
    Add(createpen_set(&Handle, FHandles, logpen_set(Style, W, Colour)));
    return Handle;
  }
  // An extended pen, which can carry the end cap and join flags given in Style. The description is
  // a separate allocation that the record copies, so it is freed here and not by Add.
  uint32_t GeometricPen(uint32_t Style, int Width, U_COLORREF Colour)
  {
    uint32_t Handle = 0;
    PU_EXTLOGPEN Pen = extlogpen_set(U_PS_GEOMETRIC | Style, Width, U_BS_SOLID, Colour, 0, 0, nullptr);
    Add(extcreatepen_set(&Handle, FHandles, nullptr, 0, nullptr, Pen));
    free(Pen);
    return Handle;
  }
  // Hatch matters only when Style is U_BS_HATCHED; the default makes a solid brush.
  uint32_t Brush(U_COLORREF Colour, uint32_t Style = U_BS_SOLID, int Hatch = 0)
  {
    uint32_t Handle = 0;
    Add(createbrushindirect_set(&Handle, FHandles, logbrush_set(Style, Colour, Hatch)));
    return Handle;
  }
  // A negative Height asks for the height of the characters themselves, a positive one for that of
  // the whole cell. Escapement is in tenths of a degree and is given twice, so that the letters
  // turn together with their line.
  uint32_t Font(int Height, const char* Face, int Weight = 400, int Escapement = 0)
  {
    uint16_t* Wide = U_Utf8ToUtf16le(Face, 0, nullptr);
    U_LOGFONT Log =
        logfont_set(Height, 0, Escapement, Escapement, Weight, 0, 0, 0, U_ANSI_CHARSET, U_OUT_DEFAULT_PRECIS,
                    U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH | U_FF_SWISS, Wide);
    // The face name is already copied into Log, which is held by value, so the converted string
    // can go before the record is made.
    free(Wide);
    uint32_t Handle = 0;
    Add(extcreatefontindirectw_set(&Handle, FHandles, (const char*)&Log, nullptr));
    return Handle;
  }
  // Calls are written as Select(Brush(...)): the argument is evaluated first, so the record
  // creating the object stands in the file before the one selecting it. The object stays selected
  // until another of its kind replaces it or a restore brings back an earlier one.
  void Select(uint32_t Handle) { Add(selectobject_set(Handle, FHandles)); }
  void Delete(uint32_t Handle) { Add(deleteobject_set(&Handle, FHandles)); }
  // Stock objects are named by a number with the high bit set and take no place in the handle
  // table, so nothing has to be created first.
  void Stock(uint32_t Which) { Add(U_EMRSELECTOBJECT_set(U_STOCK_OBJECT | Which)); }

  // Text with the advances a drawing program writes for a font Height high.
  void Text(int x, int y, const char* Utf8, int Height, uint32_t Options = 0)
  {
    // Length counts 16-bit units, not the bytes of Utf8, and must be the same for the string and
    // its advances, as the record holds one advance for each unit.
    size_t Length = 0;
    uint16_t* Wide = U_Utf8ToUtf16le(Utf8, 0, &Length);
    uint32_t* Advances = dx_set(Height, 400, Length);
    // The text block is built first and then copied into the record, with 2 as the bytes of a
    // character. Advances, Body and Wide are this method's own to free; only the finished record
    // passes to Add.
    char* Body = emrtext_set(point32_set(x, y), Length, 2, Wide, Options, Rect(0, 0, -1, -1), Advances);
    free(Advances);
    Add(U_EMREXTTEXTOUTW_set(Rect(0, 0, -1, -1), U_GM_COMPATIBLE, 1, 1, (PU_EMRTEXT)Body));
    free(Body);
    free(Wide);
  }
  void Polygon(const std::vector<U_POINTL>& Points)
  {
    Add(U_EMRPOLYGON_set(Rect(0, 0, -1, -1), Points.size(), Points.data()));
  }
  // The form with 16-bit points, which ClipArt uses; coordinates must lie within -32768 to 32767.
  void Polygon16(const std::vector<U_POINT16>& Points)
  {
    Add(U_EMRPOLYGON16_set(Rect(0, 0, -1, -1), Points.size(), Points.data()));
  }

private:
  // Both are allocated in the constructor and released in the destructor, so a writer is handed on
  // by reference, as Shapes takes it, and not by value.
  EMFTRACK* FTrack = nullptr;
  EMFHANDLES* FHandles = nullptr;
};

// A 300 dots per inch printer, the reference device of most files here.
const U_SIZEL PrinterPixels = sizel_set(2480, 3508);
// The size of an A4 sheet: 2480 / 210 * 25.4 gives the 300 dots per inch. A frame of 6000 by 4000
// on it is about 709 by 472 pixels, the viewport several files set.
const U_SIZEL PrinterMM = sizel_set(210, 297);
// A 96 dots per inch screen.
const U_SIZEL ScreenPixels = sizel_set(1920, 1080);
// 1920 / 508 * 25.4 is 96. A frame of 5000 on this device is about 189 pixels, and one of 10000
// about 378, which are the viewport extents used with it.
const U_SIZEL ScreenMM = sizel_set(508, 286);

// Draws the same picture into whatever box it is given, in proportion to the box, so files with
// different mappings can be compared by eye. In a box 300 by 200 at the origin the ellipse spans
// 30, 20 to 150, 100 and the triangle's tip is at 225, 100. Its last brush and its pen stay
// selected.
void Shapes(TEmfWriter& Emf, int Left, int Top, int Right, int Bottom)
{
  const int w = Right - Left;
  const int h = Bottom - Top;
  Emf.Select(Emf.Brush(Colour(255, 240, 180)));
  // Width 0 keeps the outlines one pixel wide, though the callers' units differ in size.
  Emf.Select(Emf.Pen(U_PS_SOLID, 0, Colour(0, 0, 0)));
  Emf.Add(U_EMRRECTANGLE_set(Rect(Left, Top, Right, Bottom)));
  Emf.Select(Emf.Brush(Colour(40, 90, 220)));
  Emf.Add(U_EMRELLIPSE_set(Rect(Left + w / 10, Top + h / 10, Left + w / 2, Top + h / 2)));
  Emf.Select(Emf.Brush(Colour(220, 40, 40)));
  Emf.Polygon({point32_set(Left + w / 2, Bottom - h / 10), point32_set(Right - w / 10, Bottom - h / 10),
               point32_set(Right - w / 4, Top + h / 2)});
  Emf.Select(Emf.Brush(Colour(40, 160, 60)));
  Emf.Add(U_EMRROUNDRECT_set(Rect(Left + w * 6 / 10, Top + h / 10, Right - w / 10, Top + h * 4 / 10),
                             sizel_set(w / 10, h / 10)));
}

// The window and the viewport set apart: logical units centred on the
// picture, the viewport the frame in device pixels.
void Anisotropic(const std::string& Folder)
{
  TEmfWriter Emf(Folder + "/uemf_anisotropic.emf", Rect(0, 0, 6000, 4000), PrinterPixels, PrinterMM);
  Emf.Add(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
  // The window's origin falls on the viewport's, so the logical point -1000, -500 is the picture's
  // top left corner and 0, 0 its middle.
  Emf.Add(U_EMRSETWINDOWORGEX_set(point32_set(-1000, -500)));
  Emf.Add(U_EMRSETWINDOWEXTEX_set(sizel_set(2000, 1000)));
  Emf.Add(U_EMRSETVIEWPORTORGEX_set(point32_set(0, 0)));
  // The frame in pixels, rounded. One unit is 709 / 2000 = 0.35 pixels across but 472 / 1000 =
  // 0.47 down, so a player using one scale for both directions shows a visibly different picture.
  Emf.Add(U_EMRSETVIEWPORTEXTEX_set(sizel_set(709, 472)));
  Shapes(Emf, -1000, -500, 1000, 500);
  Emf.Select(Emf.Font(-80, "Liberation Sans"));
  Emf.Add(U_EMRSETTEXTCOLOR_set(Colour(0, 0, 120)));
  Emf.Add(U_EMRSETBKMODE_set(U_TRANSPARENT));
  Emf.Text(-900, 300, "Window", 80);
}

// The fixed mapping modes: y grows up from the top of the frame.
void FixedModes(const std::string& Folder)
{
  TEmfWriter Emf(Folder + "/uemf_fixed_modes.emf", Rect(0, 0, 6000, 4000), PrinterPixels, PrinterMM);
  Emf.Select(Emf.Pen(U_PS_SOLID, 0, Colour(0, 0, 0)));
  // Saved so that the modes below can be undone together. The pen was selected before this and
  // remains in force after the restore as well.
  Emf.Add(U_EMRSAVEDC_set());
  Emf.Add(U_EMRSETMAPMODE_set(U_MM_LOMETRIC));
  Emf.Select(Emf.Brush(Colour(220, 60, 60)));
  // Units of a tenth of a millimetre: the box runs from 5 to 25 mm across and from 5 to 15 mm
  // down. Since y grows up, places below the frame's top have negative y.
  Emf.Add(U_EMRRECTANGLE_set(Rect(50, -50, 250, -150)));
  Emf.Add(U_EMRSETMAPMODE_set(U_MM_HIMETRIC));
  Emf.Select(Emf.Brush(Colour(60, 160, 60)));
  // Units of a hundredth of a millimetre: 30 to 55 mm across and 5 to 15 mm down, level with the
  // box before it.
  Emf.Add(U_EMRRECTANGLE_set(Rect(3000, -500, 5500, -1500)));
  Emf.Add(U_EMRSETMAPMODE_set(U_MM_LOENGLISH));
  Emf.Select(Emf.Brush(Colour(60, 60, 220)));
  // Hundredths of an inch: 0.2 to 1 inch across, about 5 to 25 mm, and 0.8 to 1.5 inches down.
  Emf.Add(U_EMRELLIPSE_set(Rect(20, -80, 100, -150)));
  Emf.Add(U_EMRSETMAPMODE_set(U_MM_HIENGLISH));
  Emf.Select(Emf.Brush(Colour(220, 160, 0)));
  // Thousandths of an inch: 1.2 to 2.2 inches across and the same 0.8 to 1.5 inches down as the
  // ellipse, so the two must line up.
  Emf.Add(U_EMRRECTANGLE_set(Rect(1200, -800, 2200, -1500)));
  Emf.Add(U_EMRSETMAPMODE_set(U_MM_TWIPS));
  Emf.Select(Emf.Brush(Colour(160, 0, 160)));
  // Twips, 1440 to the inch: 2000 to 3000 is about 35 to 53 mm across, partly over the green box.
  Emf.Add(U_EMRELLIPSE_set(Rect(2000, -200, 3000, -700)));
  // Returns to the default mode, where a unit is a device pixel and y grows down. The last box
  // therefore has positive y, and its 100 to 600 are pixels of the 709 the frame is wide.
  Emf.Add(U_EMRRESTOREDC_set(-1));
  Emf.Select(Emf.Brush(Colour(0, 120, 120)));
  Emf.Add(U_EMRRECTANGLE_set(Rect(100, 350, 600, 450)));
}

// World transforms turn and scale what follows; modifying one multiplies.
void WorldTransforms(const std::string& Folder)
{
  TEmfWriter Emf(Folder + "/uemf_world_transform.emf", Rect(0, 0, 5000, 5000), ScreenPixels, ScreenMM);
  Emf.Select(Emf.Pen(U_PS_SOLID, 3, Colour(0, 0, 0)));
  Emf.Select(Emf.Brush(Colour(90, 170, 250)));
  // Thirty degrees, clockwise on the screen as y grows down. The box's corner 80, 0 lands at 94 +
  // 69, 30 + 40, that is 163, 70.
  const double Turn = 30 * M_PI / 180;
  Emf.Add(
      U_EMRSETWORLDTRANSFORM_set(xform_set(std::cos(Turn), std::sin(Turn), -std::sin(Turn), std::cos(Turn), 94, 30)));
  Emf.Add(U_EMRRECTANGLE_set(Rect(0, 0, 80, 40)));
  // Multiplied on the left, the doubling of y comes before the turn. The ellipse's 30 to 60
  // becomes 60 to 120 along the turned axis, clear of the box that ends at 40 there.
  Emf.Add(U_EMRMODIFYWORLDTRANSFORM_set(xform_set(1, 0, 0, 2, 0, 0), U_MWT_LEFTMULTIPLY));
  Emf.Select(Emf.Brush(Colour(250, 120, 40)));
  Emf.Add(U_EMRELLIPSE_set(Rect(0, 30, 60, 60)));
  // With U_MWT_IDENTITY the matrix passed along is ignored and the transform is reset, so the part
  // below starts without the turn.
  Emf.Add(U_EMRMODIFYWORLDTRANSFORM_set(xform_set(1, 0, 0, 1, 0, 0), U_MWT_IDENTITY));
  Emf.Add(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
  Emf.Add(U_EMRSETWINDOWEXTEX_set(sizel_set(100, 100)));
  Emf.Add(U_EMRSETVIEWPORTEXTEX_set(sizel_set(189, 189)));
  // The world transform comes before the window and viewport: 90 is halved and shifted to 95, then
  // scaled by 189 / 100 to about 180 pixels.
  Emf.Add(U_EMRSETWORLDTRANSFORM_set(xform_set(0.5, 0, 0, 0.5, 50, 50)));
  Emf.Select(Emf.Brush(Colour(40, 160, 60)));
  Emf.Add(U_EMRRECTANGLE_set(Rect(0, 0, 90, 90)));
  // Multiplied on the right, the quarter turn comes after the halving and the shift: 10, 10 goes
  // to 55, 55 and then to -55, 55, left of the frame. A player multiplying on the other side would
  // put it at 45, 55, inside the picture.
  Emf.Add(U_EMRMODIFYWORLDTRANSFORM_set(xform_set(0, 1, -1, 0, 0, 0), U_MWT_RIGHTMULTIPLY));
  Emf.Select(Emf.Brush(Colour(160, 40, 160)));
  Emf.Add(U_EMRRECTANGLE_set(Rect(10, 10, 60, 30)));
}

// Clip rectangles in logical units, narrowed and cut, and taken back by
// restoring the device context.
void Clipping(const std::string& Folder)
{
  TEmfWriter Emf(Folder + "/uemf_clipping.emf", Rect(0, 0, 6000, 4000), PrinterPixels, PrinterMM);
  // Without outlines the edges in the picture come from the fills and the clips alone.
  Emf.Stock(U_NULL_PEN);
  Emf.Add(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
  Emf.Add(U_EMRSETWINDOWEXTEX_set(sizel_set(600, 400)));
  Emf.Add(U_EMRSETVIEWPORTEXTEX_set(sizel_set(709, 472)));
  Emf.Add(U_EMRSAVEDC_set());
  Emf.Add(U_EMRINTERSECTCLIPRECT_set(Rect(20, 20, 280, 180)));
  // Cuts a hole into the clip just narrowed, so the red box appears as a ring: 20 to 280 across
  // and 20 to 180 down, open from 100 to 200 and from 60 to 140.
  Emf.Add(U_EMREXCLUDECLIPRECT_set(Rect(100, 60, 200, 140)));
  Emf.Select(Emf.Brush(Colour(220, 60, 60)));
  Emf.Add(U_EMRRECTANGLE_set(Rect(0, 0, 300, 200)));
  // Lifts both clips. The blue box starts at 300, beyond the clip's 280, and shows only if the
  // restore worked.
  Emf.Add(U_EMRRESTOREDC_set(-1));
  Emf.Select(Emf.Brush(Colour(60, 60, 220)));
  Emf.Add(U_EMRRECTANGLE_set(Rect(300, 0, 600, 200)));
  Emf.Add(U_EMRSAVEDC_set());
  // Half the extent doubles the size of a unit. The clip that follows, 10 to 140 by 110 to 190,
  // covers what 20 to 280 by 220 to 380 would in the first units, so a player must map it with the
  // extents in force when it is set.
  Emf.Add(U_EMRSETWINDOWEXTEX_set(sizel_set(300, 200)));
  Emf.Add(U_EMRINTERSECTCLIPRECT_set(Rect(10, 110, 140, 190)));
  Emf.Select(Emf.Brush(Colour(40, 160, 60)));
  Emf.Add(U_EMRELLIPSE_set(Rect(0, 100, 300, 200)));
  // Brings back the window extent along with the clip; the last ellipse is again placed in the 600
  // by 400 units.
  Emf.Add(U_EMRRESTOREDC_set(-1));
  Emf.Select(Emf.Brush(Colour(250, 160, 0)));
  Emf.Add(U_EMRELLIPSE_set(Rect(350, 220, 580, 380)));
}

// A clip set from a path of 400 points, as text outlines and curves give:
// a star of 200 spikes, and the picture filled through it, then the clip
// intersected with a square and filled again in another colour.
void ManyPointClip(const std::string& Folder)
{
  TEmfWriter Emf(Folder + "/uemf_many_point_clip.emf", Rect(0, 0, 10000, 10000), ScreenPixels, ScreenMM);
  Emf.Stock(U_NULL_PEN);
  Emf.Add(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
  Emf.Add(U_EMRSETWINDOWEXTEX_set(sizel_set(1000, 1000)));
  Emf.Add(U_EMRSETVIEWPORTEXTEX_set(sizel_set(378, 378)));
  std::vector<U_POINTL> Star;
  for (int i = 0; i < 400; ++i) {
    // Steps of 0.9 degrees, so 400 points go round once. Even points lie on the outer circle and
    // odd ones on the inner: the first is 980, 500 and the second 750, 504.
    const double Angle = i * M_PI / 200;
    const double Radius = i % 2 == 0 ? 480 : 250;
    Star.push_back(point32_set(int(std::lround(500 + Radius * std::cos(Angle))),
                               int(std::lround(500 + Radius * std::sin(Angle)))));
  }
  // Between begin and end the polygon is gathered into the path instead of being drawn; selecting
  // the path as the clip then uses it up.
  Emf.Add(U_EMRBEGINPATH_set());
  Emf.Polygon(Star);
  Emf.Add(U_EMRENDPATH_set());
  Emf.Add(U_EMRSELECTCLIPPATH_set(U_RGN_COPY));
  Emf.Select(Emf.Brush(Colour(30, 40, 160)));
  Emf.Add(U_EMRRECTANGLE_set(Rect(0, 0, 1000, 1000)));
  // Leaves only the star's upper left quarter in the clip. The second fill turns that quarter red
  // while the rest stays blue, although both boxes cover the whole picture.
  Emf.Add(U_EMRINTERSECTCLIPRECT_set(Rect(0, 0, 500, 500)));
  Emf.Select(Emf.Brush(Colour(220, 60, 60)));
  Emf.Add(U_EMRRECTANGLE_set(Rect(0, 0, 1000, 1000)));
}

// A bitmap of Width × Height with four coloured quadrants, bottom-up or
// top-down, at 24 bits or with an 8-bit palette.
struct TBitmap {
  // The info header with its palette right behind it, kept as bytes because the length depends on
  // the number of colours.
  std::vector<char> Info;
  std::vector<char> Bits;
};

// The quadrants are red and green above, blue and yellow below, so a flipped or mirrored picture
// is told at once. Width and Height should be even for equal quadrants. BitCount is 1, 8 or 24;
// other values would be written as if 24.
TBitmap Quadrants(int Width, int Height, int BitCount, bool TopDown)
{
  const U_RGBQUAD Palette[4] = {rgbquad_set(230, 30, 30, 0), rgbquad_set(30, 170, 30, 0), rgbquad_set(30, 30, 230, 0),
                                rgbquad_set(250, 220, 0, 0)};
  // Rows are padded to whole groups of four bytes: 8 pixels take 24 bytes at 24 bits and 8 bytes
  // at 8 bits, and 16 pixels at one bit take 4 rather than 2.
  const int Stride = (Width * BitCount + 31) / 32 * 4;
  TBitmap Bitmap;
  Bitmap.Bits.assign(size_t(Stride) * Height, 0);
  for (int Row = 0; Row < Height; ++Row) {
    const int y = TopDown ? Row : Height - 1 - Row; // y counts from the top
    for (int x = 0; x < Width; ++x) {
      // Numbers the quadrants 0 and 1 above, 2 and 3 below, which is also their index in Palette.
      // In the one-bit form 0 and 3 set the bit, giving white at the top left and bottom right and
      // black elsewhere; a byte's highest bit is its leftmost pixel.
      const int Which = (y < Height / 2 ? 0 : 2) + (x < Width / 2 ? 0 : 1);
      char* Pixel = Bitmap.Bits.data() + Row * Stride;
      if (BitCount == 8)
        Pixel[x] = char(Which);
      else if (BitCount == 1)
        Pixel[x / 8] |= char((Which % 3 == 0 ? 1 : 0) << (7 - x % 8));
      else {
        // Bitmaps keep a pixel's bytes as blue, green, red.
        Pixel[3 * x] = char(Palette[Which].Blue);
        Pixel[3 * x + 1] = char(Palette[Which].Green);
        Pixel[3 * x + 2] = char(Palette[Which].Red);
      }
    }
  }
  const int Colours = BitCount == 8 ? 4 : BitCount == 1 ? 2 : 0;
  // A negative height is what marks the rows as running from the top down, and must agree with the
  // order in which the loop filled them. 3780 pixels a metre is 96 dots per inch.
  U_BITMAPINFOHEADER Header = bitmapinfoheader_set(Width, TopDown ? -Height : Height, 1, BitCount, U_BI_RGB,
                                                   Bitmap.Bits.size(), 3780, 3780, Colours, 0);
  U_RGBQUAD Mono[2] = {rgbquad_set(0, 0, 0, 0), rgbquad_set(255, 255, 255, 0)};
  PU_BITMAPINFO Info = bitmapinfo_set(Header, BitCount == 1 ? Mono : (PU_RGBQUAD)Palette);
  // Takes the header and just the entries it announces: 40 + 16 bytes at 8 bits, 40 + 8 at one
  // bit, and the bare 40 at 24 bits.
  Bitmap.Info.assign((char*)Info, (char*)Info + sizeof(U_BITMAPINFOHEADER) + 4 * Colours);
  free(Info);
  return Bitmap;
}

// Dest and Source are corners, DestSize and SourceSize widths and heights in the same point type.
// A negative width mirrors the picture. The record copies the bits, so the by-value Bitmap may end
// with this call.
void StretchDib(TEmfWriter& Emf, U_POINTL Dest, U_POINTL DestSize, U_POINTL Source, U_POINTL SourceSize, TBitmap Bitmap,
                uint32_t RasterOp = U_SRCCOPY)
{
  Emf.Add(U_EMRSTRETCHDIBITS_set(Rect(0, 0, -1, -1), Dest, DestSize, Source, SourceSize, U_DIB_RGB_COLORS, RasterOp,
                                 (PU_BITMAPINFO)Bitmap.Info.data(), Bitmap.Bits.size(), Bitmap.Bits.data()));
}

// Bitmaps stretched, mirrored, cut from their source, in palette and
// monochrome forms, and block transfers that paint with the brush.
void Bitmaps(const std::string& Folder)
{
  TEmfWriter Emf(Folder + "/uemf_bitmaps.emf", Rect(0, 0, 6000, 4000), PrinterPixels, PrinterMM);
  // Pixels are repeated and not blended when stretched, which keeps the borders between quadrants
  // sharp.
  Emf.Add(U_EMRSETSTRETCHBLTMODE_set(U_COLORONCOLOR));
  StretchDib(Emf, point32_set(20, 20), point32_set(200, 150), point32_set(0, 0), point32_set(8, 8),
             Quadrants(8, 8, 24, false));
  // A width of -200 from 440 covers 240 to 440 with left and right exchanged: green and yellow
  // come out on the left.
  StretchDib(Emf, point32_set(440, 20), point32_set(-200, 150), point32_set(0, 0), point32_set(8, 8),
             Quadrants(8, 8, 8, false));
  // Half the bitmap's width and height is exactly one quadrant, so the box must come out in a
  // single colour, and that colour tells from which end the source rows were counted.
  StretchDib(Emf, point32_set(480, 20), point32_set(200, 150), point32_set(0, 0), point32_set(4, 4),
             Quadrants(8, 8, 24, true));
  StretchDib(Emf, point32_set(20, 250), point32_set(200, 150), point32_set(0, 0), point32_set(16, 16),
             Quadrants(16, 16, 1, false));
  Emf.Add(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
  Emf.Add(U_EMRSETWINDOWEXTEX_set(sizel_set(100, 100)));
  // Two pixels to a unit from here on: the transfer at 120, 125 starts at pixel 240, 250, and its
  // 40 by 60 becomes 80 by 120.
  Emf.Add(U_EMRSETVIEWPORTEXTEX_set(sizel_set(200, 200)));
  Emf.Select(Emf.Brush(Colour(120, 0, 160)));
  // U_PATCOPY takes its colour from the selected brush and needs no source, hence the null bitmap;
  // the brush has to be selected before it.
  Emf.Add(U_EMRBITBLT_set(Rect(0, 0, -1, -1), point32_set(120, 125), point32_set(40, 60), point32_set(0, 0),
                          xform_set(1, 0, 0, 1, 0, 0), Colour(0, 0, 0), U_DIB_RGB_COLORS, U_PATCOPY, nullptr, 0,
                          nullptr));
  TBitmap Bitmap = Quadrants(8, 8, 24, false);
  Emf.Add(U_EMRSTRETCHBLT_set(Rect(0, 0, -1, -1), point32_set(180, 125), point32_set(150, 60), point32_set(0, 0),
                              point32_set(8, 8), xform_set(1, 0, 0, 1, 0, 0), Colour(0, 0, 0), U_DIB_RGB_COLORS,
                              U_SRCCOPY, (PU_BITMAPINFO)Bitmap.Info.data(), Bitmap.Bits.size(), Bitmap.Bits.data()));
}

// Paths of curves and lines, filled alternately and by winding, stroked
// and filled, with arcs and a widened outline.
void Paths(const std::string& Folder)
{
  TEmfWriter Emf(Folder + "/uemf_paths.emf", Rect(0, 0, 6000, 4000), ScreenPixels, ScreenMM);
  Emf.Select(Emf.GeometricPen(U_PS_SOLID | U_PS_ENDCAP_FLAT | U_PS_JOIN_MITER, 4, Colour(0, 0, 80)));
  Emf.Select(Emf.Brush(Colour(250, 180, 40)));
  Emf.Add(U_EMRBEGINPATH_set());
  Emf.Add(U_EMRMOVETOEX_set(point32_set(20, 80)));
  // The curve starts at the current position, 20, 80, so three points suffice: two controls and
  // the end, from which the next line goes on.
  const U_POINT16 Curve[] = {point16_set(20, 10), point16_set(100, 10), point16_set(100, 80)};
  Emf.Add(U_EMRPOLYBEZIERTO16_set(Rect(0, 0, -1, -1), 3, Curve));
  Emf.Add(U_EMRLINETO_set(point32_set(60, 130)));
  Emf.Add(U_EMRCLOSEFIGURE_set());
  Emf.Add(U_EMRMOVETOEX_set(point32_set(45, 50)));
  const U_POINT16 Hole[] = {point16_set(75, 50), point16_set(75, 80), point16_set(45, 80)};
  Emf.Add(U_EMRPOLYLINETO16_set(Rect(0, 0, -1, -1), 3, Hole));
  Emf.Add(U_EMRCLOSEFIGURE_set());
  Emf.Add(U_EMRENDPATH_set());
  // The second figure lies inside the first. Counted alternately it stays open, whichever way
  // round the two were drawn.
  Emf.Add(U_EMRSETPOLYFILLMODE_set(U_ALTERNATE));
  Emf.Add(U_EMRSTROKEANDFILLPATH_set(Rect(0, 0, -1, -1)));

  Emf.Select(Emf.Brush(Colour(60, 120, 220)));
  Emf.Add(U_EMRSETPOLYFILLMODE_set(U_WINDING));
  Emf.Add(U_EMRBEGINPATH_set());
  std::vector<U_POINTL> Star;
  for (int i = 0; i < 5; ++i) {
    // Each step of 144 degrees skips a corner, so the five lines cross. Starting from the top at
    // 170, 20, the winding rule also fills the middle, which the alternate rule would leave open.
    const double a = -M_PI / 2 + i * 4 * M_PI / 5;
    Star.push_back(point32_set(int(170 + 50 * std::cos(a)), int(70 + 50 * std::sin(a))));
  }
  Emf.Polygon(Star);
  Emf.Add(U_EMRENDPATH_set());
  Emf.Add(U_EMRFILLPATH_set(Rect(0, 0, -1, -1)));

  Emf.Select(Emf.Pen(U_PS_SOLID, 3, Colour(200, 0, 0)));
  Emf.Add(U_EMRMOVETOEX_set(point32_set(20, 140)));
  // Joins the current position to the arc's start on the right, runs counterclockwise over the top
  // to the left end, and leaves the position there for the line that follows.
  Emf.Add(U_EMRARCTO_set(Rect(20, 110, 100, 150), point32_set(100, 130), point32_set(20, 130)));
  Emf.Add(U_EMRLINETO_set(point32_set(20, 145)));
  // The same start and end as before, but clockwise the arc passes through the bottom, so the two
  // curves bend opposite ways.
  Emf.Add(U_EMRSETARCDIRECTION_set(U_AD_CLOCKWISE));
  Emf.Add(U_EMRARC_set(Rect(120, 110, 200, 150), point32_set(200, 130), point32_set(120, 130)));

  Emf.Select(Emf.GeometricPen(U_PS_SOLID | U_PS_ENDCAP_ROUND | U_PS_JOIN_ROUND, 12, Colour(0, 0, 0)));
  Emf.Select(Emf.Brush(Colour(40, 170, 80)));
  Emf.Add(U_EMRBEGINPATH_set());
  Emf.Add(U_EMRMOVETOEX_set(point32_set(150, 30)));
  Emf.Add(U_EMRLINETO_set(point32_set(210, 140)));
  Emf.Add(U_EMRENDPATH_set());
  // Replaces the line by the outline of its stroke, with the selected pen's width and round ends.
  // Filling it then gives a band in the brush's green; the pen's black does not appear.
  Emf.Add(U_EMRWIDENPATH_set());
  Emf.Add(U_EMRFILLPATH_set(Rect(0, 0, -1, -1)));
}

// A clip-art drawing as drawing programs wrote them: an anisotropic window
// of its own units, 16-bit polygons of many colours, no outlines, hatches,
// a gradient and text.
void ClipArt(const std::string& Folder)
{
  TEmfWriter Emf(Folder + "/uemf_clipart.emf", Rect(0, 0, 5000, 5000), ScreenPixels, ScreenMM);
  Emf.Add(U_EMRSAVEDC_set());
  Emf.Add(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
  Emf.Add(U_EMRSETWINDOWORGEX_set(point32_set(0, 0)));
  Emf.Add(U_EMRSETWINDOWEXTEX_set(sizel_set(4000, 4000)));
  Emf.Add(U_EMRSETVIEWPORTORGEX_set(point32_set(0, 0)));
  // About 21 units to a pixel. The gradient's bounds are in pixels, so its lower end at 2600
  // appears there as 123.
  Emf.Add(U_EMRSETVIEWPORTEXTEX_set(sizel_set(189, 189)));
  Emf.Add(U_EMRSETBKMODE_set(U_TRANSPARENT));
  Emf.Add(U_EMRSETPOLYFILLMODE_set(U_ALTERNATE));
  Emf.Stock(U_NULL_PEN);
  // Each colour channel has 16 bits with the familiar value in the high byte: 0x2000, 0x6000,
  // 0xD000 is 32, 96, 208. The two vertices are opposite corners, and Whole names them by their
  // indices.
  U_TRIVERTEX Sky[2] = {{0, 0, 0x2000, 0x6000, 0xD000, 0}, {4000, 2600, 0xC000, 0xE000, 0xFF00, 0}};
  U_GRADIENT4 Whole = {0, 1};
  Emf.Add(U_EMRGRADIENTFILL_set(Rect(0, 0, 189, 123), 2, 1, U_GRADIENT_FILL_RECT_V, Sky, (uint32_t*)&Whole));
  Emf.Select(Emf.Brush(Colour(60, 140, 50)));
  // What comes later covers what came before: the ground hides the foot of the sky, the wall
  // stands on the ground and the roof overlaps the wall's top.
  Emf.Polygon16({point16_set(0, 2400), point16_set(1200, 2000), point16_set(2600, 2500), point16_set(4000, 2100),
                 point16_set(4000, 4000), point16_set(0, 4000)});
  Emf.Select(Emf.Brush(Colour(200, 200, 200)));
  Emf.Polygon16({point16_set(1000, 2600), point16_set(3000, 2600), point16_set(3000, 3600), point16_set(1000, 3600)});
  Emf.Select(Emf.Brush(Colour(170, 40, 30)));
  Emf.Polygon16({point16_set(800, 2650), point16_set(2000, 1700), point16_set(3200, 2650)});
  const uint32_t Counts[2] = {4, 4};
  const U_POINT16 Windows[] = {point16_set(1300, 2800), point16_set(1800, 2800), point16_set(1800, 3200),
                               point16_set(1300, 3200), point16_set(2200, 2800), point16_set(2700, 2800),
                               point16_set(2700, 3200), point16_set(2200, 3200)};
  // Between the hatch lines the wall shows through, because the background mode was set to
  // transparent above.
  Emf.Select(Emf.Brush(Colour(40, 60, 120), U_BS_HATCHED, U_HS_CROSS));
  Emf.Add(U_EMRPOLYPOLYGON16_set(Rect(0, 0, -1, -1), 2, Counts, 8, Windows));
  Emf.Select(Emf.Brush(Colour(250, 220, 40)));
  Emf.Add(U_EMRELLIPSE_set(Rect(3000, 300, 3700, 1000)));
  Emf.Select(Emf.GeometricPen(U_PS_SOLID | U_PS_ENDCAP_ROUND, 60, Colour(90, 50, 20)));
  const U_POINT16 Fence[] = {point16_set(100, 3700), point16_set(900, 3500), point16_set(900, 3900)};
  Emf.Add(U_EMRPOLYLINE16_set(Rect(0, 0, -1, -1), 3, Fence));
  Emf.Select(Emf.Font(-300, "Liberation Serif", 700));
  Emf.Add(U_EMRSETTEXTCOLOR_set(Colour(255, 255, 255)));
  // Makes 2000, 800 the middle of the text's baseline rather than its upper left corner.
  Emf.Add(U_EMRSETTEXTALIGN_set(U_TA_CENTER | U_TA_BASELINE));
  Emf.Text(2000, 800, "Home", 300);
  Emf.Add(U_EMRRESTOREDC_set(-1));
}

// An anisotropic window and no viewport: logical units are device pixels.
void WindowOnly(const std::string& Folder)
{
  TEmfWriter Emf(Folder + "/uemf_window_only.emf", Rect(0, 0, 6000, 3000), PrinterPixels, PrinterMM);
  Emf.Add(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
  Emf.Add(U_EMRSETWINDOWORGEX_set(point32_set(0, 0)));
  // With no viewport extent the player's default decides the scale. The frame is about 709 by 354
  // pixels, so at one pixel a unit the picture runs past it, whereas a player fitting the window
  // to the frame would show all of it.
  Emf.Add(U_EMRSETWINDOWEXTEX_set(sizel_set(2000, 1000)));
  Shapes(Emf, 0, 0, 2000, 1000);
}

// Both extents given before the mapping mode that uses them.
void ExtentsFirst(const std::string& Folder)
{
  TEmfWriter Emf(Folder + "/uemf_extents_first.emf", Rect(0, 0, 6000, 4000), PrinterPixels, PrinterMM);
  // The default mapping mode is still in force here. The other enhanced files that give extents
  // set the mode first, so this one shows what a player does with extents that arrive early.
  Emf.Add(U_EMRSETWINDOWEXTEX_set(sizel_set(300, 200)));
  Emf.Add(U_EMRSETVIEWPORTEXTEX_set(sizel_set(709, 472)));
  Emf.Add(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
  Shapes(Emf, 0, 0, 300, 200);
}

// One Windows metafile with the placeable header: Inch units per inch over
// the box.
class TWmfWriter {
public:
  // The header takes the picture's size in inches: 3000 units at 1440 are 2.08. The casts to float
  // matter, as whole division would make that 2.
  TWmfWriter(const std::string& Name, int Width, int Height, int Inch)
  {
    wmf_start(Name.c_str(), 1 << 16, 1 << 16, &FTrack);
    wmf_htable_create(128, 128, &FHandles);
    U_PAIRF* Size = U_PAIRF_set(float(Width) / Inch, float(Height) / Inch);
    wmf_header_append((U_METARECORD*)U_WMRHEADER_set(Size, Inch), FTrack, 1);
    free(Size);
  }
  // The same order as for enhanced metafiles: the end record, then wmf_finish to complete and
  // write the file, then the release of both structures.
  ~TWmfWriter()
  {
    Add(U_WMREOF_set());
    wmf_finish(FTrack);
    wmf_free(&FTrack);
    wmf_htable_free(&FHandles);
  }
  // Frees Record once appended, so it has to be a fresh allocation from one of the library's
  // setters.
  void Add(char* Record) { wmf_append((U_METARECORD*)Record, FTrack, 1); }
  // The record carries no number for the new object: a player gives it the lowest free slot, and
  // FHandles keeps the same count to yield the handle to select.
  uint32_t Pen(uint16_t Style, int Width, U_COLORREF Colour)
  {
    uint32_t Handle = 0;
    Add(wcreatepenindirect_set(&Handle, FHandles, U_PEN_set(Style, Width, Colour)));
    return Handle;
  }
  uint32_t Brush(U_COLORREF Colour, uint16_t Style = U_BS_SOLID, uint16_t Hatch = 0)
  {
    uint32_t Handle = 0;
    Add(wcreatebrushindirect_set(&Handle, FHandles, U_WLOGBRUSH_set(Style, Colour, Hatch)));
    return Handle;
  }
  uint32_t Font(int Height, const char* Face, int Weight = 400)
  {
    uint32_t Handle = 0;
    U_FONT* Font = U_FONT_set(Height, 0, 0, 0, Weight, 0, 0, 0, U_ANSI_CHARSET, U_OUT_DEFAULT_PRECIS,
                              U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH | U_FF_SWISS, (char*)Face);
    // The description is copied into the record and remains this method's to free.
    Add(wcreatefontindirect_set(&Handle, FHandles, Font));
    free(Font);
    return Handle;
  }
  void Select(uint32_t Handle) { Add(wselectobject_set(Handle, FHandles)); }
  void Delete(uint32_t Handle) { Add(wdeleteobject_set(&Handle, FHandles)); }

private:
  WMFTRACK* FTrack = nullptr;
  WMFHANDLES* FHandles = nullptr;
};

// Coordinates are 16-bit in Windows metafiles, so values must stay within -32768 to 32767.
U_RECT16 Rect16(int Left, int Top, int Right, int Bottom)
{
  return U_RECT16_set(point16_set(Left, Top), point16_set(Right, Bottom));
}

// A Windows clip-art drawing in its own window, filled shapes of many kinds.
void WmfShapes(const std::string& Folder)
{
  TWmfWriter Wmf(Folder + "/uwmf_shapes.wmf", 3000, 2000, 1440);
  Wmf.Add(U_WMRSETWINDOWORG_set(point16_set(0, 0)));
  Wmf.Add(U_WMRSETWINDOWEXT_set(point16_set(3000, 2000)));
  Wmf.Add(U_WMRSETBKMODE_set(U_TRANSPARENT));
  Wmf.Add(U_WMRSETPOLYFILLMODE_set(U_WINDING));
  const uint32_t NoPen = Wmf.Pen(U_PS_NULL, 0, Colour(0, 0, 0));
  Wmf.Select(NoPen);
  Wmf.Select(Wmf.Brush(Colour(200, 230, 255)));
  Wmf.Add(U_WMRRECTANGLE_set(Rect16(0, 0, 3000, 2000)));
  const uint32_t Outline = Wmf.Pen(U_PS_SOLID, 30, Colour(0, 0, 90));
  Wmf.Select(Outline);
  Wmf.Select(Wmf.Brush(Colour(250, 200, 40)));
  Wmf.Add(U_WMRELLIPSE_set(Rect16(2200, 200, 2800, 800)));
  Wmf.Select(Wmf.Brush(Colour(220, 60, 60)));
  // The two points only give the directions of the radii from the box's centre, 1000, 600, and
  // need not lie on the ellipse. Both are slightly above the centre.
  Wmf.Add(U_WMRPIE_set(point16_set(1500, 500), point16_set(500, 500), Rect16(400, 100, 1600, 1100)));
  Wmf.Select(Wmf.Brush(Colour(60, 60, 200)));
  Wmf.Add(U_WMRCHORD_set(point16_set(1800, 1300), point16_set(1800, 1900), Rect16(1500, 1200, 2300, 1950)));
  Wmf.Select(Wmf.Brush(Colour(40, 150, 60), U_BS_HATCHED, U_HS_BDIAGONAL));
  Wmf.Add(U_WMRROUNDRECT_set(300, 300, Rect16(200, 1200, 1300, 1900)));
  const U_POINT16 Star[] = {point16_set(2500, 1000), point16_set(2650, 1450), point16_set(2250, 1170),
                            point16_set(2750, 1170), point16_set(2350, 1450)};
  Wmf.Select(Wmf.Brush(Colour(160, 0, 160)));
  // Filled by winding, set near the top, so the middle of this self-crossing star is painted too.
  Wmf.Add(U_WMRPOLYGON_set(5, Star));
  const uint16_t Counts[2] = {4, 4};
  const U_POINT16 Frame[] = {point16_set(1500, 150),  point16_set(2100, 150), point16_set(2100, 1050),
                             point16_set(1500, 1050), point16_set(1650, 300), point16_set(1950, 300),
                             point16_set(1950, 900),  point16_set(1650, 900)};
  // Both rectangles of the frame run the same way round, so winding would fill the inner one; the
  // alternate rule leaves it open.
  Wmf.Add(U_WMRSETPOLYFILLMODE_set(U_ALTERNATE));
  Wmf.Select(Wmf.Brush(Colour(120, 80, 30)));
  Wmf.Add(U_WMRPOLYPOLYGON_set(2, Counts, Frame));
  Wmf.Select(Wmf.Font(-220, "Liberation Sans", 700));
  Wmf.Add(U_WMRSETTEXTCOLOR_set(Colour(0, 0, 0)));
  Wmf.Add(U_WMRTEXTOUT_set(point16_set(300, 1000), (char*)"Clip"));
}

// Bitmaps, clip rectangles and pattern fills in a window whose y grows up.
void WmfBitmapsAndClips(const std::string& Folder)
{
  TWmfWriter Wmf(Folder + "/uwmf_bitmaps_clip.wmf", 2000, 1500, 1000);
  Wmf.Add(U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC));
  Wmf.Add(U_WMRSETWINDOWORG_set(point16_set(0, 1500)));
  // A negative height turns y round: with the origin at 1500, y is 1500 at the top edge and 0 at
  // the bottom.
  Wmf.Add(U_WMRSETWINDOWEXT_set(point16_set(2000, -1500)));
  Wmf.Select(Wmf.Brush(Colour(230, 230, 170)));
  Wmf.Add(U_WMRPATBLT_set(point16_set(0, 1500), point16_set(2000, -1500), U_PATCOPY));
  TBitmap Bitmap = Quadrants(8, 8, 24, false);
  // The height is negative like the window's, so the bitmap goes down from 1400 to 800 and stands
  // upright.
  Wmf.Add(U_WMRSTRETCHDIB_set(point16_set(100, 1400), point16_set(800, -600), point16_set(0, 0), point16_set(8, 8),
                              U_DIB_RGB_COLORS, U_SRCCOPY, (const U_BITMAPINFO*)Bitmap.Info.data(), Bitmap.Bits.size(),
                              Bitmap.Bits.data()));
  TBitmap Palette = Quadrants(8, 8, 8, false);
  Wmf.Add(U_WMRDIBSTRETCHBLT_set(point16_set(1100, 1400), point16_set(800, -600), point16_set(0, 0), point16_set(8, 8),
                                 U_SRCCOPY, (const U_BITMAPINFO*)Palette.Info.data(), Palette.Bits.size(),
                                 Palette.Bits.data()));
  Wmf.Add(U_WMRSAVEDC_set());
  Wmf.Add(U_WMRINTERSECTCLIPRECT_set(Rect16(100, 100, 1900, 700)));
  Wmf.Add(U_WMREXCLUDECLIPRECT_set(Rect16(800, 200, 1200, 600)));
  Wmf.Select(Wmf.Pen(U_PS_NULL, 0, Colour(0, 0, 0)));
  Wmf.Select(Wmf.Brush(Colour(30, 120, 200)));
  // Reaches up to 760, beyond the clip's 700, and so shows whether the clip cuts it; the hole from
  // 800 to 1200 must stay in the background's colour.
  Wmf.Add(U_WMRRECTANGLE_set(Rect16(0, 0, 2000, 760)));
  Wmf.Add(U_WMRRESTOREDC_set(-1));
  Wmf.Select(Wmf.Pen(U_PS_SOLID, 20, Colour(200, 0, 0)));
  // At 740 the line lies between the clip's edge at 700 and the bitmaps' at 800. It shows only
  // when the restore has lifted the clip.
  Wmf.Add(U_WMRMOVETO_set(point16_set(0, 740)));
  Wmf.Add(U_WMRLINETO_set(point16_set(2000, 740)));
}

} // namespace

int main(int argc, char** argv)
{
  // Exactly one argument is accepted, the folder that goes before each file name; otherwise the
  // usage is printed and the exit status is 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string Folder = argv[1];
  // The functions share nothing but the folder. Each has its writer as a local variable, so its
  // file is finished when the function returns, and their order here does not matter.
  Anisotropic(Folder);
  FixedModes(Folder);
  WorldTransforms(Folder);
  Clipping(Folder);
  ManyPointClip(Folder);
  Bitmaps(Folder);
  Paths(Folder);
  ClipArt(Folder);
  WindowOnly(Folder);
  ExtentsFirst(Folder);
  WmfShapes(Folder);
  WmfBitmapsAndClips(Folder);
  return 0;
}
