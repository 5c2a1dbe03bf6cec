/*
 * Takes the name of the output dataset, typed or picked in a modal explorer. The picking goes
 * through a replaceable hook, so the slot itself does not depend on the explorer dialog.
 */
#include "HuxSurfaceImportOutputPage.h"

#include "HuxDatabaseExplorer.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Kalvor {

HuxSurfaceImportOutputPage::HuxSurfaceImportOutputPage(QWidget* parent)
    : JobWizardOutputPage(parent), m_output(new QLineEdit),
      m_browse(new QPushButton(QIcon(QStringLiteral(":/folderopen")), QStringLiteral("Browse")))
{
  hooks = HuxDialogHooks::modal(this);
  // The object and wanted type must be set before populate. name is written only on acceptance, so
  // a cancelled dialog leaves the caller's string alone.
  hooks.chooseDataset = [](const DBaseRef<DBaseObject>& object, int type, QString& name) {
    HuxDatabaseExplorer explorer;
    explorer.object = object;
    explorer.wantedType = type;
    explorer.populate();
    if (explorer.exec() != QDialog::Accepted)
      return false;
    name = explorer.datasetName;
    return true;
  };
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("Imported Surface Storage:")));
  row->addWidget(m_output);
  row->addWidget(m_browse);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addStretch();
  connect(m_browse, &QPushButton::clicked, this, &HuxSurfaceImportOutputPage::surfaceDatasetBrowserClicked);
}

HuxSurfaceImportOutputPage::~HuxSurfaceImportOutputPage() { m_seismic.reset(); }

// Any text will do here; a clash with an existing name is found by the job.
bool HuxSurfaceImportOutputPage::pageIsFinished() const { return !m_output->text().isEmpty(); }

void HuxSurfaceImportOutputPage::setSeismicDataset(DBaseRef<DBaseObject> ref) { m_seismic = ref; }

// Does nothing until a seismic object is set. Setting the text emits textChanged, through which
// the wizard learns of the new name.
void HuxSurfaceImportOutputPage::surfaceDatasetBrowserClicked()
{
  if (m_seismic.null())
    return;
  huxGuarded(hooks, tr("HUX Surface Import"), [this] {
    QString name;
    if (hooks.chooseDataset(m_seismic, 5, name))
      m_output->setText(name);
  });
}

} // namespace Kalvor
