/*
 * Filters the tracklines of a tracking by a value window per attribute, shows the lines that pass
 * and can store them as a new tracking. loadTracking() fills the polydata and a value table with
 * one entry per trackline, then builds a row of controls per attribute. refresh() turns the
 * controls into a pass mask, builds m_filtered from it and displays the result. A light builder
 * serves the view, while a fuller one carries the attributes for the workspace and the database.
 * computePassMask() has to run before either builder, as it also counts the points the light one
 * allocates.
 */
#include "HuxFilterTracklines.h"

#include "ColorPaletteWidget.h"
#include "DBaseSeismicLine.h"
#include "HuxAttributeSlider.h"
#include "HuxFilteredTracking.h"
#include "HuxJobOutput.h"
#include "HuxScopedDatabase.h"
#include "GeobodyDialogRows.h"
#include "HuxTrackingReference.h"
#include "HuxTracklinePolyData.h"
#include "KvHostData.h"
#include "NameDialog.h"
#include "ProjectInputConnector.h"
#include "ScopedWaitCursor.h"
#include "StaticWrapper.h"
#include "TracklineDialogRows.h"
#include "TclBridge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTextStream>
#include <QVBoxLayout>

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkFieldData.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkStringArray.h>

#include <cmath>
#include <stdexcept>

