// The command frame: pre-step handlers, the handlers of every command on the
// host's object kinds, dispatch to the nearest bound type, copies of commands.

#include "CommandBinding.h"
#include "ProjectFixture.h"

#include "CommandSeismicExtrema.h"
#include "CommandSeismicHorizons.h"
#include "CommandSeismicSurfaceAttributes.h"
#include "CommandSeismicVolumeAttributes.h"
#include "DBaseCamera.h"
#include "DBaseCategoryGroup.h"
#include "DBaseGenericVTKDataSet.h"
#include "DBaseLog.h"
#include "DBaseNamedOps.h"
#include "DBaseSeismicLine.h"
#include "DBaseWell.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "gen_dbase_named_op_arg.h"

#include <boost/function.hpp>
#include <vtkPolyData.h>

using namespace Kalvor;

namespace {

using Folder = GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>;
using PolyObject = DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>;

// Empty stands for a null result pointer, False for a result object that holds the bool value
// false. The two must be told apart because both mean that the command did no work, but they come
// from different handlers.
enum class Expect { Empty, False };

// A null result makes the cast yield null and so returns false here, as does a result of another
// value type or one holding true. Only a present bool argument with the value false passes.
bool holdsFalse(const boost::shared_ptr<dbase_named_op_arg>& r)
{
  const auto* b = dynamic_cast<const gen_dbase_named_op_arg<bool>*>(r.get());
  return b && !b->value();
}

// Each test gets a new fixture object, so objects made under the project root belong to one test
// only.
class CommandFrame : public ProjectFixture {
protected:
  // Creates a child of the given type. A null parent, which is the default, means the project
  // root, so only nested objects need to name their parent.
  DBaseRef<DBaseObject> make(const QString& type, const QString& name, DBaseRef<DBaseObject> parent = {})
  {
    if (parent.null())
      parent = project().root();
    return parent.create_child(type, name, QString(), false);
  }
  void TearDown() override
  {
    // The handler table is static in the command class and would outlive the test. The handlers
    // installed below capture local variables by reference, so one left behind would write to dead
    // variables when a later test runs the command.
    CommandSeismicExtrema::prestep_handler_.clear();
    ProjectFixture::TearDown();
  }
  BoundCommands bound;
};

// Runs a fresh command, so the output seen afterwards can only come from this run. The output has
// to be the object itself for both kinds of result: even a command that finds nothing to do
// records what it ran on.
template <class T>
void expectOn(const DBaseRef<DBaseObject>& object, Expect expect)
{
  T command;
  const auto result = command.execute(object);
  EXPECT_TRUE(command.get_output() == object) << T::TypeText << " on " << qPrintable(object.type_name());
  if (expect == Expect::Empty)
    EXPECT_FALSE(result) << T::TypeText << " on " << qPrintable(object.type_name());
  else
    EXPECT_TRUE(holdsFalse(result)) << T::TypeText << " on " << qPrintable(object.type_name());
}

} // namespace

TEST_F(CommandFrame, HandlersOfEveryCommandOnObjectsItDoesNotWorkOn)
{
  const struct {
    QString type;
    Expect expect;
  } cases[] = {
      {dbase_typename<DBaseWell>(), Expect::False},
      {dbase_typename<DBaseLog>(), Expect::False},
      {dbase_typename<DBaseSeismicLine>(), Expect::False},
      {dbase_typename<DBaseCamera>(), Expect::Empty},
      {dbase_typename<DBaseObject>(), Expect::Empty},
      // A folder is a category group: its (missing) children first, an empty result.
      {dbase_typename<Folder>(), Expect::Empty},
      // A poly data object takes the data set handler: children first, empty.
      {dbase_typename<PolyObject>(), Expect::Empty},
  };
  int n = 0;
  for (const auto& c : cases) {
    // The counter gives the siblings distinct names, o0 to o6. Each object then goes through all
    // four commands, which must agree on the outcome for its type.
    const DBaseRef<DBaseObject> object = make(c.type, QStringLiteral("o%1").arg(n++));
    expectOn<CommandSeismicExtrema>(object, c.expect);
    expectOn<CommandSeismicHorizons>(object, c.expect);
    expectOn<CommandSeismicSurfaceAttributes>(object, c.expect);
    expectOn<CommandSeismicVolumeAttributes>(object, c.expect);
  }
}

