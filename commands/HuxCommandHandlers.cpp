/*
 * Builds the table that links four commands with the host's object types. A handler from the table
 * casts the generic command to its own type and calls execute_item_cmd, which runs the matching
 * work function if the pair has one, goes on to the children of container types, and then sets the
 * object as the command's output. Two compile-time tests steer this: kindOf decides on children
 * and result, works on the work. The explicit instantiations further down make the templates
 * available to other units.
 */
#include "HuxCommandHandlers.h"

#include "CommandSeismicExtrema.h"
#include "CommandSeismicHorizons.h"
#include "CommandSeismicSurfaceAttributes.h"
#include "CommandSeismicVolumeAttributes.h"
#include "DBaseArcSDELayer.h"
#include "DBaseArcSDERaster.h"
#include "DBaseCamera.h"
#include "DBaseCategoryGroup.h"
#include "DBaseGenericVTKDataSet.h"
#include "DBaseGeodatabaseObject.h"
#include "DBaseGeospatialRaster.h"
#include "DBaseHorizonModel.h"
#include "DBaseIHorizon.h"
#include "DBaseLog.h"
#include "DBaseMultiBeamSurvey.h"
#include "DBasePickGroup.h"
#include "DBasePointCloud.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "DBaseSensorData.h"
#include "DBaseSimpleFeaturesDatasource.h"
#include "DBaseSimpleFeaturesLayer.h"
#include "DBaseVTKDataSet.h"
#include "DBaseVTKDataSetCollection.h"
#include "DBaseVerticalCalibratedImage.h"
#include "DBaseVolumetricsModel.h"
#include "DBaseWell.h"
#include "DBaseWellTopGroup.h"
#include "DBaseWellTops.h"
#include "HuxSeismicExtrema.h"
#include "HuxSeismicSurfaceAttribute.h"
#include "HuxVolumeAttributeRun.h"
#include "Streamer3DGridReader.h"
#include "gen_dbase_named_op_arg.h"
#include "get_named_ops.h"

#include <vtkPolyData.h>

#include <stdexcept>
#include <type_traits>

