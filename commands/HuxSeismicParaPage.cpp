/*
 * Builds the wizard page around a single criteria widget, which gets its defaults once, at
 * construction; pageIsFinished returns true whatever the widget holds.
 */
#include "HuxSeismicParaPage.h"

#include "HuxTrackStopCriteriaWidget.h"

#include <QVBoxLayout>

namespace Kalvor {

HuxSeismicParaPage::HuxSeismicParaPage(QWidget* parent, Qt::WindowFlags flags) : JobWizardParaPage(parent, flags)
{
  setWindowTitle(tr("Parameters settting"));
  auto* layout = new QVBoxLayout(this);
  m_criteria = new HuxTrackStopCriteriaWidget(this, {}, true);
  m_criteria->setDefaults();
  layout->addWidget(m_criteria);
  layout->addStretch();
}

HuxSeismicParaPage::~HuxSeismicParaPage() = default;

} // namespace Kalvor
