/*
 * Runs the dialog that computes an attribute grid from the tracked horizons of one seismic line or
 * cube slice and stores it as a new seismic object and in the HUX database. A pick in the graphics
 * window or a choice in the host browser fills the static s_pick, which the free pick callback and
 * the dialog's methods share. From there generate resolves the reference text, builds a grid
 * request from the fields, loads the horizons, calculates the grid, creates the output objects and
 * writes the slice to the database last. The two exports work from the picked object itself, not
 * from the reference text. A source must therefore be chosen before tracking data can be browsed,
 * exported or used for a grid.
 */
#include "HuxAttributeDlg.h"

#include "CreateUniqueChildname.h"
#include "DBase.h"
#include "DBaseGenericVTKDataSet.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "GridData.h"
#include "HuxAttributeCalculatorRegistry.h"
#include "HuxAttributeExport.h"
#include "HuxAttributeGridJob.h"
#include "HuxAttributeNames.h"
#include "HuxDatabase.h"
#include "HuxScopedDatabase.h"
#include "HuxSeismicObject.h"
#include "HuxSlice.h"
#include "HuxSurfaceReference.h"
#include "IHuxAttributeCalculator.h"
#include "KvActorHandling.h"
#include "KvPicking.h"
#include "KvPropCollection.h"
#include "PickedActorHandler.h"
#include "Projects.h"
#include "TclBridge.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace Kalvor {

