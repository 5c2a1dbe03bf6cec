#include "HuxSeismicAttributesParaPage.h"

#include "HuxAttributePageExternalCube.h"
#include "HuxAttributePageFacies.h"
#include "HuxAttributePageRMS.h"
#include "HuxAttributePageUserDefined.h"
#include "HuxCubeBrowse.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Kalvor {

HuxSeismicAttributesParaPage::HuxSeismicAttributesParaPage(QWidget* parent)
    : JobWizardParaPage(parent), m_type(new QComboBox), m_stack(new QStackedWidget)
{
  const char* names[] = {"RMS", "Facies", "AmplitudeAnomaly", "UserDefined", "ExternalCube"};
  for (int i = 0; i < 5; ++i)
    m_type->addItem(tr(names[i]), i);
  m_type->setEditable(false);
  m_type->setCurrentIndex(0);
  auto* external = new HuxAttributePageExternalCube;
  m_pages = {new HuxAttributePageRMS, new HuxAttributePageFacies, new QWidget, new HuxAttributePageUserDefined,
             external};
  for (QWidget* page : m_pages)
    m_stack->addWidget(page);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("Attribute Type:")));
  row->addWidget(m_type);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(m_stack);
  layout->addStretch();
  connect(m_type, QOverload<int>::of(&QComboBox::activated), this,
          &HuxSeismicAttributesParaPage::attributeTypeActivated);
  connect(m_stack, &QStackedWidget::currentChanged, this, &HuxSeismicAttributesParaPage::currentAttributeChanged);
  connect(external, &HuxAttributePageExternalCube::externalCubeChanged, this,
          &HuxSeismicAttributesParaPage::externalCubeChanged);
}

HuxSeismicAttributesParaPage::~HuxSeismicAttributesParaPage()
{
  m_pages.clear();
  seismic.reset();
}

HuxSeismicAttributeType HuxSeismicAttributesParaPage::attributeType() const
{
  return static_cast<HuxSeismicAttributeType>(m_type->currentData().toInt());
}

QWidget* HuxSeismicAttributesParaPage::currentAttributePage() const { return m_stack->currentWidget(); }

HuxAttributePageRMS* HuxSeismicAttributesParaPage::rmsPage() const
{
  return static_cast<HuxAttributePageRMS*>(m_pages[0]);
}

HuxAttributePageFacies* HuxSeismicAttributesParaPage::faciesPage() const
{
  return static_cast<HuxAttributePageFacies*>(m_pages[1]);
}

HuxAttributePageUserDefined* HuxSeismicAttributesParaPage::userDefinedPage() const
{
  return static_cast<HuxAttributePageUserDefined*>(m_pages[3]);
}

HuxAttributePageExternalCube* HuxSeismicAttributesParaPage::externalCubePage() const
{
  return static_cast<HuxAttributePageExternalCube*>(m_pages[4]);
}

void HuxSeismicAttributesParaPage::fillSettings(HuxAttributeJobSettings& s) const
{
  s.attributeType = attributeType();
  QWidget* page = currentAttributePage();
  if (auto* rms = qobject_cast<HuxAttributePageRMS*>(page)) {
    s.windowTop = rms->windowTop();
    s.windowBottom = rms->windowBottom();
    s.externalCube = rms->externalCubeEdit()->text();
  } else if (auto* facies = qobject_cast<HuxAttributePageFacies*>(page)) {
    s.windowTop = facies->topBox()->value();
    s.windowBottom = facies->bottomBox()->value();
    s.trackingDataset = facies->trackingDatasetEdit()->text();
    s.trackingSource = facies->trackingSourceBox()->currentText();
  } else if (auto* external = qobject_cast<HuxAttributePageExternalCube*>(page)) {
    s.externalCube = external->externalCubeEdit()->text();
  } else if (page == userDefinedPage()) {
    s.userFunction = userDefinedPage()->functionEdit()->text();
  }
}

bool HuxSeismicAttributesParaPage::pageIsFinished() const
{
  if (attributeType() != HuxSeismicAttributeType::ExternalCube)
    return true;
  const QString text = externalCubePage()->externalCubeEdit()->text();
  return !text.isEmpty() && referencedObjectExists(text);
}

void HuxSeismicAttributesParaPage::attributeTypeActivated(int index) { m_stack->setCurrentWidget(m_pages.value(index)); }

void HuxSeismicAttributesParaPage::currentAttributeChanged(int index)
{
  if (!seismic.null() && m_type->itemData(index).toInt() == int(HuxSeismicAttributeType::Facies))
    if (auto* facies = qobject_cast<HuxAttributePageFacies*>(m_stack->widget(index)))
      facies->seismic = seismic;
}

} // namespace Kalvor
