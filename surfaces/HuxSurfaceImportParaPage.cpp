/*
 * Offers the line deltas of the imported surfaces and shows the ground distances they amount to.
 * Choosing a seismic object or unchecking the group writes the cube's own line steps into the
 * edits; a change of either edit then refreshes the distances in the status bar. The job reads the
 * edits only when the group is checked.
 */
#include "HuxSurfaceImportParaPage.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>

namespace Kalvor {

namespace {

// The geometry of a cube or bricked cube; false for other objects.
bool cubeGeometry(const DBaseRef<DBaseObject>& ref, SeismicCubeGeometry& out)
{
  if (DBaseSeismicCube* cube = dynamic_cast<DBaseSeismicCube*>(ref.get()))
    out = cube->geometry();
  else if (DBaseSeismicBrickCube* bricks = dynamic_cast<DBaseSeismicBrickCube*>(ref.get()))
    out = bricks->geometry();
  else
    return false;
  return true;
}

} // namespace

HuxSurfaceImportParaPage::HuxSurfaceImportParaPage(QWidget* parent)
    : JobWizardParaPage(parent), m_group(new QGroupBox(QStringLiteral("User define gridding space"))),
      m_deltaInline(new QLineEdit), m_deltaCrossline(new QLineEdit), m_messages(new QStatusBar)
{
  // While the group is unchecked Qt disables the edits inside it, so they show the cube's steps
  // but take no input.
  m_group->setCheckable(true);
  m_group->setChecked(false);
  auto* grid = new QGridLayout(m_group);
  grid->addWidget(new QLabel(tr("Delta Inline:")), 0, 0);
  grid->addWidget(m_deltaInline, 0, 1);
  grid->addWidget(new QLabel(tr("Delta Crossline:")), 1, 0);
  grid->addWidget(m_deltaCrossline, 1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_group);
  layout->addWidget(m_messages);
  connect(m_group, &QGroupBox::toggled, this, &HuxSurfaceImportParaPage::restoreDefaultInterval);
  connect(m_deltaInline, &QLineEdit::textChanged, this, &HuxSurfaceImportParaPage::intervalChanged);
  connect(m_deltaCrossline, &QLineEdit::textChanged, this, &HuxSurfaceImportParaPage::intervalChanged);
}

HuxSurfaceImportParaPage::~HuxSurfaceImportParaPage() { m_seismic.reset(); }

// A null reference keeps the earlier object and texts. A cube's steps replace typed deltas even
// while the group is checked.
void HuxSurfaceImportParaPage::setSeismicDataset(DBaseRef<DBaseObject> ref)
{
  if (ref.null())
    return;
  m_seismic = ref;
  SeismicCubeGeometry g;
  if (!cubeGeometry(ref, g))
    return;
  m_deltaInline->setText(QString::number(g.inlineRange[2]));
  m_deltaCrossline->setText(QString::number(g.crosslineRange[2]));
}

// Unchecking discards what was typed by applying the stored object again; checking keeps the
// current values as a start.
void HuxSurfaceImportParaPage::restoreDefaultInterval(bool checked)
{
  if (!checked && !m_seismic.null())
    setSeismicDataset(m_seismic);
}

// Serves both edits, so it reads their texts and ignores the argument. Text that is no whole
// number counts as 0.
void HuxSurfaceImportParaPage::intervalChanged(QString)
{
  SeismicCubeGeometry g;
  if (!cubeGeometry(m_seismic, g))
    return;
  // Length of one line step times the delta: a vector (3, 4) is 5 long, so a delta of 4 shows
  // 20.0.
  const double dx = std::hypot(g.transX[0], g.transX[1]) * m_deltaInline->text().toInt();
  const double dy = std::hypot(g.transY[0], g.transY[1]) * m_deltaCrossline->text().toInt();
  // arg replaces the lowest numbered marker left, so dx goes to %3 and dy to %4.
  m_messages->showMessage(
      tr("Current grid increments: DX %3 DY %4").arg(dx, 0, 'f', 1).arg(dy, 0, 'f', 1));
}

} // namespace Kalvor
