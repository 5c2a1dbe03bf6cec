// A new user's path in the host's window under Xvfb: on the demo's bricked
// cube, "Make time dips", then "Run command…" > Seismic Volume Attributes,
// Structural > Dip Variance, window 5 x 5 x 5, Run. The new cube appears in
// the project tree and its sections in the 3D view; its variance is near 0 on
// the demo's planar reflectors and high where the fault cuts them. The view
// is saved as volume_attribute_demo.png in the build folder.

#include "Array3D.h"
#include "CommandEditor.h"
#include "DBase.h"
#include "ExtractVolume.h"
#include "HostInterp.h"
#include "HostProjectDisplay.h"
#include "HostRunCommandDialog.h"
#include "HostSeismicCommands.h"
#include "HostTimeDips.h"
#include "Kv3DView.h"
#include "KvActorHandling.h"
#include "KvPropCollection.h"
#include "KvSectionBar.h"
#include "KvSeismicDisplay.h"
#include "MainWindow.h"
#include "ProjectTreeMenu.h"
#include "ProjectTreeModel.h"
#include "Projects.h"
#include "StaticWrapper.h"
#include "Streamer3DGridReader.h"
#include "SyntheticSeismic.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QVTKOpenGLNativeWidget.h>
#include <gtest/gtest.h>
#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkDoubleArray.h>
#include <vtkMath.h>
#include <vtkRenderer.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cmath>

using namespace Kalvor;

namespace {

// Follows one attribute cube from the demo script's line to pictures on disk, and checks its
// values against the synthetic model that placed the reflectors and the fault. The script line
// makes the input, the tree's menu makes the time dips, and the dialog runs the attribute on them,
// so each stage needs the one before. The samples are then read back, sorted by distance from the
// fault and judged by their medians. The surface format is set here, during static initialisation,
// because Qt wants the default format in place before the application object exists.
const bool s_formatSet = [] {
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  return true;
}();

// The demo script's line that makes the bricked cube, so the test follows the demo.
QString demoBrickLine()
{
  // A script that cannot be opened and one without the wanted line both give an empty string,
  // which the test reports before it builds anything.
  QFile script(QDir(QStringLiteral(HUX_SOURCE_DIR)).filePath(QStringLiteral("scripts/make_demo.tcl")));
  if (!script.open(QIODevice::ReadOnly | QIODevice::Text))
    return QString();
  // The spaces around the name make it match as a whole word, so a line for a cube called
  // SyntheticBricks2 would not be taken. The first match wins.
  for (const QString& line : QString::fromUtf8(script.readAll()).split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("seismic synthetic")) && line.contains(QLatin1String(" SyntheticBricks ")))
      return line;
  return QString();
}

// Reads the whole cube in one extraction and copies the values out, since the pointer into the
// image must not outlive it. It relies on the extraction giving double scalars.
std::vector<double> samplesOf(const DBaseRef<DBaseSeismicBrickCube>& cube)
{
  auto reader = cube->get_brick_reader();
  auto image = extract_volume(*reader, vec<unsigned int, 3>(0u, 0u, 0u), reader->info().size);
  auto* a = vtkDoubleArray::SafeDownCast(image->GetPointData()->GetScalars());
  return std::vector<double>(a->GetPointer(0), a->GetPointer(0) + a->GetNumberOfTuples());
}

// Takes its argument by value because nth_element reorders it. For an even count it gives the
// upper of the two middle values: 1, 2, 3, 4 gives 3. Empty input gives NaN, which fails each
// comparison made with it.
double median(std::vector<double> v)
{
  if (v.empty())
    return std::nan("");
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

} // namespace