namespace {

using ImageObject = DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>;
using PolyObject = DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>;

const QString ErrorTitle = QStringLiteral("HUX Attribute Generation: Error");

// Shared by the dialog and its picking callback: the module makes one dialog.
struct PickState {
  // QPointer turns null when Qt deletes the widget, so a pick that arrives after the dialog is
  // gone finds null here instead of a dangling pointer.
  QPointer<QLineEdit> reference;
  QPointer<QPushButton> browse2D, browseInline, browseCrossline;
  // The exports and the 2D tracking browser read this object directly, while generate and the
  // inline and crossline browsers resolve the reference text.
  DBaseRef<DBaseObject> picked;
  // Set by picking a line: its path from the third "/" part on, so "a/b/c/d" gives "c/d". It is
  // the key under which the line's horizons are loaded, and the start of the suggested output
  // name.
  QString lineName;
  // 1 is an inline slice, 2 a crossline slice, 3 a time slice and 0 any other slice type. These
  // codes differ from the request's mode (0 inline, 1 crossline, 2 line) and from the dataset
  // types given to trackingBrowse (0, 1 and 6), so don't pass one for another.
  int orientation = 0;
  int sliceNumber = 0;
};
PickState s_pick;

// An XPM image: the first string gives 20 by 20 pixels, 5 colours and 1 character per pixel, then
// come 5 colour strings and 20 rows of 20 characters. Changing the rows or colours means changing
// that header too.
const char* const PickIcon[] = {
    "20 20 5 1", ". c None", "a c #202020", "b c #d02020", "c c #2060d0", "d c #f0c000",
    "....................", "..aaaaaaaaaaaaaaaa..", "..a..............a..", "..a.bbbbbbbbbbbb.a..",
    "..a..............a..", "..a.cccccccccccc.a..", "..a..............a..", "..a.dddddddddddd.a..",
    "..a..............a..", "..a.bbbbbbbbbbbb.a..", "..a..............a..", "..a.cccccccccccc.a..",
    "..a..............a..", "..a.dddddddddddd.a..", "..a..............a..", "..aaaaaaaaaaaaaaaa..",
    "....................", "....................", "....................", "...................."};

bool isLine(const DBaseRefIFace& r) { return r.is_a(DBaseSeismicLine::staticTypeName()); }
bool isCube(const DBaseRefIFace& r) { return r.is_a(DBaseSeismicCube::staticTypeName()); }
bool isBrick(const DBaseRefIFace& r) { return r.is_a(DBaseSeismicBrickCube::staticTypeName()); }

QSpinBox* spinBox(int low, int high, int step, int value)
{
  auto* box = new QSpinBox;
  // The range goes first because setValue clamps to the current range, which is 0 to 99 in a new
  // box. A step of 2 from 21 keeps the arrows on odd numbers (19, 23), but an even number can
  // still be typed.
  box->setRange(low, high);
  box->setSingleStep(step);
  box->setValue(value);
  return box;
}

QPushButton* browseButton(const QString& toolTip = QString())
{
  auto* button = new QPushButton(QIcon(QStringLiteral(":/folderopen")), HuxAttributeDlg::tr("Browse"));
  button->setToolTip(toolTip);
  return button;
}

// The reference text's object: up to the first "->".
DBaseRef<DBaseObject> referencedObject()
{
  // An empty text stands for "nothing selected" and gives a null reference, which callers must
  // test.
  if (!s_pick.reference || s_pick.reference->text().isEmpty())
    return DBaseRef<DBaseObject>();
  // "P : a/b->Inline120" resolves "P : a/b". A text without "->", as the host browser writes it,
  // is taken whole.
  return resolveSeismicReference(s_pick.reference->text().section(QStringLiteral("->"), 0, 0));
}

// nx points along the picked cube slice, one per cell, at a row's time.
vtkSmartPointer<vtkPolyData> cubeSliceOutline(const HuxSeismicObject& cube, int orientation, int slice,
                                              const HuxAttributeGridParameters& p)
{
  const HuxCubeGeometry& g = cube.geometry;
  auto points = vtkSmartPointer<vtkPoints>::New();
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  auto columns = vtkSmartPointer<vtkDoubleArray>::New();
  columns->SetName("column");
  // Two polylines, one at the grid's first time and one at its last covered time, with columnCount
  // points each. The count given to InsertNextCell must equal the number of points inserted after
  // it, or the cell array is corrupt.
  for (int row = 0; row < 2; ++row) {
    const double time = row ? p.lastCoveredTime : p.firstTime;
    cells->InsertNextCell(p.columnCount);
    for (int j = 0; j < p.columnCount; ++j) {
      // With firstTrace 100 and cellWidth 2, column 3 lies at trace 106.
      const double trace = p.firstTrace + double(j) * p.cellWidth;
      // The slice number is the fixed coordinate and the trace the running one: on an inline slice
      // the trace counts crosslines, otherwise inlines.
      const double il = orientation == 1 ? slice : trace, xl = orientation == 1 ? trace : slice;
      // Time grows downwards while world z grows upwards, hence the minus sign.
      cells->InsertCellPoint(points->InsertNextPoint(g.worldX(il, xl), g.worldY(il, xl), -time));
      // One value per point, in the order of insertion, so that the scalars line up with the
      // points and each point carries its grid column.
      columns->InsertNextValue(j);
    }
  }
  auto outline = vtkSmartPointer<vtkPolyData>::New();
  outline->SetPoints(points);
  outline->SetLines(cells);
  outline->GetPointData()->SetScalars(columns);
  return outline;
}

// The cube's samples as one image: its inline sections one after another.
vtkSmartPointer<vtkImageData> cubeImage(const DBaseSeismicCube& cube)
{
  int range[3];
  cube.inlineRange(range);
  // The range holds first, last and step. A step of 0 or less becomes 1, which keeps the division
  // below valid; 100 to 110 by 2 gives 6 sections.
  const int step = std::max(1, range[2]);
  const int count = (range[1] - range[0]) / step + 1;
  // The first section fixes the x and y size of the whole image, so without it there is nothing to
  // build. It is kept for k = 0 rather than fetched again.
  vtkSmartPointer<vtkImageData> first = cube.iline(range[0]);
  if (!first || count < 1)
    throw std::runtime_error("The cube has no samples.");
  int dims[3];
  first->GetDimensions(dims);
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(dims[0], dims[1], count);
  auto samples = vtkSmartPointer<vtkFloatArray>::New();
  // The cast comes before the multiplication so that the product is formed in vtkIdType: 2000 x
  // 2000 x 1000 samples would overflow a 32-bit int.
  samples->SetNumberOfTuples(vtkIdType(dims[0]) * dims[1] * count);
  const vtkIdType per = vtkIdType(dims[0]) * dims[1];
  for (int k = 0; k < count; ++k) {
    const vtkSmartPointer<vtkImageData> section = k ? cube.iline(range[0] + k * step) : first;
    vtkDataArray* values = section ? section->GetPointData()->GetScalars() : nullptr;
    // A missing section or one with too few values is filled with zeros, so the sections after it
    // keep their place. Section k starts at k * per, and the first component of each tuple is
    // taken.
    for (vtkIdType i = 0; i < per; ++i)
      samples->SetValue(k * per + i, values && i < values->GetNumberOfTuples() ? float(values->GetComponent(i, 0)) : 0.0f);
  }
  image->GetPointData()->SetScalars(samples);
  return image;
}

} // namespace

