#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The standard boxes of the system: one caption and one icon per kind. The
// routines without an owner belong to the application's own window.
void InfoBox(const QString& Text);
void InfoBoxOwned(QWidget* Owner, const QString& Text);
bool QuestionBox(const QString& Text);
bool QuestionBoxOwned(QWidget* Owner, const QString& Text);
void WarningBox(const QString& Text);
void WarningBoxOwned(QWidget* Owner, const QString& Text);
void ErrorBox(const QString& Text);
void ErrorBoxOwned(QWidget* Owner, const QString& Text);
// 1 for Yes, 2 for No, 3 for every other way of closing the box.
int QuestionCancelBoxOwned(QWidget* Owner, const QString& Text);

// Shows message Id of the numbered catalogue in its kind of box. The items of
// the message are Param split at ";" when it holds one, else Items when the
// caller gives them, else Param alone. Returns 1/0 for Yes/No messages,
// 1/2/3 for Yes/No/Cancel messages and 0 for every other message and for
// numbers without a message. Throws EKXError when the message needs an item
// that the list does not have.
int ShowCatalogMessage(int Id, QWidget* Owner, const QString& Param = QString(),
                       const std::optional<QStringList>& Items = std::nullopt);

// The text of message Id as ShowCatalogMessage shows it; empty for numbers
// without a message.
QString CatalogMessageText(int Id, const QString& Param = QString());

// The first line of the data manager's field-type warnings, from Param
// "field name;type name"; empty unless Kind is 1 and Form is the data manager.
QString BuildFieldTypeMessage(int Kind, const QString& Param, const QWidget* Form);