TEST_F(CommandFrame, GroupsRunTheCommandOnTheirChildrenFirst)
{
  // The tree is group with w1, sub and log below it, and w2 below sub. It puts one well directly
  // under the group and one a level deeper, so the run has to recurse to reach both.
  const DBaseRef<DBaseObject> group = make(dbase_typename<DBaseCategoryGroup>(), QStringLiteral("group"));
  make(dbase_typename<DBaseWell>(), QStringLiteral("w1"), group);
  const DBaseRef<DBaseObject> sub = make(dbase_typename<Folder>(), QStringLiteral("sub"), group);
  make(dbase_typename<DBaseWell>(), QStringLiteral("w2"), sub);
  make(dbase_typename<DBaseLog>(), QStringLiteral("log"), group);

  // Watch the well handler: it sees each well once, before the group's output is set.
  const QString op = QString::fromLatin1(CommandSeismicExtrema::named_op_name());
  // The bound handler is fetched before the replacement is bound. Fetched afterwards, it would be
  // the watching lambda, which would then call itself without end.
  const NamedOpHandler wellHandler = DBaseNamedOps::find(dbase_typename<DBaseWell>(), op);
  QStringList seen;
  DBaseNamedOps::bind(dbase_typename<DBaseWell>(), op, [&](const DBaseRefIFace& item, AbstractCommand* c) {
    // Notes the item together with the command's output at that moment. An entry such as w2@w2
    // shows that the output is already the well when its handler runs, not the group above it.
    seen << item.name() + QLatin1Char('@') + c->get_output().name();
    return wellHandler(item, c);
  });

  CommandSeismicExtrema command;
  // The wells return a false value, yet the group's own result is null: results of children are
  // not passed up.
  EXPECT_FALSE(command.execute(group));
  EXPECT_EQ(seen, (QStringList{"w1@w1", "w2@w2"}));
  // The children set the output to themselves on the way, so finding the group here proves that it
  // is set last.
  EXPECT_TRUE(command.get_output() == group);
}

TEST_F(CommandFrame, PrestepHandlersRunInNameOrderAndReplaceByName)
{
  const DBaseRef<DBaseObject> well = make(dbase_typename<DBaseWell>(), QStringLiteral("well"));
  QStringList calls;
  // Installed as b before a, so that running in order of installation would give a different list
  // from running in order of name.
  CommandSeismicExtrema::install_named_ops(QStringLiteral("b"), [&](CommandSeismicExtrema*) { calls << "b"; });
  CommandSeismicExtrema::install_named_ops(QStringLiteral("a"), [&](CommandSeismicExtrema* c) {
    // Runs before the output is set.
    calls << (c->get_output().null() ? "a" : "a-late");
  });
  // Installing under a name already in use overwrites the entry. Two handlers remain, and the run
  // gives a, b2 without the first b.
  CommandSeismicExtrema::install_named_ops(QStringLiteral("b"), [&](CommandSeismicExtrema*) { calls << "b2"; });
  EXPECT_EQ(CommandSeismicExtrema::prestep_handler_.size(), 2u);

  CommandSeismicExtrema command;
  EXPECT_TRUE(holdsFalse(command.execute(well)));
  EXPECT_EQ(calls, (QStringList{"a", "b2"}));
  // Handlers belong to their command class only.
  EXPECT_TRUE(CommandSeismicHorizons::prestep_handler_.empty());
}

TEST_F(CommandFrame, AnEmptyPrestepHandlerStopsTheRunBeforeTheOutput)
{
  const DBaseRef<DBaseObject> well = make(dbase_typename<DBaseWell>(), QStringLiteral("well"));
  bool later = false;
  // An empty function is stored like any other and not skipped. Calling it throws, and as a sorts
  // before b, the second handler is never reached.
  CommandSeismicExtrema::install_named_ops(QStringLiteral("a"), boost::function<void(CommandSeismicExtrema*)>());
  CommandSeismicExtrema::install_named_ops(QStringLiteral("b"), [&](CommandSeismicExtrema*) { later = true; });
  CommandSeismicExtrema command;
  EXPECT_THROW(command.execute(well), boost::bad_function_call);
  EXPECT_FALSE(later);
  // The exception leaves the run before the output is assigned, so the command looks as if it had
  // not run.
  EXPECT_TRUE(command.get_output().null());
}

TEST_F(CommandFrame, AHandlerRejectsAnObjectOfAnotherType)
{
  const DBaseRef<DBaseObject> camera = make(dbase_typename<DBaseCamera>(), QStringLiteral("camera"));
  // The handler is called directly because execute() picks one by the object's type and would not
  // hand a camera to the well's handler.
  const NamedOpHandler wellHandler = DBaseNamedOps::find(
      dbase_typename<DBaseWell>(), QString::fromLatin1(CommandSeismicExtrema::named_op_name()));
  ASSERT_TRUE(wellHandler);
  CommandSeismicExtrema command;
  try {
    wellHandler(camera, &command);
    // FAIL() records a failure and returns from the test. It does not throw, so the catch block
    // cannot swallow it.
    FAIL() << "no exception";
  } catch (const DBaseException& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Failed to convert DBaseCamera to DBaseWell"));
  }
}

