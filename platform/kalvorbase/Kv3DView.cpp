/*
 * Shows the collections of a KvActorHandling in a VTK window, with a bar of controls for section,
 * colours, axes and legend range. VTK events arrive through static callbacks that get the view as
 * client data: a changed display refreshes section bar, axes and legend, a newly added collection
 * may move the camera, and clicks and keys go to picking, the cursor or the section bar.
 * shownBounds feeds both camera and axes, and m_fitBounds remembers the last fitted box.
 * updateAxes and updateLegend only set up their actors and leave the rendering to others.
 */
#include "Kv3DView.h"

#include "KvActorHandling.h"
#include "KvCursor.h"
#include "KvDisplayFunctions.h"
#include "KvPicking.h"
#include "KvPointDigitizer.h"
#include "KvSectionBar.h"
#include "KvSeismicSection.h"
#include "StaticWrapper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVTKOpenGLNativeWidget.h>
#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCellPicker.h>
#include <vtkCommand.h>
#include <vtkCubeAxesActor.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkMapper.h>
#include <vtkMath.h>
#include <vtkPNGWriter.h>
#include <vtkProp.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkScalarBarActor.h>
#include <vtkScalarsToColors.h>
#include <vtkTextProperty.h>
#include <vtkVersion.h>
#include <vtkWindowToImageFilter.h>

#include <algorithm>
#include <cmath>