void attributeDialogPickCallback(vtkRenderWindow*, vtkRenderer*, vtkActor* actor, double*)
{
  // Stays empty unless a line or a cube is hit. As it is written to the field at the end in every
  // case, picking anything else clears the reference.
  QString text;
  try {
    auto* collection = actor ? KvPropCollection::SafeDownCast(find_actor_collection(actor, true)) : nullptr;
    if (collection) {
      // Stored before the type is tested, so it can hold an object that is neither line nor cube;
      // the exports test the type again for that reason.
      s_pick.picked = collection->ref();
      const DBaseRef<DBaseObject>& object = s_pick.picked;
      const bool cube = isCube(object) || isBrick(object);
      if (cube || isLine(object)) {
        // Builds the form referencedObject reads back: project, " : ", path and, for a cube, "->"
        // with the slice, as in "P : a/b->Inline120". The part after "->" is for the user; the
        // code takes the slice from orientation and sliceNumber.
        text = projectName(object.dbase()) + QStringLiteral(" : ") + object.path_as_string();
        if (cube) {
          const int orientation = collection->sliceType();
          text += QStringLiteral("->");
          if (orientation == KvPropCollection::InlineSlice)
            text += QStringLiteral("Inline");
          else if (orientation == KvPropCollection::CrosslineSlice)
            text += QStringLiteral("Crossline");
          else if (orientation == KvPropCollection::TimeSlice)
            text += QStringLiteral("Timeslice");
          text += QString::number(collection->sliceNumber());
          s_pick.orientation = orientation == KvPropCollection::InlineSlice     ? 1
                               : orientation == KvPropCollection::CrosslineSlice ? 2
                               : orientation == KvPropCollection::TimeSlice      ? 3
                                                                                 : 0;
          s_pick.sliceNumber = collection->sliceNumber();
        } else {
          s_pick.lineName = object.path_as_string().section(QLatin1Char('/'), 2, -1);
        }
        // Leaves the one tracking browser that fits the pick: 2D for a line, inline or crossline
        // for such a slice of a cube. A time slice disables all three.
        if (s_pick.browse2D)
          s_pick.browse2D->setEnabled(!cube);
        if (s_pick.browseInline)
          s_pick.browseInline->setEnabled(cube && s_pick.orientation == 1);
        if (s_pick.browseCrossline)
          s_pick.browseCrossline->setEnabled(cube && s_pick.orientation == 2);
        tcl_eval(QStringLiteral("pab off"));
        actor->PickableOn();
      }
    }
  } catch (const std::exception&) {
    // The exception ends here instead of passing into the picking code, and a half-built reference
    // is dropped so that it can't be resolved later.
    text.clear();
  }
  if (s_pick.reference)
    s_pick.reference->setText(text);
}

