// The project file and its object tree: round trip, references, type tests,
// removal and names that try to leave the project's folder.

#include "DBaseGenericVTKDataSet.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "EmptyDBaseCategorySeismicData.h"
#include "GenericDBaseCategoryGroup.h"
#include "ProjectFixture.h"

#include <QDirIterator>
#include <QRegExp>
#include <QFileInfo>
#include <stdexcept>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkStructuredPoints.h>
#include <vtkUnstructuredGrid.h>

using namespace Kalvor;

namespace {

using Folder = GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>;
using SeismicFolder = GenericDBaseCategoryGroup<EmptyDBaseCategorySeismicData>;
using PolyObject = DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>;
using ImageObject = DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>;
using PointsObject = DBaseGenericVTKDataSet<vtkStructuredPoints, ImageObject>;
using GridObject = DBaseGenericVTKDataSet<vtkUnstructuredGrid, DBaseVTKDataSet>;

// Builds one triangle cell over three points. The cell's ids 0, 1, 2 refer to the points in
// insertion order, and the third point alone has a height, 2, which the reopening test reads back.
// The returned polydata holds its own references to points and cells, so the local smart pointers
// may go.
vtkSmartPointer<vtkPolyData> triangle()
{
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->InsertNextPoint(0, 0, 0);
  points->InsertNextPoint(1, 0, 0);
  points->InsertNextPoint(0, 1, 2);
  auto polys = vtkSmartPointer<vtkCellArray>::New();
  const vtkIdType ids[3] = {0, 1, 2};
  polys->InsertNextCell(3, ids);
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(points);
  poly->SetPolys(polys);
  return poly;
}

class ProjectObjects : public ProjectFixture {};

// Builds a small tree with one polydata set and one seismic cube, closes the project and checks
// everything again through references fetched from the reopened file. References taken before the
// close are not used after it.
TEST_F(ProjectObjects, TreeAndDataSetsSurviveReopening)
{
  DBaseRef<DBaseObject> root = project().root();
  DBaseRef<DBaseObject> seismic = root.create_child(dbase_typename<SeismicFolder>(), "Seismic", QString(), true);
  DBaseRef<DBaseObject> interp = root.create_child(dbase_typename<Folder>(), "Interpretation", QString(), true);
  // The names are not in alphabetical order on purpose: the check after reopening can then tell
  // creation order from sorted order.
  for (const char* name : {"b", "a", "c"})
    interp.create_child(dbase_typename<Folder>(), name, QString(), true);
  // create_child takes the type as a string and gives back a general reference; assigning it to
  // DBaseRef<PolyObject> converts it, which throws if the object has another type.
  DBaseRef<PolyObject> poly = interp.create_child(dbase_typename<PolyObject>(), "horizon", QString(), true);
  poly->setVtkData(triangle());
  // Inlines 1 to 3, crosslines 10 to 12, both with step 1, and 5 samples per trace.
  DBaseSeismicCube::createFromVolume(seismic, "cube", namedSamplesVolume(1, 3, 1, 10, 12, 1, 5));
  Projects::closeAll();

  DBase& reopened = Projects::open(path()).project();
  // The project reports an absolute path even if it was opened by a relative one, so both sides
  // are compared in absolute form.
  EXPECT_EQ(reopened.filename(), QFileInfo(path()).absoluteFilePath());
  DBaseRef<DBaseObject> cube = reopened.get_ref({"/", "Seismic", "cube"});
  ASSERT_FALSE(cube.null());
  EXPECT_EQ(cube.path_as_string(), "/Seismic/cube");
  EXPECT_EQ(cube.type_name(), "DBaseSeismicCube");
  EXPECT_TRUE(reopened.get_ref({"/", "Seismic"}).is_a(dbase_typename<SeismicFolder>()));
  // Samples run fastest within a section, so with 5 per trace tuple 6 is 1 * 5 + 1: the second
  // trace, crossline 11, at sample index 1.
  EXPECT_FLOAT_EQ(DBaseRef<DBaseSeismicCube>(cube)->iline(2)->GetPointData()->GetScalars()->GetTuple1(6),
                  namedSample(2, 11, 1));

  QStringList order;
  // The callback returns true for every child, so the walk goes on to the end and the list also
  // shows a child too many.
  reopened.get_ref({"/", "Interpretation"}).for_each_child([&order](DBaseRef<DBaseObject> child) {
    order << child.name();
    return true;
  });
  EXPECT_EQ(order, (QStringList{"b", "a", "c", "horizon"}));

  DBaseRef<DBaseVTKDataSet> back = reopened.get_ref({"/", "Interpretation", "horizon"});
  // SafeDownCast gives null for any other class, so the assertion below must come before the
  // pointer is used.
  auto data = vtkPolyData::SafeDownCast(back->getVtkData());
  ASSERT_TRUE(data);
  EXPECT_EQ(data->GetNumberOfPoints(), 3);
  EXPECT_EQ(data->GetNumberOfPolys(), 1);
  EXPECT_DOUBLE_EQ(data->GetPoint(2)[2], 2.0);
}

// Stores one data set of each kind through the general DBaseVTKDataSet interface, then checks
// type, class and point count after reopening.
TEST_F(ProjectObjects, EveryDataSetKindRoundTrips)
{
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(3, 2, 1);
  image->AllocateScalars(VTK_FLOAT, 1);
  auto points = vtkSmartPointer<vtkStructuredPoints>::New();
  points->SetDimensions(4, 4, 1);
  points->AllocateScalars(VTK_DOUBLE, 1);
  auto poly = triangle();
  auto grid = vtkSmartPointer<vtkUnstructuredGrid>::New();
  // The grid shares the triangle's points and has no cells, so three points are all there is to
  // compare.
  grid->SetPoints(poly->GetPoints());
  // The data pointers are raw; the smart pointers above own the sets and live to the end of the
  // test, so the originals can still be compared after the project is closed. The structured
  // points row asks for vtkImageData, which IsA also accepts for a derived class such as
  // vtkStructuredPoints.
  const struct {
    QString type;
    vtkDataSet* data;
    const char* vtkClass;
  } cases[] = {{dbase_typename<PolyObject>(), poly, "vtkPolyData"},
               {dbase_typename<ImageObject>(), image, "vtkImageData"},
               {dbase_typename<PointsObject>(), points, "vtkImageData"},
               {dbase_typename<GridObject>(), grid, "vtkUnstructuredGrid"}};
  int n = 0;
  for (const auto& c : cases) {
    DBaseRef<DBaseVTKDataSet> ref = project().root().create_child(c.type, QString("d%1").arg(n++), QString(), true);
    ref->setVtkData(c.data);
  }
  Projects::closeAll();
  DBase& reopened = Projects::open(path()).project();
  // The counter starts again so that the second pass looks up the same names, d0 to d3, in the
  // same order.
  n = 0;
  for (const auto& c : cases) {
    DBaseRef<DBaseVTKDataSet> ref = reopened.get_ref({"/", QString("d%1").arg(n++)});
    EXPECT_EQ(ref.type_name(), c.type);
    ASSERT_TRUE(ref->getVtkData()) << c.vtkClass;
    EXPECT_TRUE(ref->getVtkData()->IsA(c.vtkClass)) << c.vtkClass;
    EXPECT_EQ(ref->getVtkData()->GetNumberOfPoints(), c.data->GetNumberOfPoints()) << c.vtkClass;
  }
}

// A brick file half written by a killed import or job (its ".part") goes when
// the project opens again; finished files and other files stay.
TEST_F(ProjectObjects, UnfinishedBrickFilesGoWhenTheProjectOpens)
{
  // Copied out before the project closes, because the paths are needed again after reopening.
  const QString data = project().dataDir();
  // The rows cover a folder name with a UTF-8 letter and an ending in upper case, both of which
  // must go too. A finished cube and a text file in the same folder must stay.
  const struct { const char* file; bool stays; } files[] = {
      {"brick-1/cube.kvf.part", false},   {"brick-2/cube.kvf", true},
      {"G\xc3\xa9obody/cube.kvf.part", false}, {"brick-2/notes.txt", true},
      {"brick-3/cube.KVF.part", false}};
  for (const auto& f : files) {
    const QString path = QDir(data).filePath(QString::fromUtf8(f.file));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    // The file object ends with each pass of the loop, which flushes and closes the file before
    // the project is opened again.
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray(1000, 'b'));
  }
  // The close is needed: opening a path whose project is still open returns that same project, so
  // nothing would be opened anew.
  Projects::closeAll();
  Projects::open(path());
  for (const auto& f : files)
    EXPECT_EQ(QFileInfo::exists(QDir(data).filePath(QString::fromUtf8(f.file))), f.stays) << f.file;
}

