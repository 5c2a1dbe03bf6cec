/*
 * Lets the user name the two inputs of the import: a seismic object through the embedded chooser,
 * and a folder typed or picked in a project browser. The page counts as finished once both are
 * given; whether a typed folder exists is found out by the job.
 */
#include "HuxSurfaceImportInputPage.h"

#include "DataBrowser.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "HuxDataBrowser.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace Kalvor {

HuxSurfaceImportInputPage::HuxSurfaceImportInputPage(QWidget* parent)
    : JobWizardInputPage(parent), m_chooser(new HuxDataBrowser), m_interpretation(new QLineEdit),
      m_browse(new QPushButton(QIcon(QStringLiteral(":/folderopen")), QStringLiteral("Browse")))
{
  m_chooser->objectKind = 0;
  m_chooser->setTrackingTypeVisible(false);
  m_chooser->setTrackingDataVisible(false);
  // The folder row goes into the chooser's own grid, so its columns line up with the rows above.
  // That layout must be a QGridLayout; rowCount gives the first row below those in use.
  auto* grid = qobject_cast<QGridLayout*>(m_chooser->layout());
  const int row = grid->rowCount();
  grid->addWidget(new QLabel(tr("Interpretation:  ")), row, 0);
  grid->addWidget(m_interpretation, row, 1);
  grid->addWidget(m_browse, row, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_chooser);
  connect(m_browse, &QPushButton::clicked, this, &HuxSurfaceImportInputPage::interpretationBrowserClicked);
}

HuxSurfaceImportInputPage::~HuxSurfaceImportInputPage() = default;

bool HuxSurfaceImportInputPage::pageIsFinished() const
{
  return !m_chooser->object().null() && !m_interpretation->text().isEmpty();
}

void HuxSurfaceImportInputPage::interpretationBrowserClicked()
{
  DataBrowser browser(this);
  browser.setBrowseInfo(tr("Select interpretation dataset"));
  browser.setVTKDataFilter();
  browser.browseProjects();
  if (!browser.validSelection() || browser.getProject().isEmpty())
    return;
  // The type tested here is the one the job demands of the folder, so a wrong pick is refused
  // before a run. Another selection leaves the edit as it was. The text joins project and path
  // with " : ", the form the job later splits again.
  const DBaseRef<DBaseObject> ref = browser.getRef();
  if (ref.is_a(GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>::staticTypeName())) {
    m_interpretation->setText(browser.getProject() + QStringLiteral(" : ") + ref.path_as_string());
    return;
  }
  QMessageBox::warning(this, tr("Interpretation Browser"),
                       tr("You did not select a proper folder contains interpretation data.\n") +
                           tr("Selection cancelled"),
                       QMessageBox::Ok);
}

} // namespace Kalvor
