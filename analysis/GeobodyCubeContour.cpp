/*
 * Lets the user choose a brick cube and a value, and turns them into a stored surface. Choosing a
 * cube unlocks the value field and the pencil, and a change of the value's text unlocks Run. The
 * pencil borrows the shared KvCursor for one pick, whose point stays in m_point for the
 * connectivity filter. A run contours the cube into a point locator and a triangle list, builds
 * the surface from both and only then adds to the project.
 */
#include "GeobodyCubeContour.h"

#include "CreateUniqueChildname.h"
#include "CubeCoord.h"
#include "DBase.h"
#include "DBaseGenericVTKDataSet.h"
#include "DBaseSeismicBrickCube.h"
#include "DoubleLineEdit.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "GeobodyContour.h"
#include "GeobodyDialogRows.h"
#include "KvCursor.h"
#include "MainWindow.h"
#include "ProjectInputConnector.h"
#include "RandomBrickReader.h"
#include "Progress.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vtkMergePoints.h>
#include <vtkPolyData.h>

#include <limits>

namespace Kalvor {

namespace {

const QString kTitle = QStringLiteral("Geobody Cube Contour");
// Marks m_point as not picked yet. A double holds the largest float exactly, so comparing with ==
// is reliable.
constexpr double kNone = std::numeric_limits<float>::max();

void warn(const HuxDialogHooks& hooks, const QString& text) { geobodyTell(hooks, HuxMessage::Warning, kTitle, text); }

QCheckBox* optionRow(QGridLayout* grid, int row, const QString& text, bool on)
{
  auto* box = new QCheckBox(text);
  box->setChecked(on);
  grid->addWidget(box, row, 0);
  grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), row, 1);
  return box;
}

} // namespace

GeobodyCubeContour::GeobodyCubeContour()
    : QDialog(MainWindow::instance()), hooks(HuxDialogHooks::modal(this)),
      m_point{kNone, kNone, kNone}, m_field(new QLineEdit),
      m_value(new DoubleLineEdit(0.0, std::numeric_limits<float>::max(), 1)), m_pencil(new QPushButton),
      m_run(new QPushButton(tr("Run")))
{
  setWindowTitle(kTitle);
  auto* layout = new QVBoxLayout(this);
  auto* input = new QGridLayout;
  auto* browse = new QPushButton(tr("..."));
  // Without focus the field takes no typing; its cube comes through the browse button.
  m_field->setFocusPolicy(Qt::NoFocus);
  input->addWidget(new QLabel(tr("Brick Cube:")), 0, 0);
  input->addWidget(m_field, 0, 1);
  input->addWidget(browse, 0, 2);
  input->addWidget(new QLabel(tr("Value:")), 1, 0);
  input->addWidget(m_value, 1, 1);
  m_pencil->setIcon(QIcon(QStringLiteral(":/pencil")));
  m_pencil->setCheckable(true);
  m_pencil->setToolTip(tr("When this button is pressed down you can read the value from the Cube by clicking left "
                          "mouse button and pressing y."));
  input->addWidget(m_pencil, 1, 2);
  layout->addLayout(input);
  auto* options = new QGridLayout;
  m_volume = optionRow(options, 0, tr("Calculate volume"), false);
  m_connectivity = optionRow(options, 1, tr("Connectivity filter"), false);
  m_connectivity->setToolTip(tr("Filter out contours that are not connected to the point selected by the pen."));
  m_decimate = optionRow(options, 2, tr("Decimate"), true);
  m_decimate->setToolTip(tr("Reduce the number of triangles in the triangle mesh, forming a good approximation to "
                            "the original geometry."));
  layout->addLayout(options);
  layout->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
  layout->addLayout(geobodyRunCloseRow(this, m_run));
  // Disabled until there is data for them: inputChanged opens the first two, valueChanged opens
  // Run. The signals are connected after this, so building the dialog cannot enable Run.
  m_value->setEnabled(false);
  m_pencil->setEnabled(false);
  m_run->setEnabled(false);

  m_chooser = connect_project_input_button(browse, m_field, {DBaseSeismicBrickCube::staticTypeName()});
  connect(m_chooser, &ProjectInputConnector::valueChanged, this, &GeobodyCubeContour::inputChanged);
  connect(m_run, &QPushButton::pressed, this, &GeobodyCubeContour::run);
  connect(m_pencil, &QPushButton::pressed, this, &GeobodyCubeContour::selectValuePressed);
  connect(m_value, &QLineEdit::textChanged, this, &GeobodyCubeContour::valueChanged);
}

void GeobodyCubeContour::show() { QDialog::show(); }

void GeobodyCubeContour::inputChanged(DBaseRef<DBaseObject> ref)
{
  huxGuarded(hooks, kTitle, [&] {
    DBaseRef<DBaseSeismicBrickCube> cube(ref); // refuses another kind
    // Reached only when the typed reference above could be built, so a refused object leaves the
    // earlier input in place.
    m_input = ref;
    m_value->setEnabled(true);
    m_pencil->setEnabled(true);
  });
}

void GeobodyCubeContour::valueChanged(QString) { m_run->setEnabled(true); }