namespace Kalvor {

namespace {

const QString kTitle = QStringLiteral("HUX Tracking Filter");
// Filtering uses position / 20000 as a fraction, while filter files hold position / 100. Position
// 5000 is therefore fraction 0.25 but is saved as 50, and the saved values run from 0 to 200.
constexpr int kSliderSteps = 20000;

// One process-wide flag: the slot's own nested slider move must not filter.
bool g_adjustingSliders = false;

// The expanding spacer takes up the free width and pushes the widgets to the right edge.
QHBoxLayout* rightAligned(QWidget* a, QWidget* b = nullptr)
{
  auto* row = new QHBoxLayout;
  row->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
  row->addWidget(a);
  if (b)
    row->addWidget(b);
  return row;
}

// Gives an empty text when the array is missing or too short, so callers can ask for each
// attribute without checking first.
QString descriptionAt(vtkPolyData* poly, int i)
{
  auto* texts = vtkStringArray::SafeDownCast(poly->GetFieldData()->GetAbstractArray("CellFieldDescriptions"));
  if (!texts || i < 0 || i >= texts->GetNumberOfValues())
    return QString();
  return QString::fromLatin1(texts->GetValue(i).c_str());
}

// A slider position from a saved value (slider / 100), to the nearest step.
int sliderPosition(const QString& text)
{
  // Truncating could lose a step: 123.45 as a float is slightly less, and times 100 gives
  // 12344.9997, which must become 12345. Text that is not a number gives 0.
  return int(std::lround(double(text.toFloat()) * 100.0));
}

} // namespace

HuxFilterTracklines::HuxFilterTracklines(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), hooks(HuxDialogHooks::modal(this)), m_seismic(new QLineEdit),
      m_tracking(new QLineEdit), m_grid(new QWidget), m_gridLayout(new QGridLayout(m_grid)),
      m_complement(new QCheckBox(tr("Display complement of filter"))), m_width(new QSpinBox),
      m_colour(new ColorPaletteWidget)
{
  setWindowTitle(kTitle);
  chooseFile = [this](bool save, const QString& caption, const QString& folder, const QString& filter) {
    // The dialog asks itself before replacing a file.
    return save ? QFileDialog::getSaveFileName(this, caption, folder, filter, nullptr, QFileDialog::DontConfirmOverwrite)
                : QFileDialog::getOpenFileName(this, caption, folder, filter);
  };
  // text goes in as the proposed name and is changed only when the dialog is accepted.
  askName = [this](const QString& title, QString& text) {
    NameDialog dialog(this, title, text);
    if (dialog.exec() != QDialog::Accepted)
      return false;
    text = dialog.name->text();
    return true;
  };

  auto* layout = new QVBoxLayout(this);
  auto* browse = new QPushButton(QStringLiteral("..."));
  QPushButton* seismicButton = addLineTrackingRows(layout, m_seismic, m_tracking, browse);
  // The attribute rows scroll when there are many: the dialog fits a 1280 x 800 screen.
  m_rowsArea = new QScrollArea(this);
  m_rowsArea->setWidget(m_grid);
  m_rowsArea->setWidgetResizable(true);
  m_rowsArea->setFrameShape(QFrame::NoFrame);
  // Without a horizontal bar a narrow area would cut the rows off, so buildAttributeRows() sets
  // the minimum width from the rows.
  m_rowsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(m_rowsArea, 1);

  layout->addLayout(rightAligned(m_complement));
  m_width->setRange(1, 100);
  m_width->setSingleStep(1);
  m_width->setValue(2);
  layout->addLayout(rightAligned(new QLabel(tr("Line width:")), m_width));
  m_colour->set_color(QColor(QStringLiteral("green")));
  layout->addLayout(rightAligned(new QLabel(tr("Line color:")), m_colour));
  auto* mhiButton = new QPushButton(QStringLiteral("Mhi"));
  mhiButton->setToolTip(tr("Saves the Filtered Tracklines to the Workspace as PolyData under the name "
                           "\"filtered_lines\".\n From there they can be moved into the project."));
  layout->addLayout(rightAligned(mhiButton));
  auto* save = new QPushButton(tr("Save..."));
  save->setToolTip(
      tr("Saves the Filtered Tracklines as a Tracking.\n Saved Tracking can be used as input to a new filtering."));
  layout->addLayout(rightAligned(save));
  auto* buttons = new QHBoxLayout;
  auto* saveFilterButton = new QPushButton(tr("Save Filter..."));
  auto* loadFilterButton = new QPushButton(tr("Load Filter..."));
  auto* close = new QPushButton(tr("Close"));
  buttons->addWidget(saveFilterButton);
  buttons->addWidget(loadFilterButton);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  m_chooser = connect_project_input_button(seismicButton, m_seismic, {DBaseSeismicLine::staticTypeName()});
  connect(m_chooser, &ProjectInputConnector::valueChanged, this, &HuxFilterTracklines::seismicChanged);
  connect(m_chooser, &ProjectInputConnector::refused, this,
          [this](const QString& why) { warn(why + QStringLiteral("\nTracklines are filtered on 2D lines: choose a 2D seismic line.")); });
  connect(browse, &QPushButton::pressed, this, &HuxFilterTracklines::browseTracking);
  // Connected after the starting width and colour are set, so those settings cause no redraw.
  connect(m_complement, &QCheckBox::stateChanged, this, &HuxFilterTracklines::complementChanged);
  connect(m_width, QOverload<int>::of(&QSpinBox::valueChanged), this, &HuxFilterTracklines::widthChanged);
  connect(m_colour, &ColorPaletteWidget::colorUpdated, this, &HuxFilterTracklines::colorChanged);
  connect(mhiButton, &QPushButton::pressed, this, &HuxFilterTracklines::mhi);
  connect(save, &QPushButton::pressed, this, &HuxFilterTracklines::saveDB);
  connect(saveFilterButton, &QPushButton::pressed, this, &HuxFilterTracklines::saveFilter);
  connect(loadFilterButton, &QPushButton::pressed, this, &HuxFilterTracklines::loadFilter);
  connect(close, &QPushButton::pressed, this, &QDialog::accept);
}

// seismicChanged() leaves the database open for as long as a line is chosen.
HuxFilterTracklines::~HuxFilterTracklines() { m_database.close(); }

// Finds a button by its exact text. The first match is returned, so a text shared by several
// buttons reaches just one of them.
QPushButton* HuxFilterTracklines::button(const QString& text) const
{
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->text() == text)
      return b;
  return nullptr;
}

// Slots run their work through here, so that a failure thrown deeper down, as in loadTracking(),
// meets the shared guard instead of leaving the slot directly.
void HuxFilterTracklines::guarded(const std::function<void()>& work) { huxGuarded(hooks, kTitle, work); }

void HuxFilterTracklines::warn(const QString& text) { geobodyTell(hooks, HuxMessage::Warning, kTitle, text); }

