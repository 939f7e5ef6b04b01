#include "platform/PdfPageJoin.h"

#include "platform/Exceptions.h"
#include "platform/FileReplacement.h"
#include "platform/PdfFontMerge.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

// The joined file's own objects: its catalog, its page tree and its document information.
constexpr int CatalogObject = 1;
constexpr int PagesObject = 2;
constexpr int InfoObject = 3;

// A classic cross-reference table, gathered as the objects are written. A
// long print writes hundreds of thousands of objects, one after another, so
// each is noted in four bytes: its place from the first of the objects
// numbered next to it, which lie within 4 GB of it. One that does not, such
// as the catalog written after all of them in a file of more than 4 GB, is
// kept aside.
class TObjectOffsets {
public:
  void Note(int Number, qint64 Offset)
  {
    const auto Index = static_cast<size_t>(Number);
    if (Index >= FFromBase.size())
      FFromBase.resize(Index + 1, NotNoted);
    if (Index / NumbersPerBase >= FBases.size())
      FBases.resize(Index / NumbersPerBase + 1, -1);
    qint64& Base = FBases[Index / NumbersPerBase];
    if (Base < 0)
      Base = Offset;
    if (Offset >= Base && Offset - Base < NotNoted)
      FFromBase[Index] = static_cast<quint32>(Offset - Base);
    else
      FAside[Number] = Offset;
  }
  int Size() const { return static_cast<int>(FFromBase.size()); }
  // Where object Number starts; -1 for a number no object has.
  qint64 At(int Number) const
  {
    const auto Index = static_cast<size_t>(Number);
    if (FFromBase[Index] != NotNoted)
      return FBases[Index / NumbersPerBase] + FFromBase[Index];
    const auto Aside = FAside.find(Number);
    return Aside == FAside.end() ? -1 : Aside->second;
  }

  // The table's text, an entry at a time.
  template <typename TWrite> void WriteTable(const TWrite& Write) const
  {
    Write("xref\n0 " + QByteArray::number(Size()) + "\n");
    for (int Number = 0; Number < Size(); ++Number)
      Write(At(Number) < 0 ? QByteArray("0000000000 65535 f \n")
                           : QByteArray::number(At(Number)).rightJustified(10, '0') + " 00000 n \n");
  }

private:
  static constexpr quint32 NotNoted = 0xFFFFFFFF;
  static constexpr size_t NumbersPerBase = 1024;
  std::vector<quint32> FFromBase{NotNoted};
  std::vector<qint64> FBases;
  std::map<int, qint64> FAside;
};

// The joined file's bytes into a file replacement, gathered into large
// writes; a failed write stops the join.
class TJoinedBytes {
public:
  explicit TJoinedBytes(TFileReplacement& Out) : FOut(Out) { FGathered.reserve(GatherSize); }

  void Write(const QByteArray& Bytes) { Write(Bytes.constData(), Bytes.size()); }
  void Write(const char* Bytes, qsizetype Length)
  {
    FPosition += Length;
    // A piece that would outgrow the buffer (a page's content, a font
    // program) goes out as it is, so the buffer never grows past its size.
    if (FGathered.size() + Length > GatherSize) {
      Flush();
      if (Length >= GatherSize) {
        Send(Bytes, Length);
        return;
      }
    }
    FGathered.append(Bytes, Length);
  }
  void Flush()
  {
    Send(FGathered.constData(), FGathered.size());
    FGathered.resize(0);
  }
  qint64 Position() const { return FPosition; }

private:
  void Send(const char* Bytes, qsizetype Length)
  {
    if (FOut.write(Bytes, Length) != Length)
      throw std::runtime_error(FOut.errorString().toStdString());
  }

  static constexpr qsizetype GatherSize = 1 << 20;
  TFileReplacement& FOut;
  QByteArray FGathered;
  qint64 FPosition = 0;
};

QByteArray Reference(int Number)
{
  return QByteArray::number(Number) + " 0 R";
}

