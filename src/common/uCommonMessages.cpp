/*
 * Shows message boxes, either with a given text or with one from a numbered catalogue. The plain
 * functions fix caption, icon and buttons for their kind and end in PresentMessage; those without
 * an owner pass nullptr to their owned partner. For a catalogue message, ShowCatalogMessage looks
 * up the entry by number, gathers its items, fills the placeholders through ComposeText and picks
 * the box the entry asks for. CatalogMessageText follows the same path up to the text and shows
 * nothing. Captions and catalogue are constant, so no state is shared between calls.
 */
#include "common/uCommonMessages.h"

#include "platform/Exceptions.h"
#include "platform/MessagePresenter.h"

#include <QWidget>

#include <algorithm>
#include <array>

namespace {

const QString InformationCaption = QStringLiteral("Information");
const QString QuestionCaption = QStringLiteral("Question");
const QString WarningCaption = QStringLiteral("Warning");
const QString ErrorCaption = QStringLiteral("Error");

// ApplicationWarning is a warning that always belongs to the application's
// own window, whatever window asks for it.
enum class TCatalogBox { Information, Warning, ApplicationWarning, Error, YesNo, YesNoCancel };

// In a text, "{n}" stands for item n, "{qn}" for item n quoted, "{p}" for the
// parameter and "{qp}" for the parameter quoted.
struct TCatalogMessage {
  // Identifies the message to callers and is not its place in the table: the numbers go from 23 to
  // 25, so 24 is unknown and FindCatalogMessage has to search. Changing a number changes what the
  // callers using it show.
  int Id;
  TCatalogBox Box;
  // Ends at its null character, which is where ComposeText's view stops. The size of the table is
  // written out as 79: a new entry needs a larger number, and a number too large leaves entries at
  // the end with Id 0 and no text.
  const char16_t* Text;
};

// clang-format off
constexpr std::array<TCatalogMessage, 79> Catalog{{
    {1, TCatalogBox::YesNoCancel, u"Would you like to save the design you were working on?"},
    {2, TCatalogBox::Information, u"Cannot open connected file '{0}' due to change in location. Select data file again.\r\nLocation of original DB : {1}"},
    {3, TCatalogBox::Warning, u"Network environment is unreliable."},
    {4, TCatalogBox::Information, u"Can create up to 10 pages."},
    {5, TCatalogBox::Information, u"Complex label does not support paste all."},
    {6, TCatalogBox::YesNoCancel, u"A deleted page cannot be restored. Do you really want to delete this page?"},
    {7, TCatalogBox::Information, u"Default page cannot be deleted."},
    {8, TCatalogBox::YesNo, u"In the case of a label with contents in current page or other pages,\r\nprevious work will be overwritten.\r\nDo you really want to continue?"},
    {9, TCatalogBox::Error, u"An error has occurred when saving the design file."},
    {10, TCatalogBox::ApplicationWarning, u"Incorrect product code. Please try again."},
    {11, TCatalogBox::ApplicationWarning, u"This product code does not exist. Please try again."},
    {12, TCatalogBox::Error, u"Network environment is unreliable."},
    {13, TCatalogBox::YesNo, u"'{0}' This file already exists. Would you like to overwrite the existing file?"},
    {14, TCatalogBox::Error, u"This file is corrupt."},
    {15, TCatalogBox::Warning, u"Try again after clicking on the string object."},
    {16, TCatalogBox::Information, u"You cannot use the complex cutting line product while connected to the DB."},
    {17, TCatalogBox::YesNoCancel, u"The design file you are working on has not been saved after making changes to it.\r\nWould you like to save first?"},
    {18, TCatalogBox::YesNo, u"'{p}' The file already exists.\r\nWould you like to replace the existing file with the new file?"},
    {19, TCatalogBox::Error, u"There is no paper you are currently editing. Select a label sheet first."},
    {20, TCatalogBox::Information, u"Setting values have been changed."},
    {21, TCatalogBox::Error, u"The file has been moved or does not exist."},
    {22, TCatalogBox::YesNoCancel, u"Do you want to save the design you are currently working on?"},
    {23, TCatalogBox::Error, u"An error has occurred while downloading."},
    {25, TCatalogBox::Error, u"Password in the original file is locked or the form cannot be converted."},
    {26, TCatalogBox::YesNo, u"It is not Vanta Mark Data File. Do you want to convert?"},
    {27, TCatalogBox::Error, u"Original file and the destination file is the same. Try again"},
    {28, TCatalogBox::YesNo, u"Do you want to delete?"},
    {29, TCatalogBox::YesNo, u"Already there is the downloaded file. Again do you get?"},
    {30, TCatalogBox::Error, u"{p} file does not exist."},
    {31, TCatalogBox::Information, u"Will be saved as a copy of {qp} to protect the original file."},
    {32, TCatalogBox::Information, u"Test document has been printed. Adjust the margin with reference to the printed test document."},
    {33, TCatalogBox::YesNoCancel, u"Do you want to apply linked data onto the design screen?"},
    {34, TCatalogBox::YesNo, u"Do you want to work on only the selected area?"},
    {35, TCatalogBox::Warning, u"Data has not been linked. Please try again after selecting data creation or data open."},
    {36, TCatalogBox::Information, u"{p} File has been saved in the path."},
    {37, TCatalogBox::Error, u"Please enter group name."},
    {38, TCatalogBox::Warning, u"Group name cannot consist of numbers only."},
    {39, TCatalogBox::Error, u"Please enter name of data file to be newly created."},
    {40, TCatalogBox::YesNo, u"{q0} File already exists Would you like to continue?\r\nIf you click \"yes,\" the existing{q0}file will be overwritten."},
    {41, TCatalogBox::Warning, u"Select the group to be changed."},
    {42, TCatalogBox::Warning, u"A table cannot be added, changed or deleted in an Excel data group."},
    {43, TCatalogBox::YesNo, u"Would you like to delete the target group?"},
    {44, TCatalogBox::Warning, u"An Excel data group cannot be deleted."},
    {45, TCatalogBox::Warning, u"A field cannot be added in an Excel file."},
    {46, TCatalogBox::Warning, u"The target group does not exist."},
    {47, TCatalogBox::Information, u"Select a group."},
    {48, TCatalogBox::Information, u"The field name is already reserved in the system. Change to another name."},
    {49, TCatalogBox::Information, u"The same field name has already been added. Change to another name."},
    {50, TCatalogBox::Information, u"Select a field type."},
    {51, TCatalogBox::Information, u"Select a Group."},
    {52, TCatalogBox::Information, u"Search cannot find the item."},
    {53, TCatalogBox::Information, u"Changed a total of {p} items."},
    {54, TCatalogBox::Information, u"Select a target"},
    {55, TCatalogBox::YesNo, u"Would you like to delete the entire list of recently opened files?"},
    {56, TCatalogBox::Information, u"Compression of DB was successful."},
    {57, TCatalogBox::Information, u"An error occurred while compressing the DB."},
    {58, TCatalogBox::Information, u"Save data first for easy data creation."},
    {59, TCatalogBox::Warning, u"Data has not been linked. Please try again after selecting data creation or data open."},
    {60, TCatalogBox::YesNo, u"Do you want to apply to the currently editing design file?"},
    {61, TCatalogBox::YesNoCancel, u"Would you like to apply the adjusted image?"},
    {62, TCatalogBox::YesNo, u"Are you sure you want to remove the Number of Repeated(NUM_OF_REPEAT) field?"},
    {63, TCatalogBox::Warning, u"{0}The applicable value for the {q1} type field is {q2}.\r\nPlease re-enter."},
    {64, TCatalogBox::Warning, u"{0}The value of the {q1} field can only be entered in numbers. Please re-enter."},
    {65, TCatalogBox::Warning, u"{0}The {q1} field can only be entered and modified in the data table."},
    {66, TCatalogBox::Warning, u"{0}The {q1} type field can only be entered and modified with {q1}."},
    {67, TCatalogBox::Warning, u"The type of field name {q0} you want to work with is{q1}.\r\nThe {q1} type field cannot use the {q2} function."},
    {68, TCatalogBox::Error, u"The source and destination files are the same. Please try again."},
    {69, TCatalogBox::YesNo, u"Do you want to work with only selected data?"},
    {70, TCatalogBox::Information, u"{qp} Not Found."},
    {71, TCatalogBox::Information, u"This is not a Quorvel design file."},
    {72, TCatalogBox::YesNo, u"This design file was produced with the latest program.\r\nIf you continue, a fatal error may occur.\r\nDo you want to continue?"},
    {73, TCatalogBox::Warning, u"Please select only one string object."},
    {74, TCatalogBox::Warning, u"Only horizontal / vertical string objects are available."},
    {75, TCatalogBox::Information, u"When editing labels using multiple pages, it does not provide data functionality."},
    {76, TCatalogBox::Information, u"When editing multiple labels, it does not provide data functionality."},
    {77, TCatalogBox::Warning, u"There is no data in the current row."},
    {78, TCatalogBox::YesNo, u"Do you want to run 'AccessDatabaseEngine.exe'?"},
    {79, TCatalogBox::Information, u"Processing completed."},
    {80, TCatalogBox::YesNo, u"Would you like to initialize and apply the design you were working on?"},
}};
// clang-format on

const TCatalogMessage* FindCatalogMessage(int Id)
{
  const auto found =
      std::find_if(Catalog.begin(), Catalog.end(), [Id](const TCatalogMessage& Message) { return Message.Id == Id; });
  return found == Catalog.end() ? nullptr : &*found;
}

// Doubles quotes inside the text, so that its end stays clear: it's becomes 'it''s', and an empty
// text becomes a bare pair of quotes. Text is taken by value because replace changes it in place.
QString Quoted(QString Text)
{
  return QLatin1Char('\'') + Text.replace(QStringLiteral("'"), QStringLiteral("''")) + QLatin1Char('\'');
}

QString ItemOf(const QStringList& Items, qsizetype Index, int Id)
{
  // Stops a message that would show a hole. Message 2 reads items 0 and 1; given one item, it
  // throws 'Message 2 needs item 1, but only 1 items were given.' Surplus items are ignored.
  if (Index >= Items.size())
    throw EKXError(
        QStringLiteral("Message %1 needs item %2, but only %3 items were given.").arg(Id).arg(Index).arg(Items.size()));
  return Items.at(Index);
}

QString ResolvePlaceholder(QStringView Placeholder, const QString& Param, const QStringList& Items, int Id)
{
  const bool quoted = Placeholder.startsWith(u'q');
  const QStringView name = quoted ? Placeholder.mid(1) : Placeholder;
  // 'p' takes the whole parameter, semicolons included, even when MessageItems has split it into
  // items. Any other name is read as a number, and one that is no number would read as 0, so
  // catalogue texts must keep to the forms described at TCatalogMessage.
  const QString value = name == u"p" ? Param : ItemOf(Items, name.toInt(), Id);
  return quoted ? Quoted(value) : value;
}

// Copies the text piece by piece and puts the values in as it goes. Inserted values are not
// searched again, so a file name that itself contains '{0}' appears as it is.
QString ComposeText(const TCatalogMessage& Message, const QString& Param, const QStringList& Items)
{
  const QStringView text(Message.Text);
  QString composed;
  qsizetype position = 0;
  while (position < text.size()) {
    const qsizetype open = text.indexOf(u'{', position);
    if (open < 0) {
      composed += text.mid(position);
      break;
    }
    // Every opening brace in the catalogue has its closing one, and the loop depends on it: close
    // must lie after open for position to move forward.
    const qsizetype close = text.indexOf(u'}', open);
    composed += text.mid(position, open - position);
    // For '{p} file does not exist.' open is 0 and close is 2, so the one character between them,
    // 'p', is resolved and position goes on to 3.
    composed += ResolvePlaceholder(text.mid(open + 1, close - open - 1), Param, Items, Message.Id);
    position = close + 1;
  }
  return composed;
}

QStringList MessageItems(const QString& Param, const std::optional<QStringList>& Items)
{
  // A semicolon in Param wins over a given Items list: 'a;b' gives the items 'a' and 'b'. Empty
  // parts are kept, so 'a;' gives two items, the second empty.
  if (Param.contains(u';'))
    return Param.split(u';');
  if (Items)
    return *Items;
  // Lets '{0}' work with a plain parameter. An empty Param still gives one item, so '{0}' then
  // shows nothing instead of throwing.
  return QStringList{Param};
}

} // namespace