TEST(VolumeAttributeDemo, DipVarianceOfTheDemoCubeFromTheProjectTree)
{
  const QString brickLine = demoBrickLine();
  ASSERT_FALSE(brickLine.isEmpty()) << "scripts/make_demo.tcl makes no SyntheticBricks";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  HostInterp host("test_volume_attribute_demo");
  registerHostSeismicCommands(host.interp());
  registerHostProjectDisplay();
  QString error;
  ASSERT_TRUE(host.loadModule(QStringLiteral(HUX_MODULE_PATH), QStringLiteral("Hux"), &error)) << qPrintable(error);
  QString result;
  // The braces keep Tcl from splitting or substituting inside the path. The command's result is
  // the project's name, which is copied below before the next eval overwrites it.
  ASSERT_TRUE(host.eval(QStringLiteral("set name [project open {%1} -create]").arg(QDir(dir.path()).filePath("demo.db")),
                        &result))
      << qPrintable(result);
  const QString project = result;
  ASSERT_TRUE(host.eval(brickLine, &result)) << qPrintable(result);

  MainWindow window;
  ProjectTreeMenu::install(window.projectTree());
  HostRunCommandDialog::installInProjectTree();
  installTimeDipsInProjectTree();
  window.resize(1200, 800);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.refreshProjectTree();
  QTreeView* tree = window.projectTree();
  auto* treeModel = qobject_cast<ProjectTreeModel*>(tree->model());
  // The tree is expanded and the path looked up again on each call, because the commands add rows,
  // and a row under a collapsed parent has no visible rectangle to open a menu at.
  const auto indexOf = [&](const QStringList& path) {
    tree->expandAll();
    return treeModel->indexOf(project, path);
  };
  // The menu lives outside the lambda because the returned action belongs to it. The next call to
  // entry replaces the menu, so an action must be triggered before another one is asked for.
  std::unique_ptr<QMenu> menu;
  const auto entry = [&](const QStringList& path, const QString& text) -> QAction* {
    const QModelIndex index = indexOf(path);
    EXPECT_TRUE(index.isValid()) << qPrintable(path.join('/'));
    menu.reset(ProjectTreeMenu::menuAt(tree, tree->visualRect(index).center()));
    for (QAction* action : menu ? menu->actions() : QList<QAction*>())
      if (action->text() == text)
        return action;
    return nullptr;
  };
  const QStringList cubePath{"Seismic", "SyntheticBricks"};

  QAction* dips = entry(cubePath, QStringLiteral("Make time dips"));
  ASSERT_TRUE(dips);
  dips->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(indexOf(cubePath + QStringList{"InlTimeDip"}).isValid());
  EXPECT_TRUE(indexOf(cubePath + QStringList{"CrlTimeDip"}).isValid());

  QAction* run = entry(cubePath, QString::fromUtf8("Run command…"));
  ASSERT_TRUE(run);
  run->trigger();
  auto* dialog = window.findChild<HostRunCommandDialog*>();
  ASSERT_TRUE(dialog);
  // The order matters from here on: choosing the command brings up its editor, choosing the
  // category fills the attribute list, and only then can the attribute be chosen.
  dialog->commandChooser()->setCurrentText(QStringLiteral("Seismic Volume Attributes"));
  CommandEditor* editor = dialog->editor();
  ASSERT_TRUE(editor);
  auto* category = editor->findChild<QComboBox*>(QStringLiteral("category"));
  ASSERT_TRUE(category);
  category->setCurrentText(QStringLiteral("Structural"));
  auto* attribute = editor->findChild<QComboBox*>(QStringLiteral("attribute"));
  ASSERT_TRUE(attribute);
  attribute->setCurrentText(QStringLiteral("Dip Variance"));
  // Setting a text that a fixed list does not hold leaves the selection as it was, so the choice
  // is checked before the run.
  ASSERT_EQ(attribute->currentText(), QStringLiteral("Dip Variance"));
  const QList<QSpinBox*> windowSizes = editor->findChildren<QSpinBox*>();
  ASSERT_EQ(windowSizes.size(), 3);
  for (QSpinBox* size : windowSizes)
    size->setValue(5);
  EXPECT_EQ(editor->findChild<QLineEdit*>(QStringLiteral("outputName"))->text(), QStringLiteral("DipVariance"));
  dialog->findChild<QPushButton*>(QStringLiteral("runButton"))->click();
  QCoreApplication::processEvents();

  // The new cube in the tree, under its input.
  const QStringList outputPath = cubePath + QStringList{"DipVariance"};
  EXPECT_TRUE(indexOf(outputPath).isValid());
  const QString shownName = project + QStringLiteral("/Seismic/SyntheticBricks/DipVariance");
  EXPECT_TRUE(dialog->created().contains(shownName)) << qPrintable(dialog->created().join(", "));
  // Its middle inline shown at once; the user adds a crossline and a time slice.
  KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject;
  ASSERT_TRUE(handling);
  auto* shown = KvSeismicSection::SafeDownCast(handling->GetLastPropCollection());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(project + shown->ref().path_as_string(), shownName);
  EXPECT_EQ(shown->sliceText(), QStringLiteral("Inline 60"));
  auto* view = qobject_cast<Kv3DView*>(window.centralWidget());
  ASSERT_TRUE(view);

  const DBaseRef<DBaseSeismicBrickCube> cube(Projects::project(project).project().get_ref(cubePath));
  const DBaseRef<DBaseSeismicBrickCube> output(cube.child(QStringLiteral("DipVariance")));
  ASSERT_FALSE(output.null());
  const SeismicCubeGeometry g = cube->geometry();

  // Where the demo's model puts its reflectors and its fault (indices from 0).
  SyntheticSeismic model;
  // Inline and crossline counts come from the first and last numbers, both included, so 1 to 121
  // gives 121. Time also divides by its step: 0 to 1000 by 4 gives 251, rounded in case the
  // quotient falls just short of a whole number.
  model.nInlines = g.inlineRange[1] - g.inlineRange[0] + 1;
  model.nCrosslines = g.crosslineRange[1] - g.crosslineRange[0] + 1;
  model.nSamples = int(std::lround((g.timesliceRange[1] - g.timesliceRange[0]) / g.timesliceRange[2])) + 1;
  model.sampleInterval = g.timesliceRange[2];
  model.firstSample = g.timesliceRange[0];
  model.addDefaultModel();
  ASSERT_EQ(model.faults.size(), 1u);
  const SyntheticFault& fault = model.faults[0];
  const int NI = model.nInlines, NX = model.nCrosslines, NS = model.nSamples;
  const std::vector<double> v = samplesOf(output);
  ASSERT_EQ(v.size(), std::size_t(NI) * NX * NS);
  // Samples run fastest, then crosslines, then inlines: the next sample is 1 further on, the next
  // crossline NS, the next inline NS times NX.
  const auto at = [&](int i, int c, int s) { return v[std::size_t(s) + std::size_t(NS) * (c + std::size_t(NX) * i)]; };
  // Distance of a trace from the fault plane, in traces.
  const auto fromFault = [&](int i, int c) {
    // The signed distance is the plane equation divided by the normal's length. With normal (3, 4)
    // and offset 10, trace (2, 6) gives (6 + 24 - 10) / 5 = 4.
    return (fault.normalInline * i + fault.normalCrossline * c - fault.offset) /
           std::hypot(fault.normalInline, fault.normalCrossline);
  };

  // The planar reflectors (no fold): the variance at their samples, away from
  // the fault and the faces, and across the fault.
  std::vector<double> planar, alongFault;
  int undefinedInside = 0;
  for (const SyntheticReflector& r : model.reflectors) {
    if (r.foldAmplitude != 0.0)
      continue;
    // A window of 5 reaches 2 samples from its centre, so staying 6 from each face leaves no
    // sample undefined for want of room. The count of undefined values can therefore be required
    // to be zero.
    for (int i = 6; i < NI - 6; ++i)
      for (int c = 6; c < NX - 6; ++c) {
        const double d = fromFault(i, c);
        // On the side that the fault moves, the reflector lies later by the throw, so the sample
        // has to be looked up at the shifted time.
        const double t = model.reflectorTime(r, i, c) + (fault.moves(i, c) ? fault.throwMs : 0.0);
        const int s = int(std::lround((t - model.firstSample) / model.sampleInterval));
        if (s < 6 || s >= NS - 6)
          continue;
        const double value = at(i, c, s);
        // The values were widened to double on reading; going back to float makes the comparison
        // with the float marker exact.
        if (float(value) == HuxVolumeUndefined) {
          ++undefinedInside;
          continue;
        }
        // A window reaches at most 2 traces along each direction, under 3 diagonally, so beyond 6
        // it cannot touch the fault. Traces between 1 and 6 away belong to neither group, as their
        // windows may hold a part of the jump.
        if (std::fabs(d) > 6.0)
          planar.push_back(value);
        else if (std::fabs(d) < 1.0)
          alongFault.push_back(value);
      }
  }
  EXPECT_EQ(undefinedInside, 0);
  // The minimum counts keep the medians from resting on a handful of samples if the model or the
  // grid changes.
  ASSERT_GT(planar.size(), 5000u);
  ASSERT_GT(alongFault.size(), 200u);
  const double planarMedian = median(planar), faultMedian = median(alongFault);
  std::printf("dip variance: median %.3g on the planar reflectors, %.3g along the fault\n", planarMedian, faultMedian);
  EXPECT_LT(planarMedian, 0.005);
  EXPECT_GT(faultMedian, 20.0 * planarMedian);
  // The ratio alone could pass with two tiny medians, such as 1e-6 and 3e-5; this absolute bound
  // asks for a variance that can be seen.
  EXPECT_GT(faultMedian, 0.02);

  // A crossline and a time slice through the fault, as the section bar shows them.
  KvSeismicSection* crossline = KvSeismicDisplay::showSection(output, KvPropCollection::CrosslineSlice,
                                                              g.crosslineRange[0] + NX / 4);
  EXPECT_TRUE(crossline);
  const double reflectorTime = model.reflectorTime(model.reflectors.front(), NI / 2, NX / 2);
  // The time is rounded to a multiple of the sample step: with a step of 4, 1003 becomes 251 times
  // 4, or 1004.
  KvSeismicSection* slice = KvSeismicDisplay::showSection(
      output, KvPropCollection::TimeSlice,
      int(std::lround(reflectorTime / g.timesliceRange[2]) * g.timesliceRange[2]));
  EXPECT_TRUE(slice);
  view->resetView();
  const QString png = QDir(QStringLiteral(HUX_BUILD_DIR)).filePath(QStringLiteral("volume_attribute_demo.png"));
  EXPECT_TRUE(view->saveImage(png));

  // Face on to the middle inline, which the fault crosses near its middle
  // crossline: the reflectors' low-variance bands step down across it.
  crossline->actor()->VisibilityOff();
  slice->actor()->VisibilityOff();
  double o[3], p1[3], p2[3];
  shown->corners(o, p1, p2);
  double u[3], w[3], n[3], centre[3];
  // The two edges from the corner o span the section; half of both added to o gives its centre,
  // and their cross product gives the direction to look along.
  for (int a = 0; a < 3; ++a) {
    u[a] = p1[a] - o[a];
    w[a] = p2[a] - o[a];
    centre[a] = o[a] + 0.5 * (u[a] + w[a]);
  }
  vtkMath::Cross(u, w, n);
  vtkMath::Normalize(n);
  vtkCamera* camera = view->renderer()->GetActiveCamera();
  camera->SetFocalPoint(centre);
  // One unit along the normal sets just the viewing direction; ResetCamera below moves the camera
  // back until the bounds fit.
  camera->SetPosition(centre[0] + n[0], centre[1] + n[1], centre[2] + n[2]);
  // Up is towards negative z, so z grows down the picture.
  camera->SetViewUp(0.0, 0.0, -1.0);
  double bounds[6];
  shown->actor()->GetBounds(bounds);
  view->renderer()->ResetCamera(bounds);
  // The zoom follows ResetCamera, which would otherwise fit the bounds again and undo it.
  camera->Zoom(1.3);
  EXPECT_TRUE(view->saveImage(QDir(QStringLiteral(HUX_BUILD_DIR)).filePath(QStringLiteral("volume_attribute_demo_inline.png"))));
  // The project is closed while its temporary folder still exists; the folder is removed when the
  // test returns.
  Projects::closeAll();
}
