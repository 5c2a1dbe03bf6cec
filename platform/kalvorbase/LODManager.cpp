/*
 * Builds a LODSeismic from an image and an outline, gives it to a holder and renders the window.
 * Its colours come from the seismic display's table or, if that has none, from a copy of the
 * active seismic table. The returned pointer is borrowed from that holder, not owned by the
 * caller.
 */
#include "LODManager.h"

#include "KvActorHandling.h"
#include "KvDisplayFunctions.h"
#include "KvSeismicDisplay.h"
#include "LODSeismic.h"
#include "StaticWrapper.h"

#include <vtkImageData.h>
#include <vtkLookupTable.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <vector>

namespace Kalvor {

LODSeismic* LODManager::displaySeismic(KvSeismicDisplay& display, vtkImageData* image, vtkPolyData* outline,
                                       vtkRenderer* renderer)
{
  if (!image || !outline || !renderer)
    return nullptr;
  vtkSmartPointer<vtkLookupTable> table = display.lookupTable();
  if (!table) {
    table = vtkSmartPointer<vtkLookupTable>::New();
    // Copied so that setting this image's range does not rescale the shared active table.
    copyTableEntries(getActiveSeismicLookupTable(), table);
    table->SetRange(image->GetScalarRange());
  }
  vtkSmartPointer<LODSeismic> draped = vtkSmartPointer<LODSeismic>::New();
  if (!draped->drape(image, outline, table))
    return nullptr;
  if (KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject) {
    handling->AddPropCollection(draped, renderer);
  } else {
    // Without an actor handling nothing else holds the display: it stays as
    // long as the view, so the pointer returned stays valid.
    static std::vector<vtkSmartPointer<LODSeismic>> unhandled;
    unhandled.push_back(draped);
    // A freshly draped display has its textured actor as the last prop, the one drape added.
    renderer->AddViewProp(draped->props()->GetLastProp());
  }
  if (vtkRenderWindow* window = renderer->GetRenderWindow())
    window->Render();
  return draped;
}

} // namespace Kalvor
