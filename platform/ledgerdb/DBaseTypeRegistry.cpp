/*
 * Keeps one table, keyed by type name, that answers ancestry questions, supplies readable kinds
 * and creates objects by name. It is built on first use and not changed afterwards, and the
 * lookups here all go through it. Base types are stored as names, so an ancestry check climbs from
 * entry to entry without creating an object. A new type needs its own add line, and so does the
 * base it names.
 */
#include "DBaseTypeRegistry.h"

#include "DBaseCamera.h"
#include "DBaseCategoryGroup.h"
#include "DBaseHorizonModel.h"
#include "DBaseVolumetricsModel.h"
#include "DBasePickGroup.h"
#include "DBaseWellTopGroup.h"
#include "DBaseWellTops.h"
#include "DBaseWell.h"
#include "DBaseLog.h"
#include "DBaseIHorizon.h"
#include "DBasePointCloud.h"
#include "DBaseVTKDataSetCollection.h"
#include "DBaseGeodatabaseObject.h"
#include "DBaseArcSDELayer.h"
#include "DBaseArcSDERaster.h"
#include "DBaseSimpleFeaturesDatasource.h"
#include "DBaseSimpleFeaturesLayer.h"
#include "DBaseGeospatialRaster.h"
#include "DBaseMultiBeamSurvey.h"
#include "DBaseSensorData.h"
#include "DBaseVerticalCalibratedImage.h"
#include "DBaseGenericVTKDataSet.h"
#include "DBaseObject.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "DBaseTypeName.h"
#include "DBaseVTKDataSet.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "EmptyDBaseCategorySeismicData.h"
#include "GenericDBaseCategoryGroup.h"

#include <functional>
#include <map>
#include <vtkImageData.h>
#include <vtkPolyData.h>
#include <vtkStructuredPoints.h>
#include <vtkUnstructuredGrid.h>

