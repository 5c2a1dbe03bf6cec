/*
 * Keeps a typed or browsed reference text and the object it names in step. Both ways of entry end
 * in the text of the seismic field: its change signal runs seismicTextChanged, which resolves the
 * text through cubeOf, stores the result in m_object, empties the tracking field and then emits
 * seismicDataChanged. Browsing therefore only has to set the text.
 */
#include "HuxSeismicChooser.h"

#include "DBase.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DataBrowser.h"
#include "core/HuxReferenceText.h"
#include "Projects.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace Kalvor {

namespace {

bool isCube(const DBaseRefIFace& ref)
{
  return ref.is_a(DBaseSeismicCube::staticTypeName()) || ref.is_a(DBaseSeismicBrickCube::staticTypeName());
}

// Gives a null reference both when the project part names no valid project and when the path leads
// to something other than a cube or bricked cube, so callers have a single failure value to test.
DBaseRef<DBaseObject> cubeOf(const QString& text)
{
  const ProjectHolder holder = Projects::project(projectFromReference(text));
  if (!holder.isValid())
    return DBaseRef<DBaseObject>();
  DBaseRef<DBaseObject> ref = holder.project().get_ref(objectPathFromReference(text));
  return isCube(ref) ? ref : DBaseRef<DBaseObject>();
}

} // namespace

HuxSeismicChooser::HuxSeismicChooser(QWidget* parent)
    : QWidget(parent), m_grid(new QGridLayout(this)), m_seismicEdit(new QLineEdit),
      m_seismicBrowse(new QPushButton(QIcon(QStringLiteral(":/folderopen")), QStringLiteral("Browse"))),
      m_datasetLabel(new QLabel(tr("Tracking Data:"))), m_datasetEdit(new QLineEdit)
{
  m_grid->addWidget(new QLabel(tr("Seismic Data:")), 0, 0);
  m_grid->addWidget(m_seismicEdit, 0, 1);
  m_grid->addWidget(m_seismicBrowse, 0, 2);
  m_grid->addWidget(m_datasetLabel, 1, 0);
  m_grid->addWidget(m_datasetEdit, 1, 1);
  connect(m_seismicEdit, &QLineEdit::textChanged, this, &HuxSeismicChooser::seismicTextChanged);
  connect(m_seismicBrowse, &QPushButton::clicked, this, &HuxSeismicChooser::seismicDatasetBrowserClicked);
  // Signal to signal: each edit of the tracking field, including the clear in seismicTextChanged,
  // is passed on as trackingDataChanged.
  connect(m_datasetEdit, &QLineEdit::textChanged, this, &HuxSeismicChooser::trackingDataChanged);
}

// Hides the row only; its text stays and trackingDataset() still returns it.
void HuxSeismicChooser::setTrackingDataVisible(bool visible)
{
  m_datasetLabel->setVisible(visible);
  m_datasetEdit->setVisible(visible);
}

QString HuxSeismicChooser::trackingDataset() const { return m_datasetEdit->text(); }

void HuxSeismicChooser::seismicDatasetBrowserClicked()
{
  if (Projects::empty()) {
    QMessageBox::information(this, tr("HUX Data Generation"), tr("No projects loaded"), QMessageBox::Ok);
    return;
  }
  DataBrowser browser(this);
  browser.setSeismicsDataFilter();
  browser.setBrowseInfo(tr("Select seismic dataset"));
  browser.browseProjects();
  if (!browser.validSelection() || browser.getProject().isEmpty())
    return;
  if (!isCube(browser.getRef())) {
    QMessageBox::warning(this, tr("Seismic Dataset Browser"),
                         tr("You did not select a proper seismic dataset\n") + tr("Selection cancelled"),
                         QMessageBox::Ok);
    return;
  }
  m_seismicEdit->setText(browser.getProject() + QStringLiteral(" : ") + browser.getRef().path_as_string());
}

void HuxSeismicChooser::seismicTextChanged(const QString& text)
{
  // The object is stored before anything is signalled, so a listener woken by the clear or by the
  // emit already reads the new one from seismicObject(). The signal goes out for every text
  // change, even when the result is null again.
  m_object = cubeOf(text);
  m_datasetEdit->clear();
  emit seismicDataChanged(m_object);
}

} // namespace Kalvor
