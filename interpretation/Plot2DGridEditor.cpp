/*
 * Builds the dialog and passes each change of a control straight on to the grid items it edits;
 * there is no apply step. setItems chooses the items and loadFromItem copies the first one's state
 * into the controls with signals blocked, so that loading does not write back. After that the
 * slots connected in wire carry values the other way. Opacity and contour settings go to all live
 * items, while name, colour and map attribute go through singleItem and need exactly one.
 */
#include "Plot2DGridEditor.h"

#include "Plot2DItemGrid.h"

#include "ColorPaletteWidget.h"
#include "ExceptionHandler.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>

namespace Kalvor {

namespace {

// The user may type beside the listed values, so the slots receive free text, and toInt turns text
// that is no number into 0.
QComboBox* editableCombo(QWidget* parent, const QStringList& values)
{
  auto* combo = new QComboBox(parent);
  combo->setEditable(true);
  combo->addItems(values);
  return combo;
}

QSpinBox* widthBox(QWidget* parent, int value)
{
  auto* box = new QSpinBox(parent);
  box->setRange(1, 100);
  box->setValue(value);
  return box;
}

const QStringList ContourValues{"5", "10", "20", "25", "50", "100"};

} // namespace

Plot2DGridEditor::Plot2DGridEditor(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
  setWindowTitle(tr("Surface Display Options"));
  m_name = new QLineEdit(this);
  m_opacity = new QSlider(Qt::Horizontal, this);
  m_opacity->setRange(0, 100);
  m_opacity->setTickPosition(QSlider::TicksAbove);
  m_opacity->setValue(50);
  m_opacity->setTracking(true);
  m_displayType = new QComboBox(this);
  // The order matters: this list's index goes straight to m_stack, so Monochrome (0) must match
  // the colour page and Map (1) the attribute page.
  m_displayType->addItems({tr("Monochrome"), tr("Map")});
  m_stack = new QStackedWidget(this);
  m_colour = new ColorPaletteWidget(m_stack);
  m_attribute = new QComboBox(m_stack);
  m_stack->addWidget(m_colour);
  m_stack->addWidget(m_attribute);
  m_stack->setCurrentIndex(0);
  // Creates m_contours, so it must run before the layout below takes that group in.
  buildContourGroup();

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(tr("Grid Name:"), this), 0, 0);
  grid->addWidget(m_name, 0, 1, 1, 2);
  grid->addWidget(new QLabel(tr("Display Type:"), this), 1, 0);
  grid->addWidget(m_displayType, 1, 1);
  grid->addWidget(m_stack, 1, 2);
  grid->addWidget(new QLabel(tr("Opacity:"), this), 2, 0);
  grid->addWidget(m_opacity, 2, 1, 1, 2);
  grid->addWidget(m_contours, 3, 0, 3, 3);
  // Connected last, so the starting values set above reach no slot.
  wire();
}

void Plot2DGridEditor::buildContourGroup()
{
  m_contours = new QGroupBox(tr("Show Contour"), this);
  m_contours->setCheckable(true);
  m_byIncrement = new QRadioButton(tr("Increment"), m_contours);
  m_byIncrement->setChecked(true);
  m_byLevels = new QRadioButton(tr("Number of Levels:"), m_contours);
  m_increments = editableCombo(m_contours, ContourValues);
  m_levels = editableCombo(m_contours, ContourValues);
  // Agrees with the Increment button being checked; contourModeChanged swaps the two boxes later.
  m_levels->setEnabled(false);
  m_normalWidth = widthBox(m_contours, 10);
  m_normalColour = new ColorPaletteWidget(m_contours);
  m_normalColour->set_color(Qt::black);
  m_frequency = editableCombo(m_contours, {"NoShift", "4", "5"});
  m_highlightWidth = widthBox(m_contours, 15);
  m_highlightColour = new ColorPaletteWidget(m_contours);
  m_highlightColour->set_color(Qt::red);

  auto* grid = new QGridLayout(m_contours);
  grid->addWidget(m_byIncrement, 0, 0);
  grid->addWidget(m_increments, 0, 1);
  grid->addWidget(m_byLevels, 1, 0);
  grid->addWidget(m_levels, 1, 1);
  grid->addWidget(new QLabel(tr("Normal Contour Line Width:"), m_contours), 2, 0);
  grid->addWidget(m_normalWidth, 2, 1);
  grid->addWidget(new QLabel(tr("Normal Contour Line Color:"), m_contours), 3, 0);
  grid->addWidget(m_normalColour, 3, 1);
  grid->addWidget(new QLabel(tr("Color Shift Frequency:"), m_contours), 4, 0);
  grid->addWidget(m_frequency, 4, 1);
  grid->addWidget(new QLabel(tr("Highlight Contour Line Width:"), m_contours), 5, 0);
  grid->addWidget(m_highlightWidth, 5, 1);
  grid->addWidget(new QLabel(tr("Highlight Contour Line Color:"), m_contours), 6, 0);
  grid->addWidget(m_highlightColour, 6, 1);
}