// A file qpdf had to repair or could not read in part (a broken
// cross-reference table, an object not where it says, a stream that does
// not decode) joins into pages that print wrong: its first warning fails the
// join. The warnings are kept from the output, not ignored.
void RefuseWarnings(QPDF& Pdf, const QString& File)
{
  if (!Pdf.anyWarnings())
    return;
  const std::vector<QPDFExc> Warnings = Pdf.getWarnings();
  throw std::runtime_error(QStringLiteral("%1 is damaged: %2")
                               .arg(File, QString::fromStdString(Warnings.front().getMessageDetail()))
                               .toStdString());
}

// Reads a page's content keeping nothing: what does not read shows as qpdf's warnings.
class TContentCheck : public QPDFObjectHandle::ParserCallbacks {
public:
  using ParserCallbacks::handleObject;
  void handleObject(QPDFObjectHandle) override {}
  void handleEOF() override {}
};

// The pages a page tree's root counts, or -1 when it counts none.
long long CountedPages(QPDFObjectHandle Tree)
{
  QPDFObjectHandle Count = Tree.getKey("/Count");
  return Count.isInteger() ? Count.getIntValue() : -1;
}

// The joined numbers of the fonts that stand in for the copies of later files.
using TFontNumbers = std::map<TPdfObjectPlace, int>;

// One source file's objects written into the joined file under new numbers:
// its catalog, page tree and information and the pages not joined left out,
// its pages given the joined page tree as parent, its copies of fonts an
// earlier file has written left out and its text shown in those fonts. The file is read afresh
// for every so many objects, so that what the reader keeps of the objects
// it read stays small however many pages the file has.
class TSourceObjects {
public:
  // KeptPages lists the indexes of the pages joined, in order, each once.
  TSourceObjects(const QString& File, const std::vector<int>& KeptPages, int FirstNumber, const TPdfFontMerge& Fonts,
                 TFontNumbers& FontNumbers)
      : FFile(File), FFonts(Fonts), FFontNumbers(FontNumbers)
  {
    QFile Whole(File);
    if (!Whole.open(QIODevice::ReadOnly))
      throw std::runtime_error(QStringLiteral("%1: %2").arg(File, Whole.errorString()).toStdString());
    // Read whole: the reader reaches each object by a seek and a read of its own otherwise.
    FContent = Whole.readAll();
    QPDF Source;
    Open(Source);
    FVersion = Source.getPDFVersion();
    const std::vector<QPDFObjectHandle> Pages = PagesOf(Source, File);
    QPDFObjectHandle Trailer = Source.getTrailer();
    std::unordered_set<int> Left{Trailer.getKey("/Root").getObjectID(), Trailer.getKey("/Info").getObjectID(),
                                 Trailer.getKey("/Root").getKey("/Pages").getObjectID()};
    for (const QPDFObjectHandle& Page : Pages)
      Left.insert(Page.getObjectID());
    for (const int Index : KeptPages) {
      if (Index < 0 || Index >= static_cast<int>(Pages.size()))
        throw std::runtime_error(QStringLiteral("%1 has no page %2").arg(File).arg(Index + 1).toStdString());
      Left.erase(Pages.at(static_cast<size_t>(Index)).getObjectID());
      FPages.insert(Pages.at(static_cast<size_t>(Index)).getObjectID());
    }
    int Next = FirstNumber;
    for (const auto& [Object, Entry] : Source.getXRefTable())
      if (Left.count(Object.getObj()) == 0 && !Fonts.LeftOut(File, Object.getObj()) &&
          FNumbers.emplace(Object.getObj(), Next).second) {
        FOrder.push_back(Object.getObj());
        if (Fonts.StandsIn(File, Object.getObj()))
          FontNumbers[{File, Object.getObj()}] = Next;
        ++Next;
      }
    FNextNumber = Next;
    for (const int Index : KeptPages)
      NoteRenumberedText(Pages.at(static_cast<size_t>(Index)));
    for (const QPDFObjectHandle& Page : Pages)
      FPageNumbers.push_back(NumberOf(Page.getObjectID()));
    if (QPDFObjectHandle Info = Trailer.getKey("/Info"); Info.isDictionary())
      FInfo = Value(Info, true);
    if (QPDFObjectHandle Xmp = Source.getRoot().getKey("/Metadata"); Xmp.isStream())
      FMetadata = NumberOf(Xmp.getObjectID());
    RefuseWarnings(Source, File);
  }

