// The interactive surface display driven as a user would, in the host's 3D
// view under Xvfb: the y and n keys at the host cursor on a rotated cube with
// unequal line steps whose surfaces have lattice steps twice the cube's, a
// hole and a repeated name; picks off the cube or its traces; single and
// multi display; tags; trial attributes that leave the stored surface unless
// kept. Then the whole path on generated surfaces from the module's menu.

#include "AnsweringMessages.h"
#include "AttributeFixture.h"
#include "AttributeNameCases.h"
#include "RotatedVolume.h"
#include "SurfaceCubes.h"
#include "SurfaceFixture.h"

#include "ColorPaletteWidget.h"
#include "DBaseSeismicCube.h"
#include "HostCommandLog.h"
#include "HostInterp.h"
#include "HuxAttributePageRMS.h"
#include "HuxDataBrowser.h"
#include "HuxDatabase.h"
#include "HuxDatasetParameters.h"
#include "HuxPickCubeSurf.h"
#include "HuxSeismicAttributesParaPage.h"
#include "HuxSeismicObject.h"
#include "HuxSurface.h"
#include "HuxSurfaceDisplayDlg.h"
#include "HuxSurfaceProcessor.h"
#include "HuxTrialAttribute.h"
#include "JobProgressEvent.h"
#include "Kv3DView.h"
#include "KvCursor.h"
#include "KvDisplayQueue.h"
#include "KvPropCollection.h"
#include "KvSeismicDisplay.h"
#include "KvSeismicSection.h"
#include "KvVtkDisplay.h"
#include "MainWindow.h"
#include "MenuEntry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSurfaceFormat>
#include <QTest>
#include <QVTKOpenGLNativeWidget.h>
#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkBillboardTextActor3D.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkFloatArray.h>
#include <vtkMapper.h>
#include <vtkPointData.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkStructuredPoints.h>

#include <deque>
#include <memory>

using namespace Kalvor;

namespace {

const bool s_formatSet = [] {
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  return true;
}();

const QString Trial = QStringLiteral("TMP_TEST_ATTRIBUTE");

// The first prop of a collection as an actor or a label.
vtkProp* firstProp(KvPropCollection* collection)
{
  if (!collection)
    return nullptr;
  collection->props()->InitTraversal();
  return collection->props()->GetNextProp();
}

QString labelText(KvPropCollection* collection)
{
  auto* label = vtkBillboardTextActor3D::SafeDownCast(firstProp(collection));
  return label ? QString::fromUtf8(label->GetInput()) : QString();
}

QColor actorColour(KvPropCollection* collection)
{
  auto* actor = vtkActor::SafeDownCast(firstProp(collection));
  if (!actor)
    return QColor();
  const double* c = actor->GetProperty()->GetColor();
  return QColor::fromRgbF(c[0], c[1], c[2]);
}

bool colouredByScalars(KvPropCollection* collection)
{
  auto* actor = vtkActor::SafeDownCast(firstProp(collection));
  return actor && actor->GetMapper() && actor->GetMapper()->GetScalarVisibility();
}

class SurfaceDisplay : public SurfaceFixture {
protected:
  static void SetUpTestSuite() { s_interp = std::make_unique<HostInterp>("test_surface_display"); }
  static void TearDownTestSuite() { s_interp.reset(); }
  inline static std::unique_ptr<HostInterp> s_interp;

  void SetUp() override
  {
    SurfaceFixture::SetUp();
    view = std::make_unique<Kv3DView>();
    view->resize(500, 400);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    HostCommandLog::instance().clear();
  }
  void TearDown() override
  {
    view.reset();
    SurfaceFixture::TearDown();
  }

  // Inlines 10..30 by 2, crosslines 200..240 by 4, rotated by 30 degrees,
  // 60 samples from 100 ms by 4 ms; sample (il, xl, s) is il*1000 + xl + s/1000.
  // As a regular cube, or bricked.
  void makeCube(bool bricked = false)
  {
    VolumeShape shape{11, 11, 60};
    shape.il0 = 10;
    shape.ilStep = 2;
    shape.xl0 = 200;
    shape.xlStep = 4;
    shape.angleDegrees = 30.0;
    shape.tStart = 100.0;
    m_volume = rotatedVolume(shape, [](int i, int c, int s) {
      return (10 + 2 * i) * 1000.0 + (200 + 4 * c) + s / 1000.0;
    });
    m_geometry = SeismicCubeGeometry::fromVolume(m_volume);
    if (bricked) {
      m_seismic = brickCubeFromVolume(project().root(), QStringLiteral("bricks"), m_volume, 4);
    } else {
      m_cube = DBaseSeismicCube::createFromVolume(project().root(), QStringLiteral("cube"), m_volume);
      m_seismic = m_cube;
    }
  }

  // Every other line of the cube (deltas 4 and 8), a hole at (18, 216), the
  // time rising by 1 ms an inline; amplitudes vary over the nodes.
  static HuxSurface surface(const std::string& name, double time)
  {
    HuxSurface s;
    s.setName(name);
    s.deltaInline = 4;
    s.deltaCrossline = 8;
    HuxPointList points;
    for (int il = 10; il <= 30; il += 4)
      for (int xl = 200; xl <= 240; xl += 8)
        if (!(il == 18 && xl == 216))
          points.append(HuxPoint(il, xl, time + (il - 10), float((il * 7 + xl) % 23 - 11)));
    s.setPoints(points);
    return s;
  }

