#include "platform/PdfJoiner.h"

#include "platform/Exceptions.h"
#include "platform/PdfCrossReference.h"
#include "platform/PdfRepair.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

namespace {

// The document's own objects; the parts' objects are numbered after them.
constexpr int InfoNumber = 1;
constexpr int CatalogNumber = 2;
constexpr int PageTreeNumber = 3;
constexpr int FirstPartNumber = 4;

// What Out is given at once: pieces are gathered up to this, larger ones go straight through.
constexpr qsizetype PendingLimit = 256 * 1024;
// The line a file starts with, and the trailer after its table, fit in this.
constexpr qint64 MostHeaderBytes = 1024;
constexpr qint64 TailBytes = 1024;
// A part numbers its objects from 1 up: a table naming far higher numbers is not Qt's.
constexpr qsizetype NumbersBeyondCount = 64;

[[noreturn]] void Fail(const QString& Why)
{
  throw EKXError(Why);
}

bool IsBlank(char Byte)
{
  return Byte == ' ' || Byte == '\n' || Byte == '\r' || Byte == '\t' || Byte == '\f' || Byte == '\0';
}

bool IsDelimiter(char Byte)
{
  switch (Byte) {
  case '(':
  case ')':
  case '<':
  case '>':
  case '[':
  case ']':
  case '{':
  case '}':
  case '/':
  case '%':
    return true;
  default:
    return false;
  }
}

bool IsDigit(char Byte)
{
  return Byte >= '0' && Byte <= '9';
}

bool EndsToken(const char* Data, qsizetype At, qsizetype End)
{
  return At >= End || IsBlank(Data[At]) || IsDelimiter(Data[At]);
}

qsizetype SkipBlanks(const char* Data, qsizetype At, qsizetype End)
{
  while (At < End && IsBlank(Data[At]))
    ++At;
  return At;
}

// The unsigned integer token at At; where it ends, or -1 when none stands
// there or it is too long to be an object's number or a count.
qsizetype ReadUnsigned(const char* Data, qsizetype At, qsizetype End, int& Value)
{
  const qsizetype Start = At;
  Value = 0;
  while (At < End && IsDigit(Data[At]) && At - Start < 9)
    Value = Value * 10 + (Data[At++] - '0');
  return At > Start && EndsToken(Data, At, End) ? At : -1;
}

// The reference "n g R" at At: where it ends, or -1 when none stands there.
qsizetype ReadReference(const char* Data, qsizetype At, qsizetype End, int& Number)
{
  int Generation = 0;
  At = ReadUnsigned(Data, SkipBlanks(Data, At, End), End, Number);
  if (At < 0)
    return -1;
  At = ReadUnsigned(Data, SkipBlanks(Data, At, End), End, Generation);
  if (At < 0)
    return -1;
  At = SkipBlanks(Data, At, End);
  return At < End && Data[At] == 'R' && EndsToken(Data, At + 1, End) ? At + 1 : -1;
}

// Where the value of the dictionary key Key ("/Pages") starts in Bytes; -1 when it is absent.
qsizetype ValueOf(const QByteArray& Bytes, const char* Key)
{
  const qsizetype KeySize = qsizetype(std::strlen(Key));
  for (qsizetype At = Bytes.indexOf(Key); At >= 0; At = Bytes.indexOf(Key, At + 1))
    if (EndsToken(Bytes.constData(), At + KeySize, Bytes.size()))
      return At + KeySize;
  return -1;
}

// The object a key refers to; -1 when the key is absent or holds no reference.
int ReferenceOf(const QByteArray& Bytes, const char* Key)
{
  const qsizetype At = ValueOf(Bytes, Key);
  int Number = -1;
  return At >= 0 && ReadReference(Bytes.constData(), At, Bytes.size(), Number) >= 0 ? Number : -1;
}

bool HasType(const QByteArray& Bytes, const char* Type)
{
  const qsizetype At = ValueOf(Bytes, "/Type");
  if (At < 0)
    return false;
  const qsizetype Name = SkipBlanks(Bytes.constData(), At, Bytes.size());
  const qsizetype TypeSize = qsizetype(std::strlen(Type));
  return Bytes.mid(Name, TypeSize) == Type && EndsToken(Bytes.constData(), Name + TypeSize, Bytes.size());
}

// The objects a page tree lists as its kids, in their order.
std::vector<int> KidsOf(const QByteArray& Tree)
{
  const char* Data = Tree.constData();
  const qsizetype End = Tree.size();
  qsizetype At = ValueOf(Tree, "/Kids");
  if (At < 0 || (At = SkipBlanks(Data, At, End)) >= End || Data[At] != '[')
    Fail(QStringLiteral("its page tree lists no pages"));
  std::vector<int> Kids;
  for (At = SkipBlanks(Data, At + 1, End); At < End && Data[At] != ']'; At = SkipBlanks(Data, At, End)) {
    int Kid = 0;
    At = ReadReference(Data, At, End, Kid);
    if (At < 0)
      Fail(QStringLiteral("its page tree lists a page it does not refer to"));
    Kids.push_back(Kid);
  }
  int Count = -1;
  const qsizetype CountAt = ValueOf(Tree, "/Count");
  if (At >= End || CountAt < 0 || ReadUnsigned(Data, SkipBlanks(Data, CountAt, End), End, Count) < 0 ||
      Count != int(Kids.size()))
    Fail(QStringLiteral("its page tree does not count the pages it lists"));
  return Kids;
}

// Where the body of Object ("n g obj ...") starts, once its number is checked to be Number.
qsizetype BodyOf(const QByteArray& Object, int Number)
{
  const char* Data = Object.constData();
  const qsizetype End = Object.size();
  int Found = -1;
  int Generation = 0;
  qsizetype At = ReadUnsigned(Data, 0, End, Found);
  if (At >= 0)
    At = ReadUnsigned(Data, SkipBlanks(Data, At, End), End, Generation);
  if (At >= 0)
    At = SkipBlanks(Data, At, End);
  if (At < 0 || Found != Number || End - At < 3 || std::memcmp(Data + At, "obj", 3) != 0)
    Fail(QStringLiteral("its table of objects points beside object %1").arg(Number));
  return At + 3;
}

// Where a token stands in an object's bytes; -1 for none.
struct TSpan {
  qsizetype Start = -1;
  qsizetype End = -1;
};

// Past the delimited token at At: a string, a hex string, a name, a comment or a bracket.
qsizetype SkipDelimited(const char* Data, qsizetype At, qsizetype End)
{
  switch (Data[At]) {
  case '(':
    for (int Depth = 0; At < End; ++At) {
      if (Data[At] == '\\')
        ++At;
      else if (Data[At] == '(')
        ++Depth;
      else if (Data[At] == ')' && --Depth == 0)
        return At + 1;
    }
    return End;
  case '<':
    if (At + 1 < End && Data[At + 1] == '<')
      return At + 2;
    while (At < End && Data[At] != '>')
      ++At;
    return std::min(At + 1, End);
  case '%':
    while (At < End && Data[At] != '\n' && Data[At] != '\r')
      ++At;
    return At;
  case '/':
    for (++At; !EndsToken(Data, At, End);)
      ++At;
    return At;
  default:
    return At + 1;
  }
}

// Whether the stream that ends Object, from At on, is closed before "endobj".
bool StreamEnds(const char* Data, qsizetype At, qsizetype End)
{
  qsizetype Tail = End - 6;
  while (Tail > At && IsBlank(Data[Tail - 1]))
    --Tail;
  return Tail - At >= 9 && std::memcmp(Data + Tail - 9, "endstream", 9) == 0;
}

// The objects of a part, from its start to its table, and where each ends.
class TPartObjects {
public:
  explicit TPartObjects(QFile& File) : FFile(File), FTable(File)
  {
    if (!FTable.ForEachObject([this](int Number, qint64 Offset) { FPlaces.emplace_back(Offset, Number); }))
      Fail(FTable.Problem());
    if (FPlaces.empty())
      Fail(QStringLiteral("it holds no objects"));
    std::sort(FPlaces.begin(), FPlaces.end());
    int Highest = 0;
    for (std::size_t n = 0; n < FPlaces.size(); ++n) {
      if (FPlaces[n].first >= End(n) || FPlaces[n].second <= 0)
        Fail(QStringLiteral("its table of objects places object %1 where no object can stand").arg(FPlaces[n].second));
      Highest = std::max(Highest, FPlaces[n].second);
    }
    if (Highest >= qsizetype(FPlaces.size()) + NumbersBeyondCount)
      Fail(QStringLiteral("its table of objects numbers them as Qt does not"));
    FIndex.assign(std::size_t(Highest) + 1, -1);
    for (std::size_t n = 0; n < FPlaces.size(); ++n)
      FIndex[std::size_t(FPlaces[n].second)] = int(n);
  }

