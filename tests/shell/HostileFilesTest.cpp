/*
 * Builds damaged, misleading or very large ZIP, INI and catalogue files and checks how the
 * program's readers take them. The byte helpers assemble archives by hand, and the case table
 * pairs a function that lays out the input with one that runs the reader and hands back its
 * message as text. The single test at the end walks that table, giving each case a folder of its
 * own. Making comes first, then a snapshot of the folder, then reading, so a difference afterwards
 * is the reader's doing.
 */
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/ZipArchive.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"
#include "shell/KXStockCatalogue.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <zlib.h>

#include <functional>

#include <gtest/gtest.h>

namespace {

// An archive entry spelled byte by byte, so a test can write what no honest
// packer would: a wrong CRC, a size that lies, any name.
struct TRawEntry {
  // Name and Stored go into the archive as they are; Stored is the data after compression, if
  // there is any.
  QByteArray Name;
  QByteArray Stored;
  // Crc and Size describe the data once unpacked. Nothing ties them to Stored, so a test may set
  // them to disagree.
  quint32 Crc = 0;
  quint32 Size = 0;
  quint16 Method = 0;
};

// Gives an entry that is right in every field: method 0 means uncompressed, so Stored is the data
// itself. A test then spoils one field of it.
TRawEntry StoredEntry(const QByteArray& Name, const QByteArray& Data)
{
  return {Name, Data, static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(Data.constData()), Data.size())),
          static_cast<quint32>(Data.size()), 0};
}

// Low byte first, as ZIP wants it: 0x0314 is written as 14 03. Bits above the lowest 16 are
// dropped.
void Put16(QByteArray& Bytes, quint32 Value)
{
  Bytes += static_cast<char>(Value & 0xFF);
  Bytes += static_cast<char>((Value >> 8) & 0xFF);
}

void Put32(QByteArray& Bytes, quint32 Value)
{
  // The low half goes first, so 0x04034b50 comes out as 50 4B 03 04, the "PK" mark of a local
  // header.
  Put16(Bytes, Value & 0xFFFF);
  Put16(Bytes, Value >> 16);
}

// Lays out local headers with their data, then the central directory, then the end record. Name,
// CRC, size and method are copied unchecked into both headers, so the two agree even when they are
// wrong.
QByteArray RawZip(const QList<TRawEntry>& Entries)
{
  QByteArray local;
  QByteArray central;
  for (const TRawEntry& entry : Entries) {
    // Taken before this entry's header is appended, because the central directory must point at
    // the header's first byte.
    const quint32 offset = static_cast<quint32>(local.size());
    Put32(local, 0x04034b50);
    // Version needed, flags, method, time and date. Flags of 0 say that CRC and sizes stand in
    // this header; 0x21 is day 1 of month 1 of 1980, the earliest date the format has.
    for (quint32 value : {20u, 0u, static_cast<quint32>(entry.Method), 0u, 0x21u})
      Put16(local, value);
    Put32(local, entry.Crc);
    // The packed size is the true length of Stored, so the next header is found even if Size is
    // false.
    Put32(local, static_cast<quint32>(entry.Stored.size()));
    Put32(local, entry.Size);
    Put16(local, static_cast<quint32>(entry.Name.size()));
    Put16(local, 0);
    local += entry.Name + entry.Stored;

    Put32(central, 0x02014b50);
    // The high byte 3 of 0x0314 names Unix as the maker, which gives the upper half of the
    // attributes below the meaning of a Unix mode.
    for (quint32 value : {0x0314u, 20u, 0u, static_cast<quint32>(entry.Method), 0u, 0x21u})
      Put16(central, value);
    Put32(central, entry.Crc);
    Put32(central, static_cast<quint32>(entry.Stored.size()));
    Put32(central, entry.Size);
    for (quint32 value : {static_cast<quint32>(entry.Name.size()), 0u, 0u, 0u, 0u})
      Put16(central, value);
    // Octal 100644 marks a regular file, so the entry does not pass for a folder or a link.
    Put32(central, 0100644u << 16);
    Put32(central, offset);
    central += entry.Name;
  }
  QByteArray end;
  Put32(end, 0x06054b50);
  for (quint32 value : {0u, 0u, static_cast<quint32>(Entries.size()), static_cast<quint32>(Entries.size())})
    Put16(end, value);
  Put32(end, static_cast<quint32>(central.size()));
  // The central directory starts where the local part ends, so its offset is the local part's
  // size.
  Put32(end, static_cast<quint32>(local.size()));
  Put16(end, 0);
  return local + central + end;
}

