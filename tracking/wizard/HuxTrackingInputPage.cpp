/*
 * Builds the page where the seismic input and its guiding data are chosen, and fits the controls
 * to the type of the chosen object. An object from the project goes through seismicInputChanged,
 * which enables the options for its type, fills the step list for a brick and looks for guides
 * among the object's children. Guides can also be chosen by hand through selectGuide and
 * takeGuide. A pick in the 3D view arrives in the static slicePicked, which writes a reference
 * text into the shared seismic field; listeners learn of it through the field's textChanged
 * signal.
 */
#include "HuxTrackingInputPage.h"

#include "DBaseGenericVTKDataSet.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "DBaseSelectChildDialog.h"
#include "DBase.h"
#include "HuxTrackingReference.h"
#include "KvActorHandling.h"
#include "KvPicking.h"
#include "KvPropCollection.h"
#include "PickedActorHandler.h"
#include "ProjectInputConnector.h"
#include "Projects.h"
#include "SeismicAttributeWidget.h"
#include "Streamer3DGridReader.h"
#include "TclBridge.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRegExp>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>
#include <boost/make_shared.hpp>
#include <vtkActor.h>
#include <vtkPropCollection.h>
#include <vtkImageData.h>

#include <exception>

namespace Kalvor {

namespace {

using ImageObject = DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>;

// QPointer turns null by itself when the widget is deleted, so a pick that arrives after the page
// is gone finds null and not a dangling pointer.
QPointer<QLineEdit> s_seismicField;
QPointer<SeismicAttributeWidget> s_attributeChooser;

// The picking icon: a small gun sight.
const char* const PickIcon[] = {
    "20 20 2 1", ". c None", "# c #d02020",
    "........#...........", "........#...........", "......#####.........", "....##..#..##.......",
    "...#....#....#......", "...#....#....#......", "..#.....#.....#.....", "########.#########..",
    "..#.....#.....#.....", "...#....#....#......", "...#....#....#......", "....##..#..##.......",
    "......#####.........", "........#...........", "........#...........", "....................",
    "....................", "....................", "....................", "...................."};

const QString Title = QStringLiteral("HUX Seismic Tracking Generation");

// Gives the word that pickedReferenceText puts after "->", as in "->Inline120" for inline 120.
QString sliceTypeName(int type)
{
  switch (type) {
  case KvPropCollection::InlineSlice: return QStringLiteral("Inline");
  case KvPropCollection::CrosslineSlice: return QStringLiteral("Crossline");
  case KvPropCollection::TimeSlice: return QStringLiteral("Timeslice");
  default: return QString();
  }
}

bool isBrick(const DBaseRefIFace& r) { return r.is_a(DBaseSeismicBrickCube::staticTypeName()); }
bool isLine(const DBaseRefIFace& r) { return r.is_a(DBaseSeismicLine::staticTypeName()); }
bool isCube(const DBaseRefIFace& r) { return r.is_a(DBaseSeismicCube::staticTypeName()); }

// True when the guide is a bricked cube whose samples are not 32-bit floats.
bool refusedGuide(const DBaseRef<DBaseObject>& ref)
{
  // The sample check applies to bricked cubes alone; a guide of another type passes without it.
  if (!isBrick(ref))
    return false;
  const std::shared_ptr<Streamer3DGridReader> reader = DBaseRef<DBaseSeismicBrickCube>(ref)->get_brick_reader();
  // A brick without a reader is refused too, since its sample type cannot be known.
  return !reader || reader->sample_type() != Info3DGrid::SAMPLE_FLOAT;
}

// Adding the field and button to the row makes the new group their parent, although they were
// created as children of the dip steering box.
QGroupBox* guideGroup(QLineEdit* field, QPushButton* button, QWidget* parent)
{
  auto* group = new QGroupBox(parent);
  auto* row = new QHBoxLayout(group);
  row->addWidget(field);
  row->addWidget(button);
  return group;
}

} // namespace

// The order matters: the layout and the connections use widgets that buildControls creates, and
// the connector needs the chooser button and the field.
HuxTrackingInputPage::HuxTrackingInputPage(QWidget* parent, Qt::WindowFlags flags) : JobWizardInputPage(parent, flags)
{
  buildControls();
  buildLayout();
  m_connector = connect_project_input_button(
      m_chooser, m_seismic,
      {DBaseSeismicLine::staticTypeName(), DBaseSeismicCube::staticTypeName(), DBaseSeismicBrickCube::staticTypeName()});
  connect(m_connector, &ProjectInputConnector::valueChanged, this, &HuxTrackingInputPage::seismicInputChanged);
  installPicking();
  // QGroupBox::clicked comes from the user only, not from setChecked. When seismicInputChanged
  // switches the box off, it therefore has to emit guidingHasChanged itself.
  connect(m_dipSteering, &QGroupBox::clicked, this, &HuxTrackingInputPage::guidingEnabledHasChanged);
  connect(m_newLineTracker, &QCheckBox::stateChanged, this, &HuxTrackingInputPage::guidingEnabledHasChanged);
  connect(m_dipButton, &QPushButton::pressed, this, &HuxTrackingInputPage::selectGuidingDip);
  connect(m_aziButton, &QPushButton::pressed, this, &HuxTrackingInputPage::selectGuidingAzi);
}

HuxTrackingInputPage::~HuxTrackingInputPage() = default;

// Null before the first page is built and again once the page that owns the field has been
// deleted.
QLineEdit* HuxTrackingInputPage::seismicField() { return s_seismicField; }

SeismicAttributeWidget* HuxTrackingInputPage::attributeChooser() { return s_attributeChooser; }

void HuxTrackingInputPage::buildControls()
{
  m_seismic = new QLineEdit(this);
  // Read-only for the user, so the text comes from code: the project chooser or a pick. The wizard
  // later resolves it back to an object, which depends on its exact form.
  m_seismic->setReadOnly(true);
  // A newer page takes over the shared pointers; from then on picks go to its field.
  s_seismicField = m_seismic;
  m_attributes = new SeismicAttributeWidget(DBaseRef<DBaseObject>(), this);
  s_attributeChooser = m_attributes;

  m_chooser = new QPushButton(this);
  m_select = new QPushButton(QIcon(QStringLiteral(":/projectlocator")), QStringLiteral("Select"), this);
  m_select->setToolTip(QStringLiteral("Select seismic slice in graphics window"));
  m_dipSteering = new QGroupBox(QStringLiteral("Dip Steering"), this);
  m_dipSteering->setCheckable(true);
  m_dipSteering->setChecked(false);
  // Stays off until seismicInputChanged sees a brick or a line.
  m_dipSteering->setEnabled(false);
  m_dipSteering->setToolTip(QStringLiteral("Gradient tracking with gradient calculated from InlTimeDip and CrlTimeDip cubes."));
  m_dipField = new QLineEdit(m_dipSteering);
  m_dipField->setReadOnly(true);
  m_dipButton = new QPushButton(QStringLiteral("..."), m_dipSteering);
  m_aziField = new QLineEdit(m_dipSteering);
  m_aziField->setReadOnly(true);
  m_aziButton = new QPushButton(QStringLiteral("..."), m_dipSteering);
  m_dipGroup = guideGroup(m_dipField, m_dipButton, m_dipSteering);
  m_aziGroup = guideGroup(m_aziField, m_aziButton, m_dipSteering);
  m_newLineTracker = new QCheckBox(QStringLiteral("Use new 2D line tracking method"), this);
  m_newLineTracker->setEnabled(false);
  m_newLineTracker->setToolTip(QStringLiteral(
      "NB! Only the Track Criteria 'Snap mode' and 'Deletion' and the Stop Critera 'dT' and 'Look ahead' are "
      "supported. Tips: use high look ahead values. For example 15."));
  m_step = new QComboBox(this);
  m_step->setEnabled(false);
}

void HuxTrackingInputPage::buildLayout()
{
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Seismic Dataset:"), this));
  auto* row = new QHBoxLayout;
  row->addWidget(m_seismic);
  row->addWidget(m_chooser);
  row->addWidget(m_select);
  layout->addLayout(row);
  layout->addWidget(m_attributes);
  layout->addWidget(new QLabel(tr("Step:"), this));
  layout->addWidget(m_step);
  auto* guides = new QHBoxLayout(m_dipSteering);
  guides->addWidget(m_dipGroup);
  guides->addWidget(m_aziGroup);
  layout->addWidget(m_dipSteering);
  layout->addWidget(m_newLineTracker);
  layout->addStretch(1);
}

// Connects the button to the pick handler through an action. The action is a child of the button
// and is deleted with it; a click on the button is passed on as the action's triggered signal. The
// callback is a static method, so the handler is given no pointer to this page.
void HuxTrackingInputPage::installPicking()
{
  auto* action = new QAction(m_select);
  connect(m_select, &QPushButton::clicked, action, &QAction::triggered);
  auto handler = boost::make_shared<PickedActorHandler>(QIcon(QPixmap(PickIcon)), QCursor(Qt::CrossCursor),
                                                        &HuxTrackingInputPage::slicePicked, QStringList());
  install_handler(handler, QStringLiteral("Select seismic line"), action);
}

// The factor stored with the current entry, from 1 to 16. While the list is still empty,
// currentData is an invalid QVariant and the result is 0.
int HuxTrackingInputPage::extraStep() const { return m_step->currentData(Qt::UserRole).toInt(); }

bool HuxTrackingInputPage::pageIsFinished() const
{
  if (m_seismic->text().isEmpty())
    return false;
  // Dip steering and the new line tracker both need a dip guide, so the page stays unfinished
  // without one. The second guide is not part of this check; for a line, findGuides does not look
  // for one.
  if ((m_dipSteering->isChecked() || m_newLineTracker->isChecked()) && m_dipGuide.null())
    return false;
  return true;
}

// Brings the whole page in line with a newly chosen object: field text, attributes, enabled
// options, step list and guides, in that order.
void HuxTrackingInputPage::seismicInputChanged(DBaseRef<DBaseObject> r)
{
  // setText emits textChanged at once, so the wizard's inputSeismicChanged runs here, while the
  // guides are still those of the previous object. The signal at the end makes the wizard look
  // again with the new ones.
  m_seismic->setText(objectReferenceText(r));
  m_attributes->updateRef(r);
  const bool brick = isBrick(r);
  const bool line = isLine(r);
  m_dipSteering->setEnabled(brick || line);
  // A plain cube cannot be dip steered. Left checked, the box would make pageIsFinished wait for a
  // dip guide.
  if (!brick && !line)
    m_dipSteering->setChecked(false);
  m_newLineTracker->setEnabled(line);
  // An unchecked QGroupBox keeps its children disabled; enabling this one at that time would make
  // it usable inside a box that is off.
  if (m_dipSteering->isChecked())
    m_aziGroup->setEnabled(brick);
  m_step->setEnabled(brick);
  if (brick)
    fillStepCombo(r);
  // The old guides belong to the previous object. They must go before findGuides, which leaves a
  // field and its guide untouched when no fitting child exists.
  m_dipField->clear();
  m_aziField->clear();
  m_dipGuide.reset();
  m_aziGuide.reset();
  findGuides(r, brick, line);
  emit guidingHasChanged();
}

// Offers the line steps of the brick multiplied by 1, 2, 4, 8 and 16. With il[2] = 1 and xl[2] = 2
// the entries read "1x2", "2x4", "4x8", "8x16" and "16x32". The data of an entry is the factor,
// not the resulting step, and extraStep returns that factor.
void HuxTrackingInputPage::fillStepCombo(const DBaseRef<DBaseObject>& brick)
{
  int il[3];
  int xl[3];
  DBaseRef<DBaseSeismicBrickCube> cube(brick);
  cube->inlineRange(il);
  cube->crosslineRange(xl);
  m_step->clear();
  for (int factor : {1, 2, 4, 8, 16})
    m_step->addItem(QStringLiteral("%1x%2").arg(il[2] * factor).arg(xl[2] * factor), factor);
  m_step->setCurrentIndex(0);
}

// Proposes guides by fixed child names. A child is taken only if it exists and has the expected
// type; otherwise the guide stays null and can be chosen by hand. A plain cube matches neither
// branch and gets no proposal.
void HuxTrackingInputPage::findGuides(const DBaseRef<DBaseObject>& r, bool brick, bool line)
{
  const auto take = [&r](const QString& name, const QString& type, QLineEdit* field, DBaseRef<DBaseObject>& guide) {
    if (!r.child_exists(name))
      return;
    DBaseRef<DBaseObject> child = r.child(name);
    if (!child.is_a(type))
      return;
    guide = child;
    field->setText(objectReferenceText(child));
  };
  if (brick) {
    m_dipGroup->setTitle(QStringLiteral("InlDip"));
    m_aziGroup->setTitle(QStringLiteral("CrlDip"));
    take(QStringLiteral("InlDip"), DBaseSeismicBrickCube::staticTypeName(), m_dipField, m_dipGuide);
    take(QStringLiteral("CrlDip"), DBaseSeismicBrickCube::staticTypeName(), m_aziField, m_aziGuide);
  } else if (line) {
    m_dipGroup->setTitle(QStringLiteral("Dip"));
    // A line has a single guide, so the second group loses its title.
    m_aziGroup->setTitle(QString());
    take(QStringLiteral("Dip"), ImageObject::staticTypeName(), m_dipField, m_dipGuide);
  }
}

void HuxTrackingInputPage::guidingEnabledHasChanged() { emit guidingHasChanged(); }

void HuxTrackingInputPage::selectGuidingDip() { selectGuide(true); }

void HuxTrackingInputPage::selectGuidingAzi() { selectGuide(false); }

// Lets the user choose a guide among the children of the current object. If the field resolves to
// no object, no dialog opens; if the dialog is cancelled or nothing is selected, the present guide
// is kept.
void HuxTrackingInputPage::selectGuide(bool dip)
{
  const HuxTrackingReference ref = resolveTrackingReference(m_seismic->text());
  if (ref.object.null())
    return;
  DBaseSelectChildDialog dialog(this);
  dialog.setContents(ref.object);
  if (dip)
    dialog.proxyModel()->setFilterKeyColumn(1);
  // The same types that findGuides accepts: bricks guide a brick, image data guides the rest.
  const QString type = isBrick(ref.object) ? DBaseSeismicBrickCube::staticTypeName() : ImageObject::staticTypeName();
  dialog.proxyModel()->setFilterRegExp(QRegExp(format_dbase_typename(type), Qt::CaseSensitive, QRegExp::RegExp));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedObjects().isEmpty())
    return;
  // With several objects selected, the last one is used.
  if (dip)
    guidingDipChanged(dialog.selectedObjects().last());
  else
    guidingAziChanged(dialog.selectedObjects().last());
}

