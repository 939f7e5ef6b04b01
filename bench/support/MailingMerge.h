#pragma once

#include <QString>

// The mailing the merge-print benchmarks print: Count customers, each with a
// name, a street and a city spelt with umlauts and sharp s, and a customer
// number, in an SQLite data file or a CSV text in UTF-8, merged onto the
// 30-up address sheet as three field texts and a Code 128 of the number.
// The Korean mailing's names, streets and cities are in Hangul, drawn in a
// Korean font.

enum TSource { Sqlite, Csv };
enum class TScript { Latin, Korean };

// The folder the data files, designs and PDFs of every size are kept in
// while the benchmark runs.
const QString& MergeFolder();

// The design of Count records from Source, its files written once, in a
// child process so that this one stays as small as it started.
QString MailingDesign(TSource Source, int Count, TScript Script = TScript::Latin);

// What is wrong with the PDF of Count records, empty when nothing is: its
// page count, where its first name stands, that every record's name stands
// on its own sheet where the first name does in its own label (a Korean name
// read as it was merged), and the barcodes.
QString CheckMailingPdf(const QString& Pdf, int Count, TScript Script = TScript::Latin);
