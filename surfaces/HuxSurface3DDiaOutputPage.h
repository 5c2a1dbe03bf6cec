#pragma once
// Output page of the surface generation wizards: the name of the surface
// dataset to write. Finished when the name is not empty.

#include "JobWizardOutputPage.h"

#include "DBaseRef.h"
#include "HuxDialogHooks.h"

class QLineEdit;

namespace Kalvor {

class HuxSurface3DDiaOutputPage : public JobWizardOutputPage {
  Q_OBJECT
public:
  explicit HuxSurface3DDiaOutputPage(QWidget* parent = nullptr);
  ~HuxSurface3DDiaOutputPage() override;

  bool pageIsFinished() const override;

  QLineEdit* outputField() const { return m_output; }
  void setSeismic(const DBaseRef<DBaseObject>& seismic) { m_seismic = seismic; }
  const DBaseRef<DBaseObject>& seismic() const { return m_seismic; }

  // The dataset explorer and the message boxes.
  HuxDialogHooks hooks;

public slots:
  void surfaceBrowserClicked();

private:
  QLineEdit* m_output = nullptr;
  DBaseRef<DBaseObject> m_seismic;
};

} // namespace Kalvor
