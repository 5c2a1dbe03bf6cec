// A new user's path, in the host's real 3D view under Xvfb: a cube tracked in
// its four directions and surfaces generated from the trackings; then
// "Seismic Attributes" from the module's menu for RMS (20 ms window),
// facies, amplitude anomaly and an external cube; then "From List" shows the
// MIN_, MAX_ and AVG_ columns and draws a surface coloured by its RMS.
// The view is saved as attribute_demo_rms.png in the working folder.

#include "AttributeFixture.h"
#include "SurfaceFixture.h"

#include "HostInterp.h"
#include "HuxAttributeCalJob.h"
#include "HuxAttributePageExternalCube.h"
#include "HuxAttributePageRMS.h"
#include "HuxDataGenSeismicAttributesDlg.h"
#include "HuxDataBrowser.h"
#include "HuxDatasetParameters.h"
#include "HuxPickCubeSurf.h"
#include "HuxSeismicAttributesInputPage.h"
#include "HuxSeismicAttributesOutputPage.h"
#include "HuxSeismicAttributesParaPage.h"
#include "HuxTableModel.h"
#include "HuxTableView.h"
#include "HuxTrackingDisplayDlg.h"
#include "JobWizardRunningPage.h"
#include "Kv3DView.h"
#include "MainWindow.h"
#include "MenuEntry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSurfaceFormat>
#include <QTableView>
#include <QTest>
#include <QVTKOpenGLNativeWidget.h>
#include <gtest/gtest.h>
#include <vtkCamera.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

using namespace Kalvor;

