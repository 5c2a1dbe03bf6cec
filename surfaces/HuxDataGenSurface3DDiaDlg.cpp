#include "HuxDataGenSurface3DDiaDlg.h"

#include "HuxSurface3DDiaInputPage.h"
#include "HuxSurface3DDiaJob.h"
#include "HuxSurface3DDiaOutputPage.h"
#include "HuxSurface3DDiaParaPage.h"
#include "HuxSurfaceReference.h"
#include "HuxSurfaceWizardSteps.h"

#include "DoubleLineEdit.h"
#include "JobWizardRunningPage.h"

#include "DBaseSeismicBrickCube.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace Kalvor {

HuxDataGenSurface3DDiaDlg::HuxDataGenSurface3DDiaDlg(QWidget* parent) : JobWizard(parent)
{
  setWindowTitle(tr("HUX Surface Generation"));
  m_input = new HuxSurface3DDiaInputPage(this, true);
  setupInputPage(m_input);
  connect(m_input->seismicField(), &QLineEdit::textChanged, this, &HuxDataGenSurface3DDiaDlg::inputSeismicChanged);
  for (int kind = 0; kind < 4; ++kind)
    connect(m_input->trackingField(kind), &QLineEdit::textChanged, this, &JobWizard::inputPageChanged);
  m_para = new HuxSurface3DDiaParaPage(this);
  setupParaPage(m_para);
  m_output = new HuxSurface3DDiaOutputPage(this);
  setupOutputPage(m_output);
  connect(m_output->outputField(), &QLineEdit::textChanged, this, &JobWizard::outputPageChanged);
  setupRunningPage(new JobWizardRunningPage(this));
  m_job = new HuxSurface3DDiaJob(this);
  m_job->setParent(this);
  connect(m_job, &QThread::finished, this, &HuxDataGenSurface3DDiaDlg::postProcess);
}

HuxDataGenSurface3DDiaDlg::~HuxDataGenSurface3DDiaDlg() { m_job->wait(); }

void HuxDataGenSurface3DDiaDlg::inputSeismicChanged(const QString& text)
{
  const DBaseRef<DBaseObject> seismic = resolveSeismicReference(text);
  pageHasChanged(m_input);
  m_output->setSeismic(seismic);
  m_para->setSeismic(seismic);
  m_para->brickMerge()->setEnabled(seismic.is_a(DBaseSeismicBrickCube::staticTypeName()));
  if (!seismic.isNull())
    m_para->deleteSmallLabel()->setText(
        HuxSurface3DDiaParaPage::tr("Delete small surface (%1 points)").arg(m_para->minimumSurfacePoints()));
}

HuxSurfaceJobInputs HuxDataGenSurface3DDiaDlg::jobInputs() const
{
  HuxSurfaceJobInputs in;
  in.seismic = m_input->seismicField()->text();
  for (int kind = 0; kind < 4; ++kind)
    in.tracking[kind] = m_input->trackingField(kind)->text();
  in.output = m_output->outputField()->text();
  HuxSurfGenCriteria& v = in.values;
  v.minConnectionsPoint = m_para->minConnectionsPoint()->value();
  v.minConnectionsHorizon = m_para->minConnectionsHorizon()->value();
  v.iterationsPerSurface = m_para->iterations()->value();
  v.mergeTemporarySurfaces = m_para->mergeTemporary()->isChecked();
  v.deltaTime = m_para->deltaT()->value();
  v.storeTemporarySurfaces = m_para->storeTemporary()->isChecked();
  bool ok = false;
  v.maxSurfaces = m_para->maxSurfaces()->text().toInt(&ok);
  if (!ok)
    v.maxSurfaces = 0;
  v.deleteSmall = m_para->minimumSurfacePoints();
  v.minMatchingPoints = m_para->minMatching()->value();
  v.maxMissMatchPoints = m_para->maxMissMatch()->value();
  v.ignoreSmallBrickPercent = m_para->ignoreSmallBrick()->value();
  v.storeTemporaryBrickSurfaces = m_para->storeTemporaryBrick()->isChecked();
  return in;
}

void HuxDataGenSurface3DDiaDlg::runJob()
{
  startSurfaceJob(*this, *m_job, jobInputs(), tr("Job is started at "));
}

void HuxDataGenSurface3DDiaDlg::nextButtonPushed(QWidget* page)
{
  if (page == m_para && !m_job->isRunning())
    m_output->outputField()->setText(tr("SUR") + tr("_delsmall%1").arg(m_para->minimumSurfacePoints()));
  JobWizard::nextButtonPushed(page);
}

void HuxDataGenSurface3DDiaDlg::postProcess() { finishSurfaceJob(*this, tr("Job is finished at "), tr("Finish")); }

void HuxDataGenSurface3DDiaDlg::showJobDescription()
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
  text += tr("Minimum allowable connections for a horizon: ") + m_para->minConnectionsHorizon()->text() + nl;
  text += tr("Number of iterations for a surface: ") + m_para->iterations()->text() + nl;
  text += tr("Merge temporary surfaces: ") + yesNo(m_para->mergeTemporary()->isChecked()) + nl;
  if (m_para->mergeTemporary()->isChecked())
    text += tr("Maximum allowable dT between surface points: ") + QString::number(m_para->deltaT()->value(), 'g', 6) + nl;
  text += tr("Store temporary surfaces: ") + yesNo(m_para->storeTemporary()->isChecked()) + nl;
  text += tr("Maximum number of surfaces: ") + m_para->maxSurfaces()->text() + nl;
  text += tr("Minimum allowable surface points: ") + QString::number(m_para->minimumSurfacePoints()) + nl;
  postRunningLine(*this, text);
}

} // namespace Kalvor