// Checks is_a against an object's own type, its bases and unrelated types. The two seismic cube
// classes share the base DBaseObject, but neither counts as the other.
TEST_F(ProjectObjects, IsATable)
{
  DBaseRef<DBaseObject> root = project().root();
  DBaseRef<DBaseObject> cube = DBaseSeismicCube::createFromVolume(root, "cube", namedSamplesVolume(1, 2, 1, 1, 2, 1, 3));
  DBaseRef<DBaseObject> brick = DBaseSeismicBrickCube::create(root, "bricks", SeismicCubeGeometry(), "bricks");
  // PointsObject is built on ImageObject, which is built on DBaseVTKDataSet, so this one object
  // must answer to both of them.
  DBaseRef<DBaseObject> points = root.create_child(dbase_typename<PointsObject>(), "grid", QString(), true);
  DBaseRef<DBaseObject> folder = root.create_child(dbase_typename<Folder>(), "f", QString(), true);
  const QString cubeT = dbase_typename<DBaseSeismicCube>(), brickT = dbase_typename<DBaseSeismicBrickCube>(),
                vtkT = dbase_typename<DBaseVTKDataSet>(), imageT = dbase_typename<ImageObject>(),
                objT = dbase_typename<DBaseObject>(), folderT = dbase_typename<Folder>();
  // The last row is a null reference, which is not even a DBaseObject. The message below therefore
  // uses type_name_no_throw, since type_name would throw on that row.
  const struct {
    DBaseRef<DBaseObject> ref;
    QString type;
    bool expected;
  } table[] = {{cube, cubeT, true},     {cube, brickT, false},   {cube, objT, true},    {brick, brickT, true},
               {brick, cubeT, false},   {brick, objT, true},     {points, imageT, true}, {points, vtkT, true},
               {points, cubeT, false},  {folder, folderT, true}, {folder, vtkT, false},
               {DBaseRef<DBaseObject>(), objT, false}};
  for (const auto& row : table)
    EXPECT_EQ(row.ref.is_a(row.type), row.expected) << row.ref.type_name_no_throw().toStdString() << " is_a "
                                                    << row.type.toStdString();
}

