#pragma once

class TfrmMain;

// The whole main window, status bar included, fits the 1600 x 1000 screen a
// user has, with the window's title bar: it asks for no more height than that
// leaves, and on a real display its status bar lies on the screen.
void ExpectFitsTheScreen(const TfrmMain& Window);
