#pragma once
// The output page of the HUX seismic generation: the seismic folder that
// gets the results, the Z multiplication, the reflector width, the amplitude
// option and what to do with an existing HUX cube.

#include "HuxDialogHooks.h"
#include "HuxSeismicGenSettings.h"

#include "DBaseRef.h"
#include "JobWizardOutputPage.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace Kalvor {

class HuxSeismicOutputPage : public JobWizardOutputPage {
  Q_OBJECT
public:
  explicit HuxSeismicOutputPage(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~HuxSeismicOutputPage() override;

  bool pageIsFinished() const override;
  QLineEdit* folderField() const { return m_folder; }
  QSpinBox* zMultiplication() const { return m_zMultiplication; }
  QSpinBox* reflectorWidth() const { return m_reflectorWidth; }
  QCheckBox* amplitudes() const { return m_amplitudes; }
  QButtonGroup* existingCubeAction() const { return m_action; }
  HuxDialogHooks hooks;

public slots:
  void seismicBrowserClicked();
  void seismicStorageInputChanged(DBaseRef<DBaseObject> r);

private:
  QLineEdit* m_folder = nullptr;
  QSpinBox* m_zMultiplication = nullptr;
  QSpinBox* m_reflectorWidth = nullptr;
  QCheckBox* m_amplitudes = nullptr;
  QButtonGroup* m_action = nullptr;
};

} // namespace Kalvor
