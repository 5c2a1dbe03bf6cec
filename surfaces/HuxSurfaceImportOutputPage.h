#pragma once
// Output page of the surface import: the name of the surface dataset, typed
// or chosen among the seismic object's surface datasets.

#include "JobWizardOutputPage.h"

#include "DBaseObject.h"
#include "DBaseRef.h"
#include "HuxDialogHooks.h"

class QLineEdit;
class QPushButton;

namespace Kalvor {

class HuxSurfaceImportOutputPage : public JobWizardOutputPage {
  Q_OBJECT
public:
  explicit HuxSurfaceImportOutputPage(QWidget* parent = nullptr);
  ~HuxSurfaceImportOutputPage() override;

  bool pageIsFinished() const override;
  QLineEdit* outputEdit() const { return m_output; }
  QPushButton* browseButton() const { return m_browse; }

  // chooseDataset runs the dataset explorer, which also takes a new name.
  HuxDialogHooks hooks;

public slots:
  void setSeismicDataset(DBaseRef<DBaseObject> ref);
  void surfaceDatasetBrowserClicked();

private:
  QLineEdit* m_output;
  QPushButton* m_browse;
  DBaseRef<DBaseObject> m_seismic;
};

} // namespace Kalvor
