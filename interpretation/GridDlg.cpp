/*
 * Lets the user choose a gridding method and its settings, and turns scattered points into a
 * regular grid. The change slots store the chosen objects; run then calls grid inside huxGuarded,
 * and grid signals bad input by throwing. It collects the points, lays the nodes over their
 * bounding box, lets one of three methods fill a flat array with x varying fastest, and copies
 * that array into a GridData. The result becomes a new child of the input's parent, created only
 * after the gridding has succeeded.
 */
#include "GridDlg.h"

#include "CreateUniqueChildname.h"
#include "DBaseNullRefException.h"
#include "DBaseGenericVTKDataSet.h"
#include "GridData.h"
#include "HuxVtkDownCast.h"
#include "LocalGridding.h"
#include "LocalOrigo.h"
#include "MBA.h"
#include "SplineGridding.h"
#include "UndefinedValue.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStructuredPoints.h>

#include <limits>
#include <memory>
#include <stdexcept>

namespace Kalvor {

namespace {

using PolyObject = DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>;
using ImageObject = DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>;
using PointsObject = DBaseGenericVTKDataSet<vtkStructuredPoints, ImageObject>;

QSpinBox* spin(int low, int high, int value, const char* name)
{
  auto* box = new QSpinBox;
  // The range has to come before the value: a new QSpinBox spans 0 to 99, so a value of 100 set
  // first would be cut to 99.
  box->setRange(low, high);
  box->setValue(value);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QLineEdit* number(const QString& text, const char* name)
{
  auto* edit = new QLineEdit(text);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

double toDouble(const QLineEdit* edit, const QString& what)
{
  bool ok = false;
  const double value = edit->text().toDouble(&ok);
  if (!ok)
    throw std::invalid_argument(QStringLiteral("%1 is not a number: \"%2\"").arg(what, edit->text()).toStdString());
  return value;
}

// Qt stacks override cursors, so each one set must be restored once; the destructor does that even
// when gridding throws.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

GridDlg::GridDlg(QWidget* parent) : QDialog(parent)
{
  setWindowTitle(tr("Grid points"));
  hooks = HuxDialogHooks::modal(this);
  columns = spin(1, 10000, 100, "columns");
  rows = spin(1, 10000, 100, "rows");
  method = new QComboBox;
  method->setObjectName("method");
  // The position in this list is the method's number: it selects the page in methodPages and the
  // branch in grid(), so all three must keep the same order.
  method->addItems({tr("Local gridding"), tr("Spline gridding"), tr("Multilevel B-spline")});
  methodPages = new QStackedWidget;

  auto* local = new QWidget;
  auto* localForm = new QFormLayout(local);
  localOption = new QComboBox;
  localOption->setObjectName("localOption");
  // The index, not the text, is passed on as the first gridding setting, so reordering these
  // entries changes what they select.
  localOption->addItems({tr("Inverse distance"), tr("Local plane")});
  localMinPoints = spin(1, 1000, 3, "localMinPoints");
  localMaxPoints = spin(1, 10000, 12, "localMaxPoints");
  localRadius = spin(1, 10000, 8, "localRadius");
  localMaxRadius = spin(1, 10000, 40, "localMaxRadius");
  localPower = number("2", "localPower");
  localPasses = spin(0, 100, 0, "localPasses");
  localExtrapolate = new QCheckBox(tr("Extrapolate"));
  localExtrapolate->setObjectName("localExtrapolate");
  localHalfWidth = spin(1, 100, 1, "localHalfWidth");
  localForm->addRow(tr("Method"), localOption);
  localForm->addRow(tr("Minimum points"), localMinPoints);
  localForm->addRow(tr("Maximum points"), localMaxPoints);
  localForm->addRow(tr("Search radius (nodes)"), localRadius);
  localForm->addRow(tr("Largest radius (nodes)"), localMaxRadius);
  localForm->addRow(tr("Distance power"), localPower);
  localForm->addRow(tr("Smoothing passes"), localPasses);
  localForm->addRow(QString(), localExtrapolate);
  localForm->addRow(tr("Smoothing half-width"), localHalfWidth);

  auto* spline = new QWidget;
  auto* splineForm = new QFormLayout(spline);
  splineOption = new QComboBox;
  splineOption->setObjectName("splineOption");
  splineOption->addItems({tr("Thin plate"), tr("Cubic")});
  splineSmoothing = number("0", "splineSmoothing");
  splineForm->addRow(tr("Kernel"), splineOption);
  splineForm->addRow(tr("Smoothing"), splineSmoothing);

  auto* mba = new QWidget;
  auto* mbaForm = new QFormLayout(mba);
  mbaTolerance = number("0.001", "mbaTolerance");
  mbaLevels = spin(1, 14, 9, "mbaLevels");
  mbaForm->addRow(tr("Tolerance"), mbaTolerance);
  mbaForm->addRow(tr("Levels"), mbaLevels);

  methodPages->addWidget(local);
  methodPages->addWidget(spline);
  methodPages->addWidget(mba);
  timing = new QCheckBox(tr("Show time"));
  timing->setObjectName("timing");

  auto* form = new QFormLayout;
  form->addRow(tr("Columns"), columns);
  form->addRow(tr("Rows"), rows);
  form->addRow(tr("Method"), method);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  // ActionRole leaves the dialog open after a run, so that other settings can be tried.
  QPushButton* runButton = buttons->addButton(tr("Run"), QDialogButtonBox::ActionRole);
  runButton->setObjectName("run");
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(methodPages);
  layout->addWidget(timing);
  layout->addWidget(buttons);
  connect(method, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &GridDlg::mainMethodChanged);
  connect(runButton, &QPushButton::clicked, this, &GridDlg::run);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void GridDlg::inputChanged(DBaseRef<DBaseObject> ref)
{
  // If the conversion to PolyObject throws, the assignment does not happen and the earlier input
  // stays in place.
  huxGuarded(hooks, tr("Grid points"), [&] { input = DBaseRef<PolyObject>(ref); });
}

void GridDlg::boundaryChanged(DBaseRef<DBaseObject> ref)
{
  huxGuarded(hooks, tr("Grid points"), [&] { boundary = DBaseRef<PolyObject>(ref); });
}

void GridDlg::faultsChanged(DBaseRef<DBaseObject> ref)
{
  huxGuarded(hooks, tr("Grid points"), [&] { faults = DBaseRef<PolyObject>(ref); });
}

void GridDlg::mainMethodChanged(int i) { methodPages->setCurrentIndex(i); }

QPolygonF* GridDlg::getBoundaryPolygon()
{
  if (boundary.null())
    return nullptr;
  vtkPolyData* poly = vtkDownCast<vtkPolyData>(DBaseRef<PolyObject>(boundary)->getVtkData());
  // A boundary object without points gives an empty polygon, not null, and such a polygon contains
  // no node. The points are taken in stored order, and their z is dropped.
  auto* polygon = new QPolygonF;
  if (poly && poly->GetPoints())
    for (vtkIdType k = 0; k < poly->GetNumberOfPoints(); ++k) {
      double p[3];
      poly->GetPoint(k, p);
      polygon->append(QPointF(p[0], p[1]));
    }
  return polygon;
}

void GridDlg::run()
{
  huxGuarded(hooks, tr("Grid points"), [this] { grid(); });
}

void GridDlg::grid()
{
  if (input.null())
    throw std::invalid_argument("Choose the points to grid first.");
  // One node along an axis leaves no spacing to divide by.
  if (columns->value() < 2 || rows->value() < 2)
    throw std::invalid_argument("Gridding needs at least two columns and two rows.");
  QElapsedTimer clock;
  clock.start();
  WaitCursor wait;

  vtkPolyData* poly = vtkDownCast<vtkPolyData>(DBaseRef<PolyObject>(input)->getVtkData());
  if (!poly || poly->GetNumberOfPoints() == 0)
    throw std::invalid_argument(QStringLiteral("%1 holds no points to grid.").arg(input.name()).toStdString());
  // Without a local origo the shift stays zero and the stored x and y are used as they are.
  double origo[3] = {0, 0, 0};
  if (hasLocalOrigo(poly))
    getLocalOrigo(poly, origo);
  std::vector<GriddingPoint> points;
  // The limits start inverted, so that the first point replaces all four.
  double minX = std::numeric_limits<double>::max(), minY = minX, maxX = -minX, maxY = -minX;
  for (vtkIdType k = 0; k < poly->GetNumberOfPoints(); ++k) {
    double p[3];
    poly->GetPoint(k, p);
    points.push_back({p[0] + origo[0], p[1] + origo[1], p[2]});
    minX = std::min(minX, points.back().x);
    maxX = std::max(maxX, points.back().x);
    minY = std::min(minY, points.back().y);
    maxY = std::max(maxY, points.back().y);
  }
  int nx = columns->value(), ny = rows->value();
  // n nodes span n - 1 intervals: 100 columns over a width of 990 give dx = 10.
  double dx = (maxX - minX) / (nx - 1), dy = (maxY - minY) / (ny - 1);
  // Points sharing one x or one y give a spacing of zero; the negated comparison also refuses NaN.
  if (!(dx > 0.0) || !(dy > 0.0))
    throw std::invalid_argument("The points lie on one line along x or y: there is no area to grid.");
  const int kind = method->currentIndex();
  // These two methods get one extra ring of nodes around the points. Because dx and dy are already
  // fixed, the spacing stays the same: 100 columns become 102, and the node that was at index 0
  // moves to index 1.
  if (kind == 0 || kind == 1) {
    minX -= dx;
    minY -= dy;
    nx += 2;
    ny += 2;
  }
  GridData data(minX, minY, dx, dy, nx, ny, 0.0, 10);
  data.setAllValues(tilim());
  // Nodes that a method does not write keep the undefined value.
  std::vector<double> values(static_cast<size_t>(nx) * ny, tilim());
  std::unique_ptr<QPolygonF> polygon(getBoundaryPolygon());
  // Without a polygon every node counts as inside. The corner is captured by reference and already
  // includes the extra ring, so i and j match the indices of values.
  auto inside = [&](int i, int j) {
    return !polygon || polygon->containsPoint(QPointF(minX + i * dx, minY + j * dy), Qt::OddEvenFill);
  };

  if (kind == 0) {
    // The settings are passed by position, so a new one must not be slipped in between the others.
    // The checkbox travels as 1 or 0.
    GriddingSettings settings{{double(localOption->currentIndex()), double(localMinPoints->value()),
                               double(localMaxPoints->value()), double(localRadius->value()),
                               double(localMaxRadius->value()), toDouble(localPower, tr("The distance power")),
                               double(localPasses->value()), localExtrapolate->isChecked() ? 1.0 : 0.0,
                               double(localHalfWidth->value())}};
    // The mask uses the same index as values, i + j * nx: with nx = 102, node (1, 1) is element
    // 103. Without a polygon a null pointer is passed in its place.
    std::vector<unsigned char> mask;
    if (polygon) {
      mask.resize(values.size());
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
          mask[static_cast<size_t>(i) + static_cast<size_t>(j) * nx] = inside(i, j) ? 1 : 0;
    }
    LocalGridding::grid(points, minX, minY, dx, dy, nx, ny, settings, polygon ? mask.data() : nullptr, values);
  } else if (kind == 1) {
    GriddingSettings settings{{double(splineOption->currentIndex()), toDouble(splineSmoothing, tr("The smoothing"))}};
    SplineGridding::grid(points, minX, minY, dx, dy, nx, ny, settings, nullptr, values);
  } else {
    MBA::SurfaceInterpolator mba;
    const int levels = mba.build(points, 1, 1, toDouble(mbaTolerance, tr("The tolerance")), mbaLevels->value());
    qDebug() << QStringLiteral("MBA: levels=%1").arg(levels);
#pragma omp parallel for schedule(static)
    // Each node is written by one thread only, so values needs no lock. The threads share mba and
    // the polygon, so mba.z must remain callable from several threads at once. Nodes outside the
    // polygon are set to undefined without evaluating the surface.
    for (int i = 0; i < nx; ++i)
      for (int j = 0; j < ny; ++j)
        values[static_cast<size_t>(i) + static_cast<size_t>(j) * nx] =
          inside(i, j) ? mba.z(minX + i * dx, minY + j * dy) : tilim();
  }
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i)
      data.setValue(i, j, values[static_cast<size_t>(i) + static_cast<size_t>(j) * nx]);

  // Nothing has been stored up to here, so a setting that is not a number or a failed gridding
  // leaves no empty child behind.
  const DBaseRef<DBaseObject> parent = input.parent();
  const QString name = create_unique_childname(parent, input.name() + QStringLiteral("_Gridded"));
  DBaseRef<PointsObject> child = parent.create_child(dbase_typename<PointsObject>(), name);
  if (child.null())
    throw DBaseNullRefException();
  child->setVtkData(data.getVtkStructuredPoints());

  // The time runs from just after the first input checks and includes storing the result.
  if (timing->isChecked()) {
    HuxMessage message;
    message.title = tr("Grid points");
    message.text = QStringLiteral("run: %1 ms spent").arg(clock.elapsed());
    hooks.message(message);
  }
  QApplication::beep();
}

} // namespace Kalvor
