/*
 * Lets the workspace show and load objects that live in projects. Registration hands it two
 * callbacks, showObject() and loadObject(), and both start with resolve(), which turns a name into
 * an object reference. Showing then branches on the object's type: seismic goes to
 * KvSeismicDisplay and through shownSection(), while a data set is first stored in the workspace
 * and shown from there.
 */
#include "HostProjectDisplay.h"

#include "DBase.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "DBaseVTKDataSet.h"
#include "KvActorHandling.h"
#include "KvPropCollection.h"
#include "KvSeismicDisplay.h"
#include "KvSeismicSection.h"
#include "KvWorkspace.h"
#include "Projects.h"
#include "StaticWrapper.h"

#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <QStringList>

namespace Kalvor {

namespace {

// Searches depth first, a child before its own descendants but those before its next sibling. With
// A/X and X under the root, in that order, "X" gives A/X. The test at the top of the visitor keeps
// the first hit should a further child still be visited.
DBaseRef<DBaseObject> findByName(const DBaseRef<DBaseObject>& parent, const QString& name)
{
  DBaseRef<DBaseObject> found;
  parent.for_each_child([&](DBaseRef<DBaseObject> child) {
    if (!found.null())
      return false;
    if (child.name() == name)
      found = child;
    else
      found = findByName(child, name);
    return found.null();
  });
  return found;
}

DBaseRef<DBaseObject> resolve(const QString& name)
{
  const QStringList path = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  if (path.isEmpty())
    return {};
  for (const QString& projectName : Projects::names()) {
    DBase& project = Projects::project(projectName).project();
    if (path.size() > 1) {
      // The whole path is tried before its first part is taken as the project's name, so in
      // project P a folder P with the object wins over the same path below the root.
      DBaseRef<DBaseObject> ref = project.get_ref(path);
      if (ref.null() && path.first() == projectName)
        ref = project.get_ref(path.mid(1));
      if (!ref.null())
        return ref;
    } else if (DBaseRef<DBaseObject> ref = findByName(project.root(), name); !ref.null()) {
      return ref;
    }
  }
  return {};
}

// The shown seismic becomes the last shown collection, as for any "mhi".
bool shownSection(KvPropCollection* collection)
{
  if (!collection)
    return false;
  // The active handling object and renderer may both be missing; the section still counts as
  // shown.
  if (KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject)
    handling->SetLastPropCollection(collection);
  if (vtkRenderer* renderer = StaticWrapper<vtkRenderer>::activeKvObject)
    if (vtkRenderWindow* window = renderer->GetRenderWindow())
      window->Render();
  return true;
}

bool showObject(const QString& name)
{
  const DBaseRef<DBaseObject> ref = resolve(name);
  if (ref.null())
    return false;
  if (ref.is_a(dbase_typename<DBaseSeismicCube>()) || ref.is_a(dbase_typename<DBaseSeismicBrickCube>())) {
    auto probe = vtkSmartPointer<KvSeismicSection>::New();
    // This section is never displayed. It checks that the cube can be read and supplies the middle
    // slice's number, then goes away with the pointer.
    if (!probe->setCube(ref))
      return false;
    const int middle = probe->middleSlice(KvPropCollection::InlineSlice);
    return shownSection(KvSeismicDisplay::showSection(ref, KvPropCollection::InlineSlice, middle));
  }
  if (ref.is_a(dbase_typename<DBaseSeismicLine>())) {
    KvPropCollection* line = KvSeismicDisplay::showLine(ref);
    // The line gets its name before the display's listeners are told, so they can find it under
    // that name.
    if (line) {
      line->setObjectName(name);
      notifyDisplayChanged();
    }
    return shownSection(line);
  }
  if (!ref.is_a(dbase_typename<DBaseVTKDataSet>()))
    return false;
  vtkSmartPointer<vtkDataSet> data = DBaseRef<DBaseVTKDataSet>(ref)->getVtkData();
  if (!data)
    return false;
  // Stored under the looked-up name, because show() is then asked for that same name.
  KvWorkspace::instance().store(name, data, KvWorkspace::GridFrame::Map);
  return KvWorkspace::instance().show(name) != nullptr;
}

vtkSmartPointer<vtkDataSet> loadObject(const QString& name)
{
  const DBaseRef<DBaseObject> ref = resolve(name);
  if (ref.null() || !ref.is_a(dbase_typename<DBaseVTKDataSet>()))
    return nullptr;
  return DBaseRef<DBaseVTKDataSet>(ref)->getVtkData();
}

} // namespace

void registerHostProjectDisplay()
{
  KvWorkspace::instance().setProjectShow(showObject);
  KvWorkspace::instance().setProjectLoad(loadObject);
}

} // namespace Kalvor

namespace Kalvor {

// Gives other files access to resolve(), which the unnamed namespace keeps local to this one.
DBaseRef<DBaseObject> hostObjectFromName(const QString& name) { return resolve(name); }

} // namespace Kalvor
