#include "HuxDataGenSurfacePostProcessDlg.h"

#include "DBaseSeismicBrickCube.h"
#include "HuxDataBrowser.h"
#include "HuxSurfacePostProcess.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtDebug>

namespace Kalvor {

HuxDataGenSurfacePostProcessDlg::HuxDataGenSurfacePostProcessDlg(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_input(new HuxDataBrowser), m_extrapolate(new QCheckBox(tr("Extrapolate surface"))),
      m_interpolate(new QCheckBox(tr("Interpolate surface"))), m_backsnap(new QGroupBox(tr("Backsnap"))),
      m_maxShift(new QSpinBox), m_backsnapChooser(new HuxDataBrowser), m_run(new QPushButton(tr("Run")))
{
  // Both choose a cube or a bricked cube; the first one a surface dataset of it.
  m_input->objectKind = 0;
  m_input->setTrackingTypeVisible(false);
  m_input->setTrackingType(5);
  m_backsnapChooser->objectKind = 0;
  m_backsnapChooser->setTrackingTypeVisible(false);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(m_input, 0, 0);
  grid->addWidget(m_extrapolate, 1, 0);
  grid->addWidget(m_interpolate, 2, 0);
  layout->addLayout(grid);

  m_backsnap->setCheckable(true);
  m_backsnap->setChecked(true);
  auto* snapLayout = new QVBoxLayout(m_backsnap);
  m_maxShift->setPrefix(tr("Maximum of "));
  m_maxShift->setSuffix(tr(" ms adjustment in time."));
  m_maxShift->setRange(1, 50);
  m_maxShift->setValue(4);
  snapLayout->addWidget(m_maxShift);
  m_backsnapChooser->setTrackingDataVisible(false);
  snapLayout->addWidget(m_backsnapChooser);
  layout->addWidget(m_backsnap);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_run);
  buttons->addStretch();
  layout->addLayout(buttons);
  setModal(true);

  connect(m_input, &HuxDataBrowser::seismicDataChanged, this, &HuxDataGenSurfacePostProcessDlg::setSeismicDataset);
  connect(m_input, &HuxDataBrowser::trackingDataChanged, this,
          &HuxDataGenSurfacePostProcessDlg::setTrackingDataChanged);
  connect(m_backsnapChooser, &HuxDataBrowser::seismicDataChanged, this,
          &HuxDataGenSurfacePostProcessDlg::setExtSeismicDataset);
  connect(m_run, &QPushButton::clicked, this, &HuxDataGenSurfacePostProcessDlg::run_post_processing);
}

void HuxDataGenSurfacePostProcessDlg::setSeismicDataset(DBaseRef<DBaseObject> ref) { m_seismic = ref; }
void HuxDataGenSurfacePostProcessDlg::setTrackingDataChanged(QString name) { m_dataset = name; }
void HuxDataGenSurfacePostProcessDlg::setExtSeismicDataset(DBaseRef<DBaseObject> ref) { m_backsnapSeismic = ref; }

void HuxDataGenSurfacePostProcessDlg::run_post_processing()
{
  if (!m_seismic.is_a(DBaseSeismicBrickCube::staticTypeName()) || m_dataset.isEmpty()) {
    qWarning() << "no cube selected";
    return;
  }
  HuxSurfacePostProcessOptions options;
  options.extrapolate = m_extrapolate->isChecked();
  options.interpolate = m_interpolate->isChecked();
  options.backsnap = m_backsnap->isChecked();
  options.maxShift = m_maxShift->value();

  QProgressDialog progress(tr("Processing surfaces..."), tr("Cancel"), 0, 0, QApplication::activeWindow());
  progress.setValue(0);
  auto step = [&progress](int done, int total) {
    progress.setMaximum(total);
    progress.setValue(done);
    if (done < total)
      QApplication::processEvents();
    return !progress.wasCanceled();
  };
  try {
    HuxSurfacePostProcess::run(m_seismic, m_dataset, m_backsnapSeismic, options, step);
  } catch (const std::exception& error) {
    progress.close();
    QMessageBox::warning(this, tr("Surface post processing"), QString::fromLocal8Bit(error.what()));
    return;
  } catch (...) {
    progress.close();
    QMessageBox::warning(this, tr("Surface post processing"), tr("The surfaces could not be processed"));
    return;
  }
  qDebug() << "Surface processing done.";
  done(0);
}

} // namespace Kalvor
