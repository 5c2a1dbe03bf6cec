#pragma once
// Output page of the seismic attributes wizard: the attribute's name.

#include "JobWizardOutputPage.h"

class QLineEdit;

namespace Kalvor {

class HuxSeismicAttributesOutputPage : public JobWizardOutputPage {
  Q_OBJECT
public:
  explicit HuxSeismicAttributesOutputPage(QWidget* parent = nullptr);
  ~HuxSeismicAttributesOutputPage() override;

  // Trims the name in place; false for an empty or a reserved name.
  bool pageIsFinished() const override;
  QLineEdit* attributeEdit() const { return m_name; }

private:
  QLineEdit* m_name;
};

} // namespace Kalvor
