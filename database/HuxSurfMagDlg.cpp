/*
 * Lets the user pick a seismic object and then inspect, annotate, send or remove the datasets
 * stored for it, or shrink or delete its database. The slots share the chosen object in m_object:
 * browsing sets it, projectChanged lists its datasets, and selecting one in the tree fills the
 * description and attribute controls through showDataset. Slots that act on a dataset read the
 * tree's selection afresh and give up quietly without an object or a selection. Each operation
 * builds a short-lived HuxDataManagement for the object, while questions and messages pass through
 * hooks.
 */
#include "HuxSurfMagDlg.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "DBaseTypeName.h"
#include "HuxDataManagement.h"
#include "Progress.h"
#include "Projects.h"
#include "StaticWrapper.h"
#include "TclBridge.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace Kalvor {

namespace {

const QString Title = QStringLiteral("HUX Data Management");

// Decides what the browser may put into m_object: a cube, a brick cube or a line. The later slots
// rely on this and do not test the type again.
bool isSeismic(const DBaseRef<DBaseObject>& ref)
{
  return ref.is_a(dbase_typename<DBaseSeismicCube>()) || ref.is_a(dbase_typename<DBaseSeismicBrickCube>()) ||
         ref.is_a(dbase_typename<DBaseSeismicLine>());
}

} // namespace

HuxSurfMagDlg::HuxSurfMagDlg(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_seismicEdit(new QLineEdit), m_description(new QTextEdit),
      m_browse(new QPushButton(QIcon(QStringLiteral(":/folderopen")), QStringLiteral("Browse"))),
      m_datasets(new QStandardItemModel(this)), m_tree(new QTreeView), m_attributeGroup(new QGroupBox),
      m_attributes(new QComboBox), m_buttonRow(new QWidget)
{
  hooks = HuxDialogHooks::modal(this);
  setWindowTitle(Title);
  m_description->setReadOnly(true);
  QFont italic = m_description->font();
  italic.setItalic(true);
  m_description->setFont(italic);
  m_datasets->setHorizontalHeaderLabels({tr("Dataset")});
  // The view gets its selection model from setModel, so this must come before the connection to
  // currentChanged below. Setting another model later would replace the selection model and lose
  // that connection.
  m_tree->setModel(m_datasets);
  m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
  m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);

  auto* attributeLayout = new QHBoxLayout(m_attributeGroup);
  attributeLayout->addWidget(new QLabel(tr("Attributes:")));
  attributeLayout->addWidget(m_attributes);
  m_attributeGroup->hide();

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(tr("Seismic Dataset:")));
  top->addWidget(m_seismicEdit);
  top->addWidget(m_browse);
  auto* right = new QVBoxLayout;
  right->addWidget(m_description);
  right->addWidget(m_attributeGroup);
  auto* middle = new QHBoxLayout;
  middle->addWidget(m_tree);
  middle->addLayout(right);
  // Installs the layout that addButton and the Close button reach through m_buttonRow->layout(),
  // so it has to exist before the first button is added.
  new QHBoxLayout(m_buttonRow);

  // The three buttons kept in members start hidden, because whether they apply depends on the
  // selected dataset; showDataset and hideDatasetControls switch them. The others stay visible and
  // their slots check for themselves whether there is anything to work on.
  m_send = addButton("Send Data into Workspace", false, &HuxSurfMagDlg::sendDataToWorkspace);
  addButton("Add Extra Information", true, &HuxSurfMagDlg::updateDatasetDescription);
  addButton("Remove Selected Dataset", true, &HuxSurfMagDlg::removeSelectedDataset);
  m_removeAttribute = addButton("Remove Current Attribute", false, &HuxSurfMagDlg::removeSelectedAttribute);
  m_renameAttribute = addButton("Rename Current Attribute", false, &HuxSurfMagDlg::renameSelectedAttribute);
  addButton("Shrink Current Database", true, &HuxSurfMagDlg::shrinkDatabase);
  addButton("Delete Current Database", true, &HuxSurfMagDlg::deleteDatabase);
  auto* close = new QPushButton(tr("Close"));
  m_buttonRow->layout()->addWidget(close);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(middle);
  layout->addWidget(m_buttonRow);

  connect(m_seismicEdit, SIGNAL(textChanged(const QString&)), this, SLOT(projectChanged(QString)));
  connect(m_browse, SIGNAL(clicked()), this, SLOT(projectBrowserClicked()));
  connect(m_tree->selectionModel(), SIGNAL(currentChanged(const QModelIndex&, const QModelIndex&)), this,
          SLOT(selectedDatasetChanged(QModelIndex, QModelIndex)));
}

HuxSurfMagDlg::~HuxSurfMagDlg() = default;

