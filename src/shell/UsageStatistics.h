#pragma once

#include "platform/HttpExchange.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

// The one usage record of a run. Every activation of the main window checks
// the internet (the download server's root answering); the first check that
// passes posts the record to the statistics endpoint, when one is set. Both
// requests run in the background, so the window never waits on the network,
// and within the internet check's limits, so a hostile server costs nothing.
class TUsageStatistics : public QObject {
  Q_OBJECT
public:
  explicit TUsageStatistics(QObject* Parent = nullptr);

  // The setting of the designer's key that names the endpoint; empty (the
  // default) sends nothing.
  static const QString EndpointValueName;

  // The form fields of the record in their order.
  static QUrlQuery RecordFields(const QString& CodeName);

  // Runs the internet check unless one is running; CodeName is the current
  // page's stock code at that moment.
  void Activate(const QString& CodeName);

  // mbFirstOpen: the record has not been posted in this run.
  bool mbFirstOpen() const { return FFirstOpen; }
  bool CheckRunning() const { return !FCheck.isNull(); }

signals:
  void InternetChecked(bool Passed);
  void RecordPosted();

private:
  void CheckFinished(const QString& CodeName);
  void Post(const QString& CodeName);

  QNetworkAccessManager FManager;
  QPointer<THttpExchange> FCheck;
  bool FFirstOpen = true;
};
