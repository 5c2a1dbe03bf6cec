#pragma once
// Facies settings: the tracking source, the time window around each surface
// point and, optionally, another inline tracking dataset than the surface
// dataset's own. The page learns the seismic object when it is shown.

#include "DBaseRef.h"
#include "HuxDialogHooks.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace Kalvor {

class HuxAttributePageFacies : public QWidget {
  Q_OBJECT
public:
  explicit HuxAttributePageFacies(QWidget* parent = nullptr);
  ~HuxAttributePageFacies() override;

  QComboBox* trackingSourceBox() const { return m_source; }
  QSpinBox* topBox() const { return m_top; }
  QSpinBox* bottomBox() const { return m_bottom; }
  QLineEdit* trackingDatasetEdit() const { return m_dataset; }
  QPushButton* trackingDatasetButton() const { return m_browse; }

  DBaseRef<DBaseObject> seismic;
  HuxDialogHooks hooks;

public slots:
  void inlineTrackingDatasetBrowserClicked();

private:
  QComboBox* m_source;
  QSpinBox* m_top;
  QSpinBox* m_bottom;
  QLineEdit* m_dataset;
  QPushButton* m_browse;
};

} // namespace Kalvor