  std::size_t Count() const { return FPlaces.size(); }
  int HighestNumber() const { return int(FIndex.size()) - 1; }
  // The number of the n-th object in the order they stand in the file.
  int NumberAt(std::size_t n) const { return FPlaces[n].second; }
  bool Holds(int Number) const { return Number > 0 && Number < int(FIndex.size()) && FIndex[Number] >= 0; }

  // The bytes of the n-th object, up to and with its "endobj".
  QByteArray ObjectAt(std::size_t n) const
  {
    const QByteArray Object = PdfObjectAt(FFile, FPlaces[n].first, End(n) - FPlaces[n].first);
    if (Object.isEmpty())
      Fail(QStringLiteral("object %1 has no end").arg(FPlaces[n].second));
    return Object;
  }

  QByteArray Object(int Number, const QString& What) const
  {
    if (!Holds(Number))
      Fail(QStringLiteral("it holds no %1").arg(What));
    QByteArray Found = ObjectAt(std::size_t(FIndex[std::size_t(Number)]));
    BodyOf(Found, Number);
    return Found;
  }

  // The bytes before its first object: the line that says the file is PDF.
  QByteArray Header() const
  {
    const qint64 Size = FPlaces.front().first;
    QByteArray Header;
    if (Size <= MostHeaderBytes && FFile.seek(0))
      Header = FFile.read(Size);
    if (!Header.startsWith("%PDF-") || Header.size() != Size)
      Fail(QStringLiteral("it does not start as a PDF file does"));
    return Header;
  }

