/*
 * Instantiates the slots that the header declares extern; a further shared type needs a line in
 * both places.
 */
#include "StaticWrapper.h"

#include "Kv3DView.h"
#include "KvActorHandling.h"

#include <vtkDataSet.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

namespace Kalvor {

template struct StaticWrapper<vtkDataSet>;
template struct StaticWrapper<vtkRenderer>;
template struct StaticWrapper<vtkRenderWindow>;
template struct StaticWrapper<KvActorHandling>;
template struct StaticWrapper<Kv3DView>;

} // namespace Kalvor
