#include "platform/JpegDecoder.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// A progressive file may hold any number of scans, each a pass over the whole
// picture; real encoders write a dozen or so.
constexpr int MaxScans = 1000;
// libjpeg's own working memory (coefficients of progressive files, colour
// quantisation), apart from the picture's pixels.
constexpr long MaxWorkingBytes = 1024L * 1024 * 1024;

// libjpeg reports errors by calling error_exit, which must not return; it
// jumps back to the step that was running, whose locals are all trivial.
struct TErrorManager {
  jpeg_error_mgr Pub;
  jpeg_progress_mgr Progress;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
  bool CutShort;
  bool TooManyScans;
};

TErrorManager& ManagerOf(j_common_ptr Info)
{
  return *reinterpret_cast<TErrorManager*>(Info->err);
}

[[noreturn]] void OnError(j_common_ptr Info)
{
  TErrorManager& Manager = ManagerOf(Info);
  (*Info->err->format_message)(Info, Manager.Message);
  std::longjmp(Manager.Jump, 1);
}

void OnMessage(j_common_ptr Info, int Level)
{
  // Level -1 is a warning about the data; the rest is tracing.
  if (Level == -1 && Info->err->msg_code == JWRN_JPEG_EOF)
    ManagerOf(Info).CutShort = true;
}

void OnProgress(j_common_ptr Info)
{
  const auto* Decompress = reinterpret_cast<j_decompress_ptr>(Info);
  if (Decompress->input_scan_number <= MaxScans)
    return;
  TErrorManager& Manager = ManagerOf(Info);
  Manager.TooManyScans = true;
  std::longjmp(Manager.Jump, 1);
}

// Runs one libjpeg step; false when libjpeg gave up inside it.
template <typename TStep> bool Guarded(TErrorManager& Manager, TStep Step)
{
  if (setjmp(Manager.Jump) != 0)
    return false;
  Step();
  return true;
}

void ApplyOptions(jpeg_decompress_struct& Info, const TJPEGOptions& Options, bool Cmyk)
{
  Info.scale_num = 1;
  Info.scale_denom = 1u << std::clamp(Options.Scale, 0, 3);
  const bool Fast = Options.Performance == 1;
  Info.dct_method = Fast ? JDCT_IFAST : JDCT_ISLOW;
  Info.do_fancy_upsampling = Fast ? FALSE : TRUE;
  if (Cmyk) {
    Info.out_color_space = JCS_CMYK;
    return;
  }
  Info.out_color_space = Options.Grayscale ? JCS_GRAYSCALE : JCS_RGB;
  if (Options.PixelFormat == 1) {
    Info.quantize_colors = TRUE;
    Info.desired_number_of_colors = 256;
    Info.two_pass_quantize = Fast ? FALSE : TRUE;
    Info.dither_mode = Fast ? JDITHER_ORDERED : JDITHER_FS;
  } else if (!Options.Grayscale) {
    // Straight into the rows of a 32-bit image, in its byte order.
    Info.out_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
  }
}

// Eighths of the full size libjpeg decodes to, so that a picture of Natural
// pixels at the options' scale Denominator comes within MaxDecodedPixels.
unsigned FittingEighths(QSize Natural, unsigned Denominator, qint64 MaxDecodedPixels)
{
  const double Pixels = double(Natural.width()) * Natural.height();
  const double Eighths = 8.0 * std::sqrt(double(MaxDecodedPixels) / Pixels) / Denominator;
  return unsigned(std::clamp(std::floor(Eighths), 1.0, 8.0 / Denominator));
}

QImage::Format ImageFormatFor(const jpeg_decompress_struct& Info)
{
  if (Info.quantize_colors)
    return QImage::Format_Indexed8;
  if (Info.out_color_space == JCS_GRAYSCALE)
    return QImage::Format_Grayscale8;
  // Every pixel is opaque, so the picture's own format needs no conversion.
  return QImage::Format_ARGB32_Premultiplied;
}

void TakeColorMap(const jpeg_decompress_struct& Info, QImage& Image)
{
  QList<QRgb> Table;
  for (int i = 0; i < Info.actual_number_of_colors; ++i) {
    const int r = Info.colormap[0][i];
    const int g = Info.out_color_components > 1 ? Info.colormap[1][i] : r;
    const int b = Info.out_color_components > 2 ? Info.colormap[2][i] : r;
    Table.append(qRgb(r, g, b));
  }
  Image.setColorTable(Table);
}