void GeobodyCubeContour::selectValuePressed()
{
  // The connection lasts until a pick arrives, so the pencil can be pressed again before that; the
  // unique connection keeps one pick from being handled twice.
  connect(&KvCursor::instance(), &KvCursor::cursorPointSignal, this, &GeobodyCubeContour::pointClicked,
          Qt::UniqueConnection);
  KvCursor::instance().listen(this, windowTitle(), tr("y reads the cube's value at the mouse"));
  m_value->setEnabled(false);
  m_pencil->setChecked(true);
}

void GeobodyCubeContour::pointClicked(double x, double y, double z)
{
  // KvCursor is shared, so its signal can arrive while another listener holds it; that pick is not
  // for this dialog.
  if (!KvCursor::instance().listensTo(this))
    return;
  KvCursor::instance().release(this);
  m_point[0] = x;
  m_point[1] = y;
  m_point[2] = z;
  disconnect(&KvCursor::instance(), &KvCursor::cursorPointSignal, this, &GeobodyCubeContour::pointClicked);
  // Restored before the cube is read, so a point outside the cube or an undefined one still leaves
  // the field editable and the pencil up.
  m_value->setEnabled(true);
  m_pencil->setChecked(false);
  huxGuarded(hooks, kTitle, [&] {
    DBaseRef<DBaseSeismicBrickCube> cube(m_input);
    int inl[3], crl[3];
    double t[3];
    cube->inlineRange(inl);
    cube->crosslineRange(crl);
    cube->timesliceRange(t);
    // The nearest line before snapping: a snapped line is always inside.
    const int nearIl = cube->inL(x, y, false), nearXl = cube->crL(x, y, false);
    if (nearIl < inl[0] || nearIl > inl[1] || nearXl < crl[0] || nearXl > crl[1] || z < t[0] || z > t[1]) {
      warn(hooks, QStringLiteral("You clicked outside the Brick Cube"));
      return;
    }
    const int il = cube->inL(x, y, true), xl = cube->crL(x, y, true);
    RandomBrickReader reader(cube->get_brick_reader(), inl, crl, t);
    const float value = reader.get_voxel(CubeCoord(il, xl, z));
    // The largest float stands for an undefined voxel and must not reach the field as a contour
    // value.
    if (value != std::numeric_limits<float>::max())
      m_value->setValue(value);
    else
      warn(hooks, QStringLiteral("You clicked an undefined point"));
  });
}

void GeobodyCubeContour::run()
{
  // Checked before the wait cursor is set, so this return has no cursor to restore.
  if (m_connectivity->isChecked() && m_point[0] == kNone) {
    warn(hooks, QStringLiteral("When using Connectivity filter; you must use the pencil button to set a point."));
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  huxGuarded(hooks, kTitle, [&] {
    const float value = static_cast<float>(m_value->value());
    vtkSmartPointer<vtkMergePoints> locator = geobodyContourLocator(m_input);
    std::vector<int> triangles;
    double volume = 0.0;
    std::unique_ptr<Progress> progress;
    // The volume is summed during contouring, before the connectivity filter and decimation, so
    // neither option changes it. A null pointer is passed when it isn't wanted.
    const bool complete = contourBrickCube(
        m_input, value, locator, triangles, m_volume->isChecked() ? &volume : nullptr, [&progress](int row, int rows) {
          // Created on the first call, because the number of rows is known only then. Returning
          // false on cancel stops the contouring.
          if (!progress)
            progress = std::make_unique<Progress>(kTitle, 0, rows);
          if (progress->wasCanceled())
            return false;
          progress->setValue(row);
          return true;
        });
    // Takes the progress display down before the surface is built. The return below leaves only
    // the lambda, so the cursor is still restored after a cancel.
    progress.reset();
    if (!complete)
      return;
    GeobodyContourOptions options;
    options.connectivity = m_connectivity->isChecked();
    std::copy(m_point, m_point + 3, options.closestPoint);
    options.decimate = m_decimate->isChecked();
    const vtkSmartPointer<vtkPolyData> surface = geobodyContourSurface(locator, triangles, options);

    const DBaseRef<DBaseObject> root = m_input.dbase()->root();
    // Created only once the surface exists, so a cancelled run leaves no empty folder behind.
    const DBaseRef<DBaseObject> folder =
        root.create_child(GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>::staticTypeName(),
                          create_unique_childname(root, QStringLiteral("Geobody"), QString(), 1), QString(), true);
    DBaseRef<DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>> contour(
        folder.create_child(DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>::staticTypeName(),
                            create_unique_childname(folder, QStringLiteral("Contour"), QString(), 1), QString(), true));
    contour->setVtkData(surface);
    // Set after the data is stored, so lastContour() never hands out a contour whose surface is
    // still to come.
    m_last = contour;
    if (m_volume->isChecked()) {
      // Three significant digits: 1234567 is shown as 1.23e+06.
      geobodyTell(hooks, HuxMessage::Information, kTitle, QStringLiteral("Volume: %1").arg(volume, 0, 'g', 3));
    }
  });
  QApplication::restoreOverrideCursor();
}

} // namespace Kalvor
