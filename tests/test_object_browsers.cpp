// The object browsers driven as a user would, without their modal loops.

#include "DBaseGenericVTKDataSet.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSelectChildDialog.h"
#include "DataBrowser.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "ProjectFixture.h"

#include <QRegExp>
#include <QSortFilterProxyModel>
#include <vtkImageData.h>
#include <vtkPolyData.h>

using namespace Kalvor;

namespace {

using Folder = GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>;
using ImageObject = DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>;
using PolyObject = DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>;

// Drives both browsers through selectObject or selectChild followed by accept or reject, in place
// of mouse clicks. Every test starts from the same tree: the folder Seismic holds cube, and cube
// holds bricks, dip, outline and azimuth. The filters decide which of these can be chosen, and the
// tests then read back what the closed dialog reports.
class ObjectBrowsers : public ProjectFixture {
protected:
  void SetUp() override
  {
    // The base set-up runs before project() is used.
    ProjectFixture::SetUp();
    DBaseRef<DBaseObject> root = project().root();
    m_folder = root.create_child(dbase_typename<Folder>(), "Seismic", QString(), true);
    m_cube = DBaseSeismicCube::createFromVolume(m_folder, "cube", namedSamplesVolume(1, 2, 1, 1, 2, 1, 3));
    m_brick = DBaseSeismicBrickCube::create(m_cube, "bricks", SeismicCubeGeometry(), "bricks");
    // The creation order dip, outline, azimuth matters: the child dialog test expects its results
    // in that order.
    m_cube.create_child(dbase_typename<ImageObject>(), "dip", QString(), true);
    m_cube.create_child(dbase_typename<PolyObject>(), "outline", QString(), true);
    m_cube.create_child(dbase_typename<ImageObject>(), "azimuth", QString(), true);
  }
  DBaseRef<DBaseObject> m_folder, m_cube, m_brick;
};

TEST_F(ObjectBrowsers, DataBrowserFiltersAndReturnsTheChoice)
{
  // Each filter appears with paths it must accept and paths it must refuse. An object's place does
  // not decide: dip lies beside bricks under cube, yet only bricks passes the seismic filter.
  const struct {
    void (DataBrowser::*filter)();
    QStringList path;
    bool selectable;
  } table[] = {
      {&DataBrowser::setSeismicsDataFilter, {"/", "Seismic", "cube"}, true},
      {&DataBrowser::setSeismicsDataFilter, {"/", "Seismic", "cube", "bricks"}, true},
      {&DataBrowser::setSeismicsDataFilter, {"/", "Seismic"}, false},
      {&DataBrowser::setSeismicsDataFilter, {"/", "Seismic", "cube", "dip"}, false},
      {&DataBrowser::setVTKDataFilter, {"/", "Seismic", "cube", "outline"}, true},
      {&DataBrowser::setVTKDataFilter, {"/", "Seismic", "cube"}, false},
      {&DataBrowser::setFolderFilter, {"/", "Seismic"}, true},
      {&DataBrowser::setFolderFilter, {"/", "Seismic", "cube"}, false},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.path.join("/").toStdString());
    // A new browser for each row keeps one row's filter and selection out of the next.
    DataBrowser browser;
    (browser.*row.filter)();
    browser.setBrowseInfo("Select seismic dataset");
    browser.populate();
    EXPECT_EQ(browser.selectObject("survey", row.path), row.selectable);
    // Accepting is done even after a refused path, to show that closing with OK does not by itself
    // make a selection valid.
    browser.accept();
    EXPECT_EQ(browser.validSelection(), row.selectable);
    if (row.selectable) {
      EXPECT_EQ(browser.getProject(), "survey");
      EXPECT_EQ(browser.getRef(), project().get_ref(row.path));
    }
  }
}

TEST_F(ObjectBrowsers, CancelledBrowserHasNoSelection)
{
  DataBrowser browser;
  browser.setSeismicsDataFilter();
  browser.populate();
  ASSERT_TRUE(browser.selectObject("survey", {"/", "Seismic", "cube"}));
  // Cancelling after a good selection must drop it, leaving an empty project name and a null
  // reference.
  browser.reject();
  EXPECT_FALSE(browser.validSelection());
  EXPECT_TRUE(browser.getProject().isEmpty());
  EXPECT_TRUE(browser.getRef().null());
  // The path exists in survey, but the project name must match as well.
  EXPECT_FALSE(browser.selectObject("nowhere", {"/", "Seismic", "cube"}));
}

TEST_F(ObjectBrowsers, SelectChildDialogFiltersByKind)
{
  DBaseSelectChildDialog dialog;
  dialog.setContents(m_cube);
  EXPECT_EQ(dialog.proxyModel()->rowCount(), 4);
  // Column 1 holds the object kind. The setting stays on the proxy, so the later filters in this
  // test match against that column too.
  dialog.proxyModel()->setFilterKeyColumn(1);
  dialog.proxyModel()->setFilterRegExp(QRegExp(format_dbase_typename(dbase_typename<ImageObject>())));
  // Only dip and azimuth are images; outline is hidden by the filter and so cannot be selected
  // next.
  EXPECT_EQ(dialog.proxyModel()->rowCount(), 2);
  EXPECT_FALSE(dialog.selectChild("outline"));
  // The second selection adds to the first. Azimuth is chosen before dip, yet the result lists dip
  // first, following the rows and not the order of choosing.
  EXPECT_TRUE(dialog.selectChild("azimuth"));
  EXPECT_TRUE(dialog.selectChild("dip"));
  dialog.accept();
  const auto chosen = dialog.selectedObjects();
  ASSERT_EQ(chosen.size(), 2);
  EXPECT_EQ(chosen[0].name(), "dip");
  EXPECT_EQ(chosen[1].name(), "azimuth");

  dialog.proxyModel()->setFilterRegExp(QRegExp(format_dbase_typename(dbase_typename<DBaseSeismicBrickCube>())));
  EXPECT_EQ(dialog.proxyModel()->rowCount(), 1);
  // The folder's only direct child is cube. The brick cube lies one level deeper, so no row
  // matches.
  dialog.setContents(m_folder);
  dialog.proxyModel()->setFilterRegExp(QRegExp(format_dbase_typename(dbase_typename<DBaseSeismicBrickCube>())));
  EXPECT_EQ(dialog.proxyModel()->rowCount(), 0);
  // Accepting now must return nothing: the two images chosen under the former contents do not
  // carry over.
  dialog.accept();
  EXPECT_TRUE(dialog.selectedObjects().isEmpty());
}

} // namespace