  // The trailer after the table, which names the catalogue and the document's information.
  QByteArray Trailer() const
  {
    const qint64 Start = std::max(FTable.Start(), FFile.size() - TailBytes);
    const QByteArray Tail = FFile.seek(Start) ? FFile.read(TailBytes) : QByteArray();
    const qsizetype At = Tail.lastIndexOf("trailer");
    if (At < 0)
      Fail(QStringLiteral("it has no trailer"));
    return Tail.mid(At);
  }

private:
  // Where the n-th object must have ended: the next one starts there, or the table.
  qint64 End(std::size_t n) const { return n + 1 < FPlaces.size() ? FPlaces[n + 1].first : FTable.Start(); }

  QFile& FFile;
  TPdfCrossReference FTable;
  // Where each object starts and its number, in the order they stand.
  std::vector<std::pair<qint64, int>> FPlaces;
  // Each number's place in FPlaces; -1 for a number not in use.
  std::vector<int> FIndex;
};

// The objects that make a part a document of its own rather than pages.
struct TPartFrame {
  int Info = -1;
  int Catalog = -1;
  int Tree = -1;
  std::vector<int> Kids;
};

TPartFrame FrameOf(const TPartObjects& Objects)
{
  TPartFrame Frame;
  const QByteArray Trailer = Objects.Trailer();
  Frame.Catalog = ReferenceOf(Trailer, "/Root");
  Frame.Info = ReferenceOf(Trailer, "/Info");
  if (!Objects.Holds(Frame.Catalog) || !Objects.Holds(Frame.Info))
    Fail(QStringLiteral("its trailer names no catalogue or no document information it holds"));
  const QByteArray Catalog = Objects.Object(Frame.Catalog, QStringLiteral("catalogue"));
  if (!HasType(Catalog, "/Catalog"))
    Fail(QStringLiteral("its catalogue is no catalogue"));
  Frame.Tree = ReferenceOf(Catalog, "/Pages");
  const QByteArray Tree = Objects.Object(Frame.Tree, QStringLiteral("page tree"));
  if (!HasType(Tree, "/Pages"))
    Fail(QStringLiteral("its page tree is missing"));
  Frame.Kids = KidsOf(Tree);
  if (Frame.Kids.empty())
    Fail(QStringLiteral("it has no pages"));
  return Frame;
}

} // namespace

