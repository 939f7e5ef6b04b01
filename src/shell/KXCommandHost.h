#pragma once

class QObject;
class QWidget;
class TKXDesigner;
class TKXPvLabel;
struct TMainSettings;

// What every command group asks of the window it serves: the window its
// boxes belong to and the settings. Each group's own host adds what that
// group needs, and no more.
class TKXCommandHost {
public:
  virtual ~TKXCommandHost() = default;

  virtual QWidget* Window() = 0;
  virtual TMainSettings& MainSettings() = 0;
};

// What the groups that edit the page in front ask besides: the page with its
// label strip, and the state of the commands they change.
class TKXPageEditingHost : public virtual TKXCommandHost {
public:
  // None without a page.
  virtual TKXDesigner* CurrentDesigner() const = 0;
  virtual TKXPvLabel* CurrentPrvLabel() const = 0;
  // Enables or disables a command or a control, leaving one already right alone.
  virtual void SetEnabledWhenDifferent(QObject* Control, bool Enabled) = 0;
  // The file commands follow the document.
  virtual void SetFileMenuEnabled() = 0;
};