// Returns true only when the file is open in text mode, and callers stop on false. Declining to
// replace an existing file returns false without a warning.
bool HuxFilterTracklines::openChosenFile(QFile& file, bool save, const QString& caption, const QString& folder,
                                         const QString& filter)
{
  const QString name = chooseFile(save, caption, folder, filter);
  // This question has to come before the open, because opening with WriteOnly empties an existing
  // file.
  if (!name.isEmpty() && save && askBeforeReplacing(hooks, kTitle, name) != ExistingFile::Write)
    return false;
  file.setFileName(name);
  if (!name.isEmpty() && file.open((save ? QIODevice::WriteOnly : QIODevice::ReadOnly) | QIODevice::Text))
    return true;
  warn(QStringLiteral("Could not open file: %1").arg(name));
  return false;
}

// Closes the previous line's database before switching to the new one; a null reference just
// closes it. Loaded tracklines stay, since they belong to m_sourceLine and not to m_line.
void HuxFilterTracklines::seismicChanged(DBaseRef<DBaseObject> ref)
{
  guarded([&] {
    m_seismic->setText(objectReferenceText(ref));
    if (m_database.isOpen())
      m_database.close();
    m_line = ref;
    if (ref.null())
      return;
    m_database.setObject(HuxSeismicObject(ref));
    m_database.open(false);
  });
}

void HuxFilterTracklines::browseTracking()
{
  guarded([&] {
    DBaseRef<DBaseObject> object;
    QString name;
    // object and name are filled by the choice. When it returns false, the loaded tracking and its
    // rows stay as they were.
    if (!chooseLineTracking(hooks, m_seismic->text(), object, name))
      return;
    m_tracking->setText(name);
    loadTracking(object, name);
  });
}

// Clears the old state, reads into local variables and fills the members only when all has been
// read. Throws when the database gives no data, which leaves the dialog empty.
void HuxFilterTracklines::loadTracking(const DBaseRef<DBaseObject>& object, const QString& tracking)
{
  // A failed load leaves nothing half-read behind.
  m_loaded = nullptr;
  m_filtered = nullptr;
  m_lineCount = 0;
  m_attributeCount = 0;
  m_names.clear();
  m_descriptions.clear();
  m_values.resize(0, 0);
  m_sourceLine = DBaseRef<DBaseObject>();
  m_sourceTracking.clear();
  // With the names cleared, this removes the old rows, so no slider remains for attributes that
  // are no longer loaded.
  buildAttributeRows();
  // A separate connection is used because the tracking's line may differ from the one m_database
  // has open.
  HuxDatabase database;
  database.setObject(HuxSeismicObject(object));
  database.open(false);
  vtkSmartPointer<vtkPolyData> poly = database.loadVtkData(tracking, object.name(), QStringLiteral("SLICE_ID"));
  database.close();
  if (!poly)
    throw std::runtime_error("This trackline set has a corrupt entry in the database; please use another or retrack");
  const long long lines = poly->GetNumberOfCells();
  vtkCellData* cells = poly->GetCellData();
  const int attributes = cells->GetNumberOfArrays();
  QStringList names;
  TracklineAttributeValues values;
  // The table has one row per trackline and one column per attribute, in the order of the cell
  // arrays.
  values.resize(lines, attributes);
  for (int i = 0; i < attributes; ++i) {
    // Null for an array that is not numeric. It still takes a column, with an empty name and
    // zeros, so that column numbers keep matching array numbers.
    vtkDataArray* array = cells->GetArray(i);
    names << QString::fromLatin1(array ? array->GetName() : "");
    // Only the first component is read, and tracklines beyond the end of a short array get 0.
    for (long long j = 0; j < lines; ++j)
      values.setValue(j, i, array && j < array->GetNumberOfTuples() ? float(array->GetComponent(j, 0)) : 0.0f);
  }
  QStringList descriptions;
  if (auto* texts = vtkStringArray::SafeDownCast(poly->GetFieldData()->GetAbstractArray("CellFieldDescriptions")))
    for (vtkIdType i = 0; i < texts->GetNumberOfValues(); ++i)
      descriptions << QString::fromLatin1(texts->GetValue(i).c_str());
  values.updateRanges();
  values.buildHistograms();
  m_values = std::move(values);
  m_names = names;
  m_descriptions = descriptions;
  m_lineCount = lines;
  m_attributeCount = attributes;
  m_loaded = poly;
  m_sourceLine = object;
  m_sourceTracking = tracking;
  // The rows must exist before refresh(), as computePassMask() reads the controls of every name.
  buildAttributeRows();
  refresh(false);
}

