/*
 * Shows a line's attribute grids with a value window for each. setLine() reads the grid names and
 * builds one row of a check box and two sliders per name. A check box change loads its grid,
 * drapes it on the stored outline and records the value range and display in m_attributes. From
 * then on the sliders, as percentages of that range, set the visible window. Rows, sliders and
 * displays are tied together by the attribute name.
 */
#include "HuxAttributePlot.h"

#include "ColorTable.h"
#include "GridData.h"
#include "HuxAttributeGridReader.h"
#include "HuxAttributeLineChoice.h"
#include "HuxAttributeSlider.h"
#include "HuxDisplay.h"
#include "HuxScopedDatabase.h"
#include "HuxSeismicObject.h"
#include "KvSeismicDisplay.h"
#include "KvDisplayFunctions.h"
#include "LODManager.h"
#include "LODSeismic.h"
#include "StaticWrapper.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkLookupTable.h>
#include <vtkPointData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

namespace Kalvor {

namespace {
const QString ErrorTitle = QStringLiteral("HUX Attribute Plot: Error");
// Set while a slot moves the other slider, so its signal does not come back.
bool s_adjusting = false;
} // namespace

// The grid layout is constructed on m_rows, so m_rows has to be declared before m_rowLayout in the
// class.
HuxAttributePlot::HuxAttributePlot(QWidget* parent)
    : QWidget(parent), hooks(HuxDialogHooks::modal(this)), m_reference(new QLineEdit), m_rows(new QWidget),
      m_rowLayout(new QGridLayout(m_rows))
{
  setWindowTitle(tr("HUX Attribute Plot"));
  m_reference->setReadOnly(true);
  auto* browseButton = new QPushButton(QIcon(QStringLiteral(":/folderopen")), tr("Browse"));
  auto* top = new QHBoxLayout;
  top->addWidget(m_reference);
  top->addWidget(browseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_rows);
  layout->addStretch();
  connect(browseButton, &QPushButton::clicked, this, &HuxAttributePlot::browse);
}

void HuxAttributePlot::browse()
{
  huxGuarded(hooks, ErrorTitle, [this] {
    HuxHostChoice choice;
    if (chooseAttributeLine(hooks, choice))
      setLine(choice.project, choice.ref);
  });
}

void HuxAttributePlot::setLine(const QString& project, const DBaseRef<DBaseObject>& line)
{
  m_reference->setText(project + QStringLiteral(" : ") + line.path_as_string());
  m_line = line;
  {
    // The block ends the database's scope before the rows are rebuilt; only the names are kept.
    HuxScopedDatabase database{HuxSeismicObject(line)};
    database.open(false);
    m_names = attributeGridNames(database);
  }
  // takeAt() hands over the layout item but leaves its widget alive, so both are deleted here.
  while (QLayoutItem* item = m_rowLayout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  // The entries point to sliders just deleted, so they must go before a slot can look them up.
  m_attributes.clear();
  for (int i = 0; i < m_names.size(); ++i) {
    const QString& name = m_names[i];
    auto* box = new QCheckBox(name, m_rows);
    Attribute a;
    a.min = new HuxAttributeSlider(name, m_rows);
    // The ranges are offset by one so a push has room: min stops at 99, leaving 100 for max, and
    // max stops at 1, leaving 0 for min.
    a.min->setRange(0, 99);
    a.min->setValue(0);
    a.max = new HuxAttributeSlider(name, m_rows);
    a.max->setRange(1, 100);
    a.max->setValue(100);
    a.min->setObjectName(name + QStringLiteral(" min"));
    a.max->setObjectName(name + QStringLiteral(" max"));
    m_rowLayout->addWidget(box, i, 0);
    m_rowLayout->addWidget(new QLabel(tr("Min"), m_rows), i, 1);
    m_rowLayout->addWidget(a.min, i, 2);
    m_rowLayout->addWidget(new QLabel(tr("Max"), m_rows), i, 3);
    m_rowLayout->addWidget(a.max, i, 4);
    // Connected after the start values are set, so building a row does not trigger the slot.
    connect(a.min, &HuxAttributeSlider::valueChanged, this, &HuxAttributePlot::minmaxValueChanged);
    connect(a.max, &HuxAttributeSlider::valueChanged, this, &HuxAttributePlot::minmaxValueChanged);
    connect(box, &QCheckBox::stateChanged, this, &HuxAttributePlot::attributeStateChanged);
    m_attributes.insert(name, a);
  }
}

void HuxAttributePlot::attributeStateChanged(int)
{
  // sender() is null when the slot is called directly, so this works only through a check box's
  // signal.
  auto* box = qobject_cast<QCheckBox*>(sender());
  if (!box || m_line.null())
    return;
  const QString name = box->text();
  huxGuarded(hooks, ErrorTitle, [&] {
    HuxAttributeGridSlice grid;
    {
      HuxScopedDatabase database{HuxSeismicObject(m_line)};
      database.open(false);
      grid = loadAttributeGrid(database, name);
    }
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetOrigin(0, 0, 0);
    image->SetSpacing(1, 1, 1);
    // Rows are the first index, as in the stored slice; the array is not cleared because the loop
    // below sets each cell.
    image->SetDimensions(grid.ny, grid.nx, 1);
    auto values = vtkSmartPointer<vtkDoubleArray>::New();
    values->SetNumberOfTuples(vtkIdType(grid.nx) * grid.ny);
    image->GetPointData()->SetScalars(values);
    GridData data(image);
    for (int c = 0; c < grid.nx; ++c)
      for (int r = 0; r < grid.ny; ++r)
        data.setValue(r, c, grid.value(r, c));
    Attribute& a = m_attributes[name];
    double bounds[2];
    // The range has to be read after the cells are filled, as it becomes the 0 and 100 percent of
    // the sliders.
    image->GetScalarRange(bounds);
    a.low = bounds[0];
    a.high = bounds[1];
    a.display = drapeAttributeGrid(image, grid.outline);
    if (!a.display)
      throw std::runtime_error(QStringLiteral("The attribute grid \"%1\" has no outline to show it on.")
                                   .arg(name)
                                   .toStdString());
    // Applies the sliders' current positions to the new display; they may have been moved before
    // the grid was loaded.
    minmaxValueChanged(0, name);
  });
}

// Keeps min below max by pushing the other slider: max dragged to 30 with min at 40 moves min to
// 29. On a tie the first branch wins whichever slider moved, so 40 and 40 become 40 and 41.
void HuxAttributePlot::minmaxValueChanged(int value, QString attribute)
{
  if (s_adjusting || !m_attributes.contains(attribute))
    return;
  Attribute& a = m_attributes[attribute];
  const int minV = a.min->value(), maxV = a.max->value();
  // setValue() emits at once and would re-enter this slot; the flag makes that inner call return.
  s_adjusting = true;
  if (value == minV && minV >= maxV)
    a.max->setValue(minV + 1);
  else if (value == maxV && minV >= maxV)
    a.min->setValue(maxV - 1);
  s_adjusting = false;
  if (!a.display)
    return;
  // The window of the sliders as they stand after the push: the values read
  // before it would give an inverted band.
  const double lo = a.low, hi = a.high;
  // For values from -2 to 6, sliders at 25 and 75 give 25 * 8 / 100 - 2 = 0 and 75 * 8 / 100 - 2 =
  // 4.
  const double low = a.min->value() * (hi - lo) / 100 + lo, high = a.max->value() * (hi - lo) / 100 + lo;
  showValueWindow(a.display, low, high);
}

} // namespace Kalvor
