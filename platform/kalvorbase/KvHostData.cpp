/*
 * Moves data sets between the active data set and the workspace, and keeps the counting cube's
 * corners in one static record that the three corner functions share.
 */
#include "KvHostData.h"

#include "KvWorkspace.h"
#include "StaticWrapper.h"

#include <vtkDataSet.h>

namespace Kalvor {

void TreatData(const QString& text)
{
  vtkDataSet* data = StaticWrapper<vtkDataSet>::activeKvObject;
  if (data)
    KvWorkspace::instance().treat(data, text);
}

bool Mhi(const QString& name, vtkDataSet* data, int)
{
  if (!data)
    return false;
  KvWorkspace& workspace = KvWorkspace::instance();
  // show gets the name alone, so the data has to be stored under it first.
  workspace.store(name, data);
  workspace.show(name);
  return true;
}

bool Mlo(const QString& name)
{
  KvWorkspace& workspace = KvWorkspace::instance();
  // The project is asked only when the workspace has nothing under the name.
  vtkSmartPointer<vtkDataSet> data = workspace.data(name);
  if (!data)
    data = workspace.loadProjectObject(name);
  if (!data)
    return false;
  StaticWrapper<vtkDataSet>::activeKvObject = data;
  return true;
}

int intAr[1000] = {};

namespace {
struct Corners {
  bool set = false;
  double low[3] = {0, 0, 0};
  double high[3] = {0, 0, 0};
};
Corners& corners()
{
  static Corners c;
  return c;
}
} // namespace

// Clears the flag and leaves the old numbers, which countCorners holds back until SetTwoPoints
// sets it again.
void GetTwoPoints() { corners().set = false; }

void SetTwoPoints(const double low[3], const double high[3])
{
  Corners& c = corners();
  for (int a = 0; a < 3; ++a) {
    c.low[a] = low[a];
    c.high[a] = high[a];
  }
  c.set = true;
}

// Without corners, low and high stay untouched.
bool countCorners(double low[3], double high[3])
{
  const Corners& c = corners();
  if (!c.set)
    return false;
  for (int a = 0; a < 3; ++a) {
    low[a] = c.low[a];
    high[a] = c.high[a];
  }
  return true;
}

} // namespace Kalvor