// Reads the value table from a text file: two lines holding counts after an equals sign, one
// attribute name per line, then one line of colon-separated values per trackline. Only the names
// and values are replaced; the tracklines themselves stay.
void HuxFilterTracklines::browseTrackingAttributes()
{
  guarded([&] {
    QFile in;
    if (!openChosenFile(in, false, tr("Select a Trackline Attribute File (*.tla)"), QStringLiteral("D:"),
                        QStringLiteral("*.tla")))
      return;
    const QString file = in.fileName();
    QTextStream stream(&in);
    // A line such as "n=120" gives 120. Without an equals sign the text is empty, which is then
    // read as the count 0.
    const auto afterEquals = [](const QString& line) {
      const int at = line.indexOf(QLatin1Char('='));
      return at < 0 ? QString() : line.mid(at + 1);
    };
    const int lines = afterEquals(stream.readLine()).trimmed().toInt();
    const int attributes = afterEquals(stream.readLine()).trimmed().toInt();
    if (lines < 0 || attributes < 0) {
      warn(QStringLiteral("The trackline attribute file %1 has no valid counts").arg(file));
      return;
    }
    QStringList names;
    // Stops at the end of the file, so a count that is too large cannot make the loop run on; the
    // size test below catches the shortfall.
    for (int i = 0; i < attributes && !stream.atEnd(); ++i)
      names << stream.readLine().trimmed();
    if (names.size() < attributes) {
      warn(QStringLiteral("The trackline attribute file %1 ends before its attribute names").arg(file));
      return;
    }
    // Lines with too few values are left out and reported.
    std::vector<std::vector<float>> rows;
    QStringList skipped;
    for (int l = 0; l < lines && !stream.atEnd(); ++l) {
      const QStringList parts = stream.readLine().split(QLatin1Char(':'));
      // Extra fields are ignored. With 2 attributes, "1.5:2.0:" splits into three parts and is
      // kept, while "1.5" has one part and is skipped.
      if (parts.size() < attributes) {
        // Counted from 1, starting at the first line of values and not at the top of the file.
        skipped << QString::number(l + 1);
        continue;
      }
      std::vector<float> row;
      for (int a = 0; a < attributes; ++a)
        row.push_back(parts[a].toFloat());
      rows.push_back(row);
    }
    TracklineAttributeValues values;
    // Sized only now, because skipped lines or an early end of the file can leave fewer rows than
    // the count announced.
    values.resize((long long)rows.size(), attributes);
    for (std::size_t l = 0; l < rows.size(); ++l)
      for (int a = 0; a < attributes; ++a)
        values.setValue((long long)l, a, rows[l][std::size_t(a)]);
    values.updateRanges();
    values.buildHistograms();
    m_values = std::move(values);
    m_names = names;
    // This format has no descriptions, so the tooltips of the new rows are empty.
    m_descriptions.clear();
    m_lineCount = (long long)rows.size();
    m_attributeCount = attributes;
    buildAttributeRows();
    if (!skipped.isEmpty())
      warn(QStringLiteral("These tracklines of %1 have fewer values than attributes and were skipped: %2")
               .arg(file, skipped.join(QLatin1Char(' '))));
  });
}

