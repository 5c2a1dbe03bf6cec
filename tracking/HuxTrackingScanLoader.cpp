/*
 * Lists the ids of a scan's slices and loads those the database holds.
 */
#include "HuxTrackingScanLoader.h"

#include "HuxDatabase.h"

namespace Kalvor {

namespace {

QString pair(int a, int b) { return QStringLiteral("%1-%2").arg(a).arg(b); }

} // namespace

std::vector<QString> HuxTrackingScanLoader::ids() const
{
  std::vector<QString> out;
  // A zero step would keep the loops below from ending.
  if (step <= 0)
    return out;
  if (type == 2) {
    // With start 10, end 30, crosslines 100 to 120 and step 10, this gives 10-120, 10-110, 10-100,
    // then 20-100, 30-100. The second loop begins one step on, so the corner is not repeated.
    for (int c = crosslineEnd; c >= crosslineStart; c -= step)
      out.push_back(pair(start, c));
    for (int i = start + step; i <= end; i += step)
      out.push_back(pair(i, crosslineStart));
  } else if (type == 3) {
    for (int c = crosslineStart; c <= crosslineEnd; c += step)
      out.push_back(pair(start, c));
    for (int i = start + step; i <= end; i += step)
      out.push_back(pair(i, crosslineEnd));
  } else {
    for (int i = start; i <= end; i += step)
      out.push_back(QString::number(i));
  }
  return out;
}

std::vector<vtkSmartPointer<vtkPolyData>> HuxTrackingScanLoader::load(
    HuxDatabase& db, const std::function<void(const QString&)>& found) const
{
  std::vector<vtkSmartPointer<vtkPolyData>> slices;
  for (const QString& id : ids())
    if (vtkSmartPointer<vtkPolyData> poly = db.loadVtkData(dataset, id, QStringLiteral("SLICE_ID"))) {
      // Ids without data are skipped, so positions here may not match those in ids(); found
      // reports each loaded id in order.
      slices.push_back(poly);
      if (found)
        found(id);
    }
  return slices;
}

} // namespace Kalvor
