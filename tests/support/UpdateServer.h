#pragma once

#include "common/ReleaseRules.h"
#include "support/LocalHttpServer.h"
#include "support/TestCertificate.h"
#include "support/TestFiles.h"
#include "support/UpdateSigning.h"
#include "support/ZipFiles.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

// The summary of a version file as a release signs it: this product and
// channel unless told otherwise, the release version and the signing time.
inline QByteArray ReleaseSummary(const QByteArray& Version, const QByteArray& Signed = "2026-01-01T00:00:00Z",
                                 const QByteArray& Product = UpdateProduct.toUtf8(),
                                 const QByteArray& Channel = UpdateChannel().toUtf8())
{
  return "[SUMMARY_CHECK]\r\nPRODUCT=" + Product + "\r\nCHANNEL=" + Channel + "\r\nPG_UPDATE=U\r\nPG_VER=" + Version +
         "\r\nSIGNED=" + Signed + "\r\n";
}

// Machine-wide settings below ConfigFolder (as $XDG_CONFIG_DIRS names it) for
// a program a test starts: it trusts the tests' HTTPS certificate, plus
// whatever Lines add to the [Update] group.
inline void WriteMachineSettings(const QString& ConfigFolder, const QByteArray& Lines = {})
{
  const QString Pem = ConfigFolder + "/test-authority.pem";
  WriteTestFile(Pem, TrustedTestCertificate().Pem());
  WriteTestFile(ConfigFolder + "/Quorvel/VantaMark9.ini",
                "[Update]\nCertificateAuthorities=" + Pem.toUtf8() + "\n" + Lines);
}

// A download server on 127.0.0.1, over HTTPS with the tests' trusted
// certificate, that offers a version file signed with the tests' update key,
// package archives and a new launcher, as the launcher expects them.
class TUpdateServer {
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
    // Key 7 as the version file declares it; the archive's true size when empty.
    QByteArray DeclaredSize;
  };

  TUpdateServer() : Server(TrustedTestCertificate()) { Server.Serve("/", "root"); }

  static TPackage Package(QByteArray Section, QByteArray Delivered, QByteArray Archive, QByteArray Kind,
                          QList<TCraftedEntry> Entries)
  {
    TPackage Made;
    Made.Section = std::move(Section);
    Made.Delivered = std::move(Delivered);
    Made.Archive = std::move(Archive);
    Made.Kind = std::move(Kind);
    Made.Entries = std::move(Entries);
    return Made;
  }

  // Offers a new launcher in the version file's launcher entry: its file
  // named Name in the launcher archive, with the archive's SHA-256 when
  // Hashed; key 2 is Revision, or else follows the program's bytes.
  void OfferLauncher(const QByteArray& Program, const QByteArray& Name = "VantaMark9_Launcher", bool Hashed = true,
                     const QByteArray& Revision = {})
  {
    const QByteArray Bytes = ArchiveBytes("launcher.zip", {{Name, Program}});
    Server.Serve("/update/VantaMark9/PG/VantaMark9_Launcher.zip", Bytes);
    FLauncherEntry = "[VANTAMARK9_LAN]\r\n1=" + Name +
                     "\r\n2=" + (Revision.isEmpty() ? QByteArray::number(qHash(Program)) : Revision) +
                     "\r\n7=" + QByteArray::number(Bytes.size()) + "\r\n";
    if (Hashed)
      FLauncherEntry += "SHA256=" + QCryptographicHash::hash(Bytes, QCryptographicHash::Sha256).toHex() + "\r\n";
  }

  // The next version file has no launcher entry.
  void WithdrawLauncher() { FLauncherEntry.clear(); }

  // Serves the version archive listing Packages, with each package's archive,
  // as release Version signed at Signed.
  void Offer(const QList<TPackage>& Packages, const QByteArray& Version = "2026.1",
             const QByteArray& Signed = "2026-01-01T00:00:00Z")
  {
    OfferRelease(Packages, ReleaseSummary(Version, Signed));
  }
  void OfferRelease(const QList<TPackage>& Packages, const QByteArray& Summary)
  {
    QByteArray Ini =
        Summary + FLauncherEntry + "[DETAILE_CHECK]\r\nPG_CNT=" + QByteArray::number(Packages.size()) + "\r\n";
    for (qsizetype i = 0; i < Packages.size(); ++i)
      Ini += "PG_" + QByteArray::number(i + 1) + "=" + Packages[i].Section + "\r\n";
    for (const TPackage& Package : Packages) {
      const QByteArray Bytes = ArchiveBytes(QString::fromUtf8(Package.Archive), Package.Entries);
      Server.Serve("/update/VantaMark9/PG/" + QString::fromUtf8(Package.Archive), Bytes);
      Ini += "[" + Package.Section + "]\r\n1=" + Package.Delivered + "\r\n2=" + Package.Version +
             "\r\n3=\r\n4=\r\n5=" + Package.Archive + "\r\n6=" + Package.Kind +
             "\r\n7=" + (Package.DeclaredSize.isEmpty() ? QByteArray::number(Bytes.size()) : Package.DeclaredSize) +
             "\r\n";
      OfferedHashes[Package.Section] = QCryptographicHash::hash(Bytes, QCryptographicHash::Sha256).toHex();
      if (Package.Hashed)
        Ini += "SHA256=" + (Package.Hash.isEmpty() ? OfferedHashes[Package.Section] : Package.Hash) + "\r\n";
    }
    OfferVersionFile(Ini);
  }

  // Serves Ini as the version file, signed with the tests' update key.
  void OfferVersionFile(const QByteArray& Ini)
  {
    const QByteArray Archive = ArchiveBytes("version.zip", {{"VantaMark9_ver.ini", Ini}});
    OfferVersionArchive(Archive, SignedByTestKey(Archive));
  }
  void OfferVersionArchive(const QByteArray& Archive, const QByteArray& Signature)
  {
    Server.Serve("/update/VantaMark9/version/VantaMark9_ver.zip", Archive);
    Server.Serve("/update/VantaMark9/version/VantaMark9_ver.zip.sig", Signature);
  }

  QByteArray ArchiveBytes(const QString& Name, const QList<TCraftedEntry>& Entries)
  {
    const QString File = FScratch.filePath(QString(Name).replace('/', '_'));
    WriteCraftedArchive(File, Entries);
    return ReadTestFile(File);
  }

  TLocalHttpServer Server;
  // The SHA-256 of each package archive last offered, by section.
  QMap<QByteArray, QByteArray> OfferedHashes;

private:
  QTemporaryDir FScratch;
  QByteArray FLauncherEntry;
};