// The button joins the row before setVisible, since showing a widget without a parent would open
// it as a window of its own. The buttons appear from left to right in the order of the calls.
QPushButton* HuxSurfMagDlg::addButton(const char* text, bool visible, void (HuxSurfMagDlg::*slot)())
{
  auto* button = new QPushButton(tr(text));
  m_buttonRow->layout()->addWidget(button);
  button->setVisible(visible);
  connect(button, &QPushButton::clicked, this, slot);
  return button;
}

int HuxSurfMagDlg::inform(const QString& title, const QString& text, HuxMessage::Kind kind)
{
  HuxMessage m;
  m.kind = kind;
  m.title = title;
  m.text = text;
  return hooks.message(m);
}

// Button 0 is the action and also the default, button 1 is Cancel. The callers go ahead on an
// answer of 0 and treat any other as a refusal.
int HuxSurfMagDlg::confirm(const QString& title, const QString& text, const QString& action)
{
  HuxMessage m;
  m.kind = HuxMessage::Warning;
  m.title = title;
  m.text = text;
  m.buttons = QStringList{action, QStringLiteral("Cancel")};
  m.defaultButton = 0;
  return hooks.message(m);
}

// The slots pass their whole body as a lambda, so an exception reaches huxGuarded before it could
// leave the slot and enter Qt's event loop. A return inside such a body ends just the lambda.
void HuxSurfMagDlg::guarded(const std::function<void()>& work) { huxGuarded(hooks, Title, work); }

// The tree has one column, so one selected row gives exactly one index. An empty string stands for
// no selection, and the callers test for it.
QString HuxSurfMagDlg::selectedDataset() const
{
  const QModelIndexList selected = m_tree->selectionModel()->selectedIndexes();
  return selected.size() == 1 ? selected.first().data().toString() : QString();
}

void HuxSurfMagDlg::projectBrowserClicked()
{
  guarded([this] {
    if (Projects::empty()) {
      inform(Title, QStringLiteral("No projects loaded"));
      return;
    }
    const HuxHostChoice choice = hooks.browseHost(HuxDialogHooks::Seismics, QStringLiteral("Select seismic dataset"));
    if (!choice.valid || choice.project.isEmpty())
      return;
    if (!isSeismic(choice.ref)) {
      inform(Title, QStringLiteral("You did not select a seismic dataset.\n") + QStringLiteral("Selection cancelled"),
             HuxMessage::Warning);
      return;
    }
    // Set before the text changes, because setText emits textChanged and projectChanged then reads
    // m_object.
    m_object = choice.ref;
    m_seismicEdit->setText(choice.project + QStringLiteral(" : ") + choice.ref.path_as_string());
    // QLineEdit emits textChanged only when the text differs. The direct call reloads the list
    // even when the same object is picked again.
    projectChanged(m_seismicEdit->text());
  });
}

// The text is not parsed: m_object decides what is listed, and without an object the slot does
// nothing.
void HuxSurfMagDlg::projectChanged(QString)
{
  guarded([this] {
    if (m_object.null())
      return;
    // The names are fetched before the model is touched, so a failure here leaves the old list in
    // place.
    const QStringList names = HuxDataManagement(m_object).datasetNames();
    m_datasets->clear();
    // Clearing a QStandardItemModel removes its header labels too, so they are set again.
    m_datasets->setHorizontalHeaderLabels({tr("Dataset")});
    for (const QString& name : names)
      m_datasets->appendRow(new QStandardItem(name));
    // The model's reset drops the current row without emitting currentChanged, so
    // selectedDatasetChanged does not run and the controls must be hidden here.
    hideDatasetControls();
  });
}

void HuxSurfMagDlg::hideDatasetControls()
{
  m_attributes->clear();
  m_send->hide();
  m_removeAttribute->hide();
  m_renameAttribute->hide();
  m_attributeGroup->hide();
}

// Hiding first means that an early return, or an exception from describe, leaves no attribute or
// button of the previous dataset on show. The description then decides which controls come back.
void HuxSurfMagDlg::showDataset(const QString& dataset)
{
  hideDatasetControls();
  if (m_object.null() || dataset.isEmpty())
    return;
  const HuxDatasetDescription d = HuxDataManagement(m_object).describe(dataset);
  m_description->setPlainText(d.text);
  m_attributes->addItems(d.attributes);
  m_removeAttribute->setVisible(d.attributeControls);
  m_renameAttribute->setVisible(d.attributeControls);
  m_attributeGroup->setVisible(d.attributeControls);
  m_send->setVisible(d.canSend);
}

// An invalid index, as when the last row goes, yields an empty name, and showDataset then just
// hides the controls.
void HuxSurfMagDlg::selectedDatasetChanged(QModelIndex current, QModelIndex)
{
  guarded([this, current] { showDataset(current.data().toString()); });
}