namespace Kalvor {

namespace {

// An empty base marks the root of the type tree. make returns a new object on every call, held
// through the common base class.
struct TypeInfo {
  QString base;
  QString display;
  std::function<std::shared_ptr<DBaseObject>()> make;
};

using ImageData = DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>;

// T needs a default constructor and must convert to DBaseObject. Base is recorded by name only, so
// the compiler does not check that T really derives from it. Two types with the same static name
// would share one entry, the later one replacing the earlier.
template <class T, class Base>
void add(std::map<QString, TypeInfo>& types, const char* display)
{
  types[dbase_typename<T>()] = TypeInfo{dbase_typename<Base>(), QString::fromLatin1(display),
                                        [] { return std::make_shared<T>(); }};
}

const std::map<QString, TypeInfo>& types()
{
  // A function-local static is initialised once, even when several threads arrive together, and
  // does not depend on the initialisation order of other source files.
  static const std::map<QString, TypeInfo> table = [] {
    std::map<QString, TypeInfo> t;
    // Entered by hand because add always records a base, and the root has none.
    t[dbase_typename<DBaseObject>()] = TypeInfo{QString(), QStringLiteral("Object"),
                                                [] { return std::make_shared<DBaseObject>(); }};
    add<DBaseCamera, DBaseObject>(t, "Camera");
    add<DBaseCategoryGroup, DBaseObject>(t, "Category group");
    add<DBaseHorizonModel, DBaseCategoryGroup>(t, "Horizon model");
    add<DBaseVolumetricsModel, DBaseCategoryGroup>(t, "Volumetrics model");
    add<DBasePickGroup, DBaseObject>(t, "Pick group");
    add<DBaseWellTopGroup, DBaseObject>(t, "Well top group");
    add<DBaseWellTops, DBaseObject>(t, "Well tops");
    add<DBaseWell, DBaseObject>(t, "Well");
    add<DBaseLog, DBaseObject>(t, "Well log");
    add<DBaseIHorizon, DBaseObject>(t, "Interpreted horizon");
    add<DBasePointCloud, DBaseObject>(t, "Point cloud");
    add<DBaseVTKDataSetCollection, DBaseObject>(t, "VTK data set collection");
    add<DBaseGeodatabaseObject, DBaseObject>(t, "Geodatabase object");
    add<DBaseArcSDELayer, DBaseGeodatabaseObject>(t, "SDE layer");
    add<DBaseArcSDERaster, DBaseGeodatabaseObject>(t, "SDE raster");
    add<DBaseSimpleFeaturesDatasource, DBaseGeodatabaseObject>(t, "Simple features data source");
    add<DBaseSimpleFeaturesLayer, DBaseGeodatabaseObject>(t, "Simple features layer");
    add<DBaseGeospatialRaster, DBaseGeodatabaseObject>(t, "Geospatial raster");
    add<DBaseMultiBeamSurvey, DBaseObject>(t, "Multibeam survey");
    add<DBaseSensorData, DBaseObject>(t, "Sensor data");
    add<DBaseVerticalCalibratedImage, DBaseObject>(t, "Vertically calibrated image");
    add<GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>, DBaseCategoryGroup>(t, "Generic folder");
    add<GenericDBaseCategoryGroup<EmptyDBaseCategorySeismicData>, DBaseCategoryGroup>(t, "Seismic data folder");
    add<DBaseSeismicCube, DBaseObject>(t, "Seismic cube");
    add<DBaseSeismicBrickCube, DBaseObject>(t, "Bricked seismic cube");
    add<DBaseSeismicLine, DBaseObject>(t, "2D seismic line");
    add<DBaseVTKDataSet, DBaseObject>(t, "VTK data set");
    add<DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>, DBaseVTKDataSet>(t, "Poly data");
    add<ImageData, DBaseVTKDataSet>(t, "Image data");
    // The base is the image type rather than the plain data set, so structured points also pass as
    // image data.
    add<DBaseGenericVTKDataSet<vtkStructuredPoints, ImageData>, ImageData>(t, "Structured points");
    add<DBaseGenericVTKDataSet<vtkUnstructuredGrid, DBaseVTKDataSet>, DBaseVTKDataSet>(t, "Unstructured grid");
    return t;
  }();
  return table;
}

} // namespace

bool DBaseTypeRegistry::known(const QString& typeName) { return types().count(typeName) > 0; }

// Climbs from type towards the root: structured points, image data, VTK data set, object, then the
// empty name that ends the loop. The bases in the table must never form a cycle, or this would not
// end.
bool DBaseTypeRegistry::isA(const QString& type, const QString& base)
{
  for (QString t = type; !t.isEmpty();) {
    // Compared before the lookup, so an unregistered name still counts as being itself, though it
    // has no further ancestors.
    if (t == base)
      return true;
    const auto it = types().find(t);
    t = it == types().end() ? QString() : it->second.base;
  }
  return false;
}

QString DBaseTypeRegistry::baseOf(const QString& typeName)
{
  const auto it = types().find(typeName);
  return it == types().end() ? QString() : it->second.base;
}

// An unknown name is returned unchanged, so a caller has some text to show for a type that is not
// registered.
QString DBaseTypeRegistry::displayName(const QString& typeName)
{
  const auto it = types().find(typeName);
  return it == types().end() ? typeName : it->second.display;
}

std::shared_ptr<DBaseObject> DBaseTypeRegistry::create(const QString& typeName)
{
  const auto it = types().find(typeName);
  return it == types().end() ? nullptr : it->second.make();
}

// The names come out in QString order, because the map is sorted by key, not in the order of
// registration.
QStringList DBaseTypeRegistry::typeNames()
{
  QStringList names;
  for (const auto& entry : types())
    names << entry.first;
  return names;
}

QString format_dbase_typename(const QString& typeName) { return DBaseTypeRegistry::displayName(typeName); }

} // namespace Kalvor