// Rebuilds one row of controls per name. Sliders, scales and fields are then found by attribute
// name, but the check boxes by position, so m_enable has to stay in the order of m_names.
void HuxFilterTracklines::buildAttributeRows()
{
  // Deleting a widget also takes it out of the grid layout and drops its connections.
  for (QWidget* w : m_rowWidgets)
    delete w;
  // The containers below still point to the deleted widgets, so all of them are emptied before new
  // rows are added.
  m_rowWidgets.clear();
  m_minSliders.clear();
  m_maxSliders.clear();
  m_minFields.clear();
  m_maxFields.clear();
  m_scales.clear();
  m_enable.clear();
  for (int i = 0; i < m_names.size(); ++i) {
    const QString& n = m_names[i];
    auto* box = new QCheckBox(n);
    // The descriptions can be fewer than the names, as after reading an attribute file, and then
    // the tooltip is empty.
    box->setToolTip(i < m_descriptions.size() ? m_descriptions[i] : QString());
    box->setChecked(true);
    auto* scale = new QComboBox;
    scale->addItem(QStringLiteral("Linear"));
    scale->addItem(QStringLiteral("Histogram"));
    auto* minLabel = new QLabel(QStringLiteral("Min"));
    auto* maxLabel = new QLabel(QStringLiteral("Max"));
    auto* minSlider = new HuxAttributeSlider(n);
    auto* maxSlider = new HuxAttributeSlider(n);
    for (HuxAttributeSlider* s : {minSlider, maxSlider}) {
      s->setRange(0, kSliderSteps);
      // Two sliders a row: the dialog must fit a 1280 px screen.
      s->setMinimumWidth(220);
      connect(s, QOverload<int, QString>::of(&HuxAttributeSlider::valueChanged), this,
              &HuxFilterTracklines::minmaxValueChanged);
    }
    minSlider->setValue(0);
    maxSlider->setValue(kSliderSteps);
    auto* minField = new QLineEdit;
    auto* maxField = new QLineEdit;
    for (QLineEdit* field : {minField, maxField}) {
      // The fields only show the bounds that computePassMask() works out; typing a bound is not
      // possible.
      field->setReadOnly(true);
      // Room for the longest number shown ("-8.888e-08") whole.
      field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("-8.888e-088")) + 16);
    }
    connect(box, &QCheckBox::stateChanged, this, &HuxFilterTracklines::attributeStateChanged);
    // One grid row with eight columns. Each widget is also remembered in m_rowWidgets, which the
    // next rebuild uses for deletion.
    QWidget* row[8] = {box, scale, minLabel, minSlider, minField, maxLabel, maxSlider, maxField};
    for (int c = 0; c < 8; ++c) {
      m_gridLayout->addWidget(row[c], i, c);
      m_rowWidgets.push_back(row[c]);
    }
    m_enable.push_back(box);
    m_scales[n] = scale;
    m_minSliders[n] = minSlider;
    m_maxSliders[n] = maxSlider;
    m_minFields[n] = minField;
    m_maxFields[n] = maxField;
  }
  const QSize rows = m_grid->sizeHint();
  // The width of the vertical bar is added so that it does not cover the last column when it
  // appears.
  m_rowsArea->setMinimumWidth(rows.width() + m_rowsArea->verticalScrollBar()->sizeHint().width());
  // Rows needing 650 pixels get a 400 pixel minimum and scroll; rows needing 200 get just that.
  m_rowsArea->setMinimumHeight(std::min(rows.height(), 400));
  adjustSize();
}

// Decides for each trackline whether it is shown. As side effects it writes the bounds into the
// fields and leaves the counts of passed lines and points, which have to match the mask returned.
std::vector<bool> HuxFilterTracklines::computePassMask()
{
  const bool complement = m_complement->isChecked();
  std::vector<float> lo(static_cast<std::size_t>(m_names.size())), hi(lo);
  for (int i = 0; i < m_names.size(); ++i) {
    const QString& n = m_names[i];
    const int s = m_scales[n]->currentIndex();
    // A slider at 5000 asks for the value at fraction 0.25. The scale index is 0 for Linear and 1
    // for Histogram.
    lo[std::size_t(i)] = m_values.valueAtFraction(i, float(m_minSliders[n]->value()) / kSliderSteps, s);
    hi[std::size_t(i)] = m_values.valueAtFraction(i, float(m_maxSliders[n]->value()) / kSliderSteps, s);
    m_minFields[n]->setText(QString::number(lo[std::size_t(i)], 'g', 4));
    m_maxFields[n]->setText(QString::number(hi[std::size_t(i)], 'g', 4));
  }
  m_passedPoints = 0;
  m_passedLines = 0;
  const vtkIdType cells = m_loaded ? m_loaded->GetNumberOfCells() : 0;
  std::vector<bool> mask(std::size_t(cells), false);
  auto ids = vtkSmartPointer<vtkIdList>::New();
  for (vtkIdType l = 0; l < cells; ++l) {
    bool pass = true;
    // A trackline beyond the end of the value table has nothing to test and counts as passing.
    for (int i = 0; i < m_names.size() && l < m_values.lineCount(); ++i)
      if (m_enable[std::size_t(i)]->isChecked()) {
        const float v = m_values.value(l, i);
        // Each enabled attribute must lie within its window, with both bounds included. A NaN
        // value fails, as both comparisons are false for it.
        pass = pass && lo[std::size_t(i)] <= v && v <= hi[std::size_t(i)];
      }
    // The result as a whole is reversed, not each window: a trackline outside just one window is
    // shown in the complement.
    if (complement)
      pass = !pass;
    mask[std::size_t(l)] = pass;
    if (pass) {
      m_loaded->GetCellPoints(l, ids);
      // A point used by several tracklines is counted once for each, because the builder copies it
      // each time.
      m_passedPoints += ids->GetNumberOfIds();
      ++m_passedLines;
    }
  }
  return mask;
}