void Plot2DGridEditor::wire()
{
  connect(m_name, SIGNAL(textChanged(const QString&)), this, SLOT(nameChanged(QString)));
  // The page turns on the int signal, which QComboBox emits before the text one, so
  // attributeChanged already finds the page of the new choice.
  connect(m_displayType, SIGNAL(currentIndexChanged(int)), m_stack, SLOT(setCurrentIndex(int)));
  connect(m_displayType, SIGNAL(currentIndexChanged(const QString&)), this, SLOT(attributeChanged()));
  connect(m_attribute, SIGNAL(currentIndexChanged(const QString&)), this, SLOT(attributeChanged()));
  connect(m_colour, SIGNAL(colorUpdated(const QColor&)), this, SLOT(colorChanged(QColor)));
  connect(m_opacity, SIGNAL(valueChanged(int)), this, SLOT(opacityChanged(int)));
  connect(m_contours, SIGNAL(toggled(bool)), this, SLOT(showContourChanged(bool)));
  // A switch of mode toggles both buttons, so contourModeChanged runs twice, with the same outcome
  // each time.
  connect(m_byIncrement, SIGNAL(toggled(bool)), this, SLOT(contourModeChanged()));
  connect(m_byLevels, SIGNAL(toggled(bool)), this, SLOT(contourModeChanged()));
  // Picking a list entry and typing a value are reported by different signals; both lead to the
  // same slot.
  for (const char* signal : {SIGNAL(currentIndexChanged(const QString&)), SIGNAL(editTextChanged(const QString&))}) {
    connect(m_increments, signal, this, SLOT(contourIncrementChanged(QString)));
    connect(m_levels, signal, this, SLOT(contourNumberChanged(QString)));
    connect(m_frequency, signal, this, SLOT(contourPenChanged()));
  }
  for (ColorPaletteWidget* chooser : {m_normalColour, m_highlightColour})
    connect(chooser, SIGNAL(colorUpdated(const QColor&)), this, SLOT(contourPenChanged()));
  for (QSpinBox* box : {m_normalWidth, m_highlightWidth})
    connect(box, SIGNAL(valueChanged(int)), this, SLOT(contourPenChanged()));
}

// A QPointer turns null when its item is deleted, so callers get only items that still exist. The
// raw pointers are good for immediate use, not for keeping.
QList<Plot2DItemGrid*> Plot2DGridEditor::liveItems() const
{
  QList<Plot2DItemGrid*> out;
  for (const QPointer<Plot2DItemGrid>& item : m_items)
    if (item)
      out << item.data();
  return out;
}

QList<Plot2DItemGrid*> Plot2DGridEditor::items() const
{
  return liveItems();
}

// Null for no item as well as for several, which makes the name, colour and attribute slots do
// nothing in both cases.
Plot2DItemGrid* Plot2DGridEditor::singleItem() const
{
  const QList<Plot2DItemGrid*> live = liveItems();
  return live.size() == 1 ? live.first() : nullptr;
}

void Plot2DGridEditor::setItems(const QList<Plot2DItemGrid*>& items)
{
  if (items != liveItems()) {
    m_items.clear();
    for (Plot2DItemGrid* item : items)
      m_items << QPointer<Plot2DItemGrid>(item);
  }
  // An empty list counts as single too: the fields are enabled, but their slots find no item to
  // change.
  const bool single = items.size() < 2;
  for (QWidget* w : {static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_displayType),
                     static_cast<QWidget*>(m_stack), static_cast<QWidget*>(m_colour)})
    w->setEnabled(single);
  loadFromItem();
}

void Plot2DGridEditor::loadFromItem()
{
  const QList<Plot2DItemGrid*> live = liveItems();
  if (live.isEmpty())
    return;
  // With several items the first one's values stand for all; the others keep their own until a
  // control is changed.
  Plot2DItemGrid* item = live.first();
  // Loading shows the item; it must not change it, so nothing reaches the slots.
  block(this, true);
  if (live.size() == 1)
    m_name->setText(item->name());
  // Adding 0.5 rounds to the nearest step: 0.29 * 100 comes out just below 29 and would otherwise
  // be cut to 28.
  m_opacity->setValue(int(item->opacity() * 100 + 0.5));
  const int type = item->displayType() == Plot2DItemGrid::MonochromeDisplay ? 0 : 1;
  m_displayType->setCurrentIndex(type);
  m_attribute->clear();
  m_attribute->addItems(gridAttributeNames(item->grid().get()));
  m_attribute->setCurrentIndex(0);
  // Without a lookup table there is no map to show, so the colour page is chosen whatever the
  // display type says.
  if (!item->lookupTable()) {
    m_displayType->setCurrentIndex(0);
    m_colour->set_color(item->color());
  }
  // Set directly, because the signal that otherwise turns the page is blocked here.
  m_stack->setCurrentIndex(m_displayType->currentIndex());
  m_contours->setChecked(item->contoursAreShown());
  m_normalColour->set_color(item->normalPen().color());
  m_normalWidth->setValue(int(item->normalPen().widthF()));
  m_highlightColour->set_color(item->highlightPen().color());
  m_highlightWidth->setValue(int(item->highlightPen().widthF()));
  if (item->contourMode() == Plot2DItemGrid::ByLevels) {
    m_byLevels->setChecked(true);
    m_levels->setEditText(QString::number(item->contourLevels()));
  } else {
    m_byIncrement->setChecked(true);
    m_increments->setEditText(QString::number(item->contourIncrement()));
  }
  block(this, false);
}

