#include "HuxSurfaceImportOutputPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Kalvor {

HuxSurfaceImportOutputPage::HuxSurfaceImportOutputPage(QWidget* parent)
    : JobWizardOutputPage(parent), m_output(new QLineEdit)
{
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("Imported Surface Storage:")));
  row->addWidget(m_output);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addStretch();
}

HuxSurfaceImportOutputPage::~HuxSurfaceImportOutputPage() { m_seismic.reset(); }

bool HuxSurfaceImportOutputPage::pageIsFinished() const { return !m_output->text().isEmpty(); }

void HuxSurfaceImportOutputPage::setSeismicDataset(DBaseRef<DBaseObject> ref) { m_seismic = ref; }

} // namespace Kalvor
