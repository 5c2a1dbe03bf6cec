#pragma once
// The tracking wizard: choose a seismic object or a picked slice, the snap
// mode and criteria (with a live preview), the output dataset names, then
// run the tracking job in the GUI thread. While the job runs the finish
// button reads "Cancel" and asks the job to stop; after a run the buttons
// read "Run" and "Finish". A picked-slice or 2D line result is shown in the
// 3D view, replacing the previous one.

#include "HuxTrackingReference.h"
#include "JobWizard.h"
#include "KvPropCollection.h"

#include <QElapsedTimer>
#include <vtkSmartPointer.h>

#include <memory>

namespace Kalvor {

class HuxTrackingInputPage;
class HuxTrackingOutputPage;
class HuxTrackingParaPage;
class HuxTrackingRun;

class HuxTrackingDlg : public JobWizard {
  Q_OBJECT
public:
  explicit HuxTrackingDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~HuxTrackingDlg() override;

  HuxTrackingInputPage* trackingInputPage() const { return m_inputPage; }
  HuxTrackingParaPage* trackingParaPage() const { return m_paraPage; }
  HuxTrackingOutputPage* trackingOutputPage() const { return m_outputPage; }
  // The display of the last shown result; null before the first.
  KvPropCollection* resultDisplay() const { return m_displayHolder; }
  bool isRunning() const { return m_running; }

public slots:
  void runJob() override;
  void nextButtonPushed(QWidget* page) override;
  void inputSeismicChanged(QString text);
  void postProcess() override;
  void cancelJob();

protected:
  void showJobDescription() override;

private:
  void startRunning();
  void stopRunning();
  void runTracking();
  void showResult();
  void post(const QString& text);

  std::unique_ptr<HuxTrackingRun> m_job;
  vtkSmartPointer<KvPropCollection> m_displayHolder;
  QElapsedTimer m_clock;
  HuxTrackingReference m_runReference;
  HuxTrackingInputPage* m_inputPage = nullptr;
  HuxTrackingParaPage* m_paraPage = nullptr;
  HuxTrackingOutputPage* m_outputPage = nullptr;
  bool m_running = false;
};

} // namespace Kalvor