// Builds only points and lines for quick display, without attributes or scalars. The mask must
// come from the latest computePassMask() call, whose m_passedPoints sets the size here.
void HuxFilterTracklines::buildFilteredGeometry(const std::vector<bool>& mask)
{
  // Without float points nothing is built, and m_filtered stays as it was.
  if (!m_loaded || !m_loaded->GetPoints() || m_loaded->GetPoints()->GetDataType() != VTK_FLOAT)
    return;
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  // SetPoint() does not enlarge the array, so the full size has to be set beforehand.
  points->SetNumberOfPoints(m_passedPoints);
  auto lines = vtkSmartPointer<vtkCellArray>::New();
  auto ids = vtkSmartPointer<vtkIdList>::New();
  vtkIdType next = 0;
  for (vtkIdType l = 0; l < m_loaded->GetNumberOfCells() && l < vtkIdType(mask.size()); ++l) {
    if (!mask[std::size_t(l)])
      continue;
    m_loaded->GetCellPoints(l, ids);
    // The cell is announced with its length, so exactly that many InsertCellPoint() calls have to
    // follow.
    lines->InsertNextCell(ids->GetNumberOfIds());
    for (vtkIdType i = 0; i < ids->GetNumberOfIds(); ++i) {
      // Points are copied and renumbered in order: passing lines of 3 and 2 points get the numbers
      // 0 to 2 and 3 to 4.
      points->SetPoint(next, m_loaded->GetPoint(ids->GetId(i)));
      lines->InsertCellPoint(next++);
    }
  }
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(points);
  poly->SetLines(lines);
  poly->BuildCells();
  m_filtered = poly;
}

// Builds the passing tracklines with their scalars, cell attributes and descriptions, as needed
// for the workspace and for saving. It does not depend on the point count and grows the result
// line by line.
void HuxFilterTracklines::buildFilteredLines(const std::vector<bool>& mask)
{
  if (!m_loaded)
    return;
  HuxTracklinePolyData result;
  vtkCellData* cells = m_loaded->GetCellData();
  QStringList names;
  // The fields are declared before any line is added, in the order of the source arrays.
  for (int i = 0; i < cells->GetNumberOfArrays(); ++i) {
    names << QString::fromLatin1(cells->GetArrayName(i));
    result.addCellField(names.back());
  }
  vtkDataArray* scalars = m_loaded->GetPointData()->GetScalars();
  auto ids = vtkSmartPointer<vtkIdList>::New();
  for (vtkIdType l = 0; l < m_loaded->GetNumberOfCells() && l < vtkIdType(mask.size()); ++l) {
    if (!mask[std::size_t(l)])
      continue;
    m_loaded->GetCellPoints(l, ids);
    for (vtkIdType i = 0; i < ids->GetNumberOfIds(); ++i) {
      double p[3];
      m_loaded->GetPoint(ids->GetId(i), p);
      // Tracklines without point scalars get 0 at each point.
      const float s = scalars ? float(scalars->GetTuple1(ids->GetId(i))) : 0.0f;
      // The first point opens a new line and the others extend it.
      if (i == 0)
        result.startLine(p[0], p[1], p[2], s);
      else
        result.appendPoint(p[0], p[1], p[2], s);
    }
    // A cell without points opened no line, so there is nothing its attribute values could belong
    // to.
    if (ids->GetNumberOfIds() == 0)
      continue;
    for (int i = 0; i < names.size(); ++i)
      result.setCellField(names[i], float(cells->GetArray(i)->GetComponent(l, 0)));
  }
  vtkSmartPointer<vtkPolyData> poly = result.polyData();
  auto descriptions = vtkSmartPointer<vtkStringArray>::New();
  descriptions->SetName("CellFieldDescriptions");
  // One entry is written for each attribute, even an empty one, because descriptions are matched
  // to attributes by position.
  for (int i = 0; i < names.size(); ++i)
    descriptions->InsertNextValue(descriptionAt(m_loaded, i).toLatin1().constData());
  poly->GetFieldData()->AddArray(descriptions);
  m_filtered = poly;
}