void Plot2DGridEditor::attributeChanged()
{
  Plot2DItemGrid* item = singleItem();
  if (!item || !item->grid())
    return;
  // Page 1 is the map: a new lookup table is made for the chosen attribute with its range read
  // from the grid, which is why an item without a grid is turned away above. On the colour page an
  // invalid colour changes nothing.
  if (m_stack->currentIndex() == 1) {
    const QString attribute = m_attribute->currentText();
    item->setAttributeName(attribute);
    item->setMapDisplay(attributeLookupTable(*item->grid(), attribute), attribute);
  } else if (m_colour->get_color().isValid()) {
    item->setColor(m_colour->get_color());
  }
}

void Plot2DGridEditor::colorChanged(const QColor& colour)
{
  if (Plot2DItemGrid* item = singleItem())
    item->setColor(colour);
}

// Runs at each edit of the text, not once it is finished. The name is set first because the 3D
// label is drawn from it.
void Plot2DGridEditor::nameChanged(const QString& name)
{
  Plot2DItemGrid* item = singleItem();
  if (!item)
    return;
  item->setName(name);
  if (item->emitDataChange())
    item->display3DLabel();
  item->itemChanged();
  emit renamed(item);
}

void Plot2DGridEditor::opacityChanged(int value)
{
  // The slider's 0 to 100 becomes 0 to 1, so 35 gives 0.35. The 3D surface has an opacity of its
  // own and may not exist, hence the second test.
  for (Plot2DItemGrid* item : liveItems()) {
    item->setOpacity(value / 100.0);
    if (item->emitDataChange() && item->surfaceProps())
      item->surfaceProps()->setOpacity(value / 100.0);
  }
}

void Plot2DGridEditor::showContourChanged(bool on)
{
  for (Plot2DItemGrid* item : liveItems())
    item->showContours(on);
}

void Plot2DGridEditor::contourModeChanged()
{
  const bool byIncrement = m_byIncrement->isChecked();
  m_increments->setEnabled(byIncrement);
  m_levels->setEnabled(!byIncrement);
  // Mode and value are set before showContours, which computes the lines from them. It also turns
  // contours on for an item that had them off.
  for (Plot2DItemGrid* item : liveItems()) {
    if (byIncrement) {
      item->setContourMode(Plot2DItemGrid::ByIncrement);
      item->setContourIncrement(m_increments->currentText().toInt());
    } else {
      item->setContourMode(Plot2DItemGrid::ByLevels);
      item->setContourLevels(m_levels->currentText().toInt());
    }
    item->showContours(true);
  }
}

void Plot2DGridEditor::contourIncrementChanged(const QString& text)
{
  for (Plot2DItemGrid* item : liveItems()) {
    item->setContourIncrement(text.toInt());
    item->showContours(true);
  }
}

void Plot2DGridEditor::contourNumberChanged(const QString& text)
{
  for (Plot2DItemGrid* item : liveItems()) {
    item->setContourLevels(text.toInt());
    item->showContours(true);
  }
}

void Plot2DGridEditor::contourPenChanged()
{
  const QPen normal(m_normalColour->get_color(), m_normalWidth->value());
  const QPen highlight(m_highlightColour->get_color(), m_highlightWidth->value());
  const QString shift = m_frequency->currentText();
  // NoShift turns highlighting off and passes 5 as an unused frequency; 4 highlights the levels at
  // index 4, 8, 12 and so on.
  const bool enabled = shift != QLatin1String("NoShift");
  const int frequency = enabled ? shift.toInt() : 5;
  // The contour lines themselves stay as computed, since pens and frequency only decide how each
  // level is drawn.
  for (Plot2DItemGrid* item : liveItems()) {
    item->setNormalPen(normal);
    item->setHighlightPen(highlight);
    item->setHighlightEnabled(enabled);
    item->setHighlightFrequency(frequency);
    item->update();
  }
}

} // namespace Kalvor
