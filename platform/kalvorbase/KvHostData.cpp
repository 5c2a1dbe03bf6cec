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
  workspace.store(name, data);
  workspace.show(name);
  return true;
}

bool Mlo(const QString& name)
{
  KvWorkspace& workspace = KvWorkspace::instance();
  vtkSmartPointer<vtkDataSet> data = workspace.data(name);
  if (!data)
    data = workspace.loadProjectObject(name);
  if (!data)
    return false;
  StaticWrapper<vtkDataSet>::activeKvObject = data;
  return true;
}

} // namespace Kalvor
