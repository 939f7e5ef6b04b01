#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QProcess;
class QTemporaryDir;

// The print system every test of this program talks to: a cupsd of the
// program's own in a temporary folder, so that no test reaches the machine's
// printers or its default printer. Until a test asks for the server nothing
// listens on its socket and the print system knows no printer.
class TPrivatePrintServer {
public:
  // The queues the server starts with: a CUPS-PDF queue that is the default,
  // one that was added and then deleted, a stopped one, one set to refuse
  // new jobs, one that takes jobs from no user of this machine, one whose
  // printer fails every job (the system then aborts it) and one that holds
  // every job until it is released.
  static const QString PdfQueue;
  static const QString GoneQueue;
  static const QString StoppedQueue;
  static const QString RefusingQueue;
  static const QString NotAllowedQueue;
  static const QString FailingQueue;
  static const QString HoldingQueue;

  // Points the print system of this process (CUPS_SERVER, which libcups and
  // so Qt's print support read) at the server's socket; called once before
  // anything prints.
  static void PointPrintingHere();
  // The server, started with its queues on the first call and afresh on the
  // first after a Stop (its outputs and jobs from before gone); null when it
  // cannot run here (it needs root, cups and printer-driver-cups-pdf), with
  // the reason in Problem().
  static TPrivatePrintServer* Started();
  static QString Problem();
  // Ends the daemon, by its process id, when it was started.
  static void Stop();
  // A server of its own in the folder Root, with its queues, that runs the
  // programs of MachinePrograms (the machine's are /usr/lib/cups) besides
  // its own; null with the reason in Problem when it cannot run here. The
  // print system of this process stays pointed at the shared server.
  static std::unique_ptr<TPrivatePrintServer> StartIn(const QString& Root, const QString& MachinePrograms,
                                                      QString& Problem);

  ~TPrivatePrintServer();
  TPrivatePrintServer(const TPrivatePrintServer&) = delete;
  TPrivatePrintServer& operator=(const TPrivatePrintServer&) = delete;

  // The PDF files the CUPS-PDF queues wrote, oldest first.
  QStringList OutputFiles() const;
  // Every job the server holds or held on any queue, one lpstat line each.
  QStringList Jobs() const;
  // Waits until Count files were written and no job is left pending; false
  // after a minute.
  bool WaitForOutputs(int Count) const;
  // Cancels job Id, as a user does in the printer's queue.
  bool Cancel(int Id) const;
  // The socket the server listens on.
  QString Socket() const;
  // Stops the daemon where it stands, as a print system that hangs: it takes
  // connections and answers nothing until Resume.
  bool Hang() const;
  bool Resume() const;
  // Gives the folder the daemon keeps its jobs' documents in RoomBytes of
  // room and no more, on a file system of its own in the daemon's mount
  // namespace, or with 0 its own folder back; false when it could not.
  bool LimitSpool(qint64 RoomBytes) const;
  // The backend of the printer that fails: a program of the server's own,
  // named as no backend of the machine is.
  const QString& FailingBackend() const { return FFailingBackend; }

private:
  TPrivatePrintServer(const QString& Root, const QString& MachinePrograms);
  QString At(const QString& Name) const;
  bool MakeFolders() const;
  bool MakePrograms();
  bool WriteText(const QString& Name, const QString& Text) const;
  bool WriteConfiguration() const;
  bool Start(QString& Problem);
  bool Admin(const QString& Program, const QStringList& Arguments, QString& Problem) const;
  QString Lpstat(const QStringList& Arguments) const;

  QString FRoot;
  QString FMachinePrograms;
  QString FFailingBackend;
  std::unique_ptr<QProcess> FDaemon;
};