// Removing an object must show in every reference to it, also in copies made earlier under a base
// type, and must last after the file is reopened.
TEST_F(ProjectObjects, RemovedObjectLeavesNullReferences)
{
  DBaseRef<DBaseObject> root = project().root();
  DBaseRef<DBaseSeismicCube> cube =
      DBaseSeismicCube::createFromVolume(root, "cube", namedSamplesVolume(1, 2, 1, 1, 2, 1, 3));
  DBaseRef<DBaseObject> copy = cube;
  EXPECT_FALSE(copy.null());
  project().remove(cube);
  EXPECT_TRUE(cube.null());
  EXPECT_TRUE(copy.isNull());
  EXPECT_EQ(cube.get(), nullptr);
  // On a null reference type_name and the arrow operator throw, while get, null and
  // type_name_no_throw report the state without an exception.
  EXPECT_THROW(cube.type_name(), DBaseNullRefException);
  EXPECT_THROW(cube->iline(1), DBaseNullRefException);
  EXPECT_EQ(cube.type_name_no_throw(), QString());
  EXPECT_TRUE(project().get_ref({"/", "cube"}).null());
  // A path that breaks off at a missing parent gives a null reference, just like a missing last
  // name.
  EXPECT_TRUE(project().get_ref({"/", "nothing", "here"}).null());
  // An unknown project name still yields a usable object, in which even the root is null.
  EXPECT_TRUE(Projects::project("no such project").project().get_ref({"/"}).null());
  // Converting a null reference is no error.
  EXPECT_NO_THROW(DBaseRef<DBaseSeismicBrickCube> brick(copy));
  Projects::closeAll();
  EXPECT_TRUE(Projects::open(path()).project().get_ref({"/", "cube"}).null());
}