void HuxTrackingInputPage::guidingDipChanged(DBaseRef<DBaseObject> ref) { takeGuide(ref, true); }

void HuxTrackingInputPage::guidingAziChanged(DBaseRef<DBaseObject> ref) { takeGuide(ref, false); }

// Checks a guide chosen by hand, then stores it with its text or drops the present one. Field and
// guide change together, so the text shown matches the guide used.
void HuxTrackingInputPage::takeGuide(const DBaseRef<DBaseObject>& ref, bool dip)
{
  QLineEdit* field = dip ? m_dipField : m_aziField;
  DBaseRef<DBaseObject>& guide = dip ? m_dipGuide : m_aziGuide;
  // Starts as refused, so a cube whose reader throws is treated like one with the wrong sample
  // type.
  bool refused = true;
  try {
    refused = refusedGuide(ref);
  } catch (const std::exception& e) {
    qWarning() << "Guiding cube not readable:" << e.what();
  }
  if (refused) {
    QMessageBox::warning(nullptr, Title,
                         QStringLiteral("Only works for 32 bit Seismic!\nPlease export as SEG-Y and reimport as 32 bit."),
                         QMessageBox::Ok);
    field->clear();
    // A refused cube must not guide the run under an emptied field.
    guide.reset();
    // Needed on this path too: with steering on, losing the dip guide makes the page unfinished.
    emit guidingHasChanged();
    return;
  }
  field->setText(objectReferenceText(ref));
  guide = ref;
  emit guidingHasChanged();
}

