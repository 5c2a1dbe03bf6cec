#pragma once
// Work the host does for the module through its command language: gridding
// scattered surface points, contouring a grid and drawing a grid's ortho
// lines. Each hands the data set over as the host's active data set, runs the
// command and takes the host's result back from the same slot; a result of
// another kind, or a failed command, gives null, which the caller reports.
//
// The host's active data set and command belong to the GUI thread. Called
// from another thread, each function runs its work in the GUI thread and
// waits for it; without a running application it throws std::runtime_error.
//
// The commands themselves belong to the host: the module's interface part
// installs the runner that sends them, so engine code can ask for them
// without knowing the host's display. With no runner installed they throw.

#include <QString>

#include <functional>

#include <vtkDataSet.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkStructuredPoints.h>

namespace Kalvor {

struct HuxHostCommandRunner {
  std::function<vtkSmartPointer<vtkStructuredPoints>(int, vtkSmartPointer<vtkDataSet>)> grid;
  std::function<vtkSmartPointer<vtkPolyData>(vtkSmartPointer<vtkDataSet>, QString, int)> contour;
  std::function<vtkSmartPointer<vtkPolyData>(vtkSmartPointer<vtkDataSet>, int)> orthoLines;
};
void setHostCommandRunner(HuxHostCommandRunner runner);

// mode 0 interpolates, 1 extrapolates, any other mode does both.
vtkSmartPointer<vtkStructuredPoints> hostGridDataSet(int mode, vtkSmartPointer<vtkDataSet> points);
vtkSmartPointer<vtkPolyData> hostContourDataSet(vtkSmartPointer<vtkDataSet> data, QString mode, int value);
vtkSmartPointer<vtkPolyData> hostOrthoLines(vtkSmartPointer<vtkDataSet> data, int frequency);

} // namespace Kalvor
