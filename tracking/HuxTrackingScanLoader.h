#pragma once
// Reads the display data of the slices of a regular cube's tracking dataset
// between a start and an end slice, in film order. Slices without a row are
// skipped; a step of 0 or less reads nothing.

#include <QString>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <functional>
#include <vector>

namespace Kalvor {

class HuxDatabase;

struct HuxTrackingScanLoader {
  QString dataset;
  int type = 0; // 0 inline, 1 crossline, 2 inline diagonal, 3 crossline diagonal
  int start = 0;
  int end = 0;
  int step = 1;
  int crosslineStart = -1;
  int crosslineEnd = -1;

  // Told the id text of each slice found.
  std::vector<vtkSmartPointer<vtkPolyData>> load(HuxDatabase& db,
                                                 const std::function<void(const QString&)>& found) const;
  // The slice ids in film order.
  std::vector<QString> ids() const;
};

} // namespace Kalvor