QString HuxTrackingInputPage::pickedReferenceText(vtkActor* actor)
{
  if (!actor)
    return QString();
  // SafeDownCast gives null when the actor's collection is of another kind; such a pick is
  // refused.
  auto* collection = KvPropCollection::SafeDownCast(find_actor_collection(actor, true));
  if (!collection)
    return QString();
  const DBaseRef<DBaseObject>& object = collection->ref();
  const bool cube = isCube(object) || isBrick(object);
  if (!cube && !isLine(object))
    return QString();
  // A line gives "project : path". A cube also gets the slice, so inline 120 ends in
  // "->Inline120"; a cube that shows no slice is refused below.
  QString text = projectName(object.dbase()) + QStringLiteral(" : ") + object.path_as_string();
  if (cube) {
    if (!collection->showsSlice()) {
      qDebug() << "Only inline and crossline slices can be selected";
      return QString();
    }
    text += QStringLiteral("->") + sliceTypeName(collection->sliceType()) + QString::number(collection->sliceNumber());
  }
  return text;
}

// Called for a pick in the 3D view. A refused or failed pick leaves the text empty and so clears
// the field, which makes the input page unfinished.
void HuxTrackingInputPage::slicePicked(vtkRenderWindow*, vtkRenderer*, vtkActor* actor, double*)
{
  QString text;
  try {
    text = pickedReferenceText(actor);
    if (!text.isEmpty()) {
      tcl_eval(QStringLiteral("pab off"));
      // The picked section stays pickable for the next choice.
      actor->PickableOn();
    }
  } catch (const std::exception& e) {
    qWarning() << "Pick not taken:" << e.what();
    // The text may already be set when tcl_eval throws, so it is emptied to count as no pick.
    text.clear();
  }
  if (s_seismicField)
    s_seismicField->setText(text);
}

} // namespace Kalvor