void InfoBox(const QString& Text)
{
  InfoBoxOwned(nullptr, Text);
}

void InfoBoxOwned(QWidget* Owner, const QString& Text)
{
  PresentMessage(Owner, InformationCaption, Text, TMessageIcon::Information, TMessageButtons::Ok);
}

bool QuestionBox(const QString& Text)
{
  return QuestionBoxOwned(nullptr, Text);
}

// Anything but Yes comes back as false, whatever way the box was closed.
bool QuestionBoxOwned(QWidget* Owner, const QString& Text)
{
  return PresentMessage(Owner, QuestionCaption, Text, TMessageIcon::Question, TMessageButtons::YesNo) ==
         TMessageAnswer::Yes;
}

void WarningBox(const QString& Text)
{
  WarningBoxOwned(nullptr, Text);
}

void WarningBoxOwned(QWidget* Owner, const QString& Text)
{
  PresentMessage(Owner, WarningCaption, Text, TMessageIcon::Warning, TMessageButtons::Ok);
}

void ErrorBox(const QString& Text)
{
  ErrorBoxOwned(nullptr, Text);
}

void ErrorBoxOwned(QWidget* Owner, const QString& Text)
{
  PresentMessage(Owner, ErrorCaption, Text, TMessageIcon::Error, TMessageButtons::Ok);
}

