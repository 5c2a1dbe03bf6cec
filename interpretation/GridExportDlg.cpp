/*
 * Offers the columns that a set of grids can give and writes each grid to its own text file in a
 * chosen folder. The constructor builds the check boxes from the writer's column list, so the
 * shown order is also the order in the file. Export reads the widgets into a HuxAsciiGridWriter,
 * asks before an existing file is replaced and shows progress for each grid. The position columns
 * are shown translated, and their texts are turned back into the writer's names before writing.
 */
#include "GridExportDlg.h"

#include "HuxAsciiGridWriter.h"
#include "HuxExportFileName.h"
#include "HuxSeismicObject.h"
#include "Progress.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vtkStructuredPoints.h>

#include <algorithm>

namespace Kalvor {

namespace {

// An item of another type gives a null entry instead of being left out, so index i still means
// item i of the collection and names[i] of the dialog. A null collection gives an empty vector.
// The pointers are borrowed: the collection must outlive them.
std::vector<vtkStructuredPoints*> gridsOf(vtkCollection* collection)
{
  std::vector<vtkStructuredPoints*> grids;
  if (!collection)
    return grids;
  for (int i = 0; i < collection->GetNumberOfItems(); ++i)
    grids.push_back(vtkStructuredPoints::SafeDownCast(collection->GetItemAsObject(i)));
  return grids;
}

// The shown (translated) texts of the four position columns and the names the writer knows.
const char* const PositionColumns[] = {"INLINE", "CROSSLINE", "X", "Y"};

} // namespace

GridExportDlg::GridExportDlg(DBaseRef<DBaseObject> object, const QStringList& names,
                             vtkSmartPointer<vtkCollection> grids, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_object(std::move(object)), m_names(names), m_grids(std::move(grids)),
      m_hooks(HuxDialogHooks::modal(this))
{
  setWindowTitle(tr("Grid Export"));
  m_chooseDirectory = [](QWidget* owner) {
    return QFileDialog::getExistingDirectory(owner, tr("Grid Export"), QString(), QFileDialog::ShowDirsOnly);
  };
  // columnList puts its four position names first, which lets the loop below overwrite entries 0
  // to 3 with translated texts. gridExport depends on the same four places.
  m_columns = HuxAsciiGridWriter::columnList(gridsOf(m_grids));
  for (int i = 0; i < 4; ++i)
    m_columns[i] = tr(PositionColumns[i]);

  auto* layout = new QVBoxLayout(this);
  m_columnGroup = new QGroupBox(this);
  auto* columnLayout = new QVBoxLayout(m_columnGroup);
  for (const QString& column : m_columns) {
    auto* box = new QCheckBox(column, m_columnGroup);
    // The shown text is also the object name, by which checkedColumns finds the box again.
    box->setObjectName(column);
    box->setChecked(true);
    columnLayout->addWidget(box);
  }
  layout->addWidget(m_columnGroup);

  m_undefinedGroup = new QGroupBox(QStringLiteral("Export Undefined Value"), this);
  m_undefinedGroup->setCheckable(true);
  m_undefinedGroup->setChecked(false);
  auto* undefinedLayout = new QHBoxLayout(m_undefinedGroup);
  undefinedLayout->addWidget(new QLabel(tr("Undefined Value:"), m_undefinedGroup));
  m_undefinedEdit = new QLineEdit(QStringLiteral("1e38"), m_undefinedGroup);
  undefinedLayout->addWidget(m_undefinedEdit);
  layout->addWidget(m_undefinedGroup);

  m_omitHeader = new QGroupBox(tr("Omit Header"), this);
  m_omitHeader->setFlat(true);
  m_omitHeader->setCheckable(true);
  m_omitHeader->setChecked(false);
  layout->addWidget(m_omitHeader);

  auto* directoryRow = new QHBoxLayout;
  directoryRow->addWidget(new QLabel(tr("Ascii export directory:"), this));
  m_directory = new QLineEdit(this);
  m_directory->setObjectName(QStringLiteral("directory"));
  directoryRow->addWidget(m_directory);
  auto* browse = new QPushButton(QIcon(QStringLiteral(":/folderopen")), QStringLiteral("Browse"), this);
  directoryRow->addWidget(browse);
  layout->addLayout(directoryRow);

  auto* buttons = new QHBoxLayout;
  auto* exportButton = new QPushButton(tr("Export"), this);
  auto* close = new QPushButton(tr("Close"), this);
  buttons->addWidget(exportButton);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  connect(browse, &QPushButton::clicked, this, &GridExportDlg::outputDirectoryBrowserClicked);
  connect(exportButton, &QPushButton::clicked, this, &GridExportDlg::gridExport);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

QStringList GridExportDlg::checkedColumns() const
{
  // Goes through m_columns and not through the boxes, so the result keeps the column order. It
  // holds shown texts, which gridExport still has to map.
  QStringList checked;
  for (const QString& column : m_columns) {
    auto* box = m_columnGroup->findChild<QCheckBox*>(column);
    if (box && box->isChecked())
      checked.append(column);
  }
  return checked;
}

void GridExportDlg::outputDirectoryBrowserClicked()
{
  const QString folder = m_chooseDirectory ? m_chooseDirectory(this) : QString();
  if (!folder.isEmpty())
    m_directory->setText(folder);
}

void GridExportDlg::gridExport()
{
  // This return comes before accept, so the dialog stays open for a folder to be entered.
  if (m_directory->text().isEmpty()) {
    HuxMessage message;
    message.title = QStringLiteral("kalvor");
    message.text = tr("Output directory cannot be empty");
    m_hooks.message(message);
    return;
  }
  huxGuarded(m_hooks, windowTitle(), [this] {
    const HuxSeismicObject object = m_object.isNull() ? HuxSeismicObject() : HuxSeismicObject(m_object);
    HuxAsciiGridWriter writer;
    // The writer knows the position columns by their own names.
    for (const QString& column : checkedColumns()) {
      const int position = m_columns.indexOf(column);
      // A translated text at index 2 goes to the writer as "X", while index 5 is an array name and
      // is passed on as shown.
      writer.columns.append(position < 4 ? QLatin1String(PositionColumns[position]) : column);
    }
    writer.omitHeader = m_omitHeader->isChecked();
    writer.exportUndefined = m_undefinedGroup->isChecked();
    // Passed on even when the group is unchecked: the writer also uses it for missing arrays and
    // for undefined values outside the active scalars.
    writer.undefinedText = m_undefinedEdit->text();
    const std::vector<vtkStructuredPoints*> grids = gridsOf(m_grids);
    for (std::size_t i = 0; i < grids.size(); ++i) {
      vtkStructuredPoints* grid = grids[i];
      // Without a name at this index the grid is called by its number: with two names the third
      // grid becomes "2".
      const QString name = int(i) < m_names.size() ? m_names[int(i)] : QString::number(i);
      const ExistingFile existing = askBeforeReplacing(m_hooks, windowTitle(), exportFilePath(m_directory->text(), name));
      // Cancel ends the loop, and files written for earlier grids stay; Skip leaves out this grid
      // alone.
      if (existing == ExistingFile::Cancel)
        break;
      if (existing == ExistingFile::Skip)
        continue;
      const int nodes = grid ? int(grid->GetNumberOfPoints()) : 0;
      Progress progress(tr("Sending Data to Workspace..."), 0, nodes);
      // The window is redrawn about a hundred times per grid, not once per node.
      const int stride = std::max(1, nodes / 100);
      // With 50,000 nodes the stride is 500; with 40 nodes 40 / 100 is 0 and max raises it to 1,
      // since value % 0 is undefined. The test for value == nodes lets the last call through when
      // the count is no multiple of the stride.
      writer.write(grid, object, exportFilePath(m_directory->text(), name), [&](int value) {
        if (value % stride == 0 || value == nodes)
          progress.setValue(value);
      });
    }
  });
  accept();
}

} // namespace Kalvor
