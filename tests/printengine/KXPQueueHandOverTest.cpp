#include "platform/Exceptions.h"
#include "printengine/KXPPrintQueue.h"
#include "printengine/KXPPrinter.h"
#include "support/Oracles.h"
#include "support/PrivatePrintServer.h"
#include "support/ScopedEnvironment.h"

#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Prints one sheet with a word on a printer pointed at Queue, with the print
// dialog's DialogOptions; the error the end of the document raised, empty
// when it raised none.
QString PrintOneSheet(const QString& Queue, const QStringList& DialogOptions = {})
{
  auto Device = std::make_unique<QPrinter>(QPrinter::HighResolution);
  Device->setPrinterName(Queue);
  // The options the system's print dialog leaves on the device, as Qt's CUPS engine keeps them.
  if (!DialogOptions.isEmpty())
    Device->printEngine()->setProperty(static_cast<QPrintEngine::PrintEnginePropertyKey>(0xfe00), DialogOptions);
  EXPECT_EQ(Device->printerName(), Queue);
  TKXPPrinter Printer(std::move(Device));
  Printer.SetTitle(QStringLiteral("hand-over"));
  Printer.BeginDoc();
  Printer.Canvas().drawText(100, 100, QStringLiteral("Hand-over"));
  try {
    Printer.EndDoc();
  } catch (const EKXError& Error) {
    return Error.Message();
  }
  return {};
}

} // namespace

// The document ended on a queue is handed to the print system by the program:
// a queue that takes it prints it once, and a queue that refuses new jobs
// makes the end of the document raise with the printer's name and the print
// system's reason, where Qt would have let the job drop unseen.
TEST(KXPQueueHandOver, AJobTheQueueRefusesRaisesNamingThePrinterAndOneItTakesArrives)
{
  TPrivatePrintServer* Server = TPrivatePrintServer::Started();
  REQUIRE_ORACLE(Server != nullptr, TPrivatePrintServer::Problem().toStdString());
  const int Before = static_cast<int>(Server->OutputFiles().size());
  EXPECT_EQ(PrintOneSheet(TPrivatePrintServer::PdfQueue), QString());
  ASSERT_TRUE(Server->WaitForOutputs(Before + 1));
  EXPECT_EQ(Server->OutputFiles().size(), Before + 1);

  const QStringList Jobs = Server->Jobs();
  const QString Refusal = PrintOneSheet(TPrivatePrintServer::RefusingQueue);
  EXPECT_TRUE(Refusal.contains("\"" + TPrivatePrintServer::RefusingQueue + "\"")) << Refusal.toStdString();
  EXPECT_TRUE(Refusal.contains("not accepting jobs")) << Refusal.toStdString();
  EXPECT_EQ(Server->Jobs(), Jobs);
}

// Pages the dialog could not read leave it an empty range, which the print
// system would refuse as "Bad page-ranges values 0-0": the job goes without
// it and prints every page.
TEST(KXPQueueHandOver, AnEmptyPageRangeNeverReachesThePrintSystem)
{
  TPrivatePrintServer* Server = TPrivatePrintServer::Started();
  REQUIRE_ORACLE(Server != nullptr, TPrivatePrintServer::Problem().toStdString());
  const int Before = static_cast<int>(Server->OutputFiles().size());
  EXPECT_EQ(PrintOneSheet(TPrivatePrintServer::PdfQueue, {QStringLiteral("page-ranges"), QString()}), QString());
  ASSERT_TRUE(Server->WaitForOutputs(Before + 1));
}

// A print system that takes the question for its job list and never answers
// gives no list within the time asked, instead of holding the window; one
// that answers lists the jobs it holds.
TEST(KXPQueueHandOver, TheJobListOfAHungPrintSystemIsNoAnswerWithinTheTimeAsked)
{
  TPrivatePrintServer* Server = TPrivatePrintServer::Started();
  REQUIRE_ORACLE(Server != nullptr, TPrivatePrintServer::Problem().toStdString());
  const std::optional<TKXPActiveJobs> Answered = ActiveJobsWithin(TPrivatePrintServer::HoldingQueue);
  ASSERT_TRUE(Answered.has_value());
  EXPECT_EQ(Answered->Held, Answered->Active);

  QTcpServer Hung;
  ASSERT_TRUE(Hung.listen(QHostAddress::LocalHost));
  const TScopedEnvironment There("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(Hung.serverPort()));
  EXPECT_FALSE(ActiveJobsWithin(TPrivatePrintServer::HoldingQueue, 500).has_value());
}
