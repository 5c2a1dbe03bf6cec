// Reference texts, typed reference conversion and access, and the VTK down-casts.

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "HuxReferenceText.h"
#include "HuxVtkDownCast.h"
#include "ProjectFixture.h"

#include <climits>
#include <vtkImageData.h>
#include <vtkPolyData.h>
#include <vtkStructuredPoints.h>

using namespace Kalvor;

namespace {

// Checks the pieces that turn a reference text into an object and a slice, then the typed
// references and VTK casts that guard the types. A text reads "project : /path->Inline120": one
// helper takes the project, one the path, one the part after the arrow, and splitDigits separates
// that part into word and number. Malformed text gives empty results, whereas a wrong type throws
// with a message naming both classes. The last test runs the text helpers in sequence on a real
// project.
TEST(HuxReferenceText, ProjectAndPath)
{
  const struct {
    QString text;
    QString project;
    QStringList path;
  } table[] = {
      {"", "", {}},
      {"demo : /Seismic/cube", "demo", {"/", "Seismic", "cube"}},
      {"demo : Seismic//cube/", "demo", {"/", "Seismic", "cube"}},
      {"demo : /", "demo", {"/"}},
      {"a : b : /c", "", {}},
      {"demo:/Seismic/cube", "", {}},
      {" : /x", "", {"/", "x"}},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.text.toStdString());
    EXPECT_EQ(projectFromReference(row.text), row.project);
    EXPECT_EQ(objectPathFromReference(row.text), row.path);
  }
}

TEST(HuxReferenceText, TextAfterArrow)
{
  EXPECT_EQ(textAfterArrow(""), "");
  EXPECT_EQ(textAfterArrow("demo : /Seismic/cube->Inline120"), "Inline120");
  // With two arrows it is unclear which part is meant, so the result is empty, as it is without an
  // arrow.
  EXPECT_EQ(textAfterArrow("demo : /Seismic/cube->Inline120->Crossline3"), "");
  EXPECT_EQ(textAfterArrow("demo : /Seismic/cube"), "");
  EXPECT_EQ(textAfterArrow("demo : /cube->"), "");
}

TEST(HuxReferenceText, SplitDigits)
{
  // The digits are joined wherever they stand, so "a1b2" gives 12, but the word loses them only
  // when they form one run at the start or end. 99999999999 does not fit an int and gives 0, while
  // its word is still split off.
  const struct {
    QString text;
    QString word;
    int number;
  } table[] = {
      {"Inline120", "Inline", 120},
      {"Crossline", "Crossline", 0},
      {"", "", 0},
      {"a1b2", "a1b2", 12},
      {"Inline99999999999", "Inline", 0},
      {"12Timeslice", "Timeslice", 12},
  };
  for (const auto& row : table) {
    // Both outputs start with values that no row expects, so a call that leaves one unset is
    // caught, even for the empty text.
    QString word = "unchanged";
    int number = -1;
    splitDigits(row.text, word, number);
    EXPECT_EQ(word, row.word) << row.text.toStdString();
    EXPECT_EQ(number, row.number) << row.text.toStdString();
  }
}

TEST(HuxVtkDownCast, Messages)
{
  vtkSmartPointer<vtkDataObject> none;
  try {
    vtkDownCast<vtkPolyData>(none);
    ADD_FAILURE();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Failed to cast null pointer to vtkPolyData");
  }
  vtkSmartPointer<vtkDataObject> image = vtkSmartPointer<vtkImageData>::New();
  try {
    vtkDownCast<vtkPolyData>(image);
    ADD_FAILURE();
  } catch (const std::logic_error& e) {
    // The message names the actual class of the object, not the vtkDataObject type of the pointer
    // that holds it.
    EXPECT_STREQ(e.what(), "Failed to cast vtkImageData to vtkPolyData");
  }
  EXPECT_EQ(vtkDownCast<vtkImageData>(image), image.Get());
  vtkSmartPointer<vtkDataObject> points = vtkSmartPointer<vtkStructuredPoints>::New();
  // vtkStructuredPoints derives from vtkImageData, so this cast succeeds, while the opposite one
  // below must throw.
  EXPECT_EQ(vtkDownCast<vtkImageData>(points), points.Get());
  EXPECT_THROW(vtkDownCast<vtkStructuredPoints>(image), std::logic_error);
  // Only image itself still holds the object: neither the successful cast nor the throwing ones
  // left a reference behind.
  EXPECT_EQ(image->GetReferenceCount(), 1);
}