// 2 GiB of zeros in about 2 MB: one deflated MiB, flushed so that it stands
// alone, repeated; a final empty block closes the stream.
TRawEntry ZeroBomb(const QByteArray& Name, quint32 DeclaredSize)
{
  // 2048 pieces of 1 MiB make 2^31 bytes.
  constexpr int Repeats = 2048;
  const QByteArray zeros(1 << 20, '\0');
  z_stream stream{};
  // Negative window bits give raw deflate without the zlib header and trailer, which is what a ZIP
  // entry holds.
  deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  QByteArray piece(64 * 1024, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
  stream.avail_in = zeros.size();
  stream.next_out = reinterpret_cast<Bytef*>(piece.data());
  stream.avail_out = piece.size();
  // One call is enough, since a MiB of zeros packs to about 1 KB and the buffer has 64. The full
  // flush ends on a whole byte and forgets earlier data; without that the piece could not be
  // repeated.
  deflate(&stream, Z_FULL_FLUSH);
  piece.truncate(piece.size() - stream.avail_out);
  deflateEnd(&stream);

  TRawEntry entry;
  entry.Name = Name;
  entry.Method = 8;
  // Independent of the real length: the cases pass the true 2^31 or a false 1024.
  entry.Size = DeclaredSize;
  // 03 00 is a last block with fixed codes and nothing in it. The length is given because the
  // second byte is zero.
  entry.Stored = piece.repeated(Repeats) + QByteArray("\x03\x00", 2);
  const uLong pieceCrc = crc32(0, reinterpret_cast<const Bytef*>(zeros.constData()), zeros.size());
  uLong crc = 0;
  // Joins the CRC of one piece 2048 times, which gives the CRC of the whole 2 GiB without holding
  // it in memory.
  for (int i = 0; i < Repeats; ++i)
    crc = crc32_combine(crc, pieceCrc, zeros.size());
  entry.Crc = static_cast<quint32>(crc);
  return entry;
}

// Writes no byte order mark; a caller that needs one puts FF FE in front.
QByteArray Utf16(const QString& Text)
{
  return QStringEncoder(QStringEncoder::Utf16LE).encode(Text);
}

// An empty text means the archive was unpacked. Only EZipError becomes a message; another
// exception passes through and fails the test.
QString Unzip(const QDir& Work, const QString& Archive, const QString& Folder)
{
  try {
    UnzipArchive(Work.filePath(Archive), Work.filePath(Folder));
    return {};
  } catch (const EZipError& error) {
    return error.Message();
  }
}

// A catalogue whose one mixed shape of stock 7 holds Value in Column.
void MakeCatalogue(const QDir& Work, const QString& Column, const QVariant& Value)
{
  WriteTestFile(Work.filePath("Quorvel.sqlite"), "");
  TDbConnection catalogue;
  catalogue.Open(Work.filePath("Quorvel.sqlite"));
  catalogue.Execute("CREATE TABLE TA131 (MIXD_NOXX AUTOINCREMENT PRIMARY KEY, LABL_NOXX LONG, LABL_TYPE LONG, "
                    "MAGN_LEFT DOUBLE, MAGN_TOPX DOUBLE, LABL_WIDT DOUBLE, LABL_HIGT DOUBLE, ROND_WIDT DOUBLE, "
                    "ROND_HIGT DOUBLE, HOLE_TYPE LONG, HOLE_LEFT DOUBLE, HOLE_TOPX DOUBLE, HOLE_WIDT DOUBLE, "
                    "HOLE_HIGT DOUBLE, HOLO_WIDT DOUBLE, HOLO_HIGT DOUBLE)");
  catalogue.Execute("INSERT INTO TA131 (LABL_NOXX, LABL_TYPE, LABL_WIDT, LABL_HIGT) VALUES (7, 1, 50, 30)");
  // The value is bound, so it keeps its type: SQLite leaves "ten" as text even in a DOUBLE column,
  // and 9.3e18, past the 64-bit limit of about 9.22e18, arrives as a double.
  catalogue.Execute("UPDATE TA131 SET " + Column + " = :value", {{"value", Value}});
  catalogue.Close();
}

// Opening stands outside the try, so only an error from reading the shapes counts as the reader's
// message.
QString ReadShapes(const QDir& Work)
{
  TDbConnection catalogue;
  catalogue.Open(Work.filePath("Quorvel.sqlite"));
  try {
    ReadMixLBLInfo(catalogue, 7);
    return {};
  } catch (const EDatabaseError& error) {
    return error.Message();
  }
}

struct THostileCase {
  const char* What;
  std::function<void(const QDir&)> Make;
  // The reader's message, or the empty text when it read the data.
  std::function<QString(const QDir&)> Open;
  // Each text must occur in the message; an empty list means that the message must be empty.
  QStringList Expected;
};

const QList<THostileCase>& HostileCases()
{
  static const QList<THostileCase> cases = {
      {"ZIP: second entry with a bad CRC over an existing file",
       [](const QDir& Work) {
         // This text must survive, and the sound a.txt ahead of the bad entry must not be left
         // behind either.
         WriteTestFile(Work.filePath("out/b.txt"), "the user's own text");
         TRawEntry bad = StoredEntry("b.txt", "altered");
         bad.Crc ^= 1;
         WriteTestFile(Work.filePath("bad.zip"), RawZip({StoredEntry("a.txt", "first"), bad}));
       },
       [](const QDir& Work) { return Unzip(Work, "bad.zip", "out"); },
       {"bad.zip", "\"b.txt\" is damaged"}},
      {"ZIP: entry named like the archive",
       [](const QDir& Work) {
         WriteTestFile(Work.filePath("out/pack.zip"), RawZip({StoredEntry("pack.zip", "not the archive")}));
       },
       [](const QDir& Work) { return Unzip(Work, "out/pack.zip", "out"); },
       {"pack.zip", "archive itself"}},
      {"ZIP: empty name",
       [](const QDir& Work) { WriteTestFile(Work.filePath("empty.zip"), RawZip({StoredEntry("", "x")})); },
       [](const QDir& Work) { return Unzip(Work, "empty.zip", "out"); },
       {"empty.zip", "names no file"}},
      {"ZIP: \".\" as a name",
       [](const QDir& Work) { WriteTestFile(Work.filePath("dot.zip"), RawZip({StoredEntry(".", "x")})); },
       [](const QDir& Work) { return Unzip(Work, "dot.zip", "out"); },
       {"dot.zip", "names no file"}},
      {"ZIP: symbolic link already inside the folder",
       [](const QDir& Work) {
         Work.mkpath("outside");
         Work.mkpath("out");
         // The entry's name has no ".." in it; only this link would lead the write out of the
         // folder.
         QFile::link(Work.filePath("outside"), Work.filePath("out/link"));
         WriteTestFile(Work.filePath("link.zip"), RawZip({StoredEntry("link/evil.txt", "escaped")}));
       },
       [](const QDir& Work) { return Unzip(Work, "link.zip", "out"); },
       {"link.zip", "link/evil.txt", "symbolic link"}},
      {"ZIP: 2 MB inflating to 2 GiB",
       [](const QDir& Work) {
         // The shift is done unsigned, since 2^31 does not fit a 32-bit int.
         WriteTestFile(Work.filePath("bomb.zip"), RawZip({ZeroBomb("zeros.bin", quint32{1} << 31)}));
       },
       [](const QDir& Work) { return Unzip(Work, "bomb.zip", "out"); },
       {"bomb.zip", "zeros.bin", QString::number(MaxZipEntryBytes)}},
      {"ZIP: 2 MB inflating to 2 GiB while declaring 1 KB",
       [](const QDir& Work) { WriteTestFile(Work.filePath("liar.zip"), RawZip({ZeroBomb("zeros.bin", 1024)})); },
       [](const QDir& Work) { return Unzip(Work, "liar.zip", "out"); },
       {"liar.zip", "zeros.bin"}},
      {"INI: a lone UTF-16 surrogate, then a write",
       [](const QDir& Work) {
         // U+D800 in little-endian order, the first half of a pair; a carriage return follows
         // instead of the second half.
         const QByteArray loneSurrogate("\x00\xD8", 2);
         WriteTestFile(Work.filePath("setup.ini"),
                       "\xFF\xFE" + Utf16("[Main]\r\nName=caf") + loneSurrogate + Utf16("\r\nKeep=yes\r\n"));
       },
       [](const QDir& Work) {
         TIniFile ini(Work.filePath("setup.ini"));
         EXPECT_EQ(ini.ReadString("Main", "Keep"), "yes") << "what decodes is still read";
         // Had the write gone through, the empty text returned here would fail the expected words.
         try {
           ini.WriteString("Main", "New", "1");
           return QString();
         } catch (const EWriteError& error) {
           EXPECT_EQ(error.Message(), ini.DamageText());
           return error.Message();
         }
       },
       {"setup.ini", "left unchanged"}},
      {"SO.ini: 65,535 codes",
       [](const QDir& Work) {
         QByteArray text = "[CODE]\r\nCNT=65535\r\n";
         for (int i = 1; i <= 65535; ++i)
           text += QByteArray::number(i) + "=CODE" + QByteArray::number(i) + "\r\n";
         WriteTestFile(Work.filePath("SO.ini"), text);
       },
       [](const QDir& Work) {
         const TKXLandscapeCodes codes = TKXLandscapeCodes::Load(Work.path());
         // The codes are all different, so none may be merged or dropped, up to the last.
         EXPECT_EQ(codes.Codes().size(), 65535);
         EXPECT_TRUE(codes.Contains("CODE65535"));
         return QString();
       },
       {}},
      {"mixed stock: text where a length belongs",
       [](const QDir& Work) { MakeCatalogue(Work, "MAGN_LEFT", "ten"); },
       [](const QDir& Work) { return ReadShapes(Work); },
       {"Quorvel.sqlite", "MAGN_LEFT", "\"ten\""}},
      {"mixed stock: a length out of range",
       [](const QDir& Work) { MakeCatalogue(Work, "LABL_WIDT", 1e300); },
       [](const QDir& Work) { return ReadShapes(Work); },
       {"Quorvel.sqlite", "LABL_WIDT"}},
      {"mixed stock: a kind beyond any integer",
       [](const QDir& Work) { MakeCatalogue(Work, "LABL_TYPE", 9.3e18); },
       [](const QDir& Work) { return ReadShapes(Work); },
       {"Quorvel.sqlite", "LABL_TYPE"}},
  };
  return cases;
}

} // namespace

// Every hostile file gives its data or a message naming the file and the
// reason, and leaves the folder exactly as it was: no file changed, nothing
// half-written, no temporary file beside it.
TEST(HostileFilesTest, EachFileGivesDataOrAMessageAndChangesNothing)
{
  for (const THostileCase& hostile : HostileCases()) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir work(folder.path());
    hostile.Make(work);
    // Taken after Make, so the input files themselves do not count as changes.
    const QMap<QString, QByteArray> before = TreeOf(work.path());
    const QString message = hostile.Open(work);
    for (const QString& expected : hostile.Expected)
      EXPECT_TRUE(message.contains(expected)) << hostile.What << ": " << message.toStdString();
    // With nothing expected the loop above checks nothing, so a message that should not be there
    // is caught here.
    if (hostile.Expected.isEmpty()) {
      EXPECT_TRUE(message.isEmpty()) << hostile.What << ": " << message.toStdString();
    }
    EXPECT_EQ(TreeOf(work.path()), before) << hostile.What;
    // Only the link case makes this folder; QDir reports a missing one as empty, so the others
    // pass.
    EXPECT_TRUE(QDir(work.filePath("outside")).isEmpty()) << hostile.What;
  }
}
