/*
 * Lets the user pick the seismic data for a HUX run, by a browse dialog or by a project chooser
 * button. Both ways test the object with isHuxSeismicInput, then put its reference text in one
 * line edit and hand the object itself to the attribute widget. The two have to change together,
 * or the attributes offered would belong to another dataset than the one named in the field.
 */
#include "HuxSeismicInputPage.h"

#include "HuxSeismicBrowse.h"

#include "DBase.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "EmptyDBaseCategorySeismicData.h"
#include "GenericDBaseCategoryGroup.h"
#include "ProjectInputConnector.h"
#include "Projects.h"
#include "SeismicAttributeWidget.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Kalvor {

namespace {

const QString Title = QStringLiteral("HUX Data Generation");

QString refusedText() { return QStringLiteral("You did not select a seismic dataset\n") + QStringLiteral("Selection cancelled"); }

} // namespace

// Serves as the browse dialog's filter and as the check on the chooser's signal, so both ways in
// accept the same types.
bool isHuxSeismicInput(const DBaseRefIFace& r)
{
  return r.is_a(GenericDBaseCategoryGroup<EmptyDBaseCategorySeismicData>::staticTypeName()) ||
         r.is_a(DBaseSeismicLine::staticTypeName()) || r.is_a(DBaseSeismicCube::staticTypeName()) ||
         r.is_a(DBaseSeismicBrickCube::staticTypeName());
}

HuxSeismicInputPage::HuxSeismicInputPage(QWidget* parent, Qt::WindowFlags flags)
    : JobWizardInputPage(parent, flags), hooks(HuxDialogHooks::modal(this))
{
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Seismic Dataset:"), this));
  auto* row = new QHBoxLayout;
  m_seismic = new QLineEdit(this);
  m_browse = new QPushButton(QIcon(QStringLiteral(":/folderopen")), tr("Browse"), this);
  m_browse->setToolTip(tr("Select seismic line, seismic cube or seismic category contains seismic dataset"));
  m_chooser = new QPushButton(this);
  row->addWidget(m_seismic);
  row->addWidget(m_browse);
  row->addWidget(m_chooser);
  layout->addLayout(row);
  // Starts on a null reference, since no dataset is chosen yet.
  m_attributes = new SeismicAttributeWidget(DBaseRef<DBaseObject>(), this);
  layout->addWidget(m_attributes);
  layout->addStretch();
  connect(m_browse, &QPushButton::clicked, this, &HuxSeismicInputPage::seismicBrowserClicked);
  ProjectInputConnector* connector = connect_project_input_button(
      m_chooser, m_seismic, {DBaseSeismicLine::staticTypeName(), DBaseSeismicBrickCube::staticTypeName()});
  connect(connector, &ProjectInputConnector::valueChanged, this, &HuxSeismicInputPage::seismicInputChanged);
}

HuxSeismicInputPage::~HuxSeismicInputPage() = default;

// Tests only that there is text, not that it names an existing object.
bool HuxSeismicInputPage::pageIsFinished() const { return !m_seismic->text().isEmpty(); }

void HuxSeismicInputPage::seismicBrowserClicked()
{
  huxGuarded(hooks, Title, [this] {
    QString text;
    DBaseRef<DBaseObject> ref;
    // On false, the field and the attribute widget keep their earlier dataset.
    if (!browseHostObject(hooks, Title, isHuxSeismicInput, refusedText(), text, ref))
      return;
    m_seismic->setText(text);
    m_attributes->updateRef(ref);
  });
}

void HuxSeismicInputPage::seismicInputChanged(DBaseRef<DBaseObject> r)
{
  if (!isHuxSeismicInput(r)) {
    tellUser(hooks, HuxMessage::Warning, Title, refusedText());
    return;
  }
  // A project named "North" and a path text "L1" give "North : L1", the form
  // HuxSeismicGenSettings::input expects.
  m_seismic->setText(r.dbase()->name() + QStringLiteral(" : ") + r.path_as_string());
  m_attributes->updateRef(r);
}

} // namespace Kalvor
