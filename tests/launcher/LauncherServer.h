/*
 * Builds an update offer in memory and serves it over local HTTP for code that downloads it. Offer
 * zips each package, serves the archive and writes its ini section in the same step, so the listed
 * size and hash come from the bytes served. The finished ini then goes through OfferVersionFile,
 * which packs it and serves it at one fixed path. A test can call OfferVersionFile directly to
 * serve an ini that Offer would not write.
 */
#pragma once

#include "support/LocalHttpServer.h"
#include "support/TestFiles.h"
#include "support/ZipFiles.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

// A download server on 127.0.0.1 that offers a version file and package
// archives as the launcher expects them.
class TLauncherServer {
public:
  struct TPackage {
    QByteArray Section;
    QByteArray Delivered;
    QByteArray Archive;
    QByteArray Kind;
    QList<TCraftedEntry> Entries;
    // Give the archive's SHA-256; Hash replaces it when set.
    bool Hashed = true;
    QByteArray Hash;
    QByteArray Version = "1";
  };

  TLauncherServer() { Server.Serve("/", "root"); }

  // A package of pictures, clip art or templates may come without a hash.
  static TPackage Package(QByteArray Section, QByteArray Delivered, QByteArray Archive, QByteArray Kind,
                          QList<TCraftedEntry> Entries, bool Hashed)
  {
    TPackage Made;
    Made.Section = std::move(Section);
    Made.Delivered = std::move(Delivered);
    Made.Archive = std::move(Archive);
    Made.Kind = std::move(Kind);
    Made.Entries = std::move(Entries);
    Made.Hashed = Hashed;
    return Made;
  }

  // Serves the version archive listing Packages, with each package's archive.
  void Offer(const QList<TPackage>& Packages, const QByteArray& Summary = "2026.1")
  {
    QByteArray Ini = "[SUMMARY_CHECK]\r\nPG_UPDATE=U\r\nPG_VER=" + Summary +
                     "\r\n[DETAILE_CHECK]\r\nPG_CNT=" + QByteArray::number(Packages.size()) + "\r\n";
    // Sections are numbered from 1, so two packages give PG_CNT=2, PG_1 and PG_2.
    for (qsizetype i = 0; i < Packages.size(); ++i)
      Ini += "PG_" + QByteArray::number(i + 1) + "=" + Packages[i].Section + "\r\n";
    for (const TPackage& Package : Packages) {
      const QByteArray Bytes = ArchiveBytes(QString::fromUtf8(Package.Archive), Package.Entries);
      Server.Serve("/update/VantaMark9/PG/" + QString::fromUtf8(Package.Archive), Bytes);
      Ini += "[" + Package.Section + "]\r\n1=" + Package.Delivered + "\r\n2=" + Package.Version +
             "\r\n3=\r\n4=\r\n5=" + Package.Archive + "\r\n6=" + Package.Kind +
             "\r\n7=" + QByteArray::number(Bytes.size()) + "\r\n";
      // A Hash that was set wins over the computed one, which lets a package list a digest its
      // archive does not have.
      if (Package.Hashed)
        Ini += "SHA256=" +
               (Package.Hash.isEmpty() ? QCryptographicHash::hash(Bytes, QCryptographicHash::Sha256).toHex()
                                       : Package.Hash) +
               "\r\n";
    }
    OfferVersionFile(Ini);
  }

  void OfferVersionFile(const QByteArray& Ini)
  {
    Server.Serve("/update/VantaMark9/version/VantaMark9_ver.zip",
                 ArchiveBytes("version.zip", {{"VantaMark9_ver.ini", Ini}}));
  }

  QByteArray ArchiveBytes(const QString& Name, const QList<TCraftedEntry>& Entries)
  {
    // Slashes become underscores so that the scratch file stays in FScratch: "../../x.zip" is
    // written as ".._.._x.zip", while the served path keeps the name as given.
    const QString File = FScratch.filePath(QString(Name).replace('/', '_'));
    WriteCraftedArchive(File, Entries);
    return ReadTestFile(File);
  }

  TLocalHttpServer Server;

private:
  QTemporaryDir FScratch;
};
