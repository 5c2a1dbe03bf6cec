// Keys in the 3D view reach the module through the host cursor, with the
// interactor's key code telling which key it was.
#include "Kv3DView.h"
#include "KvCursor.h"

#include <gtest/gtest.h>
#include <vtkActor.h>
#include <vtkCommand.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>

#include <QCoreApplication>

#include <QStringList>

#include <cmath>
#include <memory>
#include <vector>

using namespace Kalvor;

// Sends made-up key presses through a shown 3D view and records what the process-wide cursor
// object reports, then checks how that object chooses the tool that listens. A key press runs from
// the interactor's event to the cursor's point signal, and a lambda stores the point with the key
// code. The second test needs no view: tools are plain objects that listen, are released or are
// destroyed, and the announced texts are compared as one list. Both tests share the one cursor
// instance, so the second releases its tools before it ends.
TEST(ViewKeys, YAndNAtTheCursorSignalWithTheirKeyCode)
{
  Kv3DView view;
  view.resize(400, 300);
  view.show();
  auto sphere = vtkSmartPointer<vtkSphereSource>::New();
  sphere->SetCenter(100, 200, 1500);
  sphere->SetRadius(50);
  sphere->SetThetaResolution(64);
  sphere->SetPhiResolution(64);
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputConnection(sphere->GetOutputPort());
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  view.renderer()->AddActor(actor);
  view.renderer()->ResetCamera();
  // The show and the resize are handled before rendering, because the display coordinates computed
  // below depend on the window's size and on the reset camera.
  QCoreApplication::processEvents();
  view.renderWindow()->Render();

  struct Signal {
    char key;
    double x, y, z;
  };
  std::vector<Signal> seen;
  vtkRenderWindowInteractor* interactor = view.interactor();
  // The signal carries the point alone, so the key is read from the interactor while the event is
  // still being handled. The view as context ends the connection with this test, while the cursor
  // lives on.
  QObject::connect(&KvCursor::instance(), &KvCursor::cursorPointSignal, &view,
                   [&](double x, double y, double z) { seen.push_back({interactor->GetKeyCode(), x, y, z}); });

  // The sphere's centre on screen, and a corner where nothing is shown.
  vtkRenderer* renderer = view.renderer();
  renderer->SetWorldPoint(100, 200, 1500, 1);
  renderer->WorldToDisplay();
  // Adding 0.5 before the cut to int rounds to the nearest pixel: 199.6 becomes 200.
  const int cx = int(renderer->GetDisplayPoint()[0] + 0.5), cy = int(renderer->GetDisplayPoint()[1] + 0.5);
  struct Case {
    const char* name;
    char key;
    int x, y;
    bool signalled;
  };
  const Case cases[] = {
    {"y on the sphere", 'y', cx, cy, true},
    {"n on the sphere", 'n', cx, cy, true},
    {"n where nothing is shown", 'n', 2, 2, true},
    {"y where nothing is shown", 'y', 2, 2, false},
    {"another key", 'x', cx, cy, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    const char text[2] = {c.key, 0};
    // The interactor holds the position and key that handlers read, so they are set before the
    // event is invoked.
    interactor->SetEventInformation(c.x, c.y, 0, 0, c.key, 1, text);
    interactor->InvokeEvent(vtkCommand::KeyPressEvent);
    ASSERT_EQ(seen.size(), c.signalled ? 1u : 0u);
    if (!c.signalled)
      continue;
    EXPECT_EQ(seen[0].key, c.key);
    if (c.x == cx) {
      // A point on the sphere's surface.
      const double dx = seen[0].x - 100.0, dy = seen[0].y - 200.0, dz = seen[0].z - 1500.0;
      // With 64 steps around, the flat facets lie less than 0.1 inside the radius of 50, so the
      // tolerance of 2 leaves room for picking.
      EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 50.0, 2.0);
    }
  }
}

// The tool started last listens alone; when it ends, or goes away, the one
// started before it listens again, and starting a tool again puts it first.
TEST(ViewKeys, TheToolStartedLastListensAndTheOneBeforeItTakesOver)
{
  KvCursor& cursor = KvCursor::instance();
  QObject scan, interactive;
  auto contour = std::make_unique<QObject>();
  QStringList announced;
  QObject::connect(&cursor, &KvCursor::listenerChanged, &scan, [&](const QString& text) { announced << text; });
  EXPECT_TRUE(cursor.listensTo(&scan)) << "while no tool listens, every one may act";

  cursor.listen(&scan, "Surface Scan", "n shows the next attribute");
  cursor.listen(&interactive, "Surface Interactive", "y shows the surface");
  cursor.listen(contour.get(), "Contour", "y reads the value");
  EXPECT_FALSE(cursor.listensTo(&scan));
  EXPECT_FALSE(cursor.listensTo(&interactive));
  EXPECT_TRUE(cursor.listensTo(contour.get()));
  EXPECT_EQ(cursor.statusText(), "Contour listens to the 3D view: y reads the value");

  // Destroying the tool without a release must also hand over to the one before it.
  contour.reset();
  EXPECT_EQ(cursor.listenerName(), "Surface Interactive");
  cursor.listen(&scan, "Surface Scan", "n shows the next attribute");
  EXPECT_EQ(cursor.listenerName(), "Surface Scan");
  cursor.release(&scan);
  EXPECT_EQ(cursor.listenerName(), "Surface Interactive");
  // The tool is already released, so this second call changes nothing and adds no entry to the
  // announced list.
  cursor.release(&scan);
  cursor.release(&interactive);
  EXPECT_TRUE(cursor.listenerName().isEmpty());
  EXPECT_TRUE(cursor.statusText().isEmpty());
  EXPECT_EQ(announced, (QStringList{"Surface Scan listens to the 3D view: n shows the next attribute",
                                    "Surface Interactive listens to the 3D view: y shows the surface",
                                    "Contour listens to the 3D view: y reads the value",
                                    "Surface Interactive listens to the 3D view: y shows the surface",
                                    "Surface Scan listens to the 3D view: n shows the next attribute",
                                    "Surface Interactive listens to the 3D view: y shows the surface", ""}));
}
