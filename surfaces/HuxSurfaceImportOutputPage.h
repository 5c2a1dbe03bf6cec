#pragma once
// Output page of the surface import: the name of the surface dataset.

#include "JobWizardOutputPage.h"

#include "DBaseObject.h"
#include "DBaseRef.h"

class QLineEdit;

namespace Kalvor {

class HuxSurfaceImportOutputPage : public JobWizardOutputPage {
  Q_OBJECT
public:
  explicit HuxSurfaceImportOutputPage(QWidget* parent = nullptr);
  ~HuxSurfaceImportOutputPage() override;

  bool pageIsFinished() const override;
  QLineEdit* outputEdit() const { return m_output; }

public slots:
  void setSeismicDataset(DBaseRef<DBaseObject> ref);

private:
  QLineEdit* m_output;
  DBaseRef<DBaseObject> m_seismic;
};

} // namespace Kalvor
