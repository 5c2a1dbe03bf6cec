/*
 * Lays out the merge parameters in three groups and converts the per-mille limit for small
 * surfaces into a number of points. The conversion takes the line steps of the current seismic
 * object from huxLineSteps, which the grow page also uses, and multiplies them by the spin box
 * value; the label beside the box shows the result. The groups are built first and the change
 * signal is connected afterwards, so setting the initial values does not run the slot.
 */
#include "HuxSurface3DDiaParaPage.h"

#include "DoubleLineEdit.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace Kalvor {

namespace {

// The range has to be set before the value: a new QSpinBox allows 0 to 99, and an initial value
// such as 500 would be cut to 99.
QSpinBox* spinBox(QWidget* parent, int low, int high, int value, const QString& suffix, const QString& tip)
{
  auto* box = new QSpinBox(parent);
  box->setRange(low, high);
  box->setValue(value);
  box->setSuffix(suffix);
  if (!tip.isEmpty())
    box->setToolTip(tip);
  return box;
}

} // namespace

// Returns false, with both outputs untouched, for an object that is neither a cube nor a bricked
// cube. The two branches differ only in the type the reference is converted to before the ranges
// are read.
bool huxLineSteps(const DBaseRef<DBaseObject>& seismic, int& inlineSteps, int& crosslineSteps)
{
  int il[3], xl[3];
  if (seismic.is_a(DBaseSeismicCube::staticTypeName())) {
    const DBaseRef<DBaseSeismicCube> cube(seismic);
    cube->inlineRange(il);
    cube->crosslineRange(xl);
  } else if (seismic.is_a(DBaseSeismicBrickCube::staticTypeName())) {
    const DBaseRef<DBaseSeismicBrickCube> cube(seismic);
    cube->inlineRange(il);
    cube->crosslineRange(xl);
  } else {
    return false;
  }
  // Counts the steps between the two ends, not the lines: a range of 100 to 500 in steps of 4
  // gives 100, although it holds 101 lines. A step of zero or less is taken as 1, which also
  // avoids a division by zero.
  inlineSteps = (il[1] - il[0]) / std::max(1, il[2]);
  crosslineSteps = (xl[1] - xl[0]) / std::max(1, xl[2]);
  return true;
}

HuxSurface3DDiaParaPage::HuxSurface3DDiaParaPage(QWidget* parent) : JobWizardParaPage(parent)
{
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(buildGeneralGroup());
  layout->addWidget(buildGenerationGroup());
  layout->addWidget(buildBrickGroup());
  connect(m_deleteSmall, qOverload<int>(&QSpinBox::valueChanged), this,
          &HuxSurface3DDiaParaPage::deleteSmallSurfaceChanged);
}

HuxSurface3DDiaParaPage::~HuxSurface3DDiaParaPage() = default;

QWidget* HuxSurface3DDiaParaPage::buildGeneralGroup()
{
  auto* group = new QGroupBox(this);
  auto* grid = new QGridLayout(group);
  grid->setColumnStretch(0, 1);
  m_maxSurfaces = new QLineEdit(QStringLiteral("20"), group);
  // The validator limits what can be typed, but the text may be empty or incomplete while the user
  // edits, and text set from code is not checked. Readers of this field must allow for that.
  m_maxSurfaces->setValidator(new QIntValidator(1, 10000, m_maxSurfaces));
  m_maxSurfaces->setToolTip(QStringLiteral("Maximum number of surfaces per snap mode."));
  m_deleteSmall = spinBox(group, 1, 1000, 500, QStringLiteral(" per-mille"),
                          QStringLiteral("Set minimum allowable surface points in per-mille."));
  m_deleteSmallLabel = new QLabel(group);
  grid->addWidget(new QLabel(tr("Maximimum number of surfaces:"), group), 0, 0);
  grid->addWidget(m_maxSurfaces, 0, 1);
  grid->addWidget(m_deleteSmallLabel, 1, 0);
  grid->addWidget(m_deleteSmall, 1, 1);
  return group;
}

