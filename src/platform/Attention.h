#pragma once

#include <functional>

class QWidget;

// Asks the window manager to draw the user's eye to Window (its urgency), for
// a window that cannot come to the desktop or the front the user is on.
void AskForAttention(QWidget& Window);

// Who takes the requests: the window manager, unless Next is set; returns
// the one set before.
using TAttentionTaker = std::function<void(QWidget& Window)>;
TAttentionTaker SetAttentionTaker(TAttentionTaker Next);