namespace {

// The constant exists only so that its initialiser runs before main. Qt wants the default surface
// format set before the application object and the first OpenGL widget are created.
const bool s_formatSet = [] {
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  return true;
}();

// Returns the first direct child of type T, or nullptr. Dialogs nested deeper are not found, and T
// needs Q_OBJECT for the cast to tell it from its bases.
template <class T>
T* childOf(QWidget& window)
{
  for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (auto* found = qobject_cast<T*>(child))
      return found;
  return nullptr;
}

// Loads the module into a host session with a main window and an open 3D view, and drives it
// through its menu and widgets. Helpers report most problems as non-fatal failures, so the test
// body asserts on what they return before using it.
class AttributeDemo : public SurfaceFixture {
protected:
  void SetUp() override
  {
    SurfaceFixture::SetUp();
    interp = std::make_unique<HostInterp>("test_attribute_demo");
    QString error;
    ASSERT_TRUE(interp->loadModule(QStringLiteral(HUX_MODULE_PATH), QStringLiteral("Hux"), &error))
        << error.toStdString();
    // The menu is found by its title, so this comes after the module is loaded. An assertion that
    // fails in SetUp keeps the test body from running with a null menu.
    for (QAction* action : window.menuBar()->actions())
      if (action->text() == QLatin1String("HUX"))
        hux = action->menu();
    ASSERT_TRUE(hux);
    view = std::make_unique<Kv3DView>();
    view->resize(800, 600);
    view->show();
    // Rendering needs a native window that is really on screen, so the test does not go on until
    // the view is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  }
  void TearDown() override
  {
    // The view goes before the base fixture is torn down. GoogleTest calls TearDown even after a
    // failed SetUp, when the pointer may still be empty; reset() accepts that.
    view.reset();
    SurfaceFixture::TearDown();
  }

  // Tracking in four directions, then merged surfaces in "SURF".
  void trackAndGenerate()
  {
    SyntheticSeismic model = peaksModel(40, 36, 140);
    SyntheticReflector r;
    r.t0 = 120.0; r.dipInline = 0.8; r.dipCrossline = -0.4; r.coefficient = 1.0;
    model.reflectors.push_back(r);
    // A fresh reflector drops the dips of the first, 0.8 and -0.4, which would otherwise tilt the
    // folded one as well.
    r = SyntheticReflector();
    r.t0 = 330.0; r.foldAmplitude = 12.0; r.foldWavelengthInline = 30; r.foldWavelengthCrossline = 40;
    r.coefficient = 0.7;
    model.reflectors.push_back(r);
    makeCube(model);
    HuxPickCubeSurf pick{DBaseRef<DBaseObject>(m_cube)};
    pick.updateRanges();
    pick.setRunningPage(&lines);
    // These names equal the defaults of TrackingDatasetNames; a different name here would point
    // the surface generation at another table.
    pick.inlineDataset = "INL_TRACK";
    pick.crosslineDataset = "CRL_TRACK";
    pick.inlineDiagonalDataset = "INLDIA_TRACK";
    pick.crosslineDiagonalDataset = "CRLDIA_TRACK";
    pick.outputDataset = "SURF";
    pick.criteria().deleteSmall = 20;
    pick.criteria().minConnectionsPoint = 3;
    pick.mergeSurfaces();
  }

  // Can return nullptr after recording a failure, so the caller must check the result.
  HuxDataGenSeismicAttributesDlg* openWizard()
  {
    menuEntry(hux, "Seismic Attributes")->trigger();
    auto* wizard = childOf<HuxDataGenSeismicAttributesDlg>(window);
    EXPECT_TRUE(wizard && wizard->isVisible());
    return wizard;
  }

  // Stands in for the modal dialogs, which would wait for a user forever: the object is the given
  // one, the dataset is "SURF", and a message box becomes a test failure.
  HuxDialogHooks answering(const DBaseRef<DBaseObject>& object)
  {
    HuxDialogHooks hooks;
    hooks.browseHost = choosing(object);
    hooks.chooseDataset = [](const DBaseRef<DBaseObject>&, int, QString& name) {
      name = "SURF";
      return true;
    };
    hooks.message = [](const HuxMessage& m) {
      ADD_FAILURE() << m.text.toStdString();
      return 0;
    };
    return hooks;
  }

  // Type, settings of its page, name, Next to the running page, Finish, and
  // the running page's text when the job has finished.
  QString run(HuxDataGenSeismicAttributesDlg* wizard, int type, const QString& name,
              const std::function<void(HuxSeismicAttributesParaPage*)>& settings)
  {
    HuxSeismicAttributesInputPage* input = wizard->attributesInputPage();
    // The hooks must be in place before the clicks below, since those clicks ask for the object
    // and then the dataset. The buttons are taken by their order on the page.
    input->hooks = answering(m_cube);
    input->findChildren<QPushButton*>()[0]->click();
    input->findChildren<QPushButton*>()[1]->click();
    QComboBox* types = wizard->attributesParaPage()->attributeTypeBox();
    types->setFocus();
    // Steps through the list by keyboard: from type 2 to type 4 takes two presses of Down. The
    // type must be one the keys can reach, or the loop does not end.
    while (types->currentIndex() != type)
      QTest::keyClick(types, types->currentIndex() < type ? Qt::Key_Down : Qt::Key_Up);
    settings(wizard->attributesParaPage());
    wizard->attributesOutputPage()->attributeEdit()->setText(name);
    // One wizard serves several runs and is left on its last page by the one before. Going back to
    // the first page makes the three Next clicks below end on the running page each time.
    while (wizard->backButton()->isEnabled())
      wizard->backButton()->click();
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(wizard->nextButton()->isEnabled()) << name.toStdString() << " page " << i;
      wizard->nextButton()->click();
    }
    wizard->finishButton()->click();
    // Blocking here keeps this thread from handling events, so lines the job has queued for the
    // log appear only in the loop below. It gives up after 50 turns and returns the text as it is,
    // leaving the verdict to the caller.
    wizard->job()->wait();
    QPlainTextEdit* log = wizard->runningPage()->messageView();
    for (int i = 0; i < 50 && !log->toPlainText().contains("Job is finished at "); ++i)
      QCoreApplication::processEvents();
    return log->toPlainText();
  }

