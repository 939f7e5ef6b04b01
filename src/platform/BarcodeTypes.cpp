#include "platform/BarcodeTypes.h"

#include <zint.h>

#include <array>

namespace {

bool AllDigits(const QString& Text)
{
  for (const QChar c : Text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return false;
  return true;
}

TBarcodePrepared Refuse(const QString& Reason)
{
  TBarcodePrepared prepared;
  prepared.Reason = Reason;
  return prepared;
}

TBarcodePrepared ForZint(int Symbology, const QString& Data, int OutputOptions = BARCODE_QUIET_ZONES)
{
  TBarcodePrepared prepared;
  prepared.ZintSymbology = Symbology;
  prepared.ZintInputMode = UNICODE_MODE;
  prepared.ZintOutputOptions = OutputOptions;
  prepared.Data = Data.toUtf8();
  return prepared;
}

QString WithoutSeparators(const QString& Text)
{
  QString result = Text;
  result.remove(QLatin1Char('-'));
  result.remove(QLatin1Char(' '));
  return result;
}

// EAN and UPC: the digits without their check digit are completed, a full
// number keeps its own check digit, which zint verifies.
TBarcodePrepared GtinOf(const QString& Text, int FullLength, int Short, int Full, const char* Name)
{
  if (!AllDigits(Text) || (Text.size() != FullLength - 1 && Text.size() != FullLength))
    return Refuse(QStringLiteral("%1 takes %2 digits, or %3 with its check digit")
                      .arg(QLatin1String(Name))
                      .arg(FullLength - 1)
                      .arg(FullLength));
  return ForZint(Text.size() == FullLength ? Full : Short, Text);
}

TBarcodePrepared Ean8(const QString& Text)
{
  return GtinOf(Text, 8, BARCODE_EANX, BARCODE_EANX_CHK, "EAN-8");
}

TBarcodePrepared Ean13(const QString& Text)
{
  return GtinOf(Text, 13, BARCODE_EANX, BARCODE_EANX_CHK, "EAN-13");
}

TBarcodePrepared UpcA(const QString& Text)
{
  return GtinOf(Text, 12, BARCODE_UPCA, BARCODE_UPCA_CHK, "UPC-A");
}

TBarcodePrepared UpcEOf(const QString& Text, QChar NumberSystem, const char* Name)
{
  const QString full = Text.size() == 6 ? NumberSystem + Text : Text;
  if (!AllDigits(full) || (full.size() != 7 && full.size() != 8) || full.at(0) != NumberSystem)
    return Refuse(
        QStringLiteral("%1 takes 6 digits, or 7 or 8 beginning with %2").arg(QLatin1String(Name), NumberSystem));
  return ForZint(full.size() == 8 ? BARCODE_UPCE_CHK : BARCODE_UPCE, full);
}

TBarcodePrepared UpcE0(const QString& Text)
{
  return UpcEOf(Text, QLatin1Char('0'), "UPC-E0");
}

TBarcodePrepared UpcE1(const QString& Text)
{
  return UpcEOf(Text, QLatin1Char('1'), "UPC-E1");
}

TBarcodePrepared Isbn(const QString& Text)
{
  return ForZint(BARCODE_ISBNX, WithoutSeparators(Text));
}

// ISSN: the 7 digits of the serial number go into an EAN-13 beginning 977,
// followed by the issue variant 00.
TBarcodePrepared Issn(const QString& Text)
{
  const QString issn = WithoutSeparators(Text).toUpper();
  if (issn.startsWith(QLatin1String("977")) && (issn.size() == 12 || issn.size() == 13))
    return Ean13(issn);
  const QString serial = issn.left(7);
  if (!AllDigits(serial) || (issn.size() != 7 && issn.size() != 8))
    return Refuse(QStringLiteral("ISSN takes 7 digits, 8 with its check digit, or an EAN-13 beginning 977"));
  if (issn.size() == 8) {
    int sum = 0;
    for (int i = 0; i < 7; ++i)
      sum += (8 - i) * serial.at(i).digitValue();
    const int check = (11 - sum % 11) % 11;
    const QChar expected = check == 10 ? QLatin1Char('X') : QChar(u'0' + check);
    if (issn.at(7) != expected)
      return Refuse(QStringLiteral("Invalid ISSN check digit '%1', expecting '%2'").arg(issn.at(7), expected));
  }
  return Ean13(QStringLiteral("977") + serial + QStringLiteral("00"));
}

// ISMN: M and 8 digits are the EAN-13 beginning 9790 with the same check digit.
TBarcodePrepared Ismn(const QString& Text)
{
  const QString ismn = WithoutSeparators(Text).toUpper();
  if (ismn.startsWith(QLatin1String("9790")))
    return Ean13(ismn);
  if (!ismn.startsWith(QLatin1Char('M')) || (ismn.size() != 9 && ismn.size() != 10) || !AllDigits(ismn.mid(1)))
    return Refuse(
        QStringLiteral("ISMN takes M and 8 digits, M and 9 with its check digit, or an EAN-13 beginning 9790"));
  return Ean13(QStringLiteral("9790") + ismn.mid(1));
}

// A number of DataLength digits closed by a GS1 check digit, which is added
// when missing and verified when given; the digits without it, or a refusal.
TBarcodePrepared WithGs1Check(const QString& Text, int DataLength, const char* Name)
{
  if (!AllDigits(Text) || (Text.size() != DataLength && Text.size() != DataLength + 1))
    return Refuse(QStringLiteral("%1 takes %2 digits, or %3 with its check digit")
                      .arg(QLatin1String(Name))
                      .arg(DataLength)
                      .arg(DataLength + 1));
  const QString data = Text.left(DataLength);
  const QChar check = Gs1CheckDigit(data);
  if (Text.size() > DataLength && Text.at(DataLength) != check)
    return Refuse(QStringLiteral("Invalid check digit '%1', expecting '%2'").arg(Text.at(DataLength), check));
  TBarcodePrepared prepared;
  prepared.Data = data.toLatin1();
  return prepared;
}

TBarcodePrepared Itf14(const QString& Text)
{
  const TBarcodePrepared checked = WithGs1Check(Text, 13, "ITF-14");
  if (checked.Refused())
    return checked;
  return ForZint(BARCODE_ITF14, QString::fromLatin1(checked.Data), BARCODE_QUIET_ZONES | BARCODE_BIND);
}

// OPC: nine digits and a GS1 check digit as interleaved 2 of 5.
TBarcodePrepared Opc(const QString& Text)
{
  const TBarcodePrepared checked = WithGs1Check(Text, 9, "OPC");
  if (checked.Refused())
    return checked;
  const QString data = QString::fromLatin1(checked.Data);
  return ForZint(BARCODE_C25INTER, data + Gs1CheckDigit(data));
}

// PZN: seven digits and a check digit of weights 1 to 7, modulo 11.
TBarcodePrepared Pzn(const QString& Text)
{
  if (!AllDigits(Text) || (Text.size() != 7 && Text.size() != 8))
    return Refuse(QStringLiteral("PZN takes 7 digits, or 8 with its check digit"));
  if (Text.size() == 8) {
    int sum = 0;
    for (int i = 0; i < 7; ++i)
      sum += (i + 1) * Text.at(i).digitValue();
    if (sum % 11 != Text.at(7).digitValue())
      return Refuse(QStringLiteral("Invalid PZN check digit '%1'").arg(Text.at(7)));
  }
  return ForZint(BARCODE_PZN, Text.left(7));
}

// Codabar without its start and stop characters gets A and B.
TBarcodePrepared Codabar(const QString& Text)
{
  const QString upper = Text.toUpper();
  const auto isStartStop = [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('D'); };
  const bool framed = upper.size() >= 2 && isStartStop(upper.front()) && isStartStop(upper.back());
  return ForZint(BARCODE_CODABAR, framed ? upper : QStringLiteral("A") + upper + QStringLiteral("B"));
}

TBarcodePrepared Code39(const QString& Text)
{
  return ForZint(BARCODE_CODE39, Text);
}

TBarcodePrepared Code39Full(const QString& Text)
{
  return ForZint(BARCODE_EXCODE39, Text);
}

TBarcodePrepared Code93Standard(const QString& Text)
{
  static const QString Allowed = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
  for (const QChar c : Text)
    if (!Allowed.contains(c))
      return Refuse(
          QStringLiteral("Invalid character '%1' (Code 93 Standard takes 0-9, A-Z and - . $ / + %% space)").arg(c));
  return ForZint(BARCODE_CODE93, Text);
}

TBarcodePrepared Code93Full(const QString& Text)
{
  return ForZint(BARCODE_CODE93, Text);
}

TBarcodePrepared Code128(const QString& Text)
{
  return ForZint(BARCODE_CODE128, Text);
}

// GS1-128 takes application identifiers in brackets or in parentheses.
TBarcodePrepared Gs1_128(const QString& Text)
{
  TBarcodePrepared prepared = ForZint(BARCODE_GS1_128, Text);
  prepared.ZintInputMode = GS1_MODE | (Text.startsWith(QLatin1Char('(')) ? GS1PARENS_MODE : 0);
  return prepared;
}

template <int Symbology> TBarcodePrepared Numeric(const QString& Text)
{
  return ForZint(Symbology, Text);
}

TBarcodePrepared MsiPlessey(const QString& Text)
{
  TBarcodePrepared prepared = ForZint(BARCODE_MSI_PLESSEY, Text);
  prepared.ZintOption2 = 1; // one modulo-10 check digit
  return prepared;
}

template <TBarcodeEngine Engine> TBarcodePrepared OwnTwoOfFive(const QString& Text)
{
  if (Text.isEmpty())
    return Refuse(QStringLiteral("No input data"));
  if (!AllDigits(Text))
    return Refuse(QStringLiteral("Invalid character in data (digits only)"));
  TBarcodePrepared prepared;
  prepared.Engine = Engine;
  prepared.Data = Text.toLatin1();
  return prepared;
}

const std::array<TBarcodeType, BarcodeTypeCount> Types = {{
    {"EAN 8", Ean8, 7, 7, true},
    {"EAN 13", Ean13, 11, 7, true},
    {"Codabar", Codabar, 10, 10, false},
    {"Code 39 Standard", Code39, 10, 10, false},
    {"Code 39 Extended", Code39Full, 10, 10, false},
    {"Code 93 Standard", Code93Standard, 10, 10, false},
    {"Code 93 Extended", Code93Full, 10, 10, false},
    {"Code 128", Code128, 10, 10, false},
    {"AbcCodabar", Codabar, 10, 10, false},
    {"2/5 Datalogic", Numeric<BARCODE_C25LOGIC>, 10, 10, false},
    {"2/5 Interleaved (ITF)", Numeric<BARCODE_C25INTER>, 10, 10, false},
    {"2/5 Matrix", Numeric<BARCODE_C25STANDARD>, 10, 10, false},
    {"2/5 Industrial", Numeric<BARCODE_C25IND>, 10, 10, false},
    {"2/5 IATA", Numeric<BARCODE_C25IATA>, 10, 10, false},
    {"2/5 INVERT", OwnTwoOfFive<TBarcodeEngine::TwoOfFiveInvert>, 10, 10, false},
    {"ITF", Itf14, 10, 10, false},
    {"ISBN (Bookland)", Isbn, 11, 7, true},
    {"ISSN", Issn, 11, 7, true},
    {"ISMN", Ismn, 11, 7, true},
    {"UPC-A", UpcA, 9, 9, true},
    {"UPC-E0", UpcE0, 9, 7, true},
    {"UPC-E1", UpcE1, 9, 7, true},
    {"UPC-Shipping", Itf14, 10, 10, false},
    {"JAN8", Ean8, 7, 7, true},
    {"JAN13", Ean13, 11, 7, true},
    {"MSI/Plessey", MsiPlessey, 12, 12, false},
    {"PostNet", Numeric<BARCODE_POSTNET>, 5, 5, false},
    {"OPC", Opc, 10, 10, false},
    {"UCC/EAN 128", Gs1_128, 10, 10, false},
    {"2/5 Coop", OwnTwoOfFive<TBarcodeEngine::TwoOfFiveCoop>, 10, 10, false},
    {"Code 11", Numeric<BARCODE_CODE11>, 10, 10, false},
    {"PZN", Pzn, 10, 10, false},
}};

} // namespace

const TBarcodeType& BarcodeType(int Index)
{
  return Index >= 0 && Index < BarcodeTypeCount ? Types[static_cast<size_t>(Index)] : Types[1];
}

QChar Gs1CheckDigit(const QString& Digits)
{
  int sum = 0;
  for (qsizetype i = 0; i < Digits.size(); ++i) {
    const int weight = (Digits.size() - i) % 2 == 1 ? 3 : 1;
    sum += weight * Digits.at(i).digitValue();
  }
  return QChar(u'0' + (10 - sum % 10) % 10);
}
