#pragma once

#include <QString>

#include <optional>

class QWidget;

// The online content browser in its sample-design mode, as the main window
// asks it for a design on the current stock.
class TKXSampleDesignBrowser {
public:
  virtual ~TKXSampleDesignBrowser() = default;
  // Shows the browser modally; the path of the design the user picked and
  // the browser downloaded, or none when the user cancelled.
  virtual std::optional<QString> ChooseDesign(QWidget* Owner, const QString& Caption, const QString& TypeName,
                                              const QString& LabelName) = 0;
};

// The content service's sample designs, through the online content browser.
class TKXOnlineSampleDesigns : public TKXSampleDesignBrowser {
public:
  std::optional<QString> ChooseDesign(QWidget* Owner, const QString& Caption, const QString& TypeName,
                                      const QString& LabelName) override;
};