namespace Kalvor {

namespace {

using Result = boost::shared_ptr<dbase_named_op_arg>;

// Children: the command goes on to the item's children and the result is null. Empty: a null
// result without a visit to children. False: a result that holds false.
enum class Kind { Empty, Children, False };

// Compares exact types, so a derived class does not take its base's kind. A type not named here
// falls to False, as DBaseWell does.
template <class X>
constexpr Kind kindOf()
{
  if constexpr (std::is_same_v<X, DBaseCategoryGroup> || std::is_same_v<X, DBaseHorizonModel> ||
                std::is_same_v<X, DBaseVolumetricsModel> || std::is_same_v<X, DBaseVTKDataSet>)
    return Kind::Children;
  else if constexpr (std::is_same_v<X, DBaseObject> || std::is_same_v<X, DBaseCamera> ||
                     std::is_same_v<X, DBaseArcSDELayer> || std::is_same_v<X, DBaseArcSDERaster> ||
                     std::is_same_v<X, DBaseSimpleFeaturesDatasource> ||
                     std::is_same_v<X, DBaseVTKDataSetCollection>)
    return Kind::Empty;
  else
    return Kind::False;
}

Result falseResult() { return Result(new gen_dbase_named_op_arg<bool>(false)); }

// The work each command does on the objects it works on; none elsewhere.
template <class X, class T>
void work(DBaseRef<X>&, T*)
{
}

template <>
void work(DBaseRef<DBaseSeismicBrickCube>& cube, CommandSeismicExtrema* command)
{
  generateSeismicExtrema(cube, command);
}

template <>
void work(DBaseRef<DBaseVTKDataSet>& dataSet, CommandSeismicHorizons* command)
{
  collectHorizonExtrema(dataSet, command);
}

template <>
void work(DBaseRef<DBaseSeismicBrickCube>& cube, CommandSeismicSurfaceAttributes* command)
{
  executeSeismicSurfaceAttribute(cube, command);
}

template <>
void work(DBaseRef<DBaseSeismicBrickCube>& cube, CommandSeismicVolumeAttributes* command)
{
  // Only float bricks are computed; other cubes only become the output.
  const std::shared_ptr<Streamer3DGridReader> reader = cube->get_brick_reader();
  // A cube without a reader is passed over as well; it still becomes the output in
  // execute_item_cmd.
  if (reader && reader->sample_type() == Info3DGrid::SAMPLE_FLOAT)
    computeVolumeAttributeCube(cube, command);
}

// The dip cube takes nothing from the command, so the parameter has no name.
template <>
void work(DBaseRef<DBaseSeismicCube>& cube, CommandSeismicVolumeAttributes*)
{
  createDipCube(cube);
}

// Must list the same pairs as the specialisations of work above: one that is missing here is not
// called by execute_item_cmd, and a pair listed without a specialisation runs the empty template.
template <class X, class T>
constexpr bool works()
{
  return (std::is_same_v<X, DBaseSeismicBrickCube> &&
          (std::is_same_v<T, CommandSeismicExtrema> || std::is_same_v<T, CommandSeismicSurfaceAttributes> ||
           std::is_same_v<T, CommandSeismicVolumeAttributes>)) ||
         (std::is_same_v<X, DBaseSeismicCube> && std::is_same_v<T, CommandSeismicVolumeAttributes>) ||
         (std::is_same_v<X, DBaseVTKDataSet> && std::is_same_v<T, CommandSeismicHorizons>);
}

} // namespace

// Outside the unnamed namespace, so that the instantiations below can be linked from other units.
template <class X, class T>
boost::shared_ptr<dbase_named_op_arg> execute_item_cmd(DBaseRef<X> item, T* command)
{
  // Taken before the work, which gets item by non-const reference: children and output use this
  // object even if item is made to point elsewhere.
  const DBaseRef<DBaseObject> object(item);
  // The horizons step on a data set comes before its children; other work
  // has no children to run on.
  if constexpr (works<X, T>())
    work(item, command);
  if constexpr (kindOf<X>() == Kind::Children)
    children_execute_ref_impl(object, command);
  // Comes after the children, so that the item itself is the output even if a child's run has set
  // its own.
  command->set_output(object);
  if constexpr (kindOf<X>() == Kind::False)
    return falseResult();
  else
    return Result();
}

namespace {

template <class X, class T>
NamedOpHandlerExport handlerOf()
{
  NamedOpHandlerExport h;
  h.objectType = dbase_typename<X>();
  h.handler = [](const DBaseRefIFace& item, AbstractCommand* command) -> Result {
    // Null for a command of another class as well as for a null command; both end in the
    // exception.
    T* typed = qobject_cast<T*>(command);
    if (!typed)
      throw std::logic_error(std::string("The named operation ") + T::NamedOp + " needs a command of type " +
                             T::TypeText);
    return execute_item_cmd<X, T>(DBaseRef<X>(item), typed);
  };
  // True for the pure containers whatever the command, because a child may have work. A data set
  // is left out of that rule and counts only for the horizons step: with CommandSeismicExtrema
  // both sides are false.
  h.applies = works<X, T>() || (kindOf<X>() == Kind::Children && !std::is_same_v<X, DBaseVTKDataSet>);
  return h;
}

// T is given first and the pack after it, so each X yields one handler, in the order of the list.
template <class T, class... X>
CommandExport commandOf()
{
  CommandExport c;
  c.commandType = QString::fromLatin1(T::TypeText);
  c.namedOp = QString::fromLatin1(T::named_op_name());
  // Each call makes a new command that the caller owns; T needs a default constructor.
  c.create = [] { return std::unique_ptr<AbstractCommand>(new T()); };
  c.handlers = {handlerOf<X, T>()...};
  return c;
}

// A type added here also belongs in the HUX_HANDLERS lines below, and in kindOf unless False suits
// it. The list is bare and comma-separated because it is pasted into template arguments.
#define HUX_OBJECT_TYPES                                                                                          \
  DBaseObject, DBaseCamera, DBaseArcSDELayer, DBaseArcSDERaster, DBaseSimpleFeaturesDatasource,                  \
      DBaseVTKDataSetCollection, DBaseCategoryGroup, DBaseHorizonModel, DBaseVolumetricsModel, DBaseVTKDataSet,   \
      DBaseGeodatabaseObject, DBaseGeospatialRaster, DBaseMultiBeamSurvey, DBasePickGroup, DBaseSensorData,       \
      DBaseSimpleFeaturesLayer, DBaseVerticalCalibratedImage, DBaseWellTopGroup, DBaseWellTops, DBaseIHorizon,    \
      DBaseLog, DBasePointCloud, DBaseSeismicLine, DBaseWell, DBaseSeismicCube, DBaseSeismicBrickCube

} // namespace

// The handlers exist for every command and object type.
#define HUX_HANDLER(X, T) template boost::shared_ptr<dbase_named_op_arg> execute_item_cmd<X, T>(DBaseRef<X>, T*);
// A new command needs a line here and a push_back in huxCommandExports; if it has work of its own,
// also a specialisation of work and an entry in works.
#define HUX_HANDLERS(X)                                                                                           \
  HUX_HANDLER(X, CommandSeismicExtrema)                                                                           \
  HUX_HANDLER(X, CommandSeismicHorizons)                                                                          \
  HUX_HANDLER(X, CommandSeismicSurfaceAttributes)                                                                 \
  HUX_HANDLER(X, CommandSeismicVolumeAttributes)
// 26 types times 4 commands give 104 instantiations.
HUX_HANDLERS(DBaseObject)
HUX_HANDLERS(DBaseCamera)
HUX_HANDLERS(DBaseArcSDELayer)
HUX_HANDLERS(DBaseArcSDERaster)
HUX_HANDLERS(DBaseSimpleFeaturesDatasource)
HUX_HANDLERS(DBaseVTKDataSetCollection)
HUX_HANDLERS(DBaseCategoryGroup)
HUX_HANDLERS(DBaseHorizonModel)
HUX_HANDLERS(DBaseVolumetricsModel)
HUX_HANDLERS(DBaseVTKDataSet)
HUX_HANDLERS(DBaseGeodatabaseObject)
HUX_HANDLERS(DBaseGeospatialRaster)
HUX_HANDLERS(DBaseMultiBeamSurvey)
HUX_HANDLERS(DBasePickGroup)
HUX_HANDLERS(DBaseSensorData)
HUX_HANDLERS(DBaseSimpleFeaturesLayer)
HUX_HANDLERS(DBaseVerticalCalibratedImage)
HUX_HANDLERS(DBaseWellTopGroup)
HUX_HANDLERS(DBaseWellTops)
HUX_HANDLERS(DBaseIHorizon)
HUX_HANDLERS(DBaseLog)
HUX_HANDLERS(DBasePointCloud)
HUX_HANDLERS(DBaseSeismicLine)
HUX_HANDLERS(DBaseWell)
HUX_HANDLERS(DBaseSeismicCube)
HUX_HANDLERS(DBaseSeismicBrickCube)
#undef HUX_HANDLERS
#undef HUX_HANDLER

// The named-operation sets of the host's object types, built here once.
template struct get_named_ops<dbase_named_op_traits<DBaseCamera>>;
template struct get_named_ops<dbase_named_op_traits<DBaseCategoryGroup>>;
// This list differs from HUX_OBJECT_TYPES: it has the vtkPolyData data set, which has no handler
// entry of its own, and leaves out the ArcSDE, simple features and geodatabase types.
template struct get_named_ops<dbase_named_op_traits<DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>>>;
template struct get_named_ops<dbase_named_op_traits<DBaseGeospatialRaster>>;
template struct get_named_ops<dbase_named_op_traits<DBaseHorizonModel>>;
template struct get_named_ops<dbase_named_op_traits<DBaseIHorizon>>;
template struct get_named_ops<dbase_named_op_traits<DBaseLog>>;
template struct get_named_ops<dbase_named_op_traits<DBaseMultiBeamSurvey>>;
template struct get_named_ops<dbase_named_op_traits<DBaseObject>>;
template struct get_named_ops<dbase_named_op_traits<DBasePickGroup>>;
template struct get_named_ops<dbase_named_op_traits<DBasePointCloud>>;
template struct get_named_ops<dbase_named_op_traits<DBaseSeismicBrickCube>>;
template struct get_named_ops<dbase_named_op_traits<DBaseSeismicCube>>;
template struct get_named_ops<dbase_named_op_traits<DBaseSeismicLine>>;
template struct get_named_ops<dbase_named_op_traits<DBaseSensorData>>;
template struct get_named_ops<dbase_named_op_traits<DBaseVTKDataSet>>;
template struct get_named_ops<dbase_named_op_traits<DBaseVTKDataSetCollection>>;
template struct get_named_ops<dbase_named_op_traits<DBaseVerticalCalibratedImage>>;
template struct get_named_ops<dbase_named_op_traits<DBaseVolumetricsModel>>;
template struct get_named_ops<dbase_named_op_traits<DBaseWell>>;
template struct get_named_ops<dbase_named_op_traits<DBaseWellTopGroup>>;
template struct get_named_ops<dbase_named_op_traits<DBaseWellTops>>;

// Adds to the caller's list without clearing it, so a second call on the same list would enter the
// four commands twice.
void huxCommandExports(std::vector<CommandExport>& exports)
{
  exports.push_back(commandOf<CommandSeismicExtrema, HUX_OBJECT_TYPES>());
  exports.push_back(commandOf<CommandSeismicHorizons, HUX_OBJECT_TYPES>());
  exports.push_back(commandOf<CommandSeismicSurfaceAttributes, HUX_OBJECT_TYPES>());
  exports.push_back(commandOf<CommandSeismicVolumeAttributes, HUX_OBJECT_TYPES>());
}

} // namespace Kalvor