// Shows m_filtered in the chosen colour and width. With send set, the result also goes to the
// workspace and becomes the active data set.
void HuxFilterTracklines::display(bool send)
{
  const QColor colour = m_colour->get_color();
  displayDataSet(m_filtered, m_display, &colour, m_width->value());
  if (send && m_filtered) {
    Mhi(QStringLiteral("filtered_lines"), m_filtered, 0);
    // Set before TreatData(), which is passed only an empty string and no data set.
    StaticWrapper<vtkDataSet>::activeKvObject = m_filtered;
    TreatData(QString());
  }
}

// The common path from controls to view; it does nothing until a tracking is loaded. send selects
// the full builder, so that what is handed over includes the attributes.
void HuxFilterTracklines::refresh(bool send)
{
  if (!m_loaded)
    return;
  const std::vector<bool> mask = computePassMask();
  if (send)
    buildFilteredLines(mask);
  else
    buildFilteredGeometry(mask);
  display(send);
}

// Used by the control slots, which have no guard of their own; slots already inside guarded() call
// refresh() directly.
void HuxFilterTracklines::redraw()
{
  guarded([&] { refresh(false); });
}

// Keeps Min at or below Max, then redraws. With Max at 8000, moving Min to 12000 takes Max to
// 12000 as well.
void HuxFilterTracklines::minmaxValueChanged(int value, QString attribute)
{
  if (g_adjustingSliders)
    return;
  ScopedWaitCursor wait;
  HuxAttributeSlider* lo = m_minSliders.value(attribute);
  HuxAttributeSlider* hi = m_maxSliders.value(attribute);
  if (lo && hi) {
    const int min = lo->value(), max = hi->value();
    // Moving the partner calls this slot again; the flag makes that call return at once, leaving a
    // single redraw at the end.
    g_adjustingSliders = true;
    if (value == min && max < min)
      hi->setValue(min);
    else if (value == max && max < min)
      lo->setValue(max);
    g_adjustingSliders = false;
  }
  redraw();
}

void HuxFilterTracklines::attributeStateChanged(int) { redraw(); }

void HuxFilterTracklines::complementChanged(int) { redraw(); }

void HuxFilterTracklines::colorChanged() { redraw(); }

void HuxFilterTracklines::widthChanged() { redraw(); }

// Sends the filtered tracklines to the workspace under a fixed name and updates the view with the
// same data.
void HuxFilterTracklines::mhi()
{
  guarded([&] {
    ScopedWaitCursor wait;
    refresh(true);
  });
}

void HuxFilterTracklines::saveDB()
{
  guarded([&] {
    // Both are set only by a completed loadTracking(), so there is nothing to store before that.
    if (!m_loaded || m_sourceLine.null())
      return;
    // A tracking named "A" is offered as "A_filtered"; the user may change this before saving.
    QString name = m_sourceTracking + QStringLiteral("_filtered");
    if (!askName(QStringLiteral("HUX Tracking Filter: Save"), name))
      return;
    // Built afresh because a normal redraw leaves m_filtered with bare geometry, and the
    // attributes would be missing from the stored tracking.
    buildFilteredLines(computePassMask());
    // Into the database of the line the tracklines came from, whatever line
    // was chosen since.
    if (const QString refused =
            storeFilteredTracking(HuxSeismicObject(m_sourceLine), m_sourceLine.name(), m_sourceTracking, name, m_filtered);
        !refused.isEmpty())
      warn(refused);
  });
}

