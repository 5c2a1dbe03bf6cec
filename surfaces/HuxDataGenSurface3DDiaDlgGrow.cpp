/*
 * Connects the grow pages and the grow job to the shared wizard. Typed pointers to all four are
 * kept besides handing them to setupSurfacePages, so that the accessors and overrides can use the
 * grow types. The criteria, the output name and the description are all read from the parameter
 * page when asked for.
 */
#include "HuxDataGenSurface3DDiaDlgGrow.h"

#include "HuxSurface3DDiaGrowInputPage.h"
#include "HuxSurface3DDiaGrowJob.h"
#include "HuxSurface3DDiaGrowOutputPage.h"
#include "HuxSurface3DDiaGrowParaPage.h"

#include <QCheckBox>
#include <QSpinBox>

namespace Kalvor {

HuxDataGenSurface3DDiaDlgGrow::HuxDataGenSurface3DDiaDlgGrow(QWidget* parent) : HuxSurface3DDiaWizard(parent)
{
  m_input = new HuxSurface3DDiaGrowInputPage(this);
  m_para = new HuxSurface3DDiaGrowParaPage(this);
  m_output = new HuxSurface3DDiaGrowOutputPage(this);
  m_job = new HuxSurface3DDiaGrowJob(this);
  setupSurfacePages(m_input, m_para, m_output, m_job);
}

HuxDataGenSurface3DDiaDlgGrow::~HuxDataGenSurface3DDiaDlgGrow() = default;

void HuxDataGenSurface3DDiaDlgGrow::seismicChosen(const DBaseRef<DBaseObject>& seismic)
{
  m_para->setSeismic(seismic);
  // Called directly because a QSpinBox signals only when its value changes; it comes after
  // setSeismic so that the handler runs with the new seismic set.
  m_para->deleteSmallSurfaceChanged(m_para->deleteSmall()->value());
}

void HuxDataGenSurface3DDiaDlgGrow::readParameters(HuxSurfGenCriteria& values) const
{
  values.minConnectionsPoint = m_para->minConnectionsPoint()->value();
  // This criterion takes a percentage here, as parameterDescription also words it.
  values.minConnectionsHorizon = m_para->horizonPercentage()->value();
  values.deleteSmall = m_para->deleteSmall()->value();
  values.deleteDuplicates = m_para->deleteDuplicates()->isChecked();
  values.uTurnLength = m_para->uTurnLength()->value();
}

QString HuxDataGenSurface3DDiaDlgGrow::outputName() const
{
  // text() includes the box's prefix and suffix, so a box showing "200 points" would give
  // SUR_delsmall200points.
  QString points = m_para->deleteSmall()->text();
  points.remove(QLatin1Char(' '));
  return tr("SUR") + tr("_delsmall%1").arg(points);
}

QString HuxDataGenSurface3DDiaDlgGrow::parameterDescription(const QString& nl) const
{
  QString text = tr("Minimum allowable connections for a point: ") + m_para->minConnectionsPoint()->text() + nl;
  text += tr("Minimum allowable connection percentage for a horizon: ") + m_para->horizonPercentage()->text() + nl;
  text += tr("Minimum allowable surface points: ") + m_para->deleteSmall()->text() + nl;
  return text;
}

} // namespace Kalvor
