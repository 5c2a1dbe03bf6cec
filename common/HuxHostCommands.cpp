/*
 * Forwards gridding, contouring and ortho line requests to the installed runner, kept in one
 * static built at first use, so installing it does not depend on initialisation order.
 */
#include "HuxHostCommands.h"

#include <stdexcept>

namespace Kalvor {

namespace {

HuxHostCommandRunner& runner()
{
  static HuxHostCommandRunner instance;
  return instance;
}

template <class F>
const F& command(const F& f)
{
  // Tested per command: a partly filled runner throws only for what it lacks.
  if (!f)
    throw std::runtime_error("The host's commands are not available.");
  return f;
}

} // namespace

void setHostCommandRunner(HuxHostCommandRunner r) { runner() = std::move(r); }

vtkSmartPointer<vtkStructuredPoints> hostGridDataSet(int mode, vtkSmartPointer<vtkDataSet> points)
{
  return command(runner().grid)(mode, points);
}

vtkSmartPointer<vtkPolyData> hostContourDataSet(vtkSmartPointer<vtkDataSet> data, QString mode, int value)
{
  return command(runner().contour)(data, mode, value);
}

vtkSmartPointer<vtkPolyData> hostOrthoLines(vtkSmartPointer<vtkDataSet> data, int frequency)
{
  return command(runner().orthoLines)(data, frequency);
}

} // namespace Kalvor
