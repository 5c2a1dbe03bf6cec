/*
 * Lets the user scan a folder of attribute grids, drapes each grid on a chosen 2D line and limits
 * each display to a window of values. Choosing the line and choosing the folder both end in
 * displayGrids() and then applyFilter(), so the two can come in either order. Slider and check box
 * changes go straight to applyFilter(), which turns percent positions into attribute values for
 * the displays. The names in m_grids tie sliders, boxes and displays together, so rows must be
 * rebuilt whenever m_grids changes.
 */
#include "HuxFilterAttributeGrid.h"

#include "DBaseSeismicLine.h"
#include "DBaseVTKDataSet.h"
#include "GridData.h"
#include "HuxAttributeSlider.h"
#include "HuxDisplay.h"
#include "KvActorHandling.h"
#include "KvHostData.h"
#include "LODSeismic.h"
#include "Projects.h"
#include "StaticWrapper.h"
#include "UndefinedValue.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <vtkImageData.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Kalvor {

namespace {
const QString Title = QStringLiteral("HUX Attribute Grid Filter");
// Shared by all instances. It is set while minmaxValueChanged() moves the partner slider, so that
// the nested signal returns at once.
bool s_adjusting = false;

// The attribute's cells as a grid of columns by rows; a cell without a value
// holds the host's undefined value.
vtkSmartPointer<vtkImageData> gridImage(const HuxAttributeGridSet& grids, int attribute)
{
  GridData grid(0.0, 0.0, 1.0, 1.0, grids.columns(), grids.rows(), 0.0, 10);
  for (int row = 0; row < grids.rows(); ++row)
    for (int column = 0; column < grids.columns(); ++column) {
      // Cells are numbered row by row: with 4 columns, row 2 and column 1 is cell 9.
      const float v = grids.value(attribute, row * grids.columns() + column);
      grid.setValue(column, row, HuxAttributeGridSet::definedCell(v) ? double(v) : tilim());
    }
  return grid.getVtkImageData();
}

// Turns a saved fraction into a slider position from 0 to 100: 0.256 gives 26, 1.7 gives 100 and
// -0.2 gives 0.
int sliderPosition(float fraction)
{
  // NaN would pass through the clamp unchanged, and rounding it to an integer has no defined
  // result.
  if (std::isnan(fraction))
    return 0;
  return int(std::lround(std::clamp(double(fraction) * 100.0, 0.0, 100.0)));
}
} // namespace

