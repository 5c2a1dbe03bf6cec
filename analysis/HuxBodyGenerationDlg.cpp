/*
 * Lets the user pick a seismic cube, one of its tracking datasets and a storage folder, then
 * builds a body from the tracked slices. The seismic cube has to be chosen first, since both the
 * tracking chooser and the run depend on it. A run appends all slices to one point set, publishes
 * it as the active object, and sends a fixed sequence of Tcl commands whose numbers come from the
 * widgets. Whatever is the active object after the last command is stored as the body, provided a
 * storage folder is given.
 */
#include "HuxBodyGenerationDlg.h"

#include "CreateUniqueChildname.h"
#include "DBase.h"
#include "DBaseGenericVTKDataSet.h"
#include "DBaseSeismicCube.h"
#include "DBaseVTKDataSet.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "HuxDatabase.h"
#include "HuxTrackingSliceRange.h"
#include "HuxReferenceText.h"
#include "KvHostData.h"
#include "Progress.h"
#include "Projects.h"
#include "StaticWrapper.h"
#include "TclBridge.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <vtkAppendPolyData.h>

#include <stdexcept>

namespace Kalvor {

namespace {

using GenericFolder = GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>;
using BodyObject = DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>;

// Created without a parent; the grid layout it is added to hands it to the group box, which then
// owns it.
QPushButton* browseButton(const QString& tip)
{
  auto* button = new QPushButton(QIcon(QStringLiteral(":/folderopen")), QObject::tr("Browse"));
  button->setToolTip(tip);
  return button;
}

// The range is set before the value, because a spin box clamps a value to the range in force, by
// default 0 to 99.
QSpinBox* spinBox(int minimum, int maximum, int value, const QString& tip)
{
  auto* box = new QSpinBox;
  box->setRange(minimum, maximum);
  box->setValue(value);
  box->setToolTip(tip);
  return box;
}

// The check mark is the switch of a processing step: generateBody asks for it, and Qt disables the
// widgets inside while it is off.
QGroupBox* cleaningGroup(const QString& title, bool checked)
{
  auto* group = new QGroupBox(title);
  group->setFlat(true);
  group->setCheckable(true);
  group->setChecked(checked);
  return group;
}

} // namespace

// Null is refused first, before the object is asked for its type or path. The root is recognised
// by its path, as it is not itself a generic folder.
bool genericFolderFilter(const DBaseRef<DBaseObject>& object)
{
  if (object.null())
    return false;
  if (object.is_a(GenericFolder::staticTypeName()))
    return true;
  // Generic folders hang below the project root and below each other.
  return object.path_as_string() == QLatin1String("/");
}

HuxBodyGenerationDlg::HuxBodyGenerationDlg(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), hooks(HuxDialogHooks::modal(this))
{
  setWindowTitle(tr("HUX Body Generation"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* layout = new QVBoxLayout(this);

  auto* io = new QGroupBox(tr("IO Setting"));
  auto* ioGrid = new QGridLayout(io);
  m_seismicEdit = new QLineEdit;
  m_trackingType = new QComboBox;
  // The number beside each text is what the dataset chooser receives, so translating or rewording
  // the text does not change the choice.
  m_trackingType->addItem(tr("INLINE TRACKING"), 0);
  m_trackingType->addItem(tr("CROSSLINE TRACKING"), 1);
  m_trackingType->setToolTip(tr("Set Tracking Dataset Type"));
  m_trackingEdit = new QLineEdit;
  m_storageEdit = new QLineEdit;
  m_storageEdit->setObjectName(QStringLiteral("storage"));
  QPushButton* seismicBrowse = browseButton(tr("Select seismic dataset from project"));
  QPushButton* trackingBrowse = browseButton(tr("Select tracking dataset from project"));
  QPushButton* storageBrowse = browseButton(tr("Select folder for storing output surface"));
  ioGrid->addWidget(new QLabel(tr("Seismic Dataset:")), 0, 0);
  ioGrid->addWidget(m_seismicEdit, 0, 1);
  ioGrid->addWidget(seismicBrowse, 0, 2);
  ioGrid->addWidget(new QLabel(tr("Tracking Dataset Type:")), 1, 0);
  ioGrid->addWidget(m_trackingType, 1, 1);
  ioGrid->addWidget(new QLabel(tr("Tracking Dataset:")), 2, 0);
  ioGrid->addWidget(m_trackingEdit, 2, 1);
  ioGrid->addWidget(trackingBrowse, 2, 2);
  ioGrid->addWidget(new QLabel(tr("Body Storage:")), 3, 0);
  ioGrid->addWidget(m_storageEdit, 3, 1);
  ioGrid->addWidget(storageBrowse, 3, 2);
  layout->addWidget(io);

  auto* parameters = new QGroupBox(tr("Parameters Settring"));
  auto* grid = new QGridLayout(parameters);
  m_resolution = new QComboBox;
  m_resolution->setObjectName(QStringLiteral("resolution"));
  // The order matters: the constructor ends by selecting index 2, and resolutionChanged recognises
  // the entries by these same texts.
  for (const char* text : {"Highest", "High", "Medium", "Low", "Lowest"})
    m_resolution->addItem(tr(text));
  m_resolution->setToolTip(tr("Body resolution"));
  m_x = new QLineEdit;
  m_y = new QLineEdit;
  m_z = new QLineEdit;
  m_x->setObjectName(QStringLiteral("x"));
  m_y->setObjectName(QStringLiteral("y"));
  m_z->setObjectName(QStringLiteral("z"));
  grid->addWidget(new QLabel(tr("Resolution:")), 0, 0);
  grid->addWidget(m_resolution, 0, 1);
  grid->addWidget(new QLabel(tr("X:")), 1, 0);
  grid->addWidget(m_x, 1, 1);
  grid->addWidget(new QLabel(tr("Y:")), 2, 0);
  grid->addWidget(m_y, 2, 1);
  grid->addWidget(new QLabel(tr("Z:")), 3, 0);
  grid->addWidget(m_z, 3, 1);

  m_freeClean = cleaningGroup(tr("Clean dispersive points without honoring boundary"), true);
  auto* freeGrid = new QGridLayout(m_freeClean);
  // Both cleaning groups end in the same command and differ only in the number sent. The ranges do
  // not overlap: 13 to 26 here, 1 to 12 for cleaning that honours the boundary.
  m_freeControl = spinBox(13, 26, 13, tr("Remove dispersive points in the tracking dataset without honoring boundary"));
  m_freeIterations =
      spinBox(1, 30, 5, tr("Iteration number for cleaning dispersive points without honoring boundary"));
  freeGrid->addWidget(new QLabel(tr("Dispersive Points Control:")), 0, 0);
  freeGrid->addWidget(m_freeControl, 0, 1);
  freeGrid->addWidget(new QLabel(tr("Iteration Number:")), 1, 0);
  freeGrid->addWidget(m_freeIterations, 1, 1);
  // Each group spans two grid rows, so the next ones start at rows 6, 8 and 10. A new row in
  // between means shifting all that follow.
  grid->addWidget(m_freeClean, 4, 0, 2, 2);

  m_boundaryClean = cleaningGroup(tr("Clean dispersive points honoring boundary"), false);
  auto* boundaryGrid = new QGridLayout(m_boundaryClean);
  m_boundaryControl = spinBox(1, 12, 8, tr("Remove dispersive points in the tracking dataset honoring boundary"));
  m_boundaryIterations = spinBox(1, 30, 5, tr("Iteration number for cleaning dispersive points honoring boundary"));
  boundaryGrid->addWidget(new QLabel(tr("Dispersive Points Control:")), 0, 0);
  boundaryGrid->addWidget(m_boundaryControl, 0, 1);
  boundaryGrid->addWidget(new QLabel(tr("Iteration Number:")), 1, 0);
  boundaryGrid->addWidget(m_boundaryIterations, 1, 1);
  grid->addWidget(m_boundaryClean, 6, 0, 2, 2);

  m_smooth = cleaningGroup(tr("Body smooth"), true);
  auto* smoothGrid = new QGridLayout(m_smooth);
  m_smoothIterations = spinBox(1, 30, 1, tr("Iteration number for body smooth"));
  smoothGrid->addWidget(new QLabel(tr("Iteration Number:")), 0, 0);
  smoothGrid->addWidget(m_smoothIterations, 0, 1);
  grid->addWidget(m_smooth, 8, 0, 2, 2);

  // Free text without a validator; generateBody passes it on as typed.
  m_minimumPoints = new QLineEdit(QStringLiteral("100"));
  m_minimumPoints->setObjectName(QStringLiteral("minimumPoints"));
  m_minimumPoints->setToolTip(tr("Supress body with points less than defined value"));
  grid->addWidget(new QLabel(tr("Supress Small Body:")), 10, 0);
  grid->addWidget(m_minimumPoints, 10, 1);
  layout->addWidget(parameters);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* run = new QPushButton(tr("Run"));
  auto* close = new QPushButton(tr("Close"));
  buttons->addWidget(run);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  connect(seismicBrowse, SIGNAL(clicked()), this, SLOT(seismicDatasetBrowserClicked()));
  connect(trackingBrowse, SIGNAL(clicked()), this, SLOT(trackingDatasetBrowserClicked()));
  connect(storageBrowse, SIGNAL(clicked()), this, SLOT(bodyStorageBrowserClicked()));
  connect(m_resolution, SIGNAL(currentIndexChanged(QString)), this, SLOT(resolutionChanged(QString)));
  connect(run, SIGNAL(clicked()), this, SLOT(generateBody()));
  connect(close, SIGNAL(clicked()), this, SLOT(accept()));
  // Must come after the connections. The box stands at index 0 since its first entry was added, so
  // this is a real change, and its signal fills X, Y and Z with 100.
  m_resolution->setCurrentIndex(2);
}

void HuxBodyGenerationDlg::resolutionChanged(QString)
{
  // Compares translated text with translated text, so the match holds in each language. "Lowest"
  // has no branch of its own and keeps the initial 50. A new choice overwrites values typed into
  // the three fields.
  const QString text = m_resolution->currentText();
  int value = 50;
  if (text == tr("Highest"))
    value = 300;
  else if (text == tr("High"))
    value = 200;
  else if (text == tr("Medium"))
    value = 100;
  else if (text == tr("Low"))
    value = 70;
  for (QLineEdit* edit : {m_x, m_y, m_z})
    edit->setText(QString::number(value));
}

void HuxBodyGenerationDlg::seismicDatasetBrowserClicked()
{
  if (Projects::empty()) {
    hooks.message({HuxMessage::Information, QStringLiteral("kalvor"), tr("No projects loaded")});
    return;
  }
  const HuxHostChoice choice = hooks.browseHost(HuxDialogHooks::Seismics, tr("Select seismic dataset"));
  // A cancelled dialog or a choice without a project leaves the earlier selection as it was.
  if (!choice.valid || choice.project.isEmpty())
    return;
  if (!choice.ref.is_a(DBaseSeismicCube::staticTypeName())) {
    hooks.message({HuxMessage::Warning, QStringLiteral("kalvor"),
                   tr("You did not select a seismic dataset") + QLatin1Char('\n') + tr("Selection cancelled")});
    return;
  }
  // The reference is what the run uses; the text is only for display. Both change together, after
  // the type check has passed.
  m_seismic = choice.ref;
  m_seismicEdit->setText(choice.project + QStringLiteral(" : ") + choice.ref.path_as_string());
}

void HuxBodyGenerationDlg::trackingDatasetBrowserClicked()
{
  // Tracking datasets are looked up through the seismic cube, so without one there is nothing to
  // choose from.
  if (m_seismic.null())
    return;
  QString name;
  if (hooks.chooseDataset(m_seismic, m_trackingType->currentData().toInt(), name))
    m_trackingEdit->setText(name);
}

void HuxBodyGenerationDlg::bodyStorageBrowserClicked()
{
  if (Projects::empty()) {
    hooks.message({HuxMessage::Information, tr("Body Generation"), tr("No projects loaded")});
    return;
  }
  const HuxHostChoice choice = hooks.browseHost(HuxDialogHooks::Folders, tr("Select Generic folder"));
  if (!choice.valid || choice.project.isEmpty())
    return;
  // A null reference within a valid choice stands for the project itself: the field then reads
  // "Name : " with nothing after the separator. Only this text is kept, and storeBody takes
  // project and path from it again, so the separator must stay in the form its parsers expect.
  if (choice.ref.null()) {
    m_storageEdit->setText(choice.project + QStringLiteral(" : "));
  } else if (choice.ref.is_a(GenericFolder::staticTypeName())) {
    m_storageEdit->setText(choice.project + QStringLiteral(" : ") + choice.ref.path_as_string());
  } else {
    // The storage field is not touched, so an earlier valid folder stays in use.
    hooks.message({HuxMessage::Warning, tr("Body Genereation"),
                   tr("You did not select a ") + GenericFolder::staticTypeName() + QLatin1Char('\n') +
                       tr("Selection cancelled")});
  }
}

void HuxBodyGenerationDlg::send(const QStringList& words)
{
  // Each word is one list element: typed text is never substituted.
  TclList command(tcl_interp(), words.front());
  // Starts at 1 because the first word already went into the constructor as the command name. The
  // list must hold at least that one word.
  for (int i = 1; i < words.size(); ++i)
    command.app(words[i]);
  command.eval(false);
}

void HuxBodyGenerationDlg::generateBody()
{
  huxGuarded(hooks, tr("Body Generation"), [this] {
    // Without a seismic cube or a tracking name nothing happens, and the result of the previous
    // run is kept.
    if (m_seismic.null() || m_trackingEdit->text().isEmpty())
      return;
    // Cleared before the work begins, so that a run which fails or stores nothing does not leave
    // the body of an earlier one behind.
    m_lastBody = DBaseRef<DBaseObject>();
    const QString dataset = m_trackingEdit->text();
    auto append = vtkSmartPointer<vtkAppendPolyData>::New();
    {
      // The block limits the lives of the database and the progress display to the loading; both
      // are gone before the first processing command is sent.
      HuxDatabase database(m_seismic);
      database.open(false);
      HuxTrackingSliceRange range;
      // The range also serves as the check of the typed name: a dataset that is neither kind of
      // tracking ends the run with an exception.
      if (!trackingSliceRange(database, dataset, range))
        throw std::invalid_argument(
            tr("\"%1\" is neither an inline nor a crossline tracking dataset.").arg(dataset).toStdString());
      const int first = range.first, last = range.last, step = range.step;
      GetTwoPoints();
      send({QStringLiteral("dhi"), QStringLiteral("*")});
      Progress progress(tr("Sending Data to Workspace..."), first, last);
      progress.setValue(first);
      // Both ends are loaded: 100 to 110 with step 5 reads slices 100, 105 and 110. The step has
      // to be positive for the loop to end.
      for (long id = first; id <= last; id += step) {
        progress.setValue(int(id));
        vtkSmartPointer<vtkPolyData> slice =
            database.loadVtkData(dataset, QString::number(id), QStringLiteral("SLICE_ID"));
        // Slices without data are passed over, so gaps in the tracking do not stop the run.
        if (slice)
          append->AddInputData(slice);
      }
      database.close();
    }
    // The filter runs only when it has an input. If no slice was found, an empty point set takes
    // its place, so the steps below still have an object to work on.
    if (append->GetNumberOfInputConnections(0) > 0)
      append->Update();
    vtkSmartPointer<vtkPolyData> points = append->GetNumberOfInputConnections(0) > 0
                                               ? vtkSmartPointer<vtkPolyData>(append->GetOutput())
                                               : vtkSmartPointer<vtkPolyData>::New();
    // Has to happen before TreatData and the commands: the same slot is read again at the end to
    // fetch the body.
    StaticWrapper<vtkDataSet>::activeKvObject = points;
    TreatData(QStringLiteral("cube"));
    if (intAr[KvDebugRegister] == KvDebugCode)
      Mhi(QStringLiteral("huxLines"), points, 0);
    send({QStringLiteral("ssc"), QStringLiteral("nog")});
    // The three counts go out as typed; choosing a resolution merely fills them in.
    send({QStringLiteral("cub"), QStringLiteral("count"), m_x->text(), m_y->text(), m_z->text()});
    // One command is sent per iteration: with the defaults, "cub remove 13" goes out five times.
    if (m_freeClean->isChecked())
      for (int i = 0; i < m_freeIterations->value(); ++i)
        send({QStringLiteral("cub"), QStringLiteral("remove"), m_freeControl->text()});
    // Comes second, so with both groups checked it works on what the first cleaning has left.
    if (m_boundaryClean->isChecked())
      for (int i = 0; i < m_boundaryIterations->value(); ++i)
        send({QStringLiteral("cub"), QStringLiteral("remove"), m_boundaryControl->text()});
    // Without a storage folder the run ends with the "poi map" command; no surface is saved or
    // smoothed, and m_lastBody stays null.
    if (m_storageEdit->text().isEmpty()) {
      send({QStringLiteral("poi"), QStringLiteral("map")});
      return;
    }
    send({QStringLiteral("c3d"), QStringLiteral("sav"), QStringLiteral("bsu"), QStringLiteral("eli"),
          m_minimumPoints->text()});
    send({QStringLiteral("mlo"), QStringLiteral("^c3d0")});
    // Smoothing follows the steps that make the surface and is repeated by sending the command
    // again, once by default.
    if (m_smooth->isChecked())
      for (int i = 0; i < m_smoothIterations->value(); ++i)
        send({QStringLiteral("filt"), QStringLiteral("smo")});
    send({QStringLiteral("mak"), QStringLiteral("sca")});
    // The cast gives null when the active object is not poly data, and storeBody then returns
    // without storing.
    storeBody(vtkPolyData::SafeDownCast(StaticWrapper<vtkDataSet>::activeKvObject));
  });
}

void HuxBodyGenerationDlg::storeBody(vtkPolyData* body)
{
  const QString storage = m_storageEdit->text();
  if (storage.isEmpty() || !body)
    return;
  // The field may have been typed by hand or its project closed since it was filled, so the
  // project is looked up anew.
  const ProjectHolder holder = Projects::project(projectFromReference(storage));
  if (!holder.isValid())
    return;
  const QStringList path = objectPathFromReference(storage);
  // The path is tested before a reference is taken, so a folder that no longer exists ends the
  // step without creating anything.
  if (!holder.project().object_exists(path))
    return;
  const DBaseRef<DBaseObject> folder = holder.project().get_ref(path);
  // A unique name lets repeated runs put their bodies side by side instead of clashing with an
  // earlier one.
  const QString name = create_unique_childname(folder, QStringLiteral("Hux Body"), QString(), 1);
  DBaseRef<DBaseVTKDataSet> child(folder.create_child(dbase_typename<BodyObject>(), name, QString(), true));
  child->setVtkData(body);
  folder.mark_modified();
  // Remembered only after the data has been set, so m_lastBody refers to a filled object.
  m_lastBody = child;
  // The stored body is what the user looks for in the view.
  Mhi(name, body, 0);
}

} // namespace Kalvor