  int NextNumber() const { return FNextNumber; }
  const std::string& Version() const { return FVersion; }
  // The new number of page Index of the source; 0 for one not joined.
  int PageNumber(int Index) const { return FPageNumbers.at(static_cast<size_t>(Index)); }
  // The document information as the joined file has it; empty for none.
  const QByteArray& Info() const { return FInfo; }
  // The new number of the document's metadata stream; 0 for none.
  int Metadata() const { return FMetadata; }

  void WriteAll(TJoinedBytes& Out, TObjectOffsets& Offsets)
  {
    constexpr size_t ObjectsPerReading = 500;
    for (size_t First = 0; First < FOrder.size(); First += ObjectsPerReading) {
      QPDF Source;
      Open(Source);
      for (size_t n = First; n < std::min(FOrder.size(), First + ObjectsPerReading); ++n)
        Write(Source.getObjectByID(FOrder[n], 0), Out, Offsets);
      RefuseWarnings(Source, FFile);
    }
  }

private:
  // The pages in order, not read: a flat page tree's kids as they stand,
  // any other tree walked. A tree that counts other pages than it holds has
  // lost pages or gained some.
  static std::vector<QPDFObjectHandle> PagesOf(QPDF& Source, const QString& File)
  {
    QPDFObjectHandle Tree = Source.getRoot().getKey("/Pages");
    QPDFObjectHandle Kids = Tree.getKey("/Kids");
    const long long Counted = CountedPages(Tree);
    if (Kids.isArray() && Counted == Kids.getArrayNItems())
      return Kids.getArrayAsVector();
    std::vector<QPDFObjectHandle> Pages = Source.getAllPages();
    if (Counted != static_cast<long long>(Pages.size()))
      throw std::runtime_error(QStringLiteral("%1 is damaged: its page tree counts %2 pages but holds %3")
                                   .arg(File)
                                   .arg(Counted)
                                   .arg(Pages.size())
                                   .toStdString());
    return Pages;
  }

  // A page whose content does not decode or read as a reader reads it
  // prints wrong (its text lost, its drawing cut short); reading it through
  // raises or warns.
  static void CheckContents(QPDFObjectHandle Page)
  {
    TContentCheck Check;
    QPDFPageObjectHelper(Page).parseContents(&Check);
  }

  // The content streams of a page that shows text in fonts whose glyphs
  // were numbered anew, with those fonts by their names there.
  void NoteRenumberedText(QPDFObjectHandle Page)
  {
    QPDFObjectHandle Fonts = Page.getKey("/Resources").getKey("/Font");
    if (!Fonts.isDictionary())
      return;
    std::map<std::string, const std::vector<quint16>*> Renumbered;
    for (auto& [Name, Font] : Fonts.getDictAsMap())
      if (const std::vector<quint16>* Numbers = FFonts.GlyphNumbers(FFile, Font.getObjectID()))
        Renumbered[Name] = Numbers;
    if (Renumbered.empty())
      return;
    QPDFObjectHandle Contents = Page.getKey("/Contents");
    for (QPDFObjectHandle Stream : Contents.isArray() ? Contents.getArrayAsVector() : std::vector{Contents})
      if (Stream.isIndirect())
        FRenumbered[Stream.getObjectID()] = Renumbered;
  }

  void Open(QPDF& Source) const
  {
    Source.setSuppressWarnings(true);
    Source.processMemoryFile(FFile.toLocal8Bit().constData(), FContent.constData(),
                             static_cast<size_t>(FContent.size()));
  }

  int NumberOf(int SourceNumber) const
  {
    const auto Found = FNumbers.find(SourceNumber);
    if (Found != FNumbers.end())
      return Found->second;
    const auto StandIn = FFontNumbers.find(FFonts.StandIn(FFile, SourceNumber));
    return StandIn == FFontNumbers.end() ? 0 : StandIn->second;
  }

  void Write(QPDFObjectHandle Object, TJoinedBytes& Out, TObjectOffsets& Offsets)
  {
    const int Number = NumberOf(Object.getObjectID());
    Offsets.Note(Number, Out.Position());
    QByteArray Text = QByteArray::number(Number) + " 0 obj\n";
    const TPdfObjectReplacement* Replacement = FFonts.Replacement(FFile, Object.getObjectID());
    if (Object.isStream()) {
      WriteStream(Object, Replacement, Text, Out);
      return;
    }
    const bool Page = Object.isDictionary() && FPages.count(Object.getObjectID()) != 0;
    if (Page)
      CheckContents(Object);
    Text += Object.isDictionary() ? Dictionary(Object, Page, -1, Replacement ? &Replacement->Keys : nullptr)
                                  : Value(Object, true);
    Text += "\nendobj\n";
    Out.Write(Text);
  }

