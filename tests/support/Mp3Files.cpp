/*
 * Makes MP3 test files and tags them through TagLib. A file of silent frames is written first;
 * both tagging functions then open it by path in Save, which adds one kind of tag and throws when
 * saving fails. Version-1 texts in another code page go through a string handler that TagLib holds
 * for the whole process, not per file.
 */
#include "support/Mp3Files.h"

#include "platform/LegacyCodePage.h"

#include <QFile>

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <stdexcept>

namespace {

// Writes version-1 texts in a code page of the tagger's system instead of
// TagLib's Latin-1.
class TCodePageStringHandler : public TagLib::ID3v1::StringHandler {
public:
  explicit TCodePageStringHandler(int CodePage) : FCodePage(CodePage) {}
  TagLib::ByteVector render(const TagLib::String& Text) const override
  {
    // UTF-8 comes from TagLib itself; other code pages go through the program's own encoder.
    if (FCodePage == Mp3Files::Utf8Tags)
      return Text.data(TagLib::String::UTF8);
    const QByteArray Bytes = EncodeCodePageReplacing(QString::fromStdWString(Text.toWString()), FCodePage);
    return TagLib::ByteVector(Bytes.constData(), static_cast<unsigned int>(Bytes.size()));
  }

private:
  int FCodePage;
};

TagLib::String TagText(const QString& Text)
{
  return TagLib::String(Text.toStdWString());
}

void Save(const QString& Path, int Kind, const QString& Title, const QString& Artist)
{
  const QByteArray Name = QFile::encodeName(Path);
  TagLib::MPEG::File File(Name.constData());
  TagLib::Tag* Tag = Kind == TagLib::MPEG::File::ID3v1 ? static_cast<TagLib::Tag*>(File.ID3v1Tag(true))
                                                       : static_cast<TagLib::Tag*>(File.ID3v2Tag(true));
  Tag->setTitle(TagText(Title));
  Tag->setArtist(TagText(Artist));
  // Kind also limits what is saved: StripNone keeps a tag of the other version, and DoNotDuplicate
  // stops TagLib from copying these texts into it.
  if (!File.save(Kind, TagLib::File::StripNone, TagLib::ID3v2::v4, TagLib::File::DoNotDuplicate))
    throw std::runtime_error("TagLib did not save the tag");
}

} // namespace

namespace Mp3Files {

void Write(const QString& Path, int Frames)
{
  QFile File(Path);
  // A short write counts as failure too: 10 frames must give 3840 bytes.
  if (!File.open(QIODevice::WriteOnly) || File.write(SilentFrames(Frames)) != Frames * FrameBytes)
    throw std::runtime_error("cannot write the MP3 file");
}

void TagVersion1(const QString& Path, const QString& Title, const QString& Artist, int CodePage)
{
  const TCodePageStringHandler Handler(CodePage);
  // For Latin-1 TagLib's default handler stays in place.
  if (CodePage != Latin1Tags)
    TagLib::ID3v1::Tag::setStringHandler(&Handler);
  Save(Path, TagLib::MPEG::File::ID3v1, Title, Artist);
  TagLib::ID3v1::Tag::setStringHandler(nullptr);
}

void TagVersion2(const QString& Path, const QString& Title, const QString& Artist)
{
  Save(Path, TagLib::MPEG::File::ID3v2, Title, Artist);
}

} // namespace Mp3Files
