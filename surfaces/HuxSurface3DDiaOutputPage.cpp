/*
 * Takes the name of the surface dataset to write, typed or picked from the datasets of the seismic
 * object given to setSeismic. The page counts as finished on the text alone, so a name that was
 * never browsed for is accepted.
 */
#include "HuxSurface3DDiaOutputPage.h"

#include "HuxDatasetType.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Kalvor {

HuxSurface3DDiaOutputPage::HuxSurface3DDiaOutputPage(QWidget* parent) : JobWizardOutputPage(parent)
{
  hooks = HuxDialogHooks::modal(this);
  m_output = new QLineEdit(this);
  auto* browse = new QPushButton(QIcon(QStringLiteral(":/folderopen")), QStringLiteral("Browse"), this);
  connect(browse, &QPushButton::clicked, this, &HuxSurface3DDiaOutputPage::surfaceBrowserClicked);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("Surface Storage:"), this));
  row->addWidget(m_output);
  row->addWidget(browse);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addStretch();
}

HuxSurface3DDiaOutputPage::~HuxSurface3DDiaOutputPage() = default;

bool HuxSurface3DDiaOutputPage::pageIsFinished() const { return !m_output->text().isEmpty(); }

// Without a seismic object there is nothing to list, so the click does nothing. If the chooser is
// declined, the name already in the field stays.
void HuxSurface3DDiaOutputPage::surfaceBrowserClicked()
{
  huxGuarded(hooks, QStringLiteral("HUX Data Generation"), [this] {
    if (m_seismic.isNull())
      return;
    QString name;
    if (hooks.chooseDataset(m_seismic, SurfaceDataset, name))
      m_output->setText(name);
  });
}

} // namespace Kalvor
