#pragma once
// One step of a Wizard. A page tells the wizard whether the user may leave it
// by Next; the wizard asks again whenever pageHasChanged names the page.

#include <QWidget>

namespace Kalvor {

class WizardPage : public QWidget {
  Q_OBJECT
public:
  explicit WizardPage(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~WizardPage() override;

  // True when the page holds what the next steps need; a plain page always does.
  virtual bool pageIsFinished() const;
};

} // namespace Kalvor