namespace Kalvor {

namespace {

// Bounds with a minimum above the maximum mean no extent, as VTK marks empty props; a flat box
// with equal ends is valid.
bool validBounds(const double b[6]) { return b[0] <= b[1] && b[2] <= b[3] && b[4] <= b[5]; }

// `into` must hold valid bounds or the inverted extremes set by the callers, which the first box
// replaces entirely.
void merge(double into[6], const double b[6])
{
  for (int i = 0; i < 3; ++i) {
    into[2 * i] = std::min(into[2 * i], b[2 * i]);
    into[2 * i + 1] = std::max(into[2 * i + 1], b[2 * i + 1]);
  }
}

bool inside(const double inner[6], const double outer[6])
{
  if (!validBounds(outer))
    return false;
  for (int i = 0; i < 3; ++i) {
    // Slack for rounding: an extent of 2000 allows 0.002, and extents below 1 allow 1e-6.
    const double slack = 1e-6 * std::max(1.0, outer[2 * i + 1] - outer[2 * i]);
    if (inner[2 * i] < outer[2 * i] - slack || inner[2 * i + 1] > outer[2 * i + 1] + slack)
      return false;
  }
  return true;
}

bool collectionBounds(KvPropCollection* collection, double bounds[6])
{
  // Starts inverted, so the first merged box sets all six values; if nothing is merged they stay
  // inverted and the result is false.
  bounds[0] = bounds[2] = bounds[4] = VTK_DOUBLE_MAX;
  bounds[1] = bounds[3] = bounds[5] = -VTK_DOUBLE_MAX;
  bool any = false;
  vtkPropCollection* props = collection->props();
  props->InitTraversal();
  while (vtkProp* prop = props->GetNextProp()) {
    const double* b = prop->GetVisibility() ? prop->GetBounds() : nullptr;
    if (!b || !validBounds(b))
      continue;
    merge(bounds, b);
    any = true;
  }
  return any;
}

// Line numbers along a world axis when the cube's lines run along it.
struct AxisLabels {
  QString title;
  double range[2];
};

// Finds the title and the end values for one axis. With t = {25, 0, 1000}, x from 1000 to 3500
// becomes inlines 0 to 100. If both factors are non-zero the grid is turned, no single line number
// fits the axis, and world coordinates are kept. A negative factor gives a range that runs
// downwards.
AxisLabels axisLabels(const SeismicCubeGeometry* g, int axis, double low, double high)
{
  const char* world = axis == 0 ? "X" : "Y";
  if (!g)
    return {QString::fromLatin1(world), {low, high}};
  const double* t = axis == 0 ? g->transX : g->transY;
  // world = t[0] * inline + t[1] * crossline + t[2]
  if (t[1] == 0.0 && t[0] != 0.0)
    return {QStringLiteral("Inline"), {(low - t[2]) / t[0], (high - t[2]) / t[0]}};
  if (t[0] == 0.0 && t[1] != 0.0)
    return {QStringLiteral("Crossline"), {(low - t[2]) / t[1], (high - t[2]) / t[1]}};
  return {QString::fromLatin1(world), {low, high}};
}

} // namespace

// Widgets are parented to the view, so Qt deletes them; the VTK objects are reference counted
// through smart pointers. The order matters below: the window goes to the widget before observers
// are added to its interactor, and the signals are connected after the controls have their first
// values.
Kv3DView::Kv3DView(QWidget* parent)
    : QWidget(parent),
      m_widget(new QVTKOpenGLNativeWidget(this)),
      m_sectionBar(new KvSectionBar(this)),
      m_colourTable(new QComboBox(this)),
      m_axesSwitch(new QCheckBox(tr("Axes"), this)),
      m_resetButton(new QToolButton(this)),
      m_window(vtkSmartPointer<vtkGenericOpenGLRenderWindow>::New()),
      m_renderer(vtkSmartPointer<vtkRenderer>::New()),
      m_handling(vtkSmartPointer<KvActorHandling>::New()),
      m_pickObserver(vtkSmartPointer<vtkCallbackCommand>::New()),
      m_keyObserver(vtkSmartPointer<vtkCallbackCommand>::New()),
      m_displayObserver(vtkSmartPointer<vtkCallbackCommand>::New()),
      m_axes(vtkSmartPointer<vtkCubeAxesActor>::New()),
      m_legend(vtkSmartPointer<vtkScalarBarActor>::New()),
      m_legendRenderer(vtkSmartPointer<vtkRenderer>::New()), m_legendMin(new QLineEdit(this)),
      m_legendMax(new QLineEdit(this)), m_legendMessage(new QLabel(this))
{
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(4, 2, 4, 0);
  bar->addWidget(m_sectionBar, 1);
  m_colourTable->setToolTip(tr("The colours of seismic sections"));
  m_colourTable->addItems(seismicLookupTableNames());
  // Set before currentTextChanged is connected, so the slot does not run for the initial choice.
  m_colourTable->setCurrentText(activeSeismicLookupTableName());
  bar->addWidget(m_colourTable);
  m_axesSwitch->setChecked(true);
  bar->addWidget(m_axesSwitch);
  bar->addWidget(new QLabel(tr("Range:"), this));
  for (QLineEdit* field : {m_legendMin, m_legendMax}) {
    // Numbers as QString::number writes them, in every locale.
    auto* validator = new QDoubleValidator(field);
    validator->setLocale(QLocale::c());
    field->setValidator(validator);
    field->setMaximumWidth(60);
    field->setEnabled(false);
    bar->addWidget(field);
  }
  m_legendMin->setObjectName(QStringLiteral("legendMinimum"));
  m_legendMax->setObjectName(QStringLiteral("legendMaximum"));
  m_legendMin->setToolTip(tr("The value at the bottom of the colour legend"));
  m_legendMax->setToolTip(tr("The value at the top of the colour legend"));
  m_legendMessage->setStyleSheet(QStringLiteral("color: #b00000"));
  bar->addWidget(m_legendMessage);
  m_resetButton->setText(tr("Reset view"));
  m_resetButton->setToolTip(tr("Looks at everything shown"));
  bar->addWidget(m_resetButton);
  layout->addLayout(bar);
  layout->addWidget(m_widget, 1);

  // Lines drawn on a section (tracked horizons, outlines) stay in front of
  // it at every size and aspect of the view.
  vtkMapper::SetResolveCoincidentTopologyToPolygonOffset();
  m_renderer->SetBackground(0.1, 0.1, 0.15);
  m_window->AddRenderer(m_renderer);
  m_legendRenderer->SetBackground(0.1, 0.1, 0.15);
  // The strip takes no part in mouse interaction, and stays undrawn until updateLegend finds a
  // table.
  m_legendRenderer->InteractiveOff();
  m_legendRenderer->DrawOff();
  m_window->AddRenderer(m_legendRenderer);
#if VTK_MAJOR_VERSION >= 9
  m_widget->setRenderWindow(m_window);
#else
  m_widget->SetRenderWindow(m_window);
#endif
  // Picks come before the camera's own handling of the click.
  m_pickObserver->SetCallback(&Kv3DView::onLeftButton);
  m_pickObserver->SetClientData(this);
  // The interactor exists once the widget has taken the window; priority 10 puts this ahead of the
  // interactor style's default of 0.
  interactor()->AddObserver(vtkCommand::LeftButtonPressEvent, m_pickObserver, 10.0f);
  m_keyObserver->SetCallback(&Kv3DView::onKey);
  m_keyObserver->SetClientData(this);
  interactor()->AddObserver(vtkCommand::KeyPressEvent, m_keyObserver, 10.0f);
  m_displayObserver->SetCallback(&Kv3DView::onDisplayChanged);
  m_displayObserver->SetClientData(this);
  m_handling->AddObserver(vtkCommand::ModifiedEvent, m_displayObserver);
  m_handling->AddObserver(KvActorHandling::CollectionAddedEvent, m_displayObserver);

  // The axes choose their edges from the camera, so they share the renderer's.
  m_axes->SetCamera(m_renderer->GetActiveCamera());
  m_axes->SetFlyModeToOuterEdges();
  m_axes->SetZTitle("Time (ms)");
  m_axes->SetXLabelFormat("%.0f");
  m_axes->SetYLabelFormat("%.0f");
  m_axes->SetZLabelFormat("%.0f");
  m_axes->SetScreenSize(12.0);
  // Line numbers and milliseconds as they are, without a common power of ten.
  m_axes->SetLabelScaling(false, 0, 0, 0);
  for (int axis = 0; axis < 3; ++axis) {
    m_axes->GetTitleTextProperty(axis)->SetColor(0.9, 0.9, 0.9);
    m_axes->GetLabelTextProperty(axis)->SetColor(0.8, 0.8, 0.8);
  }
  m_axes->VisibilityOff();
  // Otherwise pointAt and keyAt could hit the axes rather than the data.
  m_axes->PickableOff();
  m_renderer->AddViewProp(m_axes);
  m_legend->SetNumberOfLabels(5);
  // Small ranges (a variance of 0.035) keep their digits.
  m_legend->SetLabelFormat("%-#.4g");
  // In its strip: the bar on the left, its labels beside it.
  m_legend->SetPosition(0.08, 0.08);
  m_legend->SetWidth(0.84);
  m_legend->SetHeight(0.8);
  m_legend->SetMaximumWidthInPixels(110);
  m_legend->UnconstrainedFontSizeOn();
  m_legend->GetTitleTextProperty()->SetFontSize(14);
  m_legend->GetLabelTextProperty()->SetFontSize(12);
  m_legend->PickableOff();
  m_legend->VisibilityOff();
  m_legendRenderer->AddViewProp(m_legend);

  connect(m_sectionBar, &KvSectionBar::sectionMoved, this, &Kv3DView::render);
  connect(m_colourTable, &QComboBox::currentTextChanged, this, &Kv3DView::setSeismicColourTable);
  connect(m_axesSwitch, &QCheckBox::toggled, this, [this] {
    updateAxes();
    render();
  });
  connect(m_resetButton, &QToolButton::clicked, this, &Kv3DView::resetView);
  connect(m_legendMin, &QLineEdit::editingFinished, this, &Kv3DView::applyLegendRange);
  connect(m_legendMax, &QLineEdit::editingFinished, this, &Kv3DView::applyLegendRange);
  resetView();

  // The view built last becomes the active one.
  StaticWrapper<vtkRenderer>::activeKvObject = m_renderer;
  StaticWrapper<vtkRenderWindow>::activeKvObject = m_window;
  StaticWrapper<KvActorHandling>::activeKvObject = m_handling;
  StaticWrapper<Kv3DView>::activeKvObject = this;
}

Kv3DView::~Kv3DView()
{
  // Others may still hold the handling after the view is gone, and its events would then reach a
  // deleted view.
  m_handling->RemoveObserver(m_displayObserver);
  // Each entry is cleared only if it is still this view's own, as a view built later may have
  // replaced it.
  if (StaticWrapper<Kv3DView>::activeKvObject == this)
    StaticWrapper<Kv3DView>::activeKvObject = nullptr;
  if (StaticWrapper<vtkRenderer>::activeKvObject == m_renderer)
    StaticWrapper<vtkRenderer>::activeKvObject = nullptr;
  if (StaticWrapper<vtkRenderWindow>::activeKvObject == m_window.GetPointer())
    StaticWrapper<vtkRenderWindow>::activeKvObject = nullptr;
  if (StaticWrapper<KvActorHandling>::activeKvObject == m_handling)
    StaticWrapper<KvActorHandling>::activeKvObject = nullptr;
}

vtkRenderer* Kv3DView::renderer() const { return m_renderer; }

vtkRenderWindow* Kv3DView::renderWindow() const { return m_window; }

vtkRenderWindowInteractor* Kv3DView::interactor() const { return m_window->GetInteractor(); }

void Kv3DView::render() { m_window->Render(); }

void Kv3DView::onLeftButton(vtkObject*, unsigned long, void* clientData, void*)
{
  auto* self = static_cast<Kv3DView*>(clientData);
  KvPicking& picking = KvPicking::instance();
  if (!picking.isPicking())
    return;
  const int* position = self->interactor()->GetEventPosition();
  picking.pickAt(position[0], position[1], self->m_renderer);
  // Stops the observers after this one, so a pick does not also turn the camera.
  self->m_pickObserver->SetAbortFlag(1);
}

void Kv3DView::onKey(vtkObject*, unsigned long, void* clientData, void*)
{
  auto* self = static_cast<Kv3DView*>(clientData);
  vtkRenderWindowInteractor* interactor = self->interactor();
  // "y" points at what is shown, "n" moves on; the module reads which one
  // from the interactor's key code when the cursor signals.
  const char code = interactor->GetKeyCode();
  if (code == 'y' || code == 'n') {
    const int* position = interactor->GetEventPosition();
    if (code == 'y')
      self->pointAt(position[0], position[1]);
    else
      self->keyAt(position[0], position[1]);
    // Ours: the interactor style must not act on them.
    self->m_keyObserver->SetAbortFlag(1);
    return;
  }
  // Prior and Next are the key symbols of Page Up and Page Down. GetKeySym may be null, which a
  // std::string must not be built from.
  const std::string key = self->interactor()->GetKeySym() ? self->interactor()->GetKeySym() : "";
  int steps = 0;
  if (key == "Up" || key == "Right")
    steps = 1;
  else if (key == "Down" || key == "Left")
    steps = -1;
  else if (key == "Prior")
    steps = 10;
  else if (key == "Next")
    steps = -10;
  // With no step or no section the key stays free for the interactor style.
  if (steps == 0 || !self->m_sectionBar->section())
    return;
  self->m_sectionBar->step(steps);
  self->m_keyObserver->SetAbortFlag(1);
}

void Kv3DView::onDisplayChanged(vtkObject*, unsigned long eventId, void* clientData, void* callData)
{
  auto* self = static_cast<Kv3DView*>(clientData);
  if (eventId == KvActorHandling::CollectionAddedEvent) {
    self->fitNewData(static_cast<KvPropCollection*>(callData));
    return;
  }
  self->m_sectionBar->refresh(self->m_handling);
  self->updateAxes();
  self->updateLegend();
}

void Kv3DView::updateLegend()
{
  vtkScalarsToColors* table = nullptr;
  // Cleared first, so applyLegendRange cannot work on a display that no longer supplies the
  // legend.
  m_legendDisplay = nullptr;
  const auto& collections = m_handling->PropCollections();
  // From the back: of several visible collections with a table, the last in the list supplies the
  // legend.
  for (auto it = collections.rbegin(); it != collections.rend() && !table; ++it)
    if ((*it)->isVisible() && (*it)->legendTable()) {
      table = (*it)->legendTable();
      m_legendDisplay = *it;
      m_legend->SetTitle((*it)->legendTitle().toUtf8().constData());
    }
  m_legend->SetLookupTable(table);
  m_legend->SetVisibility(table != nullptr);
  // The picture gives the legend's strip its room only while there is a legend.
  const double strip = table ? 0.16 : 0.0;
  // With a legend, a window 1000 pixels wide gives 840 to the scene and 160 to the strip.
  m_renderer->SetViewport(0.0, 0.0, 1.0 - strip, 1.0);
  m_legendRenderer->SetViewport(1.0 - strip, 0.0, 1.0, 1.0);
  m_legendRenderer->SetDraw(table != nullptr);
  m_legendMin->setEnabled(table != nullptr);
  m_legendMax->setEnabled(table != nullptr);
  m_legendMessage->clear();
  showLegendRange();
}

void Kv3DView::showLegendRange()
{
  vtkScalarsToColors* table = m_legend->GetVisibility() ? m_legend->GetLookupTable() : nullptr;
  m_legendMin->setText(table ? QString::number(table->GetRange()[0], 'g', 4) : QString());
  m_legendMax->setText(table ? QString::number(table->GetRange()[1], 'g', 4) : QString());
}

void Kv3DView::applyLegendRange()
{
  vtkScalarsToColors* table = m_legend->GetVisibility() ? m_legend->GetLookupTable() : nullptr;
  if (!table)
    return;
  bool minOk = false, maxOk = false;
  const double low = m_legendMin->text().toDouble(&minOk);
  const double high = m_legendMax->text().toDouble(&maxOk);
  if (!minOk || !maxOk || !std::isfinite(low) || !std::isfinite(high) || !(low < high)) {
    m_legendMessage->setText(tr("The range needs a bottom below its top."));
    showLegendRange();
    return;
  }
  m_legendMessage->clear();
  const double* range = table->GetRange();
  // editingFinished also comes when a field merely loses focus; an equal range needs no render.
  if (range[0] == low && range[1] == high)
    return;
  table->SetRange(low, high);
  // Mappers set their table's range from their own at each render.
  vtkPropCollection* props = m_legendDisplay ? m_legendDisplay->props() : nullptr;
  vtkCollectionSimpleIterator at;
  if (props) {
    props->InitTraversal(at);
    while (vtkProp* prop = props->GetNextProp(at))
      if (auto* actor = vtkActor::SafeDownCast(prop))
        if (vtkMapper* mapper = actor->GetMapper(); mapper && mapper->GetLookupTable() == table)
          mapper->SetScalarRange(low, high);
  }
  m_legend->Modified();
  render();
}

// Joins the boxes of the visible collections. On false the array holds the inverted extremes and
// must not be used.
bool Kv3DView::shownBounds(double bounds[6]) const
{
  bounds[0] = bounds[2] = bounds[4] = VTK_DOUBLE_MAX;
  bounds[1] = bounds[3] = bounds[5] = -VTK_DOUBLE_MAX;
  bool any = false;
  for (const auto& collection : m_handling->PropCollections()) {
    double b[6];
    if (collection->isVisible() && collectionBounds(collection, b)) {
      merge(bounds, b);
      any = true;
    }
  }
  return any;
}

// Moves the camera only when the new collection reaches beyond the last fitted box, so adding data
// inside it keeps the user's view. The fit covers everything shown, not just the addition. If the
// last box spans x from 0 to 1000, a collection reaching 1200 triggers a fit; one ending at 900
// does not, provided y and z lie inside too.
void Kv3DView::fitNewData(KvPropCollection* added)
{
  double b[6];
  if (!added || !collectionBounds(added, b) || inside(b, m_fitBounds))
    return;
  double all[6];
  if (!shownBounds(all))
    return;
  std::copy(all, all + 6, m_fitBounds);
  // Keeps the viewing direction and changes only distance and centre.
  m_renderer->ResetCamera(all);
}

void Kv3DView::resetView()
{
  vtkCamera* camera = m_renderer->GetActiveCamera();
  // From the north-east and above: x to the right, time downwards.
  camera->SetFocalPoint(0.0, 0.0, 0.0);
  camera->SetPosition(0.6, 1.0, -0.5);
  camera->SetViewUp(0.0, 0.0, -1.0);
  // The up vector above is not perpendicular to the line of sight; this makes it so.
  camera->OrthogonalizeViewUp();
  double all[6];
  if (shownBounds(all)) {
    std::copy(all, all + 6, m_fitBounds);
    m_renderer->ResetCamera(all);
  }
  render();
}

// Makes the named table active and applies it to every section, hidden ones too, so that they
// reappear in the same colours. A refused name changes nothing.
void Kv3DView::setSeismicColourTable(const QString& name)
{
  if (!setActiveSeismicLookupTable(name))
    return;
  for (const auto& collection : m_handling->PropCollections())
    if (auto* section = KvSeismicSection::SafeDownCast(collection))
      section->applyActiveLookupTable();
  // The call can also come from code rather than the box. setCurrentText may then re-enter this
  // method, where the texts match and the recursion ends.
  if (m_colourTable->currentText() != name)
    m_colourTable->setCurrentText(name);
  render();
}

void Kv3DView::updateAxes()
{
  double b[6];
  const bool shown = m_axesSwitch->isChecked() && shownBounds(b);
  m_axes->SetVisibility(shown ? 1 : 0);
  if (!shown)
    return;
  // A flat display still gets axes of some extent.
  for (int i = 0; i < 3; ++i)
    if (b[2 * i + 1] - b[2 * i] < 1e-9) {
      // A section at x = 500 gets 499.5 to 500.5.
      b[2 * i] -= 0.5;
      b[2 * i + 1] += 0.5;
    }
  const SeismicCubeGeometry* geometry = nullptr;
  for (const auto& collection : m_handling->PropCollections())
    if (auto* section = KvSeismicSection::SafeDownCast(collection); section && section->isVisible()) {
      // The first visible section in the list sets the labels for the whole display.
      geometry = &section->geometry();
      break;
    }
  // The bounds place the axes in the world; the ranges set below change only the numbers written
  // on them.
  m_axes->SetBounds(b);
  const AxisLabels x = axisLabels(geometry, 0, b[0], b[1]);
  const AxisLabels y = axisLabels(geometry, 1, b[2], b[3]);
  m_axes->SetXTitle(x.title.toUtf8().constData());
  m_axes->SetYTitle(y.title.toUtf8().constData());
  m_axes->SetXAxisRange(x.range[0], x.range[1]);
  m_axes->SetYAxisRange(y.range[0], y.range[1]);
  m_axes->SetZAxisRange(b[4], b[5]);
}

// Reports the point on the object under the pixel; with no hit nothing is reported, unlike keyAt.
void Kv3DView::pointAt(int x, int y)
{
  auto picker = vtkSmartPointer<vtkCellPicker>::New();
  // A fraction of the window's diagonal: 0.005 of 1000 pixels is 5 pixels.
  picker->SetTolerance(0.005);
  if (!picker->Pick(x, y, 0.0, m_renderer))
    return;
  double p[3];
  picker->GetPickPosition(p);
  // The picker's tolerance reaches a little past a section's edge; the point stays on the section.
  if (auto* section = KvSeismicSection::SafeDownCast(m_handling->FindPropCollection(picker->GetViewProp())))
    section->clampToSection(p);
  // A digitizing started before the tool that listens now adds nothing.
  if (KvCursor::instance().listensTo(&KvPointDigitizer::instance()))
    KvPointDigitizer::instance().addPoint(p[0], p[1], p[2]);
  // Comes after addPoint, so the digitizer is told before the cursor's listeners.
  KvCursor::instance().point(p[0], p[1], p[2]);
}

// Reports a point to the cursor whether or not something is hit, so the key gets through even over
// empty background.
void Kv3DView::keyAt(int x, int y)
{
  auto picker = vtkSmartPointer<vtkCellPicker>::New();
  picker->SetTolerance(0.005);
  double p[3];
  if (picker->Pick(x, y, 0.0, m_renderer)) {
    picker->GetPickPosition(p);
  } else {
    // Nothing under the cursor: the point on the focal plane there.
    double focal[4];
    m_renderer->GetActiveCamera()->GetFocalPoint(focal);
    // GetFocalPoint fills three values; the fourth is the homogeneous coordinate.
    focal[3] = 1.0;
    m_renderer->SetWorldPoint(focal);
    m_renderer->WorldToDisplay();
    // The focal point's display depth, reused for the pixel, puts the result on the plane through
    // the focal point that faces the camera.
    const double depth = m_renderer->GetDisplayPoint()[2];
    m_renderer->SetDisplayPoint(x, y, depth);
    m_renderer->DisplayToWorld();
    const double* w = m_renderer->GetWorldPoint();
    // World points are homogeneous; dividing by w gives plain coordinates, and a zero w is not
    // divided by.
    for (int k = 0; k < 3; ++k)
      p[k] = w[3] != 0.0 ? w[k] / w[3] : w[k];
  }
  KvCursor::instance().point(p[0], p[1], p[2]);
}

// Renders afresh and writes the window, legend strip included, as PNG; the result tells whether
// the file at path has any bytes.
bool Kv3DView::saveImage(const QString& path)
{
  m_window->Render();
  auto grab = vtkSmartPointer<vtkWindowToImageFilter>::New();
  grab->SetInput(m_window);
  grab->ReadFrontBufferOff();
  grab->Update();
  auto writer = vtkSmartPointer<vtkPNGWriter>::New();
  const QByteArray file = path.toLocal8Bit();
  writer->SetFileName(file.constData());
  writer->SetInputConnection(grab->GetOutputPort());
  writer->Write();
  return QFileInfo(path).size() > 0;
}

KvActorHandling* Kv3DView::actorHandling() const { return m_handling; }

vtkCubeAxesActor* Kv3DView::axes() const { return m_axes; }

vtkScalarBarActor* Kv3DView::legend() const { return m_legend; }

vtkRenderer* Kv3DView::legendRenderer() const { return m_legendRenderer; }

} // namespace Kalvor
