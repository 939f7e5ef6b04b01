#pragma once

class TfrmMain;

// The title bar names the open design and marks it while it has unsaved changes.
void ShowDesignInTitle(TfrmMain& Window);