  // A stream as its file has it, or with the content the join gives it.
  void WriteStream(QPDFObjectHandle Object, const TPdfObjectReplacement* Replacement, QByteArray& Text,
                   TJoinedBytes& Out)
  {
    TPdfObjectReplacement Renumbered;
    if (const auto Found = FRenumbered.find(Object.getObjectID()); Found != FRenumbered.end()) {
      Renumbered = {{{"/Filter", "/FlateDecode"}, {"/DecodeParms", {}}},
                    FlateEncoded(RenumberedContent(Object, Found->second))};
      Replacement = &Renumbered;
    }
    if (Replacement && Replacement->StreamData) {
      const QByteArray& Data = *Replacement->StreamData;
      Text += Dictionary(Object.getDict(), false, Data.size(), &Replacement->Keys) + "\nstream\n";
      Out.Write(Text);
      Out.Write(Data);
    } else {
      const std::shared_ptr<Buffer> Data = Object.getRawStreamData();
      Text += Dictionary(Object.getDict(), false, static_cast<qint64>(Data->getSize())) + "\nstream\n";
      Out.Write(Text);
      Out.Write(reinterpret_cast<const char*>(Data->getBuffer()), static_cast<qsizetype>(Data->getSize()));
    }
    Out.Write("\nendstream\nendobj\n", 18);
  }

  // An object's content as the joined file has it.
  QByteArray Value(QPDFObjectHandle Object, bool Top = false)
  {
    if (!Top && Object.isIndirect()) {
      const int Number = NumberOf(Object.getObjectID());
      return Number == 0 ? QByteArray("null") : Reference(Number);
    }
    if (Object.isDictionary())
      return Dictionary(Object, false, -1);
    if (Object.isArray()) {
      QByteArray Text = "[";
      for (QPDFObjectHandle& Item : Object.getArrayAsVector())
        Text += Value(Item) + ' ';
      return Text + ']';
    }
    return QByteArray::fromStdString(Top ? Object.unparseResolved() : Object.unparse());
  }

private:
  // A dictionary's content; a page's parent is the joined page tree, a
  // stream's length the size of its data, and replaced entries as given.
  QByteArray Dictionary(QPDFObjectHandle Object, bool Page, qint64 StreamLength,
                        const std::map<std::string, QByteArray>* Replaced = nullptr)
  {
    QByteArray Text = "<<";
    if (Replaced)
      for (const auto& [Key, Item] : *Replaced)
        if (!Item.isEmpty())
          Text += QByteArray::fromStdString(QPDFObjectHandle::newName(Key).unparse()) + ' ' + Item + ' ';
    for (auto& [Key, Item] : Object.getDictAsMap()) {
      if ((StreamLength >= 0 && Key == "/Length") || (Replaced && Replaced->count(Key) != 0))
        continue;
      Text += QByteArray::fromStdString(QPDFObjectHandle::newName(Key).unparse()) + ' ';
      if (Page && Key == "/Parent")
        Text += Reference(PagesObject);
      else
        Text += Value(Item);
      Text += ' ';
    }
    if (StreamLength >= 0)
      Text += "/Length " + QByteArray::number(StreamLength) + ' ';
    return Text + ">>";
  }

  QString FFile;
  const TPdfFontMerge& FFonts;
  TFontNumbers& FFontNumbers;
  std::map<int, std::map<std::string, const std::vector<quint16>*>> FRenumbered;
  QByteArray FContent;
  std::string FVersion;
  std::unordered_map<int, int> FNumbers;
  std::unordered_set<int> FPages;
  std::vector<int> FOrder;
  std::vector<int> FPageNumbers;
  QByteArray FInfo;
  int FMetadata = 0;
  int FNextNumber = 0;
};

