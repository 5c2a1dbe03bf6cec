#include "HuxSeismicAttributesInputPage.h"

#include "HuxCubeBrowse.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseTypeName.h"
#include "HuxDatasetType.h"
#include "HuxSurfaceReference.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Kalvor {

namespace {

QPushButton* browseButton()
{
  return new QPushButton(QIcon(QStringLiteral(":/folderopen")), QStringLiteral("Browse"));
}

void timeRange(const DBaseRef<DBaseObject>& ref, double range[3])
{
  if (ref.is_a(dbase_typename<DBaseSeismicCube>()))
    DBaseRef<DBaseSeismicCube>(ref)->timesliceRange(range);
  else
    DBaseRef<DBaseSeismicBrickCube>(ref)->timesliceRange(range);
}

} // namespace

HuxSeismicAttributesInputPage::HuxSeismicAttributesInputPage(QWidget* parent)
    : JobWizardInputPage(parent), hooks(HuxDialogHooks::modal(this)), m_seismic(new QLineEdit),
      m_seismicBrowse(browseButton()), m_surface(new QLineEdit), m_surfaceBrowse(browseButton()),
      m_start(new QSpinBox), m_end(new QSpinBox)
{
  auto* input = new QGroupBox(QStringLiteral("Input"));
  auto* grid = new QGridLayout(input);
  grid->addWidget(new QLabel(tr("Seismic Dataset:")), 0, 0);
  grid->addWidget(m_seismic, 0, 1);
  grid->addWidget(m_seismicBrowse, 0, 2);
  grid->addWidget(new QLabel(tr("Surface Dataset:")), 1, 0);
  grid->addWidget(m_surface, 1, 1);
  grid->addWidget(m_surfaceBrowse, 1, 2);
  auto* scan = new QGroupBox(tr("Scan Range"));
  auto* row = new QGridLayout(scan);
  row->addWidget(new QLabel(QStringLiteral("Start Time:")), 0, 0);
  row->addWidget(m_start, 0, 1);
  row->addWidget(new QLabel(QStringLiteral("End Time:")), 0, 2);
  row->addWidget(m_end, 0, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(input);
  layout->addWidget(scan);
  connect(m_seismicBrowse, &QPushButton::clicked, this, &HuxSeismicAttributesInputPage::seismicBrowserClicked);
  connect(m_surfaceBrowse, &QPushButton::clicked, this, &HuxSeismicAttributesInputPage::surfaceBrowserClicked);
}

HuxSeismicAttributesInputPage::~HuxSeismicAttributesInputPage() = default;

bool HuxSeismicAttributesInputPage::pageIsFinished() const
{
  return !m_seismic->text().isEmpty() && !m_surface->text().isEmpty();
}

void HuxSeismicAttributesInputPage::seismicBrowserClicked()
{
  huxGuarded(hooks, QStringLiteral("HUX Data Generation"), [this] {
    QString text;
    DBaseRef<DBaseObject> ref;
    if (!browseSeismicCube(hooks, QStringLiteral("Select seismic dataset"), text, ref))
      return;
    m_seismic->setText(text);
    if (ref.null())
      return;
    double range[3];
    timeRange(ref, range);
    for (QSpinBox* box : {m_start, m_end})
      box->setRange(int(range[0]), int(range[1]));
    m_start->setValue(int(range[0]));
    m_end->setValue(int(range[1]));
  });
}

void HuxSeismicAttributesInputPage::surfaceBrowserClicked()
{
  if (m_seismic->text().isEmpty())
    return;
  huxGuarded(hooks, QStringLiteral("HUX Data Generation"), [this] {
    const DBaseRef<DBaseObject> object = resolveSeismicReference(m_seismic->text());
    if (object.null() || !hooks.chooseDataset)
      return;
    QString name;
    if (hooks.chooseDataset(object, SurfaceDataset, name))
      m_surface->setText(name);
  });
}

} // namespace Kalvor