TPdfJoiner::TPdfJoiner(QIODevice& Out) : FOut(Out), FOffsets(FirstPartNumber, 0) {}

void TPdfJoiner::Append(const QString& Part)
{
  if (FClosed)
    Fail(QStringLiteral("The part %1 cannot be added: the printed document is ended or was broken off.").arg(Part));
  // Until the part is whole in Out, Out is no document to go on with.
  FClosed = true;
  try {
    QFile File(Part);
    if (!File.open(QIODevice::ReadOnly))
      Fail(File.errorString());
    AppendPart(File);
  } catch (const EWriteError&) {
    throw;
  } catch (const EKXError& Error) {
    Fail(QStringLiteral("The part %1 cannot be joined: %2.").arg(Part, Error.Message()));
  }
  FClosed = false;
}

void TPdfJoiner::AppendPart(QFile& File)
{
  const TPartObjects Objects(File);
  const TPartFrame Frame = FrameOf(Objects);
  const bool First = FWritten == 0;
  // Each object the part keeps gets the next free number, in the order they stand in the file.
  std::vector<int> NewNumbers(std::size_t(Objects.HighestNumber()) + 1, 0);
  NewNumbers[std::size_t(Frame.Info)] = InfoNumber;
  NewNumbers[std::size_t(Frame.Catalog)] = CatalogNumber;
  NewNumbers[std::size_t(Frame.Tree)] = PageTreeNumber;
  int Next = int(FOffsets.size());
  for (std::size_t n = 0; n < Objects.Count(); ++n)
    if (NewNumbers[std::size_t(Objects.NumberAt(n))] == 0)
      NewNumbers[std::size_t(Objects.NumberAt(n))] = Next++;
  for (const int Kid : Frame.Kids)
    if (!Objects.Holds(Kid) || NewNumbers[std::size_t(Kid)] < FirstPartNumber)
      Fail(QStringLiteral("its page tree lists object %1 as a page").arg(Kid));
  FOffsets.resize(std::size_t(Next), 0);
  if (First)
    Put(Objects.Header());
  for (std::size_t n = 0; n < Objects.Count(); ++n) {
    const int Number = Objects.NumberAt(n);
    if (Number == Frame.Catalog || Number == Frame.Tree || (Number == Frame.Info && !First))
      continue;
    // A number Qt writes as no number may hold brackets that would read as
    // a string: mended first, the object's references all read.
    QByteArray Object = Objects.ObjectAt(n);
    MendFontObjectNumbers(Object);
    CopyObject(Object, Number, NewNumbers);
  }
  for (const int Kid : Frame.Kids)
    FPages.push_back(NewNumbers[std::size_t(Kid)]);
}

// Writes Object under its new number with each reference renumbered. Only
// what stands before a stream is read for references; strings, names and the
// stream's bytes are copied as they are.
void TPdfJoiner::CopyObject(const QByteArray& Object, int Number, const std::vector<int>& NewNumbers)
{
  const char* Data = Object.constData();
  const qsizetype End = Object.size();
  qsizetype At = BodyOf(Object, Number);
  BeginObject(NewNumbers[std::size_t(Number)]);
  qsizetype Copied = At;
  // The last two tokens while they are unsigned integers: a reference's number and generation.
  TSpan Before;
  TSpan Last;
  while (At < End) {
    if (IsBlank(Data[At])) {
      ++At;
      continue;
    }
    const qsizetype Start = At;
    if (IsDigit(Data[At])) {
      while (At < End && IsDigit(Data[At]))
        ++At;
      if (EndsToken(Data, At, End)) {
        Before = Last;
        Last = {Start, At};
        continue;
      }
    }
    if (IsDelimiter(Data[At])) {
      At = SkipDelimited(Data, At, End);
      Before = Last = {};
      continue;
    }
    while (!EndsToken(Data, At, End))
      ++At;
    const std::string_view Token(Data + Start, std::size_t(At - Start));
    if (Token == "R" && Before.Start >= 0) {
      int Old = 0;
      if (ReadUnsigned(Data, Before.Start, End, Old) < 0 || Old >= int(NewNumbers.size()) ||
          NewNumbers[std::size_t(Old)] == 0)
        Fail(QStringLiteral("object %1 refers to object %2, which it does not hold").arg(Number).arg(Old));
      Put(Data + Copied, Before.Start - Copied);
      PutNumber(NewNumbers[std::size_t(Old)]);
      Copied = Before.End;
    } else if (Token == "stream") {
      if (!StreamEnds(Data, At, End))
        Fail(QStringLiteral("the stream of object %1 has no end").arg(Number));
      break;
    } else if (Token == "endobj") {
      break;
    }
    Before = Last = {};
  }
  Put(Data + Copied, End - Copied);
  Put("\n", 1);
}