// The places in a join's list of pages of each file's pages, gathered once:
// a long print joins tens of thousands of pages, each noted by one number.
class TPagesByFile {
public:
  // Raises std::runtime_error for a page of a file not in Files.
  TPagesByFile(const std::vector<QString>& Files, const std::vector<TPdfPageRef>& Pages)
      : FFirst(Files.size() + 1, 0), FPlaces(Pages.size())
  {
    for (const TPdfPageRef& Page : Pages) {
      if (Page.File < 0 || static_cast<size_t>(Page.File) >= Files.size())
        throw std::runtime_error(
            QStringLiteral("a page of file %1 of %2 files").arg(Page.File).arg(Files.size()).toStdString());
      if (FFirst[static_cast<size_t>(Page.File) + 1]++ == 0)
        FOrder.push_back(Page.File);
    }
    for (size_t File = 1; File < FFirst.size(); ++File)
      FFirst[File] += FFirst[File - 1];
    std::vector<int> Filled(FFirst.begin(), FFirst.end() - 1);
    for (size_t Place = 0; Place < Pages.size(); ++Place)
      FPlaces[static_cast<size_t>(Filled[static_cast<size_t>(Pages[Place].File)]++)] = static_cast<int>(Place);
  }

  // The files pages come from, in the order of their first pages.
  const std::vector<int>& Order() const { return FOrder; }
  // The places of File's pages in the list, in order.
  std::span<const int> Places(int File) const
  {
    const auto First = FPlaces.begin() + FFirst[static_cast<size_t>(File)];
    return {First, FPlaces.begin() + FFirst[static_cast<size_t>(File) + 1]};
  }

private:
  std::vector<int> FOrder;
  std::vector<int> FFirst;
  std::vector<int> FPlaces;
};

// The joined file read back: every object its cross-reference table lists
// starts where the table says, and so does the table. The file is read
// forwards a block at a time, as the objects were written, so that checking
// a join of many thousands of pages holds no more than checking a few.
void CheckJoined(const QString& File, const TObjectOffsets& Offsets, qint64 TableAt)
{
  QFile In(File);
  if (!In.open(QIODevice::ReadOnly))
    throw std::runtime_error(QStringLiteral("%1: %2").arg(File, In.errorString()).toStdString());
  constexpr qint64 BlockSize = 1 << 20;
  QByteArray Block;
  qint64 BlockAt = 0;
  const auto Starts = [&](qint64 At, const QByteArray& Expected) {
    if (At < BlockAt || At + Expected.size() > BlockAt + Block.size()) {
      if (!In.seek(At))
        return false;
      BlockAt = At;
      Block = In.read(std::max<qint64>(BlockSize, Expected.size()));
    }
    return Block.mid(At - BlockAt, Expected.size()) == Expected;
  };
  const auto CheckObject = [&](int Number) {
    if (Offsets.At(Number) >= 0 && !Starts(Offsets.At(Number), QByteArray::number(Number) + " 0 obj\n"))
      throw std::runtime_error(
          QStringLiteral("object %1 of the joined file is not where its table says").arg(Number).toStdString());
  };
  // Each source's objects come first, then the catalog, the page tree and the information.
  for (int Number = InfoObject + 1; Number < Offsets.Size(); ++Number)
    CheckObject(Number);
  for (const int Number : {CatalogObject, PagesObject, InfoObject})
    CheckObject(Number);
  if (!Starts(TableAt, "xref\n"))
    throw std::runtime_error("the joined file's table is not where its trailer says");
}

