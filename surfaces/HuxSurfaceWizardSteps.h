#pragma once
// The steps both surface generation wizards take around their thread job:
// starting it and closing the run, and posting lines to the running page.

#include <QString>

namespace Kalvor {

class HuxSurface3DDiaJob;
class JobWizard;
struct HuxSurfaceJobInputs;

void postRunningLine(JobWizard& wizard, const QString& text);
// Hands the inputs to the job, disables Finish and Cancel, starts the thread
// and posts the start line.
void startSurfaceJob(JobWizard& wizard, HuxSurface3DDiaJob& job, const HuxSurfaceJobInputs& inputs,
                     const QString& startText);
// Posts the finish line, enables the buttons (Cancel now reads Finish) and beeps.
void finishSurfaceJob(JobWizard& wizard, const QString& finishText, const QString& cancelText);
// Empties the running page's view and hides its progress bars.
void clearRunningPage(JobWizard& wizard);
QString yesNo(bool value);

} // namespace Kalvor
