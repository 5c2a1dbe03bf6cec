/*
 * Lets the user pick a surface dataset of a bricked cube and the processing options, then runs
 * HuxSurfacePostProcess on them. The browsers' signals only store the choices; run_post_processing
 * checks them in turn, stops with a message at the first that fails, and leaves the dialog open
 * for another try. During the run a step callback drives the progress dialog and carries a cancel
 * back. A run that returns after writing surfaces or being cancelled closes the dialog.
 */
#include "HuxDataGenSurfacePostProcessDlg.h"

#include "DBaseSeismicBrickCube.h"
#include "HuxDataBrowser.h"
#include "HuxDatasetType.h"
#include "HuxScopedDatabase.h"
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
  hooks = HuxDialogHooks::modal(this);

  // Connected last, so signals sent while the widgets are set up above do not reach the slots.
  connect(m_input, &HuxDataBrowser::seismicDataChanged, this, &HuxDataGenSurfacePostProcessDlg::setSeismicDataset);
  connect(m_input, &HuxDataBrowser::trackingDataChanged, this,
          &HuxDataGenSurfacePostProcessDlg::setTrackingDataChanged);
  connect(m_backsnapChooser, &HuxDataBrowser::seismicDataChanged, this,
          &HuxDataGenSurfacePostProcessDlg::setExtSeismicDataset);
  connect(m_run, &QPushButton::clicked, this, &HuxDataGenSurfacePostProcessDlg::run_post_processing);
}

// Choosing another cube does not clear m_dataset here, so run_post_processing looks the name up
// again in the current cube.
void HuxDataGenSurfacePostProcessDlg::setSeismicDataset(DBaseRef<DBaseObject> ref) { m_seismic = ref; }
void HuxDataGenSurfacePostProcessDlg::setTrackingDataChanged(QString name) { m_dataset = name; }
void HuxDataGenSurfacePostProcessDlg::setExtSeismicDataset(DBaseRef<DBaseObject> ref) { m_backsnapSeismic = ref; }

void HuxDataGenSurfacePostProcessDlg::tell(const QString& text, bool warning)
{
  HuxMessage m;
  m.kind = warning ? HuxMessage::Warning : HuxMessage::Information;
  m.title = tr("Surface post processing");
  m.text = text;
  // Without a message hook the text is dropped.
  if (hooks.message)
    hooks.message(m);
}

void HuxDataGenSurfacePostProcessDlg::run_post_processing()
{
  // Comes first, since the later checks and messages use the cube's type and name.
  if (m_seismic.isNull()) {
    tell(tr("Choose a bricked cube and one of its surface datasets."), true);
    return;
  }
  if (!m_seismic.is_a(DBaseSeismicBrickCube::staticTypeName())) {
    tell(tr("%1 is not a bricked cube: surface post processing works on the surfaces of bricked cubes.")
             .arg(m_seismic.name()),
         true);
    return;
  }
  bool present = false;
  if (!m_dataset.isEmpty()) {
    HuxScopedDatabase db(m_seismic);
    // A database that does not open counts as not holding the dataset. db is destroyed at the end
    // of this block, before the processing starts.
    present = db.open(false) && db.datasetType(m_dataset) == SurfaceDataset;
  }
  if (!present) {
    tell(m_dataset.isEmpty() ? tr("Choose a surface dataset of %1.").arg(m_seismic.name())
                             : tr("%1 has no surface dataset %2.").arg(m_seismic.name(), m_dataset),
         true);
    return;
  }
  HuxSurfacePostProcessOptions options;
  options.extrapolate = m_extrapolate->isChecked();
  options.interpolate = m_interpolate->isChecked();
  options.backsnap = m_backsnap->isChecked();
  options.maxShift = m_maxShift->value();
  // Needs the options filled in above. A negative mode means no gridding, and then back-snap alone
  // still gives the run something to do.
  if (HuxSurfacePostProcess::griddingMode(options) < 0 && !options.backsnap) {
    tell(tr("Neither gridding nor back-snap is chosen: the run would change nothing."), true);
    return;
  }

  // A range of 0 to 0 shows a busy bar until the first step sets the total.
  QProgressDialog progress(tr("Processing surfaces..."), tr("Cancel"), 0, 0, QApplication::activeWindow());
  progress.setValue(0);
  // Holds the answer of the last step, because closing a QProgressDialog can itself mark it as
  // cancelled and so blur the check after the run.
  bool cancelled = false;
  auto step = [&progress, &cancelled](int done, int total) {
    progress.setMaximum(total);
    progress.setValue(done);
    // Lets a click on Cancel arrive before it is tested; after the last step there is nothing left
    // to stop.
    if (done < total)
      QApplication::processEvents();
    cancelled = progress.wasCanceled();
    return !cancelled;
  };
  int written = 0;
  try {
    written = HuxSurfacePostProcess::run(m_seismic, m_dataset, m_backsnapSeismic, options, step);
  } catch (const std::exception& error) {
    progress.close();
    tell(QString::fromLocal8Bit(error.what()), true);
    return;
  } catch (...) {
    progress.close();
    tell(tr("The surfaces could not be processed"), true);
    return;
  }
  progress.close();
  // A cancelled run that wrote nothing is not reported as an empty dataset; it falls through and
  // closes the dialog.
  if (written == 0 && !cancelled) {
    tell(tr("%1 holds no surface: nothing is stored, %2 is left as it was.")
             .arg(m_dataset, HuxSurfacePostProcess::outputName(m_dataset)),
         false);
    return;
  }
  // The value 0 equals QDialog::Rejected, so exec() returns the same as when the dialog is
  // dismissed.
  done(0);
}

} // namespace Kalvor