// CMYK written in place of each 32-bit pixel becomes its RGB colour; Adobe's
// files store the four inks inverted.
void CmykToRgb(QImage& Image, bool Inverted)
{
  for (int y = 0; y < Image.height(); ++y) {
    auto* Pixel = reinterpret_cast<uchar*>(Image.scanLine(y));
    for (int x = 0; x < Image.width(); ++x, Pixel += 4) {
      int c = Pixel[0], m = Pixel[1], ye = Pixel[2], k = Pixel[3];
      if (!Inverted) {
        c = 255 - c;
        m = 255 - m;
        ye = 255 - ye;
        k = 255 - k;
      }
      reinterpret_cast<QRgb*>(Pixel)[0] = qRgb(c * k / 255, m * k / 255, ye * k / 255);
    }
  }
}

} // namespace

TJpegDecoding DecodeJpeg(const QByteArray& Bytes, const TJPEGOptions& Options, qint64 MaxPixels,
                         qint64 MaxDecodedPixels)
{
  TJpegDecoding Result;
  jpeg_decompress_struct Info{};
  TErrorManager Manager{};
  Info.err = jpeg_std_error(&Manager.Pub);
  Manager.Pub.error_exit = OnError;
  Manager.Pub.emit_message = OnMessage;
  Manager.Progress.progress_monitor = OnProgress;
  if (!Guarded(Manager, [&] { jpeg_create_decompress(&Info); })) {
    Result.Fault = QString::fromLatin1(Manager.Message);
    return Result;
  }
  Info.mem->max_memory_to_use = MaxWorkingBytes;
  Info.progress = &Manager.Progress;

  QImage Image;
  const auto Decode = [&]() -> bool {
    // Setting the source fails on no bytes at all, so it is guarded too.
    if (!Guarded(Manager, [&] {
          jpeg_mem_src(&Info, reinterpret_cast<const unsigned char*>(Bytes.constData()),
                       static_cast<unsigned long>(Bytes.size()));
          jpeg_read_header(&Info, TRUE);
        }))
      return false;
    Result.Progressive = jpeg_has_multiple_scans(&Info);
    if (qint64(Info.image_width) * Info.image_height > MaxPixels) {
      Result.Fault = QStringLiteral("the picture declares %1 × %2 pixels, more than a label can use")
                         .arg(Info.image_width)
                         .arg(Info.image_height);
      return false;
    }
    const bool Cmyk = Info.jpeg_color_space == JCS_CMYK || Info.jpeg_color_space == JCS_YCCK;
    ApplyOptions(Info, Options, Cmyk);
    if (!Guarded(Manager, [&] { jpeg_calc_output_dimensions(&Info); }))
      return false;
    Result.NaturalSize = QSize(int(Info.output_width), int(Info.output_height));
    if (qint64(Info.output_width) * Info.output_height > MaxDecodedPixels) {
      Info.scale_num = FittingEighths(Result.NaturalSize, Info.scale_denom, MaxDecodedPixels);
      Info.scale_denom = 8;
    }
    if (!Guarded(Manager, [&] { jpeg_start_decompress(&Info); }))
      return false;
    Image = QImage(int(Info.output_width), int(Info.output_height), ImageFormatFor(Info));
    if (Image.isNull()) {
      Result.Fault = QStringLiteral("there is not enough memory for the picture");
      return false;
    }
    if (Info.quantize_colors)
      TakeColorMap(Info, Image);
    while (Info.output_scanline < Info.output_height) {
      JSAMPROW Row = Image.scanLine(int(Info.output_scanline));
      if (!Guarded(Manager, [&] { jpeg_read_scanlines(&Info, &Row, 1); }))
        return false;
    }
    if (!Guarded(Manager, [&] { jpeg_finish_decompress(&Info); }))
      return false;
    if (Cmyk)
      CmykToRgb(Image, Info.saw_Adobe_marker);
    return true;
  };
  const bool Decoded = Decode();
  jpeg_destroy_decompress(&Info);
  if (Manager.CutShort)
    Result.Fault = QStringLiteral("the file ends before the picture does");
  else if (Manager.TooManyScans)
    Result.Fault = QStringLiteral("the file holds more than %1 scans").arg(MaxScans);
  else if (!Decoded && Result.Fault.isEmpty())
    Result.Fault = QString::fromLatin1(Manager.Message);
  if (Result.Fault.isEmpty())
    Result.Image = Image;
  return Result;
}