void HuxSurfMagDlg::removeSelectedDataset()
{
  guarded([this] {
    const QString dataset = selectedDataset();
    if (m_object.null() || dataset.isEmpty())
      return;
    if (confirm(QStringLiteral("Deletion"),
                QStringLiteral("This operation will delete selected dataset from database.\n") +
                    QStringLiteral("Do you want to proceed?"),
                QStringLiteral("Delete")) != 0)
      return;
    // The database comes first: if the removal throws, the row stays and still matches what is
    // stored. Removing the current row makes the selection model pick another, which brings
    // showDataset into play again.
    HuxDataManagement(m_object).removeDataset(dataset);
    const QList<QStandardItem*> rows = m_datasets->findItems(dataset, Qt::MatchExactly);
    if (!rows.isEmpty())
      m_datasets->removeRow(rows.first()->row());
  });
}

void HuxSurfMagDlg::updateDatasetDescription()
{
  guarded([this] {
    const QString dataset = selectedDataset();
    if (m_object.null() || dataset.isEmpty())
      return;
    QString note;
    if (!hooks.askText(QStringLiteral("Add New Description"), QStringLiteral("Please enter content"), note) ||
        note.isEmpty())
      return;
    // The note is stored before it is shown, so a failed write adds nothing to the view. Appending
    // it avoids reading the whole description again.
    HuxDataManagement(m_object).annotate(dataset, note);
    m_description->append(note);
  });
}

void HuxSurfMagDlg::removeSelectedAttribute()
{
  guarded([this] {
    const QString dataset = selectedDataset();
    const QString attribute = m_attributes->currentText();
    if (m_object.null() || dataset.isEmpty() || attribute.isEmpty())
      return;
    HuxDataManagement(m_object).removeAttribute(dataset, attribute);
    // Reads the dataset again so that the combo box matches the database; refilling it also moves
    // the choice back to the first attribute.
    showDataset(dataset);
  });
}

void HuxSurfMagDlg::renameSelectedAttribute()
{
  guarded([this] {
    const QString dataset = selectedDataset();
    const QString attribute = m_attributes->currentText();
    if (m_object.null() || dataset.isEmpty() || attribute.isEmpty())
      return;
    QString name;
    if (!hooks.askText(QStringLiteral("New Attribute Name"), QStringLiteral("Please enter new name:"), name) ||
        name.isEmpty())
      return;
    HuxDataManagement(m_object).renameAttribute(dataset, attribute, name);
    // The combo box still holds the old name, so the dataset is read again as after a removal.
    showDataset(dataset);
  });
}

void HuxSurfMagDlg::shrinkDatabase()
{
  // Works on the whole database, so it needs an object but no selected dataset.
  guarded([this] {
    if (m_object.null())
      return;
    const QString text = QStringLiteral("This operation will free all the unused space in the database.\n") +
                         QStringLiteral("It will take some time. Normally 0.5 second per megabyte data!\n") +
                         QStringLiteral("It is strongly recommended that this job should be done during the night "
                                        "time!\n") +
                         QStringLiteral("Do you want to proceed?");
    if (confirm(QStringLiteral("Shrink"), text, QStringLiteral("Shrink")) != 0)
      return;
    HuxDataManagement(m_object).shrink();
  });
}

void HuxSurfMagDlg::deleteDatabase()
{
  guarded([this] {
    if (confirm(QStringLiteral("Delete current database"),
                QStringLiteral("This operation will remove database from your disk.\n"),
                QStringLiteral("Delete")) != 0)
      return;
    QString reason;
    // Without an object the test stops before deleteFile, so reason stays empty and the message
    // leaves it out.
    if (m_object.null() || !HuxDataManagement(m_object).deleteFile(&reason)) {
      const QString text = QStringLiteral("Current database cannot be deleted");
      inform(Title, m_object.null() ? text : text + QLatin1Char('\n') + reason);
    }
  });
}

void HuxSurfMagDlg::sendDataToWorkspace()
{
  guarded([this] {
    const QString dataset = selectedDataset();
    if (m_object.null() || dataset.isEmpty())
      return;
    const HuxDataManagement management(m_object);
    const HuxDataManagement::SliceRange range = management.sliceRange(dataset);
    Progress progress(QStringLiteral("Sending Data to Workspace..."), range.start, range.end);
    progress.setValue(range.start);
    // The callback runs while the slices are gathered: it moves the bar within the dataset's own
    // range and returns false once the user has cancelled.
    vtkSmartPointer<vtkPolyData> all = management.collectSlices(dataset, [&progress](int position) {
      progress.setValue(position);
      return !progress.wasCanceled();
    });
    if (!all)
      return;
    // The Tcl command receives just the dataset's name, so the collected data is put in the shared
    // static slot before the command runs.
    StaticWrapper<vtkDataSet>::activeKvObject = all;
    TclList(tcl_interp(), QStringLiteral("mhi")).app(dataset).eval(false);
  });
}

} // namespace Kalvor