  // "SURF": top, two rows named middle, base, one partly below the last
  // sample (deep) and one above the first (shallow).
  void storeSurfaces()
  {
    HuxDatabase db{HuxSeismicObject(m_seismic)};
    ASSERT_TRUE(db.open());
    db.createSurfaceTable(QStringLiteral("SURF"));
    db.setParameters(QStringLiteral("SURF"), QStringLiteral("DATASET_TYPE=SURFACE;DELTA_INLINE=4;DELTA_CROSSLINE=8;"
                                                            "ATTRIBUTES:/TIME/AMP/ABSAMP/RMS"));
    for (const auto& [name, time] : std::vector<std::pair<std::string, double>>{
             {"top", 110.0}, {"middle", 150.0}, {"middle", 180.0}, {"base", 220.0}, {"deep", 330.0},
             {"shallow", 60.0}}) {
      HuxSurface s = surface(name, time);
      db.saveSurface(QStringLiteral("SURF"), s, s.toStructuredPoints(HuxSeismicObject(m_seismic)), false, -1);
    }
    m_ids = db.surfaceIds(QStringLiteral("SURF"), QString());
    ASSERT_EQ(m_ids.size(), 6);
  }

  HuxDialogHooks hooks()
  {
    HuxDialogHooks h;
    h.message = answeringMessages(m_messages, &m_titles, m_answers);
    h.browseHost = choosing(m_seismic);
    h.chooseDataset = [this](const DBaseRef<DBaseObject>&, int type, QString& name) {
      m_chosenType = type;
      name = m_dataset;
      return true;
    };
    return h;
  }

  // The dialog with the cube and "SURF" chosen in its browser, picking.
  std::unique_ptr<HuxSurfaceDisplayDlg> dialog(bool begin = true)
  {
    auto d = std::make_unique<HuxSurfaceDisplayDlg>();
    d->setDialogHooks(hooks());
    d->show();
    QList<QPushButton*> browse = d->browser()->findChildren<QPushButton*>();
    browse[0]->click();
    browse[1]->click();
    if (begin)
      d->beginButton()->click();
    return d;
  }

  // The host cursor signalling with key at (il, xl) and time t.
  void press(char key, double il, double xl, double t)
  {
    const SeismicCubeGeometry& g = m_geometry;
    view->interactor()->SetKeyCode(key);
    activeKvCursor()->point(g.worldX(il, xl), g.worldY(il, xl), t);
  }

  int idOf(int k) const { return m_ids[k]; }

  vtkSmartPointer<vtkStructuredPoints> storedGrid(int id)
  {
    HuxDatabase db{HuxSeismicObject(m_seismic)};
    db.open();
    return db.loadSurfaceVtkDataById(QStringLiteral("SURF"), id);
  }
  QStringList columns()
  {
    HuxDatabase db{HuxSeismicObject(m_seismic)};
    db.open();
    return db.tableColumns(QStringLiteral("SURF"));
  }
  QStringList row(int id, const QStringList& names)
  {
    HuxDatabase db{HuxSeismicObject(m_seismic)};
    db.open();
    return db.select(QStringLiteral("SURF"), names, QStringLiteral("id=%1").arg(id));
  }
  QString attributes()
  {
    HuxDatabase db{HuxSeismicObject(m_seismic)};
    db.open();
    return getInfoValue(db.parameters(QStringLiteral("SURF")), QStringLiteral("ATTRIBUTES"));
  }
  bool holdsTrial(int id)
  {
    vtkSmartPointer<vtkStructuredPoints> grid = storedGrid(id);
    return grid && grid->GetPointData()->GetArray("TMP_TEST_ATTRIBUTE");
  }
  bool trialColumns()
  {
    const QStringList c = columns();
    return c.contains("MIN_" + Trial) || c.contains("MAX_" + Trial) || c.contains("AVG_" + Trial);
  }

  static void chooseType(HuxSurfaceDisplayDlg& d, int type)
  {
    QComboBox* types = d.parameterPage()->attributeTypeBox();
    types->setCurrentIndex(type);
    emit types->activated(type);
    emit types->textActivated(types->currentText());
  }