// Adds nothing to ProjectFixture; it gives these tests a suite name of their own.
class HostReferences : public ProjectFixture {};

TEST_F(HostReferences, ConversionAndAccess)
{
  DBaseRef<DBaseObject> cube =
      DBaseSeismicCube::createFromVolume(project().root(), "cube", namedSamplesVolume(1, 2, 1, 1, 2, 1, 3));
  DBaseRef<DBaseObject> brick = DBaseSeismicBrickCube::create(project().root(), "bricks", SeismicCubeGeometry(), "b");

  // A null reference has no type to disagree with, so it converts to a null typed reference
  // without throwing.
  EXPECT_NO_THROW(DBaseRef<DBaseSeismicBrickCube>{DBaseRef<DBaseObject>()});
  EXPECT_TRUE(DBaseRef<DBaseSeismicCube>{DBaseRef<DBaseObject>()}.null());
  try {
    DBaseRef<DBaseSeismicBrickCube> wrong(cube);
    ADD_FAILURE();
  } catch (const DBaseException& e) {
    EXPECT_STREQ(e.what(), "Failed to convert DBaseSeismicCube to DBaseSeismicBrickCube");
  }
  EXPECT_THROW(DBaseRef<DBaseSeismicCube>{brick}, DBaseException);

  // A typed reference goes back to an untyped one and on to its own type again.
  DBaseRef<DBaseSeismicCube> typed(cube);
  DBaseRef<DBaseObject> untyped(typed);
  EXPECT_EQ(DBaseRef<DBaseSeismicCube>(untyped).get(), typed.get());
  EXPECT_EQ(typed->name(), "cube");

  DBaseRef<DBaseSeismicCube> copy;
  copy = typed;
  EXPECT_EQ(copy.get(), typed.get());
  // Resetting one reference leaves the other alone: typed is still set afterwards. Access through
  // the null copy throws and does not follow a null pointer.
  copy.reset();
  EXPECT_TRUE(copy.null());
  EXPECT_EQ(copy.get(), nullptr);
  EXPECT_THROW(copy->angle(), DBaseNullRefException);
  EXPECT_FALSE(typed.null());

  // The object is removed through another reference. typed was never reset, yet it must report
  // null and throw on access.
  project().remove(cube);
  EXPECT_EQ(typed.get(), nullptr);
  EXPECT_THROW(typed->angle(), DBaseNullRefException);
}

TEST_F(HostReferences, ReferenceTextResolvesToTheObject)
{
  DBaseRef<DBaseObject> cube =
      DBaseSeismicCube::createFromVolume(project().root(), "cube", namedSamplesVolume(1, 2, 1, 1, 2, 1, 3));
  QString text = projectName(cube.dbase()) + " : " + cube.path_as_string() + "->Inline2";
  const QString slice = textAfterArrow(text);
  // The slice part has to be read first and then cut off with its arrow, because the path helper
  // would otherwise receive "->Inline2" as part of the last name.
  text.remove("->" + slice);
  DBaseRef<DBaseObject> found =
      Projects::project(projectFromReference(text)).project().get_ref(objectPathFromReference(text));
  EXPECT_EQ(found, cube);
  QString word;
  int number = 0;
  splitDigits(slice, word, number);
  EXPECT_EQ(word, "Inline");
  EXPECT_EQ(number, 2);
  // A project that is not open gives a null reference and no exception.
  EXPECT_TRUE(Projects::project("other").project().get_ref(objectPathFromReference("other : /cube")).null());
}

} // namespace
