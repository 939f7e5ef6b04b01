#include "FuzzApplication.h"
#include "designer/page/KXDObjectStream.h"
#include "designer/page/KXDOld5Objects.h"
#include "designer/page/KXDPageModel.h"
#include "document/KXDDesignFileHead.h"
#include "document/KXDFileStream.h"
#include "document/KXDObject.h"
#include "document/KXDSheetHeader.h"
#include "platform/Exceptions.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"

#include <QApplication>
#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The first byte chooses the version word in effect before reading and the
// numbering of version-6 .kvo labels; the rest is the stream.
TObjectListSettings SettingsOf(uint8_t Choice)
{
  static constexpr uint16_t Versions[] = {301, 302, 303, 420, 430};
  TObjectListSettings Settings;
  Settings.Context.DesignStreamVersion = Versions[Choice % 5];
  Settings.Old6KvoNumbering = (Choice & 0x80) != 0;
  Settings.ConfirmNewerVersion = [Choice] { return (Choice & 0x40) != 0; };
  return Settings;
}

// The heads that come before an object list in design files and page
// records: the file head and the sheet header in the current layout, and in
// the layout the choice byte picks.
void ReadHeads(TLittleEndianReader& Reader, const TObjectListSettings& Settings, uint8_t Choice, int Form)
{
  if (Form == 5) {
    TDesignFileHead Head;
    Head.Read(Reader);
    return;
  }
  TSheetHeaderRecord Header;
  if (Form == 6) {
    TDesignStreamContext Context = Settings.Context;
    Context.isVantaMark9 = (Choice & 0x20) != 0;
    Header.Read(Reader, Context);
  } else {
    const TSheetHeaderLayout Layout{(Choice & 0x01) != 0, (Choice & 0x02) != 0, (Choice & 0x04) != 0,
                                    (Choice & 0x08) != 0};
    Header.ReadLayout(Reader, Layout);
  }
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  TLittleEndianWriter Writer(Buffer);
  Header.Write(Writer, Settings.Context);
}

QByteArray SaveAll(TKXPageModel& Page)
{
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  TLittleEndianWriter Writer(Buffer);
  TKXObjectStream(Page).SaveAllObjectToStream(Writer);
  return Bytes;
}

} // namespace

// Any bytes read in each form of the object list reader, as the records
// of a version-5 file and as the heads before them, end in objects or a read error, without a crash, a
// hang or runaway memory; what a page holds afterwards writes and reads back whole.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  StartFuzzApplication<QApplication>(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  if (Size == 0)
    return 0;
  const TObjectListSettings Settings = SettingsOf(Data[0]);
  QByteArray Stream(reinterpret_cast<const char*>(Data + 1), static_cast<qsizetype>(Size - 1));
  for (int Form = 0; Form < 8; ++Form) {
    TKXPageModel Page;
    QBuffer Buffer(&Stream);
    Buffer.open(QIODevice::ReadOnly);
    TLittleEndianReader Reader(Buffer);
    TKXObjectStream Objects(Page);
    std::vector<TKXGraphic*> Read;
    try {
      if (Form == 0)
        Objects.LoadObject(Reader, Settings, Read);
      else if (Form == 1)
        Objects.LoadObject6(Reader, Settings, Read);
      else if (Form == 2)
        Objects.LoadObjectList(Reader, Settings);
      else if (Form == 3)
        Objects.LoadObject6List(Reader, Settings);
      else if (Form == 4)
        TKXOld5ObjectReader(Page).ReadRecords(Reader);
      else
        ReadHeads(Reader, Settings, Data[0], Form);
    } catch (const EReadError&) {
    }
    QByteArray Saved = SaveAll(Page);
    TKXPageModel Again;
    QBuffer SavedBuffer(&Saved);
    SavedBuffer.open(QIODevice::ReadOnly);
    TLittleEndianReader SavedReader(SavedBuffer);
    std::vector<TKXGraphic*> ReadAgain;
    TKXObjectStream(Again).LoadObject(SavedReader, {}, ReadAgain);
    if (ReadAgain.size() != static_cast<size_t>(Page.ObjectCount()))
      std::abort();
  }
  return 0;
}