  Kalvor::MainWindow window;
  std::unique_ptr<HostInterp> interp;
  QMenu* hux = nullptr;
  std::unique_ptr<Kv3DView> view;
  LineCollector lines;
};

// The steps depend on each other: the surfaces in "SURF" must exist before attributes are computed
// for them, and the list and the view then show what the four wizard runs stored.
TEST_F(AttributeDemo, AttributesFromTheMenuAreStoredListedAndShown)
{
  trackAndGenerate();
  ASSERT_FALSE(storedSurfaces("SURF").empty());
  HuxDataGenSeismicAttributesDlg* wizard = openWizard();
  ASSERT_TRUE(wizard);

  // The edges are -10 and 10, so the window spans 10 - (-10) = 20 ms.
  QString text = run(wizard, 0, "RMS", [](HuxSeismicAttributesParaPage* para) {
    para->rmsPage()->topEdit()->setText("-10");
    para->rmsPage()->bottomEdit()->setText("10");
  });
  EXPECT_TRUE(text.contains("Job is started at ")) << text.toStdString();
  EXPECT_TRUE(text.contains("loading surface ")) << text.toStdString();
  EXPECT_TRUE(text.contains("calculating rms attribute on inline 49\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("Job is finished at "));

  text = run(wizard, 1, "Facies", [](HuxSeismicAttributesParaPage*) {});
  EXPECT_TRUE(text.contains("Initialize facies attribute...")) << text.toStdString();
  text = run(wizard, 2, "Anomaly", [](HuxSeismicAttributesParaPage*) {});
  EXPECT_TRUE(text.contains("calculate amplitude anomaly for surface: ")) << text.toStdString();
  // Made from the very volume behind the surfaces' cube, so that the values read from it can be
  // compared with the stored amplitudes.
  const DBaseRef<DBaseSeismicCube> external =
      DBaseSeismicCube::createFromVolume(project().root(), "external", m_volume);
  text = run(wizard, 4, "External", [](HuxSeismicAttributesParaPage* para) {
    para->externalCubePage()->externalCubeEdit()->setText("survey : /external");
  });
  EXPECT_TRUE(text.contains("reading attribute from external cube.")) << text.toStdString();
  EXPECT_FALSE(text.contains("stopped")) << text.toStdString();

  {
    HuxScopedDatabase db{DBaseRef<DBaseObject>(m_cube)};
    ASSERT_TRUE(db.open(false));
    // The four new names follow the three built-in ones in the order of the runs above; reordering
    // the runs changes this string.
    EXPECT_EQ(getInfoValue(db.parameters("SURF"), "ATTRIBUTES"),
              QStringLiteral("/TIME/AMP/ABSAMP/RMS/Facies/Anomaly/External"));
    // The external cube holds the same samples: its values are the surface's amplitudes.
    const QStringList row = db.select("SURF", {"MIN_AMP", "MAX_AMP", "MIN_External", "MAX_External"}, "id=1");
    ASSERT_EQ(row.size(), 4);
    // Allows 5 % of the amplitude plus a fixed 0.001, which keeps the tolerance above zero for
    // tiny values. An amplitude of -0.4 gives 0.02 + 0.001 = 0.021; fabs keeps a trough's
    // tolerance positive.
    EXPECT_NEAR(row[2].toDouble(), row[0].toDouble(), 0.05 * std::fabs(row[0].toDouble()) + 1e-3);
    EXPECT_NEAR(row[3].toDouble(), row[1].toDouble(), 0.05 * std::fabs(row[1].toDouble()) + 1e-3);
  }

  // "From List": the attribute columns in the table view, and the first
  // surface coloured by its RMS in the 3D view.
  menuEntry(hux, "From List")->trigger();
  auto* fromList = childOf<HuxTrackingDisplayDlg>(window);
  ASSERT_TRUE(fromList);
  HuxDialogHooks hooks = answering(m_cube);
  fromList->setHooks(hooks);
  fromList->browser()->findChildren<QPushButton*>()[0]->click();
  QComboBox* kinds = fromList->browser()->findChild<QComboBox*>();
  // Looked up by the entry's data, not its position, so reordering the box does no harm. The kind
  // is set before the second button asks for the dataset.
  kinds->setCurrentIndex(kinds->findData(5));
  fromList->browser()->findChildren<QPushButton*>()[1]->click();
  // Every attribute's columns can be shown; those of RMS are switched on.
  QStringList columns;
  for (QCheckBox* box : fromList->view()->columnChecks()) {
    columns << box->text();
    // click() toggles, so this relies on the RMS boxes starting unchecked; the header check
    // further down would show if they did not.
    if (box->text().endsWith("_RMS"))
      box->click();
  }
  for (const char* name : {"RMS", "Facies", "Anomaly", "External"})
    for (const char* prefix : {"MIN_", "MAX_", "AVG_"})
      EXPECT_TRUE(columns.contains(QString(prefix) + name)) << prefix << name << " in " << columns.join(",").toStdString();
  QAbstractItemModel* table = fromList->view()->tableView()->model();
  ASSERT_TRUE(table);
  QStringList headers;
  for (int c = 0; c < table->columnCount(); ++c)
    headers << table->headerData(c, Qt::Horizontal).toString();
  for (const char* column : {"MIN_RMS", "MAX_RMS", "AVG_RMS"})
    EXPECT_TRUE(headers.contains(column)) << column << " in " << headers.join(",").toStdString();
  const int avg = headers.indexOf("AVG_RMS");
  ASSERT_GE(avg, 0);
  // A root mean square is zero only if all its samples are. An empty cell converts to 0.0 too, so
  // this also catches a column without data.
  EXPECT_GT(table->index(0, avg).data().toDouble(), 0.0);

  QTableView* rows = fromList->view()->tableView();
  // Selecting through the model does not emit clicked, so both are done to match what a real mouse
  // click does.
  rows->selectionModel()->select(table->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  emit rows->clicked(table->index(0, 0));
  QList<QComboBox*> combos = fromList->findChildren<QComboBox*>();
  QComboBox* displayType = nullptr;
  QComboBox* attributes = nullptr;
  // The boxes are told apart by their entries. findText matches whole texts by default, so an
  // entry such as "AVG_RMS" does not count as "RMS".
  for (QComboBox* c : combos) {
    if (c->findText("Map") >= 0)
      displayType = c;
    if (c->findText("RMS") >= 0)
      attributes = c;
  }
  ASSERT_TRUE(displayType && attributes);
  displayType->setCurrentIndex(1);
  attributes->setCurrentText("RMS");
  // Counted just before the click, so that the check below sees exactly one added prop, whatever
  // else the view already holds.
  const int before = view->renderer()->GetViewProps()->GetNumberOfItems();
  for (QPushButton* b : fromList->findChildren<QPushButton*>())
    if (b->text() == "Display")
      b->click();
  ASSERT_EQ(view->renderer()->GetViewProps()->GetNumberOfItems(), before + 1);

  // From above, the whole surface in view.
  vtkCamera* camera = view->renderer()->GetActiveCamera();
  double b[6];
  view->renderer()->ComputeVisiblePropBounds(b);
  const double centre[3] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
  camera->SetFocalPoint(centre);
  // Places the camera straight above the centre: extents of 40 and 36 would give a height of 10 *
  // 76 = 760. ResetCamera then keeps this direction and adjusts the distance to fit. The up vector
  // is y because it must not be parallel to the line of sight along z.
  camera->SetPosition(centre[0], centre[1], centre[2] + 10 * (b[1] - b[0] + b[3] - b[2]));
  camera->SetViewUp(0.0, 1.0, 0.0);
  view->renderer()->ResetCamera();
  view->renderWindow()->Render();
  const QString path = QDir::current().filePath("attribute_demo_rms.png");
  ASSERT_TRUE(view->saveImage(path));
  const QImage image(path);
  // Coloured by value: many hues, not one flat colour.
  QSet<int> hues;
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) {
      const QColor c = image.pixelColor(x, y);
      // Greyish pixels, such as a plain background, are skipped. The rest fall into bins of 10
      // degrees, so hues 43 and 47 both count as bin 4, and at least 8 of the 36 bins must be
      // seen.
      if (c.saturation() > 80)
        hues.insert(c.hue() / 10);
    }
  EXPECT_GE(hues.size(), 8) << "hues seen: " << hues.size();
}

} // namespace