// The library's exceptions must not derive from std::runtime_error, so that a handler for that
// type between the throw and the caller does not swallow them.
TEST_F(ProjectObjects, ReferenceErrorsPassRuntimeErrorHandlers)
{
  DBaseRef<DBaseObject> cube =
      DBaseSeismicCube::createFromVolume(project().root(), "cube", namedSamplesVolume(1, 2, 1, 1, 2, 1, 3));
  // The inner handler stands nearest to the throw, so it would catch the exception first if the
  // class hierarchy changed.
  auto convert = [&cube] {
    try {
      DBaseRef<DBaseSeismicBrickCube> brick(cube);
    } catch (const std::runtime_error&) {
      ADD_FAILURE() << "caught as runtime_error";
    }
  };
  try {
    convert();
    ADD_FAILURE() << "no exception";
  } catch (const DBaseException& e) {
    // The message names the object's real type first and the requested type second.
    EXPECT_STREQ(e.what(), "Failed to convert DBaseSeismicCube to DBaseSeismicBrickCube");
  }
  project().remove(cube);
  // The conversion of the removed cube passes, since the reference is null by now; it is the arrow
  // operator that throws.
  auto access = [&cube] {
    try {
      DBaseRef<DBaseSeismicCube>(cube)->optimize();
    } catch (const std::runtime_error&) {
      ADD_FAILURE() << "caught as runtime_error";
    }
  };
  EXPECT_THROW(access(), DBaseNullRefException);
}

// The last argument of create_child decides what happens with a name already in use: true picks a
// free name, false throws.
TEST_F(ProjectObjects, ChildrenByNameAndUniqueNames)
{
  DBaseRef<DBaseObject> root = project().root();
  root.create_child(dbase_typename<Folder>(), "same", QString(), true);
  // The name is taken, so a number is added: "same" becomes "same_1". Callers must read the name
  // back from the reference.
  DBaseRef<DBaseObject> second = root.create_child(dbase_typename<Folder>(), "same", QString(), true);
  EXPECT_EQ(second.name(), "same_1");
  EXPECT_TRUE(root.child_exists("same"));
  EXPECT_FALSE(root.child_exists("other"));
  EXPECT_EQ(root.child("same_1"), second);
  EXPECT_TRUE(root.child("other").null());
  EXPECT_EQ(second.parent(), root);
  EXPECT_EQ(second.dbase(), &project());
  EXPECT_EQ(projectName(second.dbase()), "survey");
  EXPECT_THROW(root.create_child(dbase_typename<Folder>(), "same", QString(), false), DBaseException);
  // Asking for a unique name does not help here: an unknown type, a slash, which separates the
  // parts of a path, and an empty name are refused even so.
  EXPECT_THROW(root.create_child("NoSuchType", "x", QString(), true), DBaseException);
  EXPECT_THROW(root.create_child(dbase_typename<Folder>(), "a/b", QString(), true), DBaseException);
  EXPECT_THROW(root.create_child(dbase_typename<Folder>(), "", QString(), true), DBaseException);
}

