#include "HuxDataGenSurface3DDiaDlgGrow.h"

#include "HuxSurface3DDiaGrowInputPage.h"
#include "HuxSurface3DDiaGrowJob.h"
#include "HuxSurface3DDiaGrowOutputPage.h"
#include "HuxSurface3DDiaGrowParaPage.h"
#include "HuxSurfaceReference.h"
#include "HuxSurfaceWizardSteps.h"

#include "JobWizardRunningPage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace Kalvor {

HuxDataGenSurface3DDiaDlgGrow::HuxDataGenSurface3DDiaDlgGrow(QWidget* parent) : JobWizard(parent)
{
  setWindowTitle(tr("HUX Surface Generation"));
  m_input = new HuxSurface3DDiaGrowInputPage(this);
  setupInputPage(m_input);
  connect(m_input->seismicField(), &QLineEdit::textChanged, this,
          &HuxDataGenSurface3DDiaDlgGrow::inputSeismicChanged);
  for (int kind = 0; kind < 4; ++kind)
    connect(m_input->trackingField(kind), &QLineEdit::textChanged, this, &JobWizard::inputPageChanged);
  m_para = new HuxSurface3DDiaGrowParaPage(this);
  setupParaPage(m_para);
  m_output = new HuxSurface3DDiaGrowOutputPage(this);
  setupOutputPage(m_output);
  connect(m_output->outputField(), &QLineEdit::textChanged, this, &JobWizard::outputPageChanged);
  setupRunningPage(new JobWizardRunningPage(this));
  m_job = new HuxSurface3DDiaGrowJob(this);
  m_job->setParent(this);
  connect(m_job, &QThread::finished, this, &HuxDataGenSurface3DDiaDlgGrow::postProcess);
}

HuxDataGenSurface3DDiaDlgGrow::~HuxDataGenSurface3DDiaDlgGrow() { m_job->wait(); }

void HuxDataGenSurface3DDiaDlgGrow::inputSeismicChanged(const QString& text)
{
  const DBaseRef<DBaseObject> seismic = resolveSeismicReference(text);
  pageHasChanged(m_input);
  m_output->setSeismic(seismic);
  m_para->setSeismic(seismic);
  m_para->deleteSmallSurfaceChanged(m_para->deleteSmall()->value());
}

HuxSurfaceJobInputs HuxDataGenSurface3DDiaDlgGrow::jobInputs() const
{
  HuxSurfaceJobInputs in;
  in.seismic = m_input->seismicField()->text();
  for (int kind = 0; kind < 4; ++kind)
    in.tracking[kind] = m_input->trackingField(kind)->text();
  in.output = m_output->outputField()->text();
  in.values.minConnectionsPoint = m_para->minConnectionsPoint()->value();
  in.values.minConnectionsHorizon = m_para->horizonPercentage()->value();
  in.values.deleteSmall = m_para->deleteSmall()->value();
  in.values.deleteDuplicates = m_para->deleteDuplicates()->isChecked();
  in.values.uTurnLength = m_para->uTurnLength()->value();
  return in;
}

void HuxDataGenSurface3DDiaDlgGrow::runJob()
{
  startSurfaceJob(*this, *m_job, jobInputs(), tr("Job is started at "));
}

void HuxDataGenSurface3DDiaDlgGrow::nextButtonPushed(QWidget* page)
{
  if (page == m_para && !m_job->isRunning()) {
    QString points = m_para->deleteSmall()->text();
    points.remove(QLatin1Char(' '));
    m_output->outputField()->setText(tr("SUR") + tr("_delsmall%1").arg(points));
  }
  JobWizard::nextButtonPushed(page);
}

void HuxDataGenSurface3DDiaDlgGrow::postProcess()
{
  finishSurfaceJob(*this, tr("Job is finished at "), tr("Finish"));
}

void HuxDataGenSurface3DDiaDlgGrow::showJobDescription()
{
  if (m_job->isRunning()) {
    finishButton()->setEnabled(false);
    return;
  }
  clearRunningPage(*this);
  const QString nl = tr("\n");
  QString text = tr("JOB DESCRIPTION") + nl;
  text += tr("Input seismic dataset: ") + m_input->seismicField()->text() + nl;
  text += tr("Inline tracking dataset: ") + m_input->trackingField(0)->text() + nl;
  text += tr("Crossline tracking dataset: ") + m_input->trackingField(1)->text() + nl;
  text += tr("Inline diagonal tracking dataset: ") + m_input->trackingField(2)->text() + nl;
  text += tr("Crossline diagonal tracking dataset: ") + m_input->trackingField(3)->text() + nl;
  text += tr("Output surface storage: ") + m_output->outputField()->text() + nl;
  text += tr("Parameter setting:") + nl;
  text += tr("Minimum allowable connections for a point: ") + m_para->minConnectionsPoint()->text() + nl;
  text += tr("Minimum allowable connection percentage for a horizon: ") + m_para->horizonPercentage()->text() + nl;
  text += tr("Minimum allowable surface points: ") + m_para->deleteSmall()->text() + nl;
  postRunningLine(*this, text);
}

} // namespace Kalvor