// Uses codes of its own: 1 for yes, 2 for no, 3 for cancel and any other answer. None of them is
// 0, so a caller that only tests for non-zero would take no and cancel for yes.
int QuestionCancelBoxOwned(QWidget* Owner, const QString& Text)
{
  switch (PresentMessage(Owner, QuestionCaption, Text, TMessageIcon::Question, TMessageButtons::YesNoCancel)) {
  case TMessageAnswer::Yes:
    return 1;
  case TMessageAnswer::No:
    return 2;
  default:
    return 3;
  }
}

QString CatalogMessageText(int Id, const QString& Param)
{
  const TCatalogMessage* message = FindCatalogMessage(Id);
  // Items come only from Param here, so a message with several needs them joined by ';'. An
  // unknown number gives an empty text, while a missing item throws as it does in
  // ShowCatalogMessage.
  return message ? ComposeText(*message, Param, MessageItems(Param, std::nullopt)) : QString();
}

// Returns 1 for yes and 0 for no from a YesNo box, 1, 2 or 3 from a YesNoCancel box, and 0 from
// boxes with only an OK button. An unknown number shows nothing and also returns 0, which a caller
// cannot tell from no.
int ShowCatalogMessage(int Id, QWidget* Owner, const QString& Param, const std::optional<QStringList>& Items)
{
  const TCatalogMessage* message = FindCatalogMessage(Id);
  if (!message)
    return 0;
  const QString text = ComposeText(*message, Param, MessageItems(Param, Items));
  switch (message->Box) {
  case TCatalogBox::Information:
    InfoBoxOwned(Owner, text);
    return 0;
  case TCatalogBox::Warning:
    WarningBoxOwned(Owner, text);
    return 0;
  // Ignores Owner, unlike the Warning case above; messages 10 and 11 are of this kind.
  case TCatalogBox::ApplicationWarning:
    WarningBox(text);
    return 0;
  case TCatalogBox::Error:
    ErrorBoxOwned(Owner, text);
    return 0;
  case TCatalogBox::YesNo:
    return QuestionBoxOwned(Owner, text) ? 1 : 0;
  case TCatalogBox::YesNoCancel:
    return QuestionCancelBoxOwned(Owner, text);
  }
  return 0;
}

// Builds an opening line about a field's type from 'name;type' in Param. 'Price;Number' gives: The
// type of field name 'Price' you are trying to work on is a(an) 'Number' type. It ends in a line
// break, so more text can follow below it.
QString BuildFieldTypeMessage(int Kind, const QString& Param, const QWidget* Form)
{
  const QStringList items = Param.contains(u';') ? Param.split(u';') : QStringList();
  // All conditions must hold, or the result is empty: a Param without a semicolon or with three
  // parts gives no text. The test goes by the form's object name, so renaming that form would
  // silently end these messages.
  if (Kind != 1 || !Form || Form->objectName() != u"frmDataManager" || items.size() != 2)
    return QString();
  return QStringLiteral("The type of field name '") + items.at(0) + QStringLiteral("'") +
         QStringLiteral(" you are trying to work on is") + QStringLiteral(" a(an) '") + items.at(1) +
         QStringLiteral("' type.") + QStringLiteral("\r\n");
}