// Writes one line per attribute, such as "name:On:Linear:0:200". loadFilter() splits at the
// colons, so an attribute name must not contain one.
void HuxFilterTracklines::saveFilter()
{
  guarded([&] {
    QFile out;
    if (!openChosenFile(out, true, tr("Save Filter as (*.tlf)"), QString(), QStringLiteral("*.tlf")))
      return;
    QTextStream stream(&out);
    for (int i = 0; i < m_names.size(); ++i) {
      const QString& n = m_names[i];
      // Position 12345 is written as 123.45. Values reach at most 200 with two decimals, which
      // fits the six significant digits a text stream writes by default.
      stream << n << ":" << (m_enable[std::size_t(i)]->isChecked() ? "On" : "Off") << ":"
             << m_scales[n]->currentText() << ":" << float(m_minSliders[n]->value()) / 100.0f << ":"
             << float(m_maxSliders[n]->value()) / 100.0f << "\n";
    }
  });
}

// Sets the controls from a saved filter, matching attributes by name and not by order. Attributes
// missing on either side are reported together at the end, and those absent from the file keep
// their settings.
void HuxFilterTracklines::loadFilter()
{
  guarded([&] {
    QFile in;
    if (!openChosenFile(in, false, tr("Select a Filter (*.tlf)"), QString(), QStringLiteral("*.tlf")))
      return;
    QTextStream stream(&in);
    QStringList notUsed, named;
    while (!stream.atEnd()) {
      const QString line = stream.readLine();
      const QStringList parts = line.split(QLatin1Char(':'));
      // Blank lines are passed over silently, while any other line with fewer than five fields is
      // reported by its first part.
      if (parts.size() < 5) {
        if (!line.trimmed().isEmpty())
          notUsed << parts[0];
        continue;
      }
      const QString& n = parts[0];
      if (!m_minSliders.contains(n)) {
        notUsed << n;
        continue;
      }
      named << n;
      m_scales[n]->setCurrentIndex(m_scales[n]->findText(parts[2], Qt::MatchExactly | Qt::MatchCaseSensitive));
      // While the flag is set, neither slider pushes the other and no redraw starts, so both take
      // their positions directly from the file.
      g_adjustingSliders = true;
      m_minSliders[n]->setValue(sliderPosition(parts[3]));
      m_maxSliders[n]->setValue(sliderPosition(parts[4]));
      g_adjustingSliders = false;
      // The check boxes are kept by position, so the name is first turned into its index. This is
      // outside the flag: a box that changes state starts a redraw.
      m_enable[std::size_t(m_names.indexOf(n))]->setChecked(parts[1] == QLatin1String("On"));
    }
    QStringList notFound;
    for (const QString& n : m_names)
      if (!named.contains(n))
        notFound << n;
    if (!notUsed.isEmpty() || !notFound.isEmpty())
      warn(QStringLiteral("The following attributes from filter file was not used: %1\nThe following attributes "
                          "was not found in filter file: %2.")
               .arg(notUsed.join(QLatin1Char(' ')), notFound.join(QLatin1Char(' '))));
    // The slider moves above were silent, so the view and the bound fields are brought up to date
    // here.
    refresh(false);
  });
}

// Runs a fixed series of host commands, one after another. The first one names "filtered_lines",
// which is what mhi() publishes, so that has to have been sent beforehand.
void HuxFilterTracklines::contour()
{
  ScopedWaitCursor wait;
  // The order matters, as the commands share the state of one interpreter and later ones use names
  // that appear earlier.
  const QStringList commands{QStringLiteral("mhi filtered_lines"),
                             QStringLiteral("gmm rtp"),
                             QStringLiteral("mhi ^toplane"),
                             QStringLiteral("gmm set trimnumber2 %1").arg(contourTrimNumber),
                             QStringLiteral("gmm ttg"),
                             QStringLiteral("mhi getlarcon"),
                             QStringLiteral("gmm rbk"),
                             QStringLiteral("pol 2"),
                             QStringLiteral("mhi hux_pattern"),
                             QStringLiteral("mlo getlarcon"),
                             QStringLiteral("bmo long 200"),
                             QStringLiteral("mak fre"),
                             QStringLiteral("gmm rbk"),
                             QStringLiteral("pol 4"),
                             QStringLiteral("mhi hux_bmo")};
  for (const QString& c : commands)
    tcl_eval(c);
}

} // namespace Kalvor
