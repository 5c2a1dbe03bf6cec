#pragma once
// Parameter page of the seismic attributes wizard: the attribute type and the
// settings page of that type (none for amplitude anomaly). The surface
// display embeds it too and reads the current type and page.

#include "HuxAttributeJobSettings.h"
#include "HuxSeismicAttributeType.h"

#include "DBaseRef.h"
#include "JobWizardParaPage.h"

#include <QList>

class QComboBox;
class QStackedWidget;

namespace Kalvor {

class HuxAttributePageExternalCube;
class HuxAttributePageFacies;
class HuxAttributePageRMS;
class HuxAttributePageUserDefined;

class HuxSeismicAttributesParaPage : public JobWizardParaPage {
  Q_OBJECT
public:
  explicit HuxSeismicAttributesParaPage(QWidget* parent = nullptr);
  ~HuxSeismicAttributesParaPage() override;

  bool pageIsFinished() const override;

  QComboBox* attributeTypeBox() const { return m_type; }
  HuxSeismicAttributeType attributeType() const;
  // The page the stacked widget shows; null when it shows none.
  QWidget* currentAttributePage() const;
  HuxAttributePageRMS* rmsPage() const;
  HuxAttributePageFacies* faciesPage() const;
  HuxAttributePageUserDefined* userDefinedPage() const;
  HuxAttributePageExternalCube* externalCubePage() const;
  // The type and the current page's settings, as a run takes them.
  void fillSettings(HuxAttributeJobSettings& settings) const;

  DBaseRef<DBaseObject> seismic;

signals:
  void externalCubeChanged(QString text);

public slots:
  void attributeTypeActivated(int index);
  void currentAttributeChanged(int index);

private:
  QComboBox* m_type;
  QStackedWidget* m_stack;
  QList<QWidget*> m_pages; // index = attribute type
};

} // namespace Kalvor