  std::unique_ptr<Kv3DView> view;
  DBaseRef<DBaseObject> m_seismic;
  SeismicCubeGeometry m_geometry;
  QList<int> m_ids;
  QString m_dataset = QStringLiteral("SURF");
  QStringList m_messages;
  QStringList m_titles;
  std::deque<int> m_answers;
  int m_chosenType = -1;
};

// The same picks on the cube and on its bricked copy.
class SurfaceDisplayPicks : public SurfaceDisplay, public ::testing::WithParamInterface<bool> {};

TEST_P(SurfaceDisplayPicks, ReportTheSurfaceNearestInTimeOrInvalidPick)
{
  makeCube(GetParam());
  storeSurfaces();
  auto d = dialog();
  EXPECT_EQ(m_chosenType, 5);
  EXPECT_EQ(d->statusLine()->text(), QString::number(m_ids.last()) + " surfs loaded");
  EXPECT_EQ(d->beginButton()->text(), QStringLiteral("Stop"));

  auto amp = [](int il, int xl, int index) { return QString::number(il * 1000.0 + xl + index / 1000.0, 'g', 6); };
  struct Case {
    const char* name;
    double il, xl, t;
    int surface; // index into m_ids; -1 for "Invalid pick"
    int reportedIl = 0, reportedXl = 0, readIl = 0, readXl = 0, sample = 0;
  };
  const Case cases[] = {
      {"on a node of top", 14, 208, 114, 0, 14, 208, 14, 208, 3},
      {"within the offset of top", 14, 208, 114 + 12, 0, 14, 208, 14, 208, 6},
      {"at the top's first inline", 10, 200, 128, 0, 10, 200, 10, 200, 7},
      {"between the cube's lines", 14.8, 209.6, 114, 0, 15, 210, 14, 208, 3},
      {"first of two named middle", 22, 232, 162, 1, 22, 232, 22, 232, 15},
      {"second of two named middle", 22, 232, 192, 2, 22, 232, 22, 232, 23},
      {"deep where it is inside the traces", 10, 200, 330, 4, 10, 200, 10, 200, 57},
      {"the hole of top", 18, 216, 118, -1},
      {"off the cube's inlines", 34, 208, 114, -1},
      {"off the cube's crosslines", 14, 196, 114, -1},
      {"deep below the last sample", 26, 224, 346, -1},
      {"shallow above the first sample", 14, 208, 64, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    press('y', c.il, c.xl, c.t);
    if (c.surface < 0) {
      EXPECT_EQ(d->statusLine()->text(), QStringLiteral("Invalid pick"));
      EXPECT_EQ(d->currentSurfaceId(), -1);
      EXPECT_FALSE(d->tagButton()->isEnabled());
      EXPECT_FALSE(d->evaluateButton()->isEnabled());
      continue;
    }
    const int id = idOf(c.surface);
    EXPECT_EQ(d->statusLine()->text(), QStringLiteral("Surf %1 picked! INL: %2 CRL: %3 TIME: %4 Amp: %5")
                                           .arg(id)
                                           .arg(c.reportedIl)
                                           .arg(c.reportedXl)
                                           .arg(c.t, 0, 'g', 6)
                                           .arg(amp(c.readIl, c.readXl, c.sample)));
    EXPECT_EQ(d->currentSurfaceId(), id);
    EXPECT_TRUE(d->tagButton()->isEnabled());
    EXPECT_TRUE(d->evaluateButton()->isEnabled());
    // The surface in the view, its id as the label at the cursor.
    ASSERT_TRUE(d->surfaceHolder());
    EXPECT_EQ(labelText(d->labelHolder()), QString::number(id));
  }

  // A smaller offset: 12 ms from the surface is too far now.
  d->maximumOffsetBox()->setValue(10);
  press('y', 14, 208, 114 + 12);
  EXPECT_EQ(d->statusLine()->text(), QStringLiteral("Invalid pick"));
  d->maximumOffsetBox()->setValue(20);

  // Only y and n act: another key where y would miss changes nothing.
  press('y', 14, 208, 114);
  const QString picked = d->statusLine()->text();
  press('x', 34, 208, 114);
  EXPECT_EQ(d->statusLine()->text(), picked);
  EXPECT_EQ(d->currentSurfaceId(), idOf(0));
}

INSTANTIATE_TEST_SUITE_P(CubeKinds, SurfaceDisplayPicks, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Bricked" : "Regular"; });

TEST_F(SurfaceDisplay, BeginNeedsADatasetAndCloseStopsPicking)
{
  makeCube();
  storeSurfaces();
  m_dataset.clear();
  auto d = dialog(false);
  // The evaluation settings open with the group's check box.
  QGroupBox* generate = nullptr;
  QGroupBox* evaluation = nullptr;
  for (QGroupBox* g : d->findChildren<QGroupBox*>()) {
    if (g->title() == QLatin1String("Generate Attribute for Current Surface"))
      generate = g;
    if (g->title() == QLatin1String("Attribute Evaluation"))
      evaluation = g;
  }
  ASSERT_TRUE(generate && evaluation);
  EXPECT_FALSE(generate->isVisible());
  evaluation->setFocus();
  QTest::keyClick(evaluation, Qt::Key_Space);
  EXPECT_TRUE(evaluation->isChecked());
  EXPECT_TRUE(generate->isVisible());
  EXPECT_EQ(d->colourTableBox()->currentText(), QStringLiteral("Default"));
  EXPECT_EQ(d->maximumOffsetBox()->value(), 20);
  d->beginButton()->click();
  EXPECT_EQ(m_messages, QStringList{"No projects or surface database loaded"});
  EXPECT_EQ(m_titles, QStringList{"kalvor"});
  EXPECT_TRUE(d->beginButton()->isChecked());
  EXPECT_EQ(d->beginButton()->text(), QStringLiteral("Begin"));
  press('y', 14, 208, 114);
  EXPECT_EQ(d->currentSurfaceId(), -1);

  // Chosen now: unchecking and checking again starts picking.
  m_dataset = QStringLiteral("SURF");
  d->beginButton()->click();
  d->browser()->findChildren<QPushButton*>()[1]->click();
  d->beginButton()->click();
  EXPECT_EQ(d->beginButton()->text(), QStringLiteral("Stop"));
  press('y', 14, 208, 114);
  EXPECT_EQ(d->currentSurfaceId(), idOf(0));

  // Close: idle, and the cursor no longer reaches the dialog.
  for (QPushButton* b : d->findChildren<QPushButton*>())
    if (b->text() == QLatin1String("Close"))
      b->click();
  EXPECT_FALSE(d->isVisible());
  EXPECT_FALSE(d->beginButton()->isChecked());
  EXPECT_EQ(d->beginButton()->text(), QStringLiteral("Begin"));
  press('y', 22, 232, 162);
  EXPECT_EQ(d->currentSurfaceId(), idOf(0));

  // Shown again from the menu and begun: picking works on the same dataset.
  d->show();
  d->beginButton()->click();
  press('y', 22, 232, 162);
  EXPECT_EQ(d->currentSurfaceId(), idOf(1));
}

TEST_F(SurfaceDisplay, SingleReplacesMultiKeepsAndMapFallsBackToTheNextColour)
{
  makeCube();
  storeSurfaces();
  auto d = dialog();
  vtkRenderer* renderer = view->renderer();
  const int empty = renderer->GetViewProps()->GetNumberOfItems();

  // Monochrome in the palette's colour; a second single pick replaces both
  // the surface and its label.
  EXPECT_EQ(d->colourWidget()->get_color(), QColor(255, 255, 0));
  press('y', 14, 208, 114);
  EXPECT_EQ(actorColour(d->surfaceHolder()), QColor(255, 255, 0));
  EXPECT_EQ(renderer->GetViewProps()->GetNumberOfItems(), empty + 2);
  press('y', 22, 232, 162);
  EXPECT_EQ(renderer->GetViewProps()->GetNumberOfItems(), empty + 2);
  EXPECT_EQ(labelText(d->labelHolder()), QString::number(idOf(1)));
  EXPECT_EQ(d->keptDisplays()->size(), 0);

  // Multi: each pick adds a surface and a label that stay.
  d->showTypeBox()->setCurrentIndex(1);
  press('y', 22, 232, 192);
  press('y', 14, 208, 114);
  EXPECT_EQ(d->keptDisplays()->size(), 4);
  EXPECT_EQ(renderer->GetViewProps()->GetNumberOfItems(), empty + 6);
  EXPECT_EQ(labelText(d->keptDisplays()->entries()[1]), QString::number(idOf(2)));

  // Map: an attribute the grid holds colours it; one it lacks ("RMS") shows
  // the grid in one colour, not the palette's.
  d->showTypeBox()->setCurrentIndex(0);
  d->displayTypeBox()->setCurrentIndex(2);
  ASSERT_EQ(d->mapAttributeBox()->count(), 4);
  d->mapAttributeBox()->setCurrentText("AMP");
  press('y', 14, 208, 114);
  EXPECT_TRUE(colouredByScalars(d->surfaceHolder()));
  d->mapAttributeBox()->setCurrentText("RMS");
  press('y', 14, 208, 114);
  EXPECT_FALSE(colouredByScalars(d->surfaceHolder()));
  EXPECT_EQ(actorColour(d->surfaceHolder()), KvVtkDisplay::getColor(false));

  // n steps the map attribute, from the last entry to the first, and shows
  // the current surface by it in place of the single display.
  KvPropCollection* before = d->surfaceHolder();
  press('n', 0, 0, 0);
  EXPECT_EQ(d->mapAttributeBox()->currentText(), QStringLiteral("TIME"));
  EXPECT_NE(d->surfaceHolder().GetPointer(), before);
  EXPECT_TRUE(colouredByScalars(d->surfaceHolder()));
  EXPECT_EQ(renderer->GetViewProps()->GetNumberOfItems(), empty + 6);
  press('n', 0, 0, 0);
  EXPECT_EQ(d->mapAttributeBox()->currentText(), QStringLiteral("AMP"));
  EXPECT_EQ(d->currentSurfaceId(), idOf(0));
}

TEST_F(SurfaceDisplay, TagsListEachSurfaceOnceAndANewDatasetStartsAfresh)
{
  makeCube();
  storeSurfaces();
  auto d = dialog();
  // Nothing current: the tag does nothing.
  d->tagCurrentSurface();
  EXPECT_TRUE(d->taggedIds().isEmpty());
  EXPECT_EQ(d->tagDialog(), nullptr);

  press('y', 22, 232, 162);
  d->tagButton()->click();
  EXPECT_EQ(d->statusLine()->text(), QString("Tag %1").arg(idOf(1)));
  ASSERT_NE(d->tagDialog(), nullptr);
  EXPECT_TRUE(d->tagDialog()->isVisible());
  HuxSurfaceProcessor* tags = d->tagDialog();

  // The same surface again: no second entry, no status, not shown again.
  tags->hide();
  press('y', 22, 232, 162);
  d->tagButton()->click();
  EXPECT_EQ(d->taggedIds(), QVector<int>{idOf(1)});
  EXPECT_FALSE(tags->isVisible());
  EXPECT_NE(d->statusLine()->text(), QString("Tag %1").arg(idOf(1)));

  // The other surface named middle is its own entry, in the same dialog.
  press('y', 22, 232, 192);
  d->tagButton()->click();
  EXPECT_EQ(d->tagDialog(), tags);
  EXPECT_EQ(tags->listedIds(), (QVector<int>{idOf(1), idOf(2)}));
  EXPECT_TRUE(tags->isVisible());

  // Another dataset of the cube: its ids name other rows, so the tags and
  // their dialog go.
  {
    HuxDatabase db{HuxSeismicObject(m_seismic)};
    db.open();
    db.createSurfaceTable(QStringLiteral("OTHER"));
    db.setParameters(QStringLiteral("OTHER"), QStringLiteral("DATASET_TYPE=SURFACE;DELTA_INLINE=4;DELTA_CROSSLINE=8"));
    HuxSurface s = surface("other", 160.0);
    db.saveSurface(QStringLiteral("OTHER"), s, s.toStructuredPoints(HuxSeismicObject(m_seismic)), false, -1);
  }
  m_dataset = QStringLiteral("OTHER");
  d->browser()->findChildren<QPushButton*>()[1]->click();
  QCoreApplication::processEvents();
  EXPECT_TRUE(d->taggedIds().isEmpty());
  EXPECT_EQ(d->currentSurfaceId(), -1);
  EXPECT_FALSE(d->tagButton()->isEnabled());
  EXPECT_EQ(d->mapAttributeBox()->findText("RMS"), -1);
  press('y', 14, 208, 164);
  d->tagButton()->click();
  ASSERT_NE(d->tagDialog(), nullptr);
  EXPECT_EQ(d->tagDialog()->listedIds(), QVector<int>{1});
}

TEST_F(SurfaceDisplay, TrialAttributeLeavesTheStoredSurfaceUnlessKept)
{
  makeCube();
  storeSurfaces();
  const QStringList columnsBefore = columns();
  auto d = dialog();
  QPushButton* evaluate = d->evaluateButton();
  const int top = idOf(0), middle = idOf(1);

  // Amplitude anomaly: stored with the surface and shown while it is current.
  chooseType(*d, 2);
  EXPECT_EQ(d->storeNameEdit()->text(), QStringLiteral("AmplitudeAnomaly"));
  press('y', 14, 208, 114);
  evaluate->click();
  EXPECT_TRUE(evaluate->isEnabled());
  EXPECT_TRUE(holdsTrial(top));
  EXPECT_TRUE(trialColumns());
  EXPECT_EQ(d->keptDisplays()->size(), 1);
  EXPECT_TRUE(colouredByScalars(d->keptDisplays()->entries().last()));
  EXPECT_EQ(d->trialSurfaceId(), top);
  const QStringList trialValues = row(top, {"MIN_" + Trial, "MAX_" + Trial, "AVG_" + Trial});
  ASSERT_EQ(trialValues.size(), 3);
  EXPECT_LT(trialValues[0].toDouble(), trialValues[1].toDouble());

  // Picking the same surface again keeps the trial; moving on takes it out.
  press('y', 14, 208, 114);
  EXPECT_TRUE(holdsTrial(top));
  press('y', 22, 232, 162);
  EXPECT_FALSE(holdsTrial(top));
  EXPECT_EQ(columns(), columnsBefore);
  EXPECT_EQ(d->trialSurfaceId(), -1);
  EXPECT_FALSE(d->storeButton()->isEnabled());

  // An invalid pick moves on too; so does closing the dialog.
  evaluate->click();
  EXPECT_TRUE(holdsTrial(middle));
  press('y', 14, 208, 64);
  EXPECT_FALSE(holdsTrial(middle));
  press('y', 22, 232, 162);
  evaluate->click();
  EXPECT_TRUE(holdsTrial(middle));
  d->close();
  EXPECT_FALSE(holdsTrial(middle));
  EXPECT_EQ(columns(), columnsBefore);

  // Kept under a name: the array and its columns under that name, the name
  // among the dataset's attributes, nothing left of the trial.
  d->show();
  d->beginButton()->click();
  press('y', 14, 208, 114);
  evaluate->click();
  d->storeNameEdit()->setText("Anomaly");
  d->storeButton()->click();
  EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("; ").toStdString();
  EXPECT_FALSE(holdsTrial(top));
  EXPECT_FALSE(trialColumns());
  EXPECT_EQ(row(top, {"MIN_Anomaly", "MAX_Anomaly", "AVG_Anomaly"}), trialValues);
  EXPECT_EQ(attributes(), QStringLiteral("/TIME/AMP/ABSAMP/RMS/Anomaly"));
  EXPECT_GE(d->mapAttributeBox()->findText("Anomaly"), 0);
  press('y', 22, 232, 162);
  ASSERT_TRUE(storedGrid(top));
  EXPECT_TRUE(storedGrid(top)->GetPointData()->GetArray("Anomaly"));

  // RMS is computed in memory: the stored surface is unchanged until kept;
  // a reserved name is refused, an existing one asked about.
  chooseType(*d, 0);
  d->parameterPage()->rmsPage()->topEdit()->setText("-8");
  d->parameterPage()->rmsPage()->bottomEdit()->setText("8");
  evaluate->click();
  EXPECT_FALSE(holdsTrial(middle));
  EXPECT_FALSE(trialColumns());
  EXPECT_EQ(d->trialSurfaceId(), middle);
  EXPECT_TRUE(d->storeButton()->isEnabled());
  d->storeNameEdit()->setText("TIME");
  d->storeButton()->click();
  ASSERT_EQ(m_messages.size(), 1);
  EXPECT_TRUE(m_messages[0].contains("reserved")) << m_messages[0].toStdString();
  d->storeNameEdit()->setText("Anomaly");
  m_answers = {1}; // No
  d->storeButton()->click();
  ASSERT_EQ(m_messages.size(), 2);
  EXPECT_FALSE(storedGrid(middle)->GetPointData()->GetArray("Anomaly"));
  d->storeNameEdit()->setText("RMS");
  m_answers = {0}; // Yes: RMS is listed for the dataset, but this grid has none yet
  d->storeButton()->click();
  vtkDataArray* rms = storedGrid(middle)->GetPointData()->GetArray("RMS");
  ASSERT_TRUE(rms);
  EXPECT_FALSE(row(middle, {"AVG_RMS"}).value(0).isEmpty());
  EXPECT_EQ(attributes(), QStringLiteral("/TIME/AMP/ABSAMP/RMS/Anomaly"));
  EXPECT_FALSE(d->storeButton()->isEnabled());
  // The other rows kept their grids: no RMS arrived on top.
  EXPECT_FALSE(storedGrid(top)->GetPointData()->GetArray("RMS"));

  // External cube computes nothing; the button is enabled again after it.
  chooseType(*d, 4);
  evaluate->click();
  EXPECT_TRUE(evaluate->isEnabled());
  EXPECT_EQ(d->trialSurfaceId(), -1);
}

// The table of names through "Store Attribute": each name a fresh RMS trial
// on the current surface is kept under. A refused name gets the rule's
// message and changes nothing; a taken one is stored exactly, listed, and
// offered among the map attributes, with the statistics of its array and
// the array of the ASCII name. A case variant of the listed RMS is refused.
TEST_F(SurfaceDisplay, StoreAttributeKeepsTheTableOfNamesExactlyOrRefusesThem)
{
  makeCube();
  storeSurfaces();
  auto d = dialog();
  const int top = idOf(0);
  press('y', 14, 208, 114);
  chooseType(*d, 0);
  d->parameterPage()->rmsPage()->topEdit()->setText("-8");
  d->parameterPage()->rmsPage()->bottomEdit()->setText("8");
  std::vector<AttributeNameCase> cases = attributeNameCases();
  cases.push_back({"rms", "The name rms would share the column MIN_RMS of the surface dataset SURF (column names "
                          "ignore case): please choose another name."});
  {
    HuxDatabase db{HuxSeismicObject(m_seismic)};
    ASSERT_TRUE(db.open());
    for (const char* column : {"MIN_RMS", "MAX_RMS", "AVG_RMS"})
      if (!db.tableColumns("SURF").contains(column))
        db.exec(QStringLiteral("ALTER TABLE SURF ADD COLUMN %1 DOUBLE").arg(column));
  }
  QString listed = attributes();
  int kept = 0;
  for (const AttributeNameCase& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    d->evaluateButton()->click();
    ASSERT_EQ(d->trialSurfaceId(), top);
    const QStringList columnsBefore = columns();
    const int arraysBefore = storedGrid(top)->GetPointData()->GetNumberOfArrays();
    m_messages.clear();
    d->storeNameEdit()->setText(c.name);
    d->storeButton()->click();
    if (!c.refusal.isEmpty()) {
      EXPECT_EQ(m_messages, QStringList{c.refusal});
      EXPECT_EQ(attributes(), listed);
      EXPECT_EQ(columns(), columnsBefore);
      EXPECT_EQ(storedGrid(top)->GetPointData()->GetNumberOfArrays(), arraysBefore);
      EXPECT_EQ(d->mapAttributeBox()->findText(c.name), -1);
      continue;
    }
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("; ").toStdString();
    listed += QLatin1Char('/') + c.name;
    ++kept;
    EXPECT_EQ(attributes().toStdString(), listed.toStdString());
    EXPECT_GE(d->mapAttributeBox()->findText(c.name), 0);
    vtkSmartPointer<vtkStructuredPoints> grid = storedGrid(top);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->GetPointData()->GetNumberOfArrays(), arraysBefore + 1);
    expectSameValuesAndStatistics(grid->GetPointData()->GetArray(c.name.toUtf8().constData()),
                                  grid->GetPointData()->GetArray("Rms2"), row(top, quotedStatisticsColumns(c.name)), 3);
  }
  EXPECT_EQ(kept, 7);
}

TEST_F(SurfaceDisplay, ProgressInsideAStepShowsOnTheStatusLine)
{
  makeCube();
  storeSurfaces();
  auto d = dialog();
  press('y', 14, 208, 114);
  const QString picked = d->statusLine()->text();
  JobProgressEvent overItems(40, 2236);
  QCoreApplication::sendEvent(d.get(), &overItems);
  EXPECT_EQ(d->statusLine()->text(), picked);
  JobProgressEvent inStep(55, 2235);
  QCoreApplication::sendEvent(d.get(), &inStep);
  EXPECT_EQ(d->statusLine()->text(), QString("%1: 55% completed").arg(idOf(0)));
}

// The trial's rows without the dialog: columns other rows still fill stay,
// a kept attribute replaces the row's array of that name, names that would
// break the stored lists or hide a grid's own arrays are refused.
TEST_F(SurfaceDisplay, TrialRowsAreCleanedOnlyWhereNoOtherRowHoldsThem)
{
  makeCube();
  storeSurfaces();
  HuxDatabase db{HuxSeismicObject(m_seismic)};
  ASSERT_TRUE(db.open());
  const QString table = QStringLiteral("SURF");
  auto withTrial = [&](int id, float value) {
    vtkSmartPointer<vtkStructuredPoints> grid = db.loadSurfaceVtkDataById(table, id);
    auto array = vtkSmartPointer<vtkFloatArray>::New();
    array->SetName("TMP_TEST_ATTRIBUTE");
    array->SetNumberOfValues(grid->GetNumberOfPoints());
    for (vtkIdType i = 0; i < grid->GetNumberOfPoints(); ++i)
      array->SetValue(i, value + float(i));
    grid->GetPointData()->AddArray(array);
    db.updateSurfaceVtkDataById(table, id, grid);
    db.updateSurfaceAttributesById(table, id, grid, {Trial});
    return grid;
  };
  withTrial(idOf(0), 1.0f);
  withTrial(idOf(3), 5.0f);
  HuxTrialAttribute::discard(db, table, idOf(0));
  EXPECT_FALSE(db.loadSurfaceVtkDataById(table, idOf(0))->GetPointData()->GetArray("TMP_TEST_ATTRIBUTE"));
  EXPECT_TRUE(db.tableColumns(table).contains("AVG_" + Trial));
  EXPECT_TRUE(db.select(table, {"AVG_" + Trial}, QString("id=%1").arg(idOf(0))).value(0).isEmpty());
  EXPECT_FALSE(db.select(table, {"AVG_" + Trial}, QString("id=%1").arg(idOf(3))).value(0).isEmpty());

  // Kept on the second row, then a second trial kept under the same name
  // replaces the first: one array of that name, the columns of the second.
  auto keep = [&](float value) {
    vtkSmartPointer<vtkStructuredPoints> trial = withTrial(idOf(3), value);
    HuxTrialAttribute::store(db, table, idOf(3), trial, QStringLiteral("Kept"));
    return db.loadSurfaceVtkDataById(table, idOf(3));
  };
  const int arrays = keep(5.0f)->GetPointData()->GetNumberOfArrays();
  vtkSmartPointer<vtkStructuredPoints> kept = keep(9.0f);
  EXPECT_EQ(kept->GetPointData()->GetNumberOfArrays(), arrays);
  ASSERT_TRUE(kept->GetPointData()->GetArray("Kept"));
  EXPECT_FLOAT_EQ(float(kept->GetPointData()->GetArray("Kept")->GetTuple1(2)), 11.0f);
  EXPECT_FALSE(kept->GetPointData()->GetArray("TMP_TEST_ATTRIBUTE"));
  EXPECT_FALSE(db.tableColumns(table).contains("AVG_" + Trial));
  const QStringList range = db.select(table, {"MIN_Kept", "MAX_Kept"}, QString("id=%1").arg(idOf(3)));
  ASSERT_EQ(range.size(), 2);
  EXPECT_DOUBLE_EQ(range[0].toDouble(), 9.0);
  EXPECT_DOUBLE_EQ(range[1].toDouble(), 9.0 + kept->GetNumberOfPoints() - 1);
  EXPECT_TRUE(getInfoValue(db.parameters(table), "ATTRIBUTES").endsWith("/Kept"));

  // A grid without the trial array, and refused names.
  EXPECT_THROW(HuxTrialAttribute::store(db, table, idOf(1), db.loadSurfaceVtkDataById(table, idOf(1)), "X"),
               std::runtime_error);
  for (const char* name : {"", " padded", "a/b", "a;b", "k=v", "TMP_TEST_ATTRIBUTE", "time", "ABSAMP"})
    EXPECT_FALSE(HuxTrialAttribute::refusal(QString::fromUtf8(name)).isEmpty()) << name;
  EXPECT_TRUE(HuxTrialAttribute::refusal("Anomaly 2").isEmpty());
}

// A new user's path: a rotated cube tracked in its four directions and its
// surfaces generated; "Surface Interactive" from the module's menu; Begin; an
// inline section shown and the key y pressed on it where a surface crosses:
// the surface shows with its label; its amplitude anomaly is evaluated and
// the surface tagged; Close leaves the stored surface as it was.
TEST_F(SurfaceDisplay, FromTheMenuAfterSurfaceGeneration)
{
  SyntheticSeismic model;
  model.nInlines = 30;
  model.nCrosslines = 34;
  model.nSamples = 110;
  model.firstInline = 10;
  model.firstCrossline = 200;
  SyntheticReflector dipping;
  dipping.t0 = 120.0;
  dipping.dipInline = 0.8;
  dipping.dipCrossline = -0.4;
  model.reflectors.push_back(dipping);
  SyntheticReflector flat;
  flat.t0 = 300.0;
  model.reflectors.push_back(flat);
  SeismicVolumeData volume = model.generateCube(m_truth);
  // The same samples on a survey rotated by 25 degrees, 25 m by 12.5 m.
  const double a = 25.0 * M_PI / 180.0;
  volume.transX[0] = 25.0 * std::cos(a);
  volume.transX[1] = -12.5 * std::sin(a);
  volume.transY[0] = 25.0 * std::sin(a);
  volume.transY[1] = 12.5 * std::cos(a);
  m_cube = DBaseSeismicCube::createFromVolume(project().root(), QStringLiteral("cube"), volume);
  m_seismic = m_cube;
  storeCubeTrackings(m_cube, 2);
  std::unique_ptr<HuxPickCubeSurf> pick = surfacePick(QStringLiteral("SURF"));
  pick->criteria().deleteSmall = 20;
  pick->criteria().minConnectionsPoint = 3;
  pick->mergeSurfaces();

  // The generated surface crossing inline 24 nearest to the dipping
  // reflector's time at crossline 215.
  const int il = 24, xl = 215;
  const double t = model.reflectorTime(dipping, il - model.firstInline, xl - model.firstCrossline);
  int expected = -1;
  {
    HuxDatabase db{HuxSeismicObject(m_seismic)};
    ASSERT_TRUE(db.open());
    double best = 1e9;
    for (int id = 1; id <= db.maxId("SURF"); ++id) {
      const HuxSurface generated = db.loadSurfaceById("SURF", id);
      for (const HuxPoint& p : generated.points())
        if (p.iline() == il && p.crossline() == xl && std::fabs(p.time() - t) < best) {
          best = std::fabs(p.time() - t);
          expected = id;
        }
    }
    ASSERT_LT(best, 8.0);
  }
  const QStringList columnsBefore = columns();

  // The host's main window and its 3D view, in place of the fixture's view.
  view.reset();
  MainWindow window;
  window.resize(1100, 800);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* hostView = window.findChild<Kv3DView*>();
  ASSERT_TRUE(hostView);
  QString error;
  ASSERT_TRUE(s_interp->loadModule(QStringLiteral(HUX_MODULE_PATH), QStringLiteral("Hux"), &error))
      << error.toStdString();
  QMenu* hux = nullptr;
  for (QAction* action : window.menuBar()->actions())
    if (action->text() == QLatin1String("HUX"))
      hux = action->menu();
  ASSERT_TRUE(hux);
  QAction* entry = menuEntry(hux, "Surface Interactive");
  ASSERT_TRUE(entry && entry->isEnabled());
  entry->trigger();
  HuxSurfaceDisplayDlg* d = window.findChild<HuxSurfaceDisplayDlg*>();
  ASSERT_TRUE(d && d->isVisible());
  EXPECT_EQ(d->windowTitle(), QStringLiteral("HUX Surface Interactive Display"));
  d->setDialogHooks(hooks());
  QList<QPushButton*> browse = d->browser()->findChildren<QPushButton*>();
  browse[0]->click();
  browse[1]->click();
  d->beginButton()->click();
  ASSERT_EQ(d->beginButton()->text(), QStringLiteral("Stop"));

  // The inline in the view, looked at from the side; y where the surface crosses it.
  ASSERT_NE(KvSeismicDisplay::showSection(m_cube, KvPropCollection::InlineSlice, il), nullptr);
  const SeismicCubeGeometry& g = m_cube->geometry();
  vtkRenderer* renderer = hostView->renderer();
  const double focal[3] = {g.worldX(il, xl), g.worldY(il, xl), t};
  const double along = std::hypot(g.transX[0], g.transY[0]);
  vtkCamera* camera = renderer->GetActiveCamera();
  camera->SetFocalPoint(focal);
  camera->SetPosition(focal[0] + 5000.0 * g.transX[0] / along, focal[1] + 5000.0 * g.transY[0] / along, focal[2]);
  camera->SetViewUp(0.0, 0.0, 1.0);
  renderer->ResetCamera();
  hostView->renderWindow()->Render();
  renderer->SetWorldPoint(g.worldX(il, xl), g.worldY(il, xl), t, 1.0);
  renderer->WorldToDisplay();
  const int sx = int(renderer->GetDisplayPoint()[0] + 0.5), sy = int(renderer->GetDisplayPoint()[1] + 0.5);
  vtkRenderWindowInteractor* interactor = hostView->interactor();
  interactor->SetEventInformation(sx, sy, 0, 0, 'y', 1, "y");
  interactor->InvokeEvent(vtkCommand::KeyPressEvent);

  ASSERT_EQ(d->currentSurfaceId(), expected) << d->statusLine()->text().toStdString();
  EXPECT_TRUE(d->statusLine()->text().startsWith(QString("Surf %1 picked! INL: %2 CRL: ").arg(expected).arg(il)))
      << d->statusLine()->text().toStdString();
  ASSERT_TRUE(d->surfaceHolder());
  EXPECT_EQ(labelText(d->labelHolder()), QString::number(expected));

  // Amplitude anomaly on it, shown; tagged.
  chooseType(*d, 2);
  d->evaluateButton()->click();
  EXPECT_TRUE(holdsTrial(expected));
  EXPECT_EQ(d->keptDisplays()->size(), 1);
  d->tagButton()->click();
  ASSERT_NE(d->tagDialog(), nullptr);
  EXPECT_EQ(d->tagDialog()->listedIds(), QVector<int>{expected});
  EXPECT_EQ(d->statusLine()->text(), QString("Tag %1").arg(expected));
  EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("; ").toStdString();

  // Seen at a slant from the side of the inline, times downward: the
  // section, the surface through it at its times and the anomaly map.
  const double side = std::hypot(g.transX[1], g.transY[1]);
  camera->SetFocalPoint(focal);
  camera->SetPosition(focal[0] + 3000.0 * g.transX[0] / along - 1500.0 * g.transX[1] / side,
                      focal[1] + 3000.0 * g.transY[0] / along - 1500.0 * g.transY[1] / side, focal[2] - 2500.0);
  camera->SetViewUp(0.0, 0.0, -1.0);
  renderer->ResetCamera();
  hostView->renderWindow()->Render();
  EXPECT_TRUE(hostView->saveImage(QDir(QStringLiteral(HUX_BINARY_DIR)).filePath("surface_interactive.png")));

  // Facies from the dataset's own inline tracking replaces that trial: it
  // is computed in memory, and the stored one goes.
  chooseType(*d, 1);
  d->evaluateButton()->click();
  EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("; ").toStdString();
  EXPECT_FALSE(holdsTrial(expected));
  EXPECT_EQ(columns(), columnsBefore);
  EXPECT_EQ(d->trialSurfaceId(), expected);
  ASSERT_EQ(d->keptDisplays()->size(), 2);

  // Shown where it was picked: the surface's and the trial map's extents
  // hold the picked point.
  for (KvPropCollection* shown : {d->surfaceHolder().GetPointer(), d->keptDisplays()->entries().last().GetPointer()}) {
    const double* b = vtkActor::SafeDownCast(firstProp(shown))->GetBounds();
    EXPECT_TRUE(b[0] <= focal[0] && focal[0] <= b[1] && b[2] <= focal[1] && focal[1] <= b[3] &&
                b[4] <= focal[2] && focal[2] <= b[5])
        << b[0] << ".." << b[1] << " x " << b[2] << ".." << b[3] << " x " << b[4] << ".." << b[5];
  }

  d->close();
  EXPECT_FALSE(holdsTrial(expected));
  EXPECT_EQ(columns(), columnsBefore);
  EXPECT_FALSE(d->beginButton()->isChecked());
}

} // namespace