// Writes the joined file into Out, noting where each of its objects starts in
// Offsets, and gives where its table starts. What the writing holds, the
// fonts, the pages' numbers and the gathered bytes, is let go on return, before
// the file is read back.
qint64 WriteJoined(TFileReplacement& Out, const std::vector<QString>& Files, const std::vector<TPdfPageRef>& Pages,
                   int MostMergedGlyphs, TObjectOffsets& Offsets)
{
  // Each file is read once, in the order its first page comes, and its
  // objects written before the next file is read.
  const TPagesByFile ByFile(Files, Pages);
  std::vector<QString> Read;
  for (const int File : ByFile.Order())
    Read.push_back(Files[static_cast<size_t>(File)]);
  const TPdfFontMerge Fonts(
      Read,
      [](const QString& File, QPDF& Pdf) {
        Pdf.setSuppressWarnings(true);
        Pdf.processFile(QFile::encodeName(File).constData());
      },
      MostMergedGlyphs);
  TFontNumbers FontNumbers;
  TJoinedBytes Bytes(Out);
  // The joined number of each page, in the order of Pages.
  std::vector<int> PageNumbers(Pages.size());
  QByteArray Info = "<< >>";
  QByteArray Metadata;
  int Next = InfoObject + 1;
  for (const int File : ByFile.Order()) {
    std::vector<int> Kept;
    for (const int Place : ByFile.Places(File))
      Kept.push_back(Pages[static_cast<size_t>(Place)].Page);
    std::sort(Kept.begin(), Kept.end());
    Kept.erase(std::unique(Kept.begin(), Kept.end()), Kept.end());
    TSourceObjects Objects(Files[static_cast<size_t>(File)], Kept, Next, Fonts, FontNumbers);
    if (File == ByFile.Order().front()) {
      Bytes.Write("%PDF-" + QByteArray::fromStdString(Objects.Version()) + QByteArray("\n%\xE2\xE3\xCF\xD3\n"));
      if (!Objects.Info().isEmpty())
        Info = Objects.Info();
      if (Objects.Metadata() != 0)
        Metadata = Reference(Objects.Metadata());
    }
    for (const int Place : ByFile.Places(File))
      PageNumbers[static_cast<size_t>(Place)] = Objects.PageNumber(Pages[static_cast<size_t>(Place)].Page);
    Objects.WriteAll(Bytes, Offsets);
    Next = Objects.NextNumber();
  }
  if (ByFile.Order().empty())
    Bytes.Write(QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"));
  const auto WriteObject = [&](int Number, const QByteArray& Content) {
    Offsets.Note(Number, Bytes.Position());
    Bytes.Write(QByteArray::number(Number) + " 0 obj\n" + Content + "\nendobj\n");
  };
  WriteObject(CatalogObject, "<< /Type /Catalog /Pages " + Reference(PagesObject) +
                                 (Metadata.isEmpty() ? QByteArray() : " /Metadata " + Metadata) + " >>");
  // The page tree's kids a page at a time: tens of thousands of them would
  // otherwise be gathered in memory twice over.
  Offsets.Note(PagesObject, Bytes.Position());
  Bytes.Write(QByteArray::number(PagesObject) + " 0 obj\n<< /Type /Pages /Kids [");
  for (const int Page : PageNumbers)
    Bytes.Write(Reference(Page) + ' ');
  Bytes.Write("] /Count " + QByteArray::number(Pages.size()) + " >>\nendobj\n");
  WriteObject(InfoObject, Info);
  const qint64 TableAt = Bytes.Position();
  Offsets.WriteTable([&](const QByteArray& Text) { Bytes.Write(Text); });
  Bytes.Write("trailer\n<< /Size " + QByteArray::number(Offsets.Size()) + " /Root " + Reference(CatalogObject) +
              " /Info " + Reference(InfoObject) + " >>\nstartxref\n" + QByteArray::number(TableAt) + "\n%%EOF\n");
  Bytes.Flush();
  return TableAt;
}

} // namespace

void JoinPdfPages(const std::vector<QString>& Files, const std::vector<TPdfPageRef>& Pages, const QString& OutFile,
                  int MostMergedGlyphs)
{
  TFileReplacement Out(OutFile, TFileReplacement::TDurability::WorkingCopy);
  try {
    if (!Out.open(QIODevice::WriteOnly))
      throw std::runtime_error(Out.errorString().toStdString());
    TObjectOffsets Offsets;
    const qint64 TableAt = WriteJoined(Out, Files, Pages, MostMergedGlyphs, Offsets);
    if (!Out.Finish())
      throw std::runtime_error(Out.errorString().toStdString());
    CheckJoined(Out.FinishedTemporary(), Offsets, TableAt);
  } catch (const std::exception& Error) {
    Out.Discard();
    throw EKXError(
        QStringLiteral("The PDF file %1 could not be written: %2").arg(OutFile, QString::fromLocal8Bit(Error.what())));
  }
  if (!Out.Commit())
    throw EKXError(QStringLiteral("The PDF file %1 could not be written: %2").arg(OutFile, Out.errorString()));
}