TEST_F(CommandFrame, SubcloneCopiesPropertiesOnly)
{
  const DBaseRef<DBaseObject> folder = make(dbase_typename<Folder>(), QStringLiteral("results"));
  CommandSeismicExtrema extrema(QStringLiteral("mine"));
  extrema.setResultDir(QStringLiteral("survey/results"));
  extrema.setResultName(QStringLiteral("maxima"));
  // Both references are set to a real object, so the null checks on the clone cannot pass merely
  // because they were never filled.
  extrema.resultFolderRef_ = folder;
  extrema.geoTimeRef_ = folder;
  // subclone() hands back a base pointer. The cast also proves that the copy has the same command
  // class.
  const auto clone = boost::dynamic_pointer_cast<CommandSeismicExtrema>(extrema.subclone());
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->getResultDir(), extrema.getResultDir());
  EXPECT_EQ(clone->getResultName(), extrema.getResultName());
  EXPECT_TRUE(clone->resultFolderRef_.null());
  EXPECT_TRUE(clone->geoTimeRef_.null());
  EXPECT_EQ(clone->commandType(), QStringLiteral("Seismic Extrema"));
  // The given name is not carried over: the clone is named after its command type, while the
  // source keeps "mine".
  EXPECT_EQ(clone->name(), QStringLiteral("Seismic Extrema"));
  EXPECT_EQ(extrema.name(), QStringLiteral("mine"));

  CommandSeismicSurfaceAttributes attributes;
  attributes.setAttributeType(3);
  // 12.5 has an exact float form, so the copy can be compared with plain equality.
  attributes.setTimeAbove(12.5f);
  attributes.setUserFunction(QStringLiteral("AMP*2"));
  const auto copy = boost::dynamic_pointer_cast<CommandSeismicSurfaceAttributes>(attributes.subclone());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->getAttributeType(), 3);
  EXPECT_EQ(copy->getTimeAbove(), 12.5f);
  EXPECT_EQ(copy->getUserFunction(), QStringLiteral("AMP*2"));
}

TEST(CommandClasses, StartValuesAndTexts)
{
  CommandSeismicSurfaceAttributes attributes;
  EXPECT_EQ(attributes.getAttributeType(), 0);
  EXPECT_EQ(attributes.getTimeAbove(), 0.0f);
  EXPECT_EQ(attributes.getTimeBelow(), 0.0f);
  EXPECT_EQ(attributes.getStartTime(), 0.0f);
  // Indexes 0 to 4 have texts. 5 and 6, like -1 below, are outside the known types and must give
  // an empty string.
  const char* const names[] = {"Amplitude", "RMS", "Facies", "Amplitude Anomaly", "User defined", "", ""};
  for (int t = 0; t < 7; ++t)
    EXPECT_EQ(CommandSeismicSurfaceAttributes::attributeTypeString(t), QString::fromLatin1(names[t])) << t;
  EXPECT_TRUE(CommandSeismicSurfaceAttributes::attributeTypeString(-1).isEmpty());

  CommandSeismicVolumeAttributes volume;
  // Moves one window size off its default first, so the reset has something to undo.
  volume.setWindowSizeX(9);
  volume.set_default_values();
  EXPECT_EQ(volume.getWindowSizeX(), 5);
  EXPECT_EQ(volume.getWindowSizeT(), 5);
  EXPECT_EQ(volume.module(), QStringLiteral("Kalvor"));
  EXPECT_EQ(volume.defaultPixmap(), QStringLiteral(":/seismicfilter"));
  EXPECT_TRUE(CommandSeismicExtrema().documentation().isEmpty());
  EXPECT_TRUE(attributes.documentation().contains(QStringLiteral("Seismic Surface Attributes")));
  EXPECT_STREQ(CommandSeismicVolumeAttributes::named_op_name(), "named_op_command_seismic_volume_attributes");
}

TEST(NamedOps, SetsCopyAndMoveOut)
{
  get_named_ops<dbase_named_op_traits<DBaseWell>> a;
  a.ops[QStringLiteral("x")] = [](const DBaseRefIFace&, AbstractCommand*) {
    return boost::shared_ptr<dbase_named_op_arg>();
  };
  // Copying must leave the source filled, since the move on the next step takes its one entry from
  // there.
  const auto copy = a;
  EXPECT_EQ(copy.ops.size(), 1u);
  auto moved = std::move(a);
  EXPECT_EQ(moved.ops.size(), 1u);
  // The language leaves a moved-from container in an unspecified state in general. Here both move
  // construction and move assignment are held to emptying the source.
  EXPECT_TRUE(a.ops.empty());
  get_named_ops<dbase_named_op_traits<DBaseWell>> b;
  b = std::move(moved);
  EXPECT_EQ(b.ops.size(), 1u);
  EXPECT_TRUE(moved.ops.empty());
}
