#pragma once

#include <QString>

#include <initializer_list>

class QAbstractButton;
class QMetaObject;
class QWidget;

// Finds the controls of a window by the captions a user reads on the screen,
// as the manual names them in bold: only what is shown counts, never the
// names the code gives the controls.

// Text as a user reads it: without the mnemonic's "&", the colon after a
// label and the spaces round it.
QString ShownCaption(const QString& Text);

// The shown button of Window whose caption is Caption, or null.
QAbstractButton* ButtonCaptioned(QWidget& Window, const QString& Caption);

// Whether Window has a control, tab, command or frame captioned Caption,
// shown now or on a page the user can turn to.
bool HasCaption(QWidget& Window, const QString& Caption);

// Shows the page captioned Caption of a tabbed control of Window, as a click
// on its tab does; false when no tab has the caption.
bool ShowTabCaptioned(QWidget& Window, const QString& Caption);

// The shown control of one of the kinds Kinds that the caption Caption names:
// the buddy of a label, the control inside a frame with that title, else the
// nearest one right of or under the label, radio button or check box that
// reads Caption. Null when none does.
QWidget* ControlCaptioned(QWidget& Window, const QString& Caption, std::initializer_list<const QMetaObject*> Kinds);
