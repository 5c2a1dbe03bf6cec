#pragma once
// What both surface generation wizards share: the input page with a seismic
// cube and its four tracking datasets, the output page, the thread job, and
// the run around it. A derived wizard adds its parameter page and says what
// it reads from it.

#include "JobWizard.h"

#include "HuxSurfaceJobInputs.h"

#include "DBaseRef.h"

namespace Kalvor {

class HuxSurface3DDiaInputPage;
class HuxSurface3DDiaJob;
class HuxSurface3DDiaOutputPage;

class HuxSurface3DDiaWizard : public JobWizard {
  Q_OBJECT
public:
  ~HuxSurface3DDiaWizard() override;

  // What the job would take from the pages now.
  HuxSurfaceJobInputs jobInputs() const;

public slots:
  void inputSeismicChanged(const QString& text);
  void runJob() override;
  void nextButtonPushed(QWidget* page) override;
  void postProcess() override;

protected:
  explicit HuxSurface3DDiaWizard(QWidget* parent);

  // Hands the pages over in the wizard's order and wires their edits; the
  // wizard owns the job from here on.
  void setupSurfacePages(HuxSurface3DDiaInputPage* input, JobWizardParaPage* para, HuxSurface3DDiaOutputPage* output,
                         HuxSurface3DDiaJob* job);
  HuxSurface3DDiaInputPage* inputFields() const { return m_input; }
  HuxSurface3DDiaOutputPage* outputFields() const { return m_output; }
  HuxSurface3DDiaJob* surfaceJob() const { return m_job; }

  void showJobDescription() override;

  // The parameter page's part of each step.
  virtual void seismicChosen(const DBaseRef<DBaseObject>& seismic) = 0;
  virtual void readParameters(HuxSurfGenCriteria& values) const = 0;
  // Output name proposed when the parameter page is left.
  virtual QString outputName() const = 0;
  virtual QString parameterDescription(const QString& nl) const = 0;

private:
  HuxSurface3DDiaInputPage* m_input = nullptr;
  HuxSurface3DDiaOutputPage* m_output = nullptr;
  HuxSurface3DDiaJob* m_job = nullptr;
};

} // namespace Kalvor
