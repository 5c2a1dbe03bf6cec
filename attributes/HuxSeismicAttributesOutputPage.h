#pragma once
// Output page of the seismic attributes wizard: the attribute's name.

#include "JobWizardOutputPage.h"

#include <functional>

class QLabel;
class QLineEdit;

namespace Kalvor {

class HuxSeismicAttributesOutputPage : public JobWizardOutputPage {
  Q_OBJECT
public:
  explicit HuxSeismicAttributesOutputPage(QWidget* parent = nullptr);
  ~HuxSeismicAttributesOutputPage() override;

  // Trims the name in place; false for an empty name or one the surface
  // dataset cannot hold, whose reason the page shows.
  bool pageIsFinished() const override;
  QLineEdit* attributeEdit() const { return m_name; }
  QLabel* refusalLabel() const { return m_refusal; }
  // Why the chosen surface dataset cannot hold a name (its columns); set by the wizard.
  std::function<QString(const QString&)> datasetRefusal;

private:
  QLineEdit* m_name;
  QLabel* m_refusal;
};

} // namespace Kalvor