TEST_F(ProjectObjects, HostileNamesKeepFilesInsideTheProjectFolder)
{
  DBaseRef<DBaseObject> root = project().root();
  // Only the name with a forward slash is refused. The others, including the one with backslashes,
  // are accepted and must be kept letter for letter.
  const QStringList names = {"..", "../../escape", "..\\..\\escape", "\"quoted\"", "it's", "'; DROP TABLE objects; --",
                             "~", "$HOME", "cube.kvf", " leading space"};
  int n = 0;
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    if (name.contains('/')) {
      EXPECT_THROW(DBaseSeismicCube::createFromVolume(root, name, namedSamplesVolume(1, 2, 1, 1, 2, 1, 3)),
                   DBaseException);
      continue;
    }
    DBaseRef<DBaseSeismicCube> cube =
        DBaseSeismicCube::createFromVolume(root, name, namedSamplesVolume(1, 2, 1, 1, 2, 1, 3));
    EXPECT_EQ(cube.name(), name);
    cube->optimize();
    // The object gets a plain numbered name, and the name under test goes in as the last argument
    // instead, to see where the cube file ends up.
    DBaseRef<DBaseSeismicBrickCube> brick =
        DBaseSeismicBrickCube::create(root, QString("brick%1").arg(n++), SeismicCubeGeometry(), name);
    const QString kvf = QFileInfo(brick->kvfPath()).absoluteFilePath();
    // The added slash matters: without it a sibling such as "data2" would pass as being inside
    // "data".
    EXPECT_TRUE(kvf.startsWith(QDir(project().dataDir()).absolutePath() + "/")) << kvf.toStdString();
    EXPECT_EQ(QFileInfo(kvf).fileName(), "cube.kvf");
  }
  // The sample files are named by object id only, and nothing was made beside the temporary folder.
  QDirIterator files(project().dataDir(), QDir::Files);
  // The iterator does not descend, so only files directly in the data folder are matched, not
  // brick files in subfolders. Names like cube-12.f32 and cube-12-crossline.f32 pass.
  while (files.hasNext())
    EXPECT_TRUE(QRegExp("cube-\\d+(-crossline)?\\.f32").exactMatch(QFileInfo(files.next()).fileName()));
  QDirIterator around(QDir(dirPath()).filePath(".."), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
  while (around.hasNext())
    EXPECT_FALSE(around.next().contains("escape"));
  Projects::closeAll();
  DBase& reopened = Projects::open(path()).project();
  for (const QString& name : names) {
    if (!name.contains('/')) {
      // The path is given as a list, so ".." is looked up as a child's name and not as a step
      // upwards.
      EXPECT_TRUE(reopened.get_ref({"/", name}).is_a(dbase_typename<DBaseSeismicCube>())) << name.toStdString();
    }
  }
}

// Follows the list of open projects through opening, creating, closing and two failed opens.
TEST_F(ProjectObjects, ProjectsRegistry)
{
  EXPECT_FALSE(Projects::empty());
  EXPECT_EQ(Projects::names(), QStringList{"survey"});
  EXPECT_EQ(&Projects::project("survey").project(), &project());
  // Opening a path that is already open hands back the same object, hence the comparison of
  // addresses.
  EXPECT_EQ(&Projects::open(path()).project(), &project());
  const QString second = QDir(dirPath()).filePath("other.db");
  Projects::create(second);
  // "other" was created last but comes first, so the names are not in order of opening.
  EXPECT_EQ(Projects::names(), (QStringList{"other", "survey"}));
  // The result tells whether a project of that name was open, so a second close returns false.
  EXPECT_TRUE(Projects::close("other"));
  EXPECT_FALSE(Projects::close("other"));
  EXPECT_THROW(Projects::open(QDir(dirPath()).filePath("missing.db")), std::runtime_error);
  QFile junk(QDir(dirPath()).filePath("junk.db"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("this is not a project file at all, just some bytes that are long enough");
  // Closing flushes the bytes, so the open below sees the whole file.
  junk.close();
  // A plain try block is used because the message is checked as well: it must name the file that
  // failed.
  try {
    Projects::open(junk.fileName());
    ADD_FAILURE() << "opened a file that is no project";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("junk.db"), std::string::npos) << e.what();
  }
  Projects::closeAll();
  EXPECT_TRUE(Projects::empty());
}

} // namespace