HuxAttributeDlg::HuxAttributeDlg(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), hooks(HuxDialogHooks::modal(this)), m_attribute(new QComboBox),
      m_value(new QComboBox), m_tracking2D(new QLineEdit), m_inlineTracking(new QLineEdit),
      m_crosslineTracking(new QLineEdit), m_nw(spinBox(1, 1000, 1, 1)), m_nh(spinBox(1, 1000, 1, 1)),
      m_windowWidth(spinBox(1, 999, 2, 21)), m_windowHeight(spinBox(1, 999, 2, 21)),
      m_differentiation(spinBox(1, 999, 1, 21)), m_skip(new QCheckBox(tr("Skip lines smaller than:"))),
      m_minimumSize(spinBox(1, 10000, 1, 10)), m_output(new QLineEdit)
{
  setWindowTitle(tr("HUX Attribute Generation"));
  m_attribute->setObjectName(QStringLiteral("attribute"));
  m_value->setObjectName(QStringLiteral("value"));
  m_tracking2D->setObjectName(QStringLiteral("tracking2D"));
  m_inlineTracking->setObjectName(QStringLiteral("inlineTracking"));
  m_crosslineTracking->setObjectName(QStringLiteral("crosslineTracking"));
  m_nw->setObjectName(QStringLiteral("nw"));
  m_nh->setObjectName(QStringLiteral("nh"));
  m_windowWidth->setObjectName(QStringLiteral("windowWidth"));
  m_windowHeight->setObjectName(QStringLiteral("windowHeight"));
  m_differentiation->setObjectName(QStringLiteral("differentiation"));
  m_skip->setObjectName(QStringLiteral("skip"));
  m_minimumSize->setObjectName(QStringLiteral("minimumSize"));
  m_output->setObjectName(QStringLiteral("output"));
  saveFileName = [this](const QString& filter) {
    // The dialog asks itself before replacing a file.
    return QFileDialog::getSaveFileName(this, tr("Save File"), QString(), filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
  };
  auto* reference = new QLineEdit;
  // Read-only, so its text comes from a pick or the host browser and has the form referencedObject
  // expects. The inline and crossline tracking fields are filled by browsing alone too, while the
  // 2D field can also be typed in.
  reference->setReadOnly(true);
  reference->setObjectName(QStringLiteral("reference"));
  s_pick.reference = reference;
  m_inlineTracking->setReadOnly(true);
  m_crosslineTracking->setReadOnly(true);

  auto* top = new QGridLayout;
  auto* seismicBrowse = browseButton(tr("Select seismic line or seismic cube"));
  auto* select = new QPushButton(QIcon(QStringLiteral(":/projectlocator")), tr("Select"));
  select->setToolTip(tr("Select seismic slice in graphics window"));
  auto* exportSeismicButton = new QPushButton(tr("Export"));
  auto* browse2D = browseButton();
  auto* exportLines = new QPushButton(tr("Export"));
  auto* browseInline = browseButton();
  auto* browseCrossline = browseButton();
  // Both wait for a cube slice pick, since it decides which of the two applies.
  browseInline->setEnabled(false);
  browseCrossline->setEnabled(false);
  s_pick.browse2D = browse2D;
  s_pick.browseInline = browseInline;
  s_pick.browseCrossline = browseCrossline;
  top->addWidget(new QLabel(tr("Seismic Dataset:")), 0, 0);
  top->addWidget(reference, 0, 1);
  top->addWidget(seismicBrowse, 0, 2);
  top->addWidget(select, 0, 3);
  top->addWidget(exportSeismicButton, 0, 4);
  top->addWidget(new QLabel(tr("2Dline Tracking:")), 1, 0);
  top->addWidget(m_tracking2D, 1, 1);
  top->addWidget(browse2D, 1, 2);
  top->addWidget(exportLines, 1, 3);
  top->addWidget(new QLabel(tr("Inline Tracking:")), 2, 0);
  top->addWidget(m_inlineTracking, 2, 1);
  top->addWidget(browseInline, 2, 2);
  top->addWidget(new QLabel(tr("Crossline Tracking:")), 3, 0);
  top->addWidget(m_crosslineTracking, 3, 1);
  top->addWidget(browseCrossline, 3, 2);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Attribute (x):")), 0, 0);
  grid->addWidget(m_attribute, 0, 1);
  grid->addWidget(new QLabel(tr("Value:")), 1, 0);
  grid->addWidget(m_value, 1, 1);
  grid->addWidget(new QLabel(tr("Each cell in the attribute grid has a width and height that is nw and nh times the "
                                "width and height of a seismic \"cell\":")),
                  2, 0, 1, 3);
  grid->addWidget(new QLabel(tr("Cell width, nw, (x seismic trace distance):")), 3, 0);
  grid->addWidget(m_nw, 3, 1);
  grid->addWidget(new QLabel(tr("Cell height, nh, (x seismic sampling):")), 4, 0);
  grid->addWidget(m_nh, 4, 1);
  grid->addWidget(new QLabel(tr("The attribute value in the center of each cell is calculated over a window that "
                                "may extend outside the cell:")),
                  5, 0, 1, 3);
  grid->addWidget(new QLabel(tr("Window width (#shotlines):")), 6, 0);
  grid->addWidget(m_windowWidth, 6, 1);
  grid->addWidget(new QLabel(tr("Window height (#samples):")), 7, 0);
  grid->addWidget(m_windowHeight, 7, 1);
  grid->addWidget(new QLabel(tr("Differentiation width (#shotlines):")), 8, 0);
  grid->addWidget(m_differentiation, 8, 1);
  grid->addWidget(m_skip, 9, 0);
  grid->addWidget(m_minimumSize, 9, 1);
  grid->addWidget(new QLabel(tr("Output name:")), 10, 0);
  grid->addWidget(m_output, 10, 1);
  auto* suggest = new QPushButton(tr("Suggest"));
  grid->addWidget(suggest, 10, 2);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* generateButton = new QPushButton(tr("Generate"));
  auto* close = new QPushButton(tr("Close"));
  buttons->addWidget(generateButton);
  buttons->addWidget(close);
  // The widgets above were made without a parent. Joining their layouts to this one makes them
  // children of the dialog, which then deletes them.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  // Connected before the items are added: the first item added to an empty combo box becomes
  // current and emits the signal, which fills the value list for the initial attribute.
  connect(m_attribute, &QComboBox::currentTextChanged, this, &HuxAttributeDlg::currentAttributeChanged);
  m_attribute->addItems(attributeCalculators().keys());

  connect(seismicBrowse, &QPushButton::clicked, this, &HuxAttributeDlg::seismicBrowserClicked);
  connect(browse2D, &QPushButton::clicked, this, &HuxAttributeDlg::l2dTrackingBrowserClicked);
  connect(browseInline, &QPushButton::clicked, this, &HuxAttributeDlg::inlTrackingBrowserClicked);
  connect(browseCrossline, &QPushButton::clicked, this, &HuxAttributeDlg::crlTrackingBrowserClicked);
  connect(exportSeismicButton, &QPushButton::pressed, this, &HuxAttributeDlg::exportSeismic);
  connect(exportLines, &QPushButton::pressed, this, &HuxAttributeDlg::exportTrackLines);
  connect(suggest, &QPushButton::clicked, this, &HuxAttributeDlg::suggestName);
  connect(generateButton, &QPushButton::pressed, this, &HuxAttributeDlg::generate);
  // Closing hides the dialog without destroying it, so the fields and the pick are still there
  // when it is shown again.
  connect(close, &QPushButton::pressed, this, &QWidget::hide);

  // install_handler takes an action, so the button's click is passed on as the action's triggered
  // signal. The button owns the action, which therefore lives as long as the button.
  auto* action = new QAction(select);
  connect(select, &QPushButton::clicked, action, &QAction::triggered);
  auto handler = boost::make_shared<PickedActorHandler>(QIcon(QPixmap(PickIcon)), QCursor(Qt::CrossCursor),
                                                        &attributeDialogPickCallback, QStringList());
  install_handler(handler, QStringLiteral("Select seismic line"), action);
}

void HuxAttributeDlg::warn(const QString& text)
{
  HuxMessage message;
  message.kind = HuxMessage::Warning;
  message.title = ErrorTitle;
  message.text = text.isEmpty() ? QStringLiteral("Unknown exception") : text;
  hooks.message(message);
}

void HuxAttributeDlg::currentAttributeChanged(const QString& attribute)
{
  IHuxAttributeCalculator* calculator = attributeCalculator(attribute);
  // An unregistered name, or the empty text of a combo box without items, leaves the value list as
  // it is.
  if (!calculator)
    return;
  m_value->clear();
  // Lists those of the value kinds 0 to 5 that the calculator offers. With kinds 0 and 3
  // available, the second entry has list index 1, not 3, so generate passes the value's name and
  // not its index.
  for (int i = 0; i < 6; ++i)
    if (calculator->available(i))
      m_value->addItem(attributeValueName(i));
}

void HuxAttributeDlg::suggestName()
{
  // Line L1 with attribute A and value V gives "L1_A_V".
  m_output->setText(s_pick.lineName + QLatin1Char('_') + m_attribute->currentText() + QLatin1Char('_') +
                    m_value->currentText());
}

void HuxAttributeDlg::seismicBrowserClicked()
{
  huxGuarded(hooks, ErrorTitle, [this] {
    if (Projects::empty()) {
      hooks.message({HuxMessage::Information, QStringLiteral("HUX Data Generation"), tr("No projects loaded")});
      return;
    }
    const HuxHostChoice choice = hooks.browseHost(HuxDialogHooks::Seismics, tr("Select seismic dataset"));
    if (!choice.valid || choice.project.isEmpty())
      return;
    s_pick.picked = choice.ref;
    if (!isCube(choice.ref) && !isBrick(choice.ref)) {
      hooks.message({HuxMessage::Warning, QStringLiteral("HUX Data Generation"),
                     tr("You did not select a seismic dataset\n") + tr("Selection cancelled")});
      return;
    }
    if (s_pick.reference)
      s_pick.reference->setText(choice.project + QStringLiteral(" : ") + choice.ref.path_as_string());
  });
}

void HuxAttributeDlg::trackingBrowse(int datasetType, QLineEdit* field)
{
  huxGuarded(hooks, ErrorTitle, [&] {
    // Type 6, the 2D line tracking, starts from the picked object; the cube types 0 and 1 start
    // from the one named in the reference text.
    const DBaseRef<DBaseObject> object = datasetType == 6 ? s_pick.picked : referencedObject();
    if (object.null())
      return;
    QString name;
    // The field changes only when a dataset was chosen; cancelling keeps the earlier name.
    if (hooks.chooseDataset(object, datasetType, name))
      field->setText(name);
  });
}

void HuxAttributeDlg::l2dTrackingBrowserClicked() { trackingBrowse(6, m_tracking2D); }
void HuxAttributeDlg::inlTrackingBrowserClicked() { trackingBrowse(0, m_inlineTracking); }
void HuxAttributeDlg::crlTrackingBrowserClicked() { trackingBrowse(1, m_crosslineTracking); }

void HuxAttributeDlg::generate()
{
  setCursor(Qt::WaitCursor);
  // The calculation runs in the GUI thread and blocks it, so pending events are handled first to
  // let the wait cursor appear.
  QApplication::processEvents();
  huxGuarded(hooks, ErrorTitle, [this] {
    const DBaseRef<DBaseObject> object = referencedObject();
    // A return in here leaves the lambda, not generate, so the cursor is still restored at the
    // end.
    if (object.null())
      return;
    // The output names a host object by path: the attribute name rule keeps "/" out of it.
    const QString refused = huxAttributeNameFormRefusal(m_output->text());
    if (!refused.isEmpty()) {
      hooks.message({HuxMessage::Warning, windowTitle(), refused});
      return;
    }
    const HuxSeismicObject seismic(object);
    HuxAttributeGridRequest request;
    QString table, sliceId;
    DBaseRef<DBaseSeismicLine> line;
    if (isLine(object)) {
      line = DBaseRef<DBaseSeismicLine>(object);
      const vtkSmartPointer<vtkImageData> section = line->section();
      if (!section)
        throw std::runtime_error("The line has no samples.");
      request.mode = 2;
      // A line's traces are numbered from 0 along the section's second dimension: 500 traces give
      // 0 to 499.
      request.firstTrace = 0;
      request.lastTrace = section->GetDimensions()[1] - 1;
      request.firstTime = line->zMin();
      request.lastTime = line->zMax();
      // The line keeps its interval in a unit a thousand times smaller than the request's, so 4000
      // becomes 4. The divisor is a double so that no fraction is lost: 500 becomes 0.5, not 0.
      request.sampleInterval = line->sampleInterval() / 1000.0;
      table = m_tracking2D->text();
      sliceId = s_pick.lineName;
    } else {
      const HuxCubeGeometry& g = seismic.geometry;
      const bool inlineSlice = s_pick.orientation == 1;
      request.mode = inlineSlice ? 0 : 1;
      // Along an inline slice the traces are the crosslines, and the other way round, so the range
      // comes from the axis that is not fixed.
      const int* range = inlineSlice ? g.crosslineRange : g.inlineRange;
      request.firstTrace = range[0];
      request.lastTrace = range[1];
      request.traceStep = range[2];
      request.firstTime = g.timeRange[0];
      request.lastTime = g.timeRange[1];
      request.sampleInterval = g.timeRange[2];
      table = inlineSlice ? m_inlineTracking->text() : m_crosslineTracking->text();
      // The horizons of a cube slice are found by the slice number as text, where those of a line
      // are found by its name.
      sliceId = QString::number(s_pick.sliceNumber);
    }
    request.cellWidth = m_nw->value();
    request.cellHeight = m_nh->value();
    request.windowWidth = m_windowWidth->value();
    request.windowHeight = m_windowHeight->value();
    request.differentiationWidth = m_differentiation->value();
    // -1 stands for "skip nothing"; the spin box starts at 1 and can't produce it.
    request.minimumLineSize = m_skip->isChecked() ? m_minimumSize->value() : -1;
    request.attribute = m_attribute->currentText();
    request.value = m_value->currentText();
    // Derived from the finished request, so every field must be set before this call. The
    // calculation, the output's time axis and the outline all use this one result and so agree on
    // the grid.
    const HuxAttributeGridParameters p = HuxAttributeGridJob::parameters(request);

    // The block ends the scoped database before the calculation, which works on the loaded list
    // alone; another one is opened to store the result.
    QList<HuxHorizon> lines;
    {
      HuxScopedDatabase database(seismic);
      database.open(false);
      lines = database.loadSlice(table, sliceId).horizons();
    }
    const std::unique_ptr<GridData> grid = HuxAttributeGridJob::calculate(lines, request, p);

    // The output is created beside the source object, under the same parent. Without a parent the
    // run ends here and the grid is dropped.
    const DBaseRefIFace parent = object.parent();
    if (parent.null())
      return;
    // The result is a seismic line object whether the source is a line or a cube slice, with the
    // grid in its child "seismic" and the position in its child "outline".
    DBaseRef<DBaseSeismicLine> output =
        parent.create_child(DBaseSeismicLine::staticTypeName(), m_output->text(), QString(), true);
    output->setZmin(p.firstTime);
    // This is the row height in p, which is on the time axis; the request's cellHeight is nh, a
    // number of samples.
    output->setZstep(p.cellHeight);
    DBaseRef<ImageObject> data =
        output.create_child(ImageObject::staticTypeName(), QStringLiteral("seismic"), QString(), false);
    data->setVtkData(grid->getVtkImageData());
    vtkSmartPointer<vtkPolyData> outline;
    if (!line.null()) {
      // The line may have no outline of its own. The helper is then given null, and if it returns
      // null too, no outline child is created.
      const DBaseRef<DBaseVTKDataSet> lineOutline = line->outline();
      outline = HuxAttributeGridJob::lineGridOutline(
          lineOutline.null() ? nullptr : vtkPolyData::SafeDownCast(lineOutline->getVtkData()), p.columnCount);
    } else {
      outline = cubeSliceOutline(seismic, s_pick.orientation, s_pick.sliceNumber, p);
    }
    if (outline) {
      DBaseRef<PolyObject> stored =
          output.create_child(PolyObject::staticTypeName(), QStringLiteral("outline"), QString(), false);
      stored->setVtkData(outline);
    }
    // Comes last, so an exception in any earlier step leaves the HUX database as it was.
    HuxScopedDatabase database(seismic);
    database.open(false);
    HuxAttributeGridJob::store(database, m_attribute->currentText(), HuxAttributeGridJob::gridSlice(*grid, outline));
  });
  setCursor(Qt::ArrowCursor);
}

void HuxAttributeDlg::exportSeismic()
{
  huxGuarded(hooks, ErrorTitle, [this] {
    const DBaseRef<DBaseObject>& object = s_pick.picked;
    if (!isLine(object) && !isCube(object))
      throw std::runtime_error("HuxAttributeDlg::exportSeismic() only implemented for 2D line and Seismic Cube");
    const QString name = saveFileName(tr("Seismic (*.s)"));
    // An empty name means the file dialog was cancelled. The question about replacing is asked
    // here because saveFileName turns off the file dialog's own.
    if (name.isEmpty() || askBeforeReplacing(hooks, windowTitle(), name) != ExistingFile::Write)
      return;
    if (isLine(object)) {
      const vtkSmartPointer<vtkImageData> image = DBaseRef<DBaseSeismicLine>(object)->section();
      if (!image)
        throw std::runtime_error("The line has no samples.");
      int dims[3];
      image->GetDimensions(dims);
      // The section's second dimension goes first and its first one last, with 1 between: a
      // section of 1500 by 400 is passed as 400, 1, 1500. The cube below passes its dimensions in
      // image order.
      writeSeismicFile(image, dims[1], 1, dims[0], name);
    } else {
      const DBaseRef<DBaseSeismicCube> cube(object);
      // Copies the whole cube into memory as 4-byte floats before anything is written, so a large
      // cube needs room for all its samples at once.
      const vtkSmartPointer<vtkImageData> image = cubeImage(*cube.operator->());
      int dims[3];
      image->GetDimensions(dims);
      writeSeismicFile(image, dims[0], dims[1], dims[2], name);
    }
  });
}

void HuxAttributeDlg::exportTrackLines()
{
  huxGuarded(hooks, ErrorTitle, [this] {
    const DBaseRef<DBaseObject>& object = s_pick.picked;
    if (!isLine(object))
      throw std::runtime_error("HuxAttributeDlg::exportTrackLines() only implemented for 2D line");
    const QString name = saveFileName(tr("Tracklines (*.trl)"));
    if (name.isEmpty() || askBeforeReplacing(hooks, windowTitle(), name) != ExistingFile::Write)
      return;
    const DBaseRef<DBaseSeismicLine> line(object);
    QList<HuxHorizon> lines;
    {
      // The braces matter: with parentheses this line would declare a function named database
      // instead of creating an object.
      HuxScopedDatabase database{HuxSeismicObject(object)};
      database.open(false);
      // The same dataset field and line name that generate uses for a line, so the file holds the
      // horizons a grid would be calculated from.
      lines = database.loadSlice(m_tracking2D->text(), s_pick.lineName).horizons();
    }
    // Uses the line's start time and the same division by 1000 as generate.
    writeTracklineFile(lines, name, line->zMin(), line->sampleInterval() / 1000.0);
  });
}

} // namespace Kalvor
