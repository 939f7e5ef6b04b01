#include "PictureFiles.h"

#include "datamerge/KXDataStatements.h"
#include "platform/db/DbConnection.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPair>
#include <QStringList>
#include <QVariantMap>

namespace {

// A portrait for a badge: a head and shoulders on a coloured ground.
void WritePortrait(const QString& File, const QColor& Ground)
{
  QImage Portrait(300, 400, QImage::Format_RGB32);
  Portrait.fill(Ground);
  QPainter Painter(&Portrait);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(QColor(60, 60, 70));
  Painter.drawEllipse(QRectF(40, 250, 220, 260));
  Painter.setBrush(QColor(235, 200, 170));
  Painter.drawEllipse(QRectF(90, 90, 120, 150));
  Painter.end();
  Portrait.save(File);
}

// A data file of one group whose records hold the texts of Records, a field
// each, named as Fields names them.
void WriteGroup(const QString& File, const QString& Group, const QStringList& Fields, const QList<QStringList>& Records)
{
  QFile(File).open(QIODevice::WriteOnly);
  TDbConnection Data;
  Data.Open(File);
  Data.Execute(TKXDataStatements::CreateGroup(Group));
  QStringList Parameters;
  for (qsizetype Field = 0; Field < Fields.size(); ++Field) {
    Data.Execute(TKXDataStatements::AddField(Group, Fields[Field], QStringLiteral("VARCHAR(250)")));
    Parameters << QStringLiteral(":f%1").arg(Field);
  }
  const QString Insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(Group, Fields.join(QStringLiteral(", ")), Parameters.join(QStringLiteral(", ")));
  for (const QStringList& Record : Records) {
    QVariantMap Values;
    for (qsizetype Field = 0; Field < Fields.size(); ++Field)
      Values.insert(Parameters[Field].mid(1), Record.value(Field));
    Data.Execute(Insert, Values);
  }
  Data.Close();
}

} // namespace

// The address book of the pictures: a few envelopes' worth of addresses.
void WriteAddressBook(const QString& File)
{
  WriteGroup(File, QStringLiteral("Customers"), {"Name", "Street", "Town", "Postcode"},
             {{"Ada Brightwell", "12 Mill Lane", "Oxbridge", "OX1 2AB"},
              {"Tomas Reyes", "48 Harbour Road", "Portlow", "PL4 7QT"},
              {"Mina Okafor", "3 Chapel Row", "Kettleby", "KB9 1LS"},
              {"Jonas Lindqvist", "27 Orchard Close", "Fenwick", "FW2 6DN"}});
}

// The guests of the badges: name, company and the file of each one's portrait.
void WriteGuestList(const QString& File)
{
  const QList<QPair<QStringList, QColor>> Guests{
      {{"Ada Brightwell", "Brightwell Joinery"}, QColor(170, 200, 230)},
      {{"Tomas Reyes", "Harbour Freight"}, QColor(200, 230, 180)},
      {{"Mina Okafor", "Kettleby Library"}, QColor(240, 210, 160)},
  };
  QList<QStringList> Records;
  for (const auto& [Guest, Ground] : Guests) {
    const QString Portrait = QFileInfo(File).dir().filePath(QStringLiteral("Guest%1.png").arg(Records.size() + 1));
    WritePortrait(Portrait, Ground);
    Records << (QStringList(Guest) << Portrait);
  }
  WriteGroup(File, QStringLiteral("Guests"), {"Name", "Company", "Photo"}, Records);
}

// The logo of the badges: a round mark with the maker's initials.
void WriteLogo(const QString& File)
{
  QImage Logo(240, 240, QImage::Format_ARGB32);
  Logo.fill(Qt::transparent);
  QPainter Painter(&Logo);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setBrush(QColor(30, 90, 160));
  Painter.setPen(Qt::NoPen);
  Painter.drawEllipse(QRectF(8, 8, 224, 224));
  Painter.setPen(Qt::white);
  Painter.setFont(QFont(QStringLiteral("Liberation Sans"), 72, QFont::Bold));
  Painter.drawText(Logo.rect(), Qt::AlignCenter, QStringLiteral("QV"));
  Painter.end();
  Logo.save(File);
}

// An album of three tracks: MPEG frames of silence, a few seconds each, with
// the title and artist in a version 1 tag at the end of each file.
void WriteAlbum(const QString& Folder)
{
  const QList<QStringList> Tracks{{"01 Harbour Lights.mp3", "Harbour Lights", "The Millers"},
                                  {"02 Orchard Road.mp3", "Orchard Road", "The Millers"},
                                  {"03 Café Olé.mp3", "Café Olé", "Jürgen Müller"}};
  // 48 kHz, 128 kbit/s: 384 bytes and 24 ms a frame. The tags are Latin-1,
  // as taggers write version-1 tags.
  QByteArray Frame(384, '\0');
  Frame[0] = '\xFF';
  Frame[1] = '\xFB';
  Frame[2] = '\x94';
  Frame[3] = '\xC4';
  int Seconds = 150;
  for (const QStringList& Track : Tracks) {
    QByteArray Tag(128, '\0');
    Tag.replace(0, 3, "TAG");
    Tag.replace(3, Track[1].size(), Track[1].toLatin1());
    Tag.replace(33, Track[2].size(), Track[2].toLatin1());
    QFile File(QDir(Folder).filePath(Track[0]));
    File.open(QIODevice::WriteOnly);
    File.write(Frame.repeated(Seconds * 1000 / 24) + Tag);
    Seconds += 37;
  }
}