void TPdfJoiner::End()
{
  if (FClosed)
    Fail(QStringLiteral("The printed document is ended or was broken off."));
  if (FWritten == 0)
    Fail(QStringLiteral("No part was joined: there is no document to end."));
  FClosed = true;
  BeginObject(CatalogNumber);
  Put(QByteArrayLiteral("\n<<\n/Type /Catalog\n/Pages 3 0 R\n>>\nendobj\n"));
  BeginObject(PageTreeNumber);
  Put(QByteArrayLiteral("\n<<\n/Type /Pages\n/Kids\n["));
  for (const int Page : FPages) {
    Put("\n", 1);
    PutNumber(Page);
    Put(" 0 R", 4);
  }
  Put(QByteArrayLiteral("\n]\n/Count "));
  PutNumber(Pages());
  Put(QByteArrayLiteral("\n>>\nendobj\n"));
  const qint64 TableStart = FWritten;
  Put(QByteArrayLiteral("xref\n0 "));
  PutNumber(qint64(FOffsets.size()));
  Put(QByteArrayLiteral("\n0000000000 65535 f \n"));
  for (std::size_t n = 1; n < FOffsets.size(); ++n) {
    // Each entry takes 20 bytes: a 10-digit place, a 5-digit generation, "n" and a two-byte line end.
    char Entry[] = "0000000000 00000 n \n";
    for (qint64 Place = FOffsets[n], Digit = 9; Place > 0 && Digit >= 0; Place /= 10, --Digit)
      Entry[Digit] = char('0' + Place % 10);
    Put(Entry, 20);
  }
  Put(QByteArrayLiteral("trailer\n<<\n/Size "));
  PutNumber(qint64(FOffsets.size()));
  Put(QByteArrayLiteral("\n/Info 1 0 R\n/Root 2 0 R\n>>\nstartxref\n"));
  PutNumber(TableStart);
  Put(QByteArrayLiteral("\n%%EOF\n"));
  Flush();
  if (auto* File = qobject_cast<QFileDevice*>(&FOut); File && !File->flush())
    throw EWriteError(QStringLiteral("The printed document could not be written: %1.").arg(File->errorString()));
}

int TPdfJoiner::Pages() const
{
  return int(FPages.size());
}

void TPdfJoiner::BeginObject(int Number)
{
  FOffsets[std::size_t(Number)] = FWritten;
  PutNumber(Number);
  Put(" 0 obj", 6);
}

void TPdfJoiner::PutNumber(qint64 Number)
{
  char Digits[24];
  const auto Written = std::to_chars(Digits, Digits + sizeof Digits, Number);
  Put(Digits, Written.ptr - Digits);
}

void TPdfJoiner::Put(const char* Bytes, qsizetype Size)
{
  FWritten += Size;
  if (Size < PendingLimit) {
    FPending.append(Bytes, Size);
    if (FPending.size() >= PendingLimit)
      Flush();
    return;
  }
  Flush();
  WriteOut(Bytes, Size);
}

void TPdfJoiner::Flush()
{
  WriteOut(FPending.constData(), FPending.size());
  FPending.clear();
}

void TPdfJoiner::WriteOut(const char* Bytes, qsizetype Size)
{
  if (Size > 0 && FOut.write(Bytes, Size) != Size)
    throw EWriteError(QStringLiteral("The printed document could not be written: %1.").arg(FOut.errorString()));
}
