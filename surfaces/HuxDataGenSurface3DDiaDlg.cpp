/*
 * Binds the parameter page of the surface wizard to the job's criteria. The constructor hands the
 * pages and the job to the base wizard; the overrides then react to a chosen seismic, copy the
 * fields into HuxSurfGenCriteria, and word them as an output name and a description. No values are
 * cached here, so each override reads what the page holds at that moment.
 */
#include "HuxDataGenSurface3DDiaDlg.h"

#include "HuxSurface3DDiaInputPage.h"
#include "HuxSurface3DDiaJob.h"
#include "HuxSurface3DDiaOutputPage.h"
#include "HuxSurface3DDiaParaPage.h"
#include "HuxSurfaceWizardSteps.h"

#include "DoubleLineEdit.h"

#include "DBaseSeismicBrickCube.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace Kalvor {

HuxDataGenSurface3DDiaDlg::HuxDataGenSurface3DDiaDlg(QWidget* parent) : HuxSurface3DDiaWizard(parent)
{
  auto* input = new HuxSurface3DDiaInputPage(this, true);
  // Kept as a member because the overrides read it; the input and output pages are reached through
  // the base class.
  m_para = new HuxSurface3DDiaParaPage(this);
  auto* output = new HuxSurface3DDiaOutputPage(this);
  setupSurfacePages(input, m_para, output, new HuxSurface3DDiaJob(this));
}

HuxDataGenSurface3DDiaDlg::~HuxDataGenSurface3DDiaDlg() = default;

void HuxDataGenSurface3DDiaDlg::seismicChosen(const DBaseRef<DBaseObject>& seismic)
{
  m_para->setSeismic(seismic);
  // Brick merging needs a bricked cube, so the group is disabled for any other seismic.
  m_para->brickMerge()->setEnabled(seismic.is_a(DBaseSeismicBrickCube::staticTypeName()));
  // Without a seismic the label keeps its earlier text.
  if (!seismic.isNull())
    m_para->deleteSmallLabel()->setText(
        HuxSurface3DDiaParaPage::tr("Delete small surface (%1 points)").arg(m_para->minimumSurfacePoints()));
}

void HuxDataGenSurface3DDiaDlg::readParameters(HuxSurfGenCriteria& v) const
{
  v.minConnectionsPoint = m_para->minConnectionsPoint()->value();
  v.minConnectionsHorizon = m_para->minConnectionsHorizon()->value();
  v.iterationsPerSurface = m_para->iterations()->value();
  v.mergeTemporarySurfaces = m_para->mergeTemporary()->isChecked();
  v.deltaTime = m_para->deltaT()->value();
  v.storeTemporarySurfaces = m_para->storeTemporary()->isChecked();
  bool ok = false;
  // toInt fails on empty, non-numeric or overflowing text, and each of these ends as 0, while "25"
  // gives 25.
  v.maxSurfaces = m_para->maxSurfaces()->text().toInt(&ok);
  if (!ok)
    v.maxSurfaces = 0;
  v.deleteSmall = m_para->minimumSurfacePoints();
  v.minMatchingPoints = m_para->minMatching()->value();
  v.maxMissMatchPoints = m_para->maxMissMatch()->value();
  v.ignoreSmallBrickPercent = m_para->ignoreSmallBrick()->value();
  v.storeTemporaryBrickSurfaces = m_para->storeTemporaryBrick()->isChecked();
}

QString HuxDataGenSurface3DDiaDlg::outputName() const
{
  // With a minimum of 500 points the untranslated name is SUR_delsmall500.
  return tr("SUR") + tr("_delsmall%1").arg(m_para->minimumSurfacePoints());
}

QString HuxDataGenSurface3DDiaDlg::parameterDescription(const QString& nl) const
{
  QString text = tr("Minimum allowable connections for a point: ") + m_para->minConnectionsPoint()->text() + nl;
  text += tr("Minimum allowable connections for a horizon: ") + m_para->minConnectionsHorizon()->text() + nl;
  text += tr("Number of iterations for a surface: ") + m_para->iterations()->text() + nl;
  text += tr("Merge temporary surfaces: ") + yesNo(m_para->mergeTemporary()->isChecked()) + nl;
  // The time difference is described only when merging is on, though readParameters copies it
  // either way.
  if (m_para->mergeTemporary()->isChecked())
    text += tr("Maximum allowable dT between surface points: ") + QString::number(m_para->deltaT()->value(), 'g', 6) + nl;
  text += tr("Store temporary surfaces: ") + yesNo(m_para->storeTemporary()->isChecked()) + nl;
  text += tr("Maximum number of surfaces: ") + m_para->maxSurfaces()->text() + nl;
  text += tr("Minimum allowable surface points: ") + QString::number(m_para->minimumSurfacePoints()) + nl;
  return text;
}

} // namespace Kalvor