QWidget* HuxSurface3DDiaParaPage::buildGenerationGroup()
{
  auto* group = new QGroupBox(tr("Surface generation"), this);
  auto* grid = new QGridLayout(group);
  grid->setColumnStretch(0, 1);
  const QString connections = QStringLiteral(" connections");
  m_minConnectionsPoint = spinBox(group, 1, 8, 3, connections,
                                  QStringLiteral("Set minimum allowable connections for a surface point."));
  m_minConnectionsHorizon = spinBox(group, 1, 10, 2, connections,
                                    QStringLiteral("Set minimum allowable connections between two surface horizons."));
  m_iterations = spinBox(group, 1, 3, 2, QStringLiteral(" iterations"),
                         QStringLiteral("Set number of iterations for each surface.\n") +
                             QStringLiteral("Surface quality (and computation time) increases with increasing "
                                            "number of iterations."));
  grid->addWidget(new QLabel(tr("Minimum connections for point:"), group), 0, 0);
  grid->addWidget(m_minConnectionsPoint, 0, 1);
  grid->addWidget(new QLabel(tr("Minimum connections for horizon:"), group), 1, 0);
  grid->addWidget(m_minConnectionsHorizon, 1, 1);
  grid->addWidget(new QLabel(tr("Iterations per surface:"), group), 2, 0);
  grid->addWidget(m_iterations, 2, 1);

  m_mergeTemporary = new QGroupBox(tr("Merge temporary surfaces"), group);
  m_mergeTemporary->setFlat(true);
  // A checkable group box disables its children while it is unchecked, so the dT field, as a child
  // of this group, can be edited only when merging is switched on.
  m_mergeTemporary->setCheckable(true);
  m_mergeTemporary->setChecked(false);
  m_mergeTemporary->setToolTip(QStringLiteral("Merge temporary directional surfaces.\n") +
                               QStringLiteral("Coinciding surfaces will always be merged.\n") +
                               QStringLiteral("This is for disjunctive surfaces."));
  m_deltaT = new DoubleLineEdit(0.5, 100.0, 2, m_mergeTemporary);
  m_deltaT->setValue(2.0);
  m_deltaT->setToolTip(QStringLiteral("Use dT as a temporary surface merge criterium.\n") +
                       QStringLiteral("dT is the time difference between existing- and possible surface point.\n") +
                       QStringLiteral("Enter maximum allowable dT (ms)."));
  auto* row = new QHBoxLayout(m_mergeTemporary);
  row->addWidget(new QLabel(tr("dT - time difference:"), m_mergeTemporary));
  row->addWidget(m_deltaT);
  grid->addWidget(m_mergeTemporary, 3, 0, 1, 2);

  m_storeTemporary = new QCheckBox(tr("Store temporary surfaces"), group);
  m_storeTemporary->setToolTip(QStringLiteral("Store temporary directional surfaces as they exist before merge.\n") +
                               QStringLiteral("Useful in QA and debugging."));
  grid->addWidget(m_storeTemporary, 4, 0, 1, 2);
  return group;
}

QWidget* HuxSurface3DDiaParaPage::buildBrickGroup()
{
  m_brickMerge = new QGroupBox(tr("Surface brick merge"), this);
  auto* grid = new QGridLayout(m_brickMerge);
  m_ignoreSmallBrick = spinBox(m_brickMerge, 0, 90, 5, QStringLiteral(" %"),
                               QStringLiteral("Ignore brick surfaces with less than % of maximum number of surface "
                                              "points."));
  m_minMatching = spinBox(m_brickMerge, 1, 100, 10, QString(),
                          QStringLiteral("Minimum num of match between points for surface merging."));
  m_maxMissMatch = spinBox(m_brickMerge, 0, 50, 0, QString(),
                           QStringLiteral("Maximum num of miss-match between points for surface merging.."));
  m_storeTemporaryBrick = new QCheckBox(tr("Store temporary brick surfaces"), m_brickMerge);
  grid->addWidget(new QLabel(tr("Ignore brick surfs with < points :"), m_brickMerge), 0, 0);
  grid->addWidget(m_ignoreSmallBrick, 0, 1);
  grid->addWidget(new QLabel(tr("Minimum matching points:"), m_brickMerge), 1, 0);
  grid->addWidget(m_minMatching, 1, 1);
  grid->addWidget(new QLabel(tr("Maximum miss-match points:"), m_brickMerge), 2, 0);
  grid->addWidget(m_maxMissMatch, 2, 1);
  grid->addWidget(m_storeTemporaryBrick, 3, 0, 1, 2);
  return m_brickMerge;
}

// Multiplies in 64 bits before dividing, so that large cubes do not overflow and small shares are
// not rounded away early. For example, 500 per-mille of 1000 by 800 steps is 400000000 / 1000 =
// 400000 points. The division rounds down, so a small cube can give 0, and a result too large for
// an int is held at INT_MAX.
int HuxSurface3DDiaParaPage::minimumSurfacePoints(int permille, int inlineSteps, int crosslineSteps)
{
  const long long product = static_cast<long long>(permille) * crosslineSteps * inlineSteps;
  return static_cast<int>(std::min<long long>(product / 1000, INT_MAX));
}

// Two special results come before the calculation: 1 when no seismic object is set, and 0 when the
// object is not a kind of cube that huxLineSteps can read.
int HuxSurface3DDiaParaPage::minimumSurfacePoints() const
{
  if (m_seismic.isNull())
    return 1;
  int inlines = 0, crosslines = 0;
  if (!huxLineSteps(m_seismic, inlines, crosslines))
    return 0;
  return minimumSurfacePoints(m_deleteSmall->value(), inlines, crosslines);
}

// The argument is ignored because minimumSurfacePoints() reads the spin box itself. Without a
// seismic object the label keeps its present text, which is empty after construction.
void HuxSurface3DDiaParaPage::deleteSmallSurfaceChanged(int)
{
  if (!m_seismic.isNull())
    m_deleteSmallLabel->setText(tr("Delete small surface (%1 points)").arg(minimumSurfacePoints()));
}

// Holds the two factors to a sum of at most 100 by lowering the other one: a new minimum of 80
// against a miss-match of 30 sets the miss-match to 20. The sum is then exactly 100, which the
// test in the mirror slot below accepts, so the two cannot keep correcting each other.
void HuxSurface3DDiaParaPage::mergeMinMatchFactorChanged(int value)
{
  if (value + m_maxMissMatch->value() > 100)
    m_maxMissMatch->setValue(100 - value);
}

// The same rule from the other side: a new miss-match of 40 against a minimum of 70 lowers the
// minimum to 60. As the miss-match box stops at 50, the minimum is never pushed below 50 here.
void HuxSurface3DDiaParaPage::mergeMaxMissMatchFactorChanged(int value)
{
  if (value + m_minMatching->value() > 100)
    m_minMatching->setValue(100 - value);
}

} // namespace Kalvor