HuxFilterAttributeGrid::HuxFilterAttributeGrid(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), hooks(HuxDialogHooks::modal(this)), m_reference(new QLineEdit),
      m_folder(new QLineEdit), m_rows(new QWidget), m_rowLayout(new QGridLayout(m_rows))
{
  setWindowTitle(tr("HUX Attribute Grid Filter"));
  chooseFolder = [this] {
    return QFileDialog::getExistingDirectory(this, tr("Select a Attribute Grid Folder (*.sga)"),
                                             QStringLiteral("D:"), QFileDialog::ShowDirsOnly);
  };
  saveFileName = [this] {
    // The dialog asks itself before replacing a file.
    return QFileDialog::getSaveFileName(this, tr("Save Filter as (*.tlf)"), QString(), QString(), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
  };
  openFileName = [this] {
    return QFileDialog::getOpenFileName(this, tr("Select a Filter (*.tlf)"), QStringLiteral("D:"),
                                        QStringLiteral("*.tlf"));
  };
  m_reference->setReadOnly(true);
  auto* grid = new QGridLayout;
  auto* seismicButton = new QPushButton(QStringLiteral("..."));
  auto* folderButton = new QPushButton(QStringLiteral("..."));
  grid->addWidget(new QLabel(tr("Seismic:")), 0, 0);
  grid->addWidget(m_reference, 0, 1);
  grid->addWidget(seismicButton, 0, 2);
  grid->addWidget(new QLabel(tr("Grid Attribute Folder:")), 1, 0);
  grid->addWidget(m_folder, 1, 1);
  grid->addWidget(folderButton, 1, 2);
  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton(tr("Save Filter..."));
  auto* load = new QPushButton(tr("Load Filter..."));
  auto* close = new QPushButton(tr("Close"));
  buttons->addWidget(save);
  buttons->addWidget(load);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(m_rows);
  layout->addLayout(buttons);
  connect(seismicButton, &QPushButton::pressed, this, &HuxFilterAttributeGrid::browseSeismic);
  connect(folderButton, &QPushButton::pressed, this, &HuxFilterAttributeGrid::browseTrackingAttributes);
  connect(save, &QPushButton::pressed, this, &HuxFilterAttributeGrid::saveFilter);
  connect(load, &QPushButton::pressed, this, &HuxFilterAttributeGrid::loadFilter);
  connect(close, &QPushButton::pressed, this, &QDialog::accept);
}

// Searches by label and returns null when no row has that name.
QCheckBox* HuxFilterAttributeGrid::checkBox(const QString& name) const
{
  for (QCheckBox* box : m_boxes)
    if (box->text() == name)
      return box;
  return nullptr;
}

LODSeismic* HuxFilterAttributeGrid::display(const QString& name) const { return m_displays.value(name); }

void HuxFilterAttributeGrid::browseSeismic()
{
  huxGuarded(hooks, Title, [this] {
    if (Projects::empty()) {
      hooks.message({HuxMessage::Information, Title, tr("No projects loaded")});
      return;
    }
    const HuxHostChoice choice = hooks.browseHost(HuxDialogHooks::Seismics, tr("Select seismic dataset"));
    if (!choice.valid || choice.project.isEmpty())
      return;
    // m_line is held as a plain DBaseObject, so this test is what allows displayGrid() to treat it
    // as a DBaseSeismicLine. A refused or cancelled choice keeps the earlier line.
    if (!choice.ref.is_a(DBaseSeismicLine::staticTypeName())) {
      hooks.message({HuxMessage::Warning, Title, tr("You did not select a seismic dataset\n") + tr("Selection cancelled")});
      return;
    }
    m_line = choice.ref;
    m_reference->setText(choice.project + QStringLiteral(" : ") + choice.ref.path_as_string());
    // The displays must exist before applyFilter() can set their value windows.
    displayGrids();
    applyFilter();
  });
}

void HuxFilterAttributeGrid::browseTrackingAttributes()
{
  huxGuarded(hooks, Title, [this] {
    const QString folder = chooseFolder();
    if (folder.isEmpty())
      return;
    m_folder->setText(folder);
    // Scanned into a local set first: if scan() throws, m_grids and the rows on screen still match
    // each other.
    HuxAttributeGridSet grids;
    grids.scan(folder);
    m_grids = grids;
    buildAttributeRows();
    displayGrids();
    applyFilter();
  });
}

void HuxFilterAttributeGrid::buildAttributeRows()
{
  // takeAt() only detaches the layout item, so the widget and the item are both deleted here.
  // Deleting a slider or box also drops its connections.
  while (QLayoutItem* item = m_rowLayout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  // These containers still hold pointers to the widgets just deleted.
  m_min.clear();
  m_max.clear();
  m_boxes.clear();
  const QStringList& names = m_grids.names();
  for (int i = 0; i < names.size(); ++i) {
    auto* box = new QCheckBox(names[i], m_rows);
    box->setChecked(true);
    auto* min = new HuxAttributeSlider(names[i], m_rows);
    auto* max = new HuxAttributeSlider(names[i], m_rows);
    min->setRange(0, 100);
    max->setRange(0, 100);
    min->setValue(0);
    max->setValue(100);
    m_rowLayout->addWidget(box, i, 0);
    m_rowLayout->addWidget(new QLabel(tr("Min"), m_rows), i, 1);
    m_rowLayout->addWidget(min, i, 2);
    m_rowLayout->addWidget(new QLabel(tr("Max"), m_rows), i, 3);
    m_rowLayout->addWidget(max, i, 4);
    // Connected only after the starting values are set. A signal during setup would run
    // applyFilter(), which uses the sliders of every name while later rows have none yet.
    connect(min, &HuxAttributeSlider::valueChanged, this, &HuxFilterAttributeGrid::minmaxValueChanged);
    connect(max, &HuxAttributeSlider::valueChanged, this, &HuxFilterAttributeGrid::minmaxValueChanged);
    connect(box, &QCheckBox::stateChanged, this, &HuxFilterAttributeGrid::attributeStateChanged);
    m_min.insert(names[i], min);
    m_max.insert(names[i], max);
    m_boxes << box;
  }
}

// Keeps Min at or below Max by dragging the other slider along. With Max at 40, moving Min to 70
// pulls Max to 70; with Min at 50, moving Max to 20 pulls Min to 20.
void HuxFilterAttributeGrid::minmaxValueChanged(int value, QString attribute)
{
  if (s_adjusting || !m_min.contains(attribute))
    return;
  HuxAttributeSlider* min = m_min.value(attribute);
  HuxAttributeSlider* max = m_max.value(attribute);
  const int minV = min->value(), maxV = max->value();
  s_adjusting = true;
  // The signal carries only the attribute name, so the slider that moved is recognised by its
  // position matching the value.
  if (value == minV && maxV < minV)
    max->setValue(minV);
  else if (value == maxV && maxV < minV)
    min->setValue(maxV);
  s_adjusting = false;
  // Runs once for the pair, as the partner's own signal was ignored.
  applyFilter();
}

void HuxFilterAttributeGrid::attributeStateChanged(int) { applyFilter(); }

// Needs a row for every name in m_grids. The thresholds are recorded for unchecked attributes too,
// and display() is null while no line is chosen.
void HuxFilterAttributeGrid::applyFilter()
{
  const QStringList& names = m_grids.names();
  m_low.assign(std::size_t(names.size()), 0.0);
  m_high.assign(std::size_t(names.size()), 0.0);
  for (int a = 0; a < names.size(); ++a) {
    // A slider at 25 asks for the value at fraction 0.25.
    m_low[a] = m_grids.percentileValue(a, m_min.value(names[a])->value() / 100.0);
    m_high[a] = m_grids.percentileValue(a, m_max.value(names[a])->value() / 100.0);
    // A checked attribute shows its window; an unchecked one filters nothing.
    const QCheckBox* box = checkBox(names[a]);
    if (box && box->isChecked())
      showValueWindow(display(names[a]), m_low[a], m_high[a]);
    else
      showValueWindow(display(names[a]), m_grids.minimum(a), m_grids.maximum(a));
  }
}

// Only the line needs a test: without a folder the name list is empty and the loop does nothing.
void HuxFilterAttributeGrid::displayGrids()
{
  if (m_line.null())
    return;
  for (int a = 0; a < m_grids.names().size(); ++a)
    displayGrid(gridImage(m_grids, a), m_grids.names()[a]);
}

void HuxFilterAttributeGrid::displayGrid(vtkImageData* image, const QString& name)
{
  // Published before the outline is examined, so the image is handed over even when the error
  // below is thrown.
  Mhi(name, image, 0);
  const DBaseRef<DBaseSeismicLine> line(m_line);
  const DBaseRef<DBaseVTKDataSet> outline = line->outline();
  // A missing outline and one that is not polydata both end as null and share one error. Throwing
  // also leaves the loop in displayGrids(), so the attributes after this one are not draped.
  auto* poly = outline.null() ? nullptr : vtkPolyData::SafeDownCast(outline->getVtkData());
  if (!poly)
    throw std::runtime_error(
        tr("The line %1 has no outline to show the grid %2 on.").arg(m_line.name(), name).toStdString());
  // A display of the same name is replaced.
  if (LODSeismic* earlier = m_displays.value(name))
    if (KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject)
      handling->RemovePropCollection(earlier);
  // Replacing the map entry drops its reference to the earlier display, which is why that one is
  // taken out of the view first.
  m_displays.insert(name, drapeAttributeGrid(image, poly));
}

void HuxFilterAttributeGrid::saveFilter()
{
  huxGuarded(hooks, Title, [this] {
    const QString name = saveFileName();
    if (name.isEmpty() || askBeforeReplacing(hooks, Title, name) != ExistingFile::Write)
      return;
    // Positions are written as fractions, so 53 becomes 0.53; loadFilter() reverses this.
    QList<HuxAttributeGridFilterRow> rows;
    for (const QString& attribute : m_grids.names())
      rows << HuxAttributeGridFilterRow{attribute, checkBox(attribute)->isChecked(),
                                        m_min.value(attribute)->value() / 100.0f,
                                        m_max.value(attribute)->value() / 100.0f};
    HuxAttributeGridSet::writeFilter(name, rows);
  });
}

void HuxFilterAttributeGrid::loadFilter()
{
  huxGuarded(hooks, Title, [this] {
    const QString name = openFileName();
    if (name.isEmpty())
      return;
    // unused collects names in the file that have no row here, and named those that matched a row.
    QStringList unused, named;
    for (const HuxAttributeGridFilterRow& row : HuxAttributeGridSet::readFilter(name)) {
      if (!m_min.contains(row.name)) {
        unused << row.name;
        continue;
      }
      named << row.name;
      // Nearest, not truncated: 0.53 read back is 52.99997 times 100. Values
      // typed into a file stay on the sliders' scale.
      m_min.value(row.name)->setValue(sliderPosition(row.min));
      // Each move runs minmaxValueChanged(), so Max must follow Min. With sliders at 0 and 30 and
      // a file holding 0.5 and 0.8, Min pushes Max to 50 before Max reaches 80. A file holding 0.8
      // and 0.2 ends with both at 20.
      m_max.value(row.name)->setValue(sliderPosition(row.max));
      checkBox(row.name)->setChecked(row.on);
    }
    // Sliders and boxes that already had the loaded state sent no signal, so a last pass is made
    // in any case.
    applyFilter();
    QStringList missing;
    // Attributes absent from the file keep their current settings and are only reported.
    for (const QString& attribute : m_grids.names())
      if (!named.contains(attribute))
        missing << attribute;
    if (!unused.isEmpty() || !missing.isEmpty())
      hooks.message({HuxMessage::Warning, Title,
                     tr("The following attributes from filter file was not used: %1\nThe following attributes was "
                        "not found in filter file: %2.")
                         .arg(unused.join(QStringLiteral(", ")), missing.join(QStringLiteral(", ")))});
  });
}

} // namespace Kalvor
