/*
 * Lets the user pick a seismic object, then a dataset type, then a dataset, where each choice
 * resets the ones below it. Picking an object stores it and sets the text field, whose change
 * signal refills the type list to suit a line or a cube. A new type or object empties the dataset
 * name and announces that. The file dialogs and messages go through the hooks, so the widget
 * itself only keeps the chosen object, the type code and the texts.
 */
#include "HuxDataBrowser.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "DBaseTypeName.h"
#include "Projects.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Kalvor {

namespace {

bool isCube(const DBaseRef<DBaseObject>& ref)
{
  return ref.is_a(dbase_typename<DBaseSeismicCube>()) || ref.is_a(dbase_typename<DBaseSeismicBrickCube>());
}

bool isLine(const DBaseRef<DBaseObject>& ref) { return ref.is_a(dbase_typename<DBaseSeismicLine>()); }

} // namespace

HuxDataBrowser::HuxDataBrowser(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_seismicLabel(new QLabel(tr("Seismic Data:"))),
      m_typeLabel(new QLabel(tr("Tracking Type:"))), m_datasetLabel(new QLabel(tr("Tracking Data:"))),
      m_seismicEdit(new QLineEdit), m_datasetEdit(new QLineEdit), m_typeCombo(new QComboBox),
      m_seismicBrowse(new QPushButton(QIcon(QStringLiteral(":/folderopen")), QStringLiteral("Browse"))),
      m_datasetBrowse(new QPushButton(QIcon(QStringLiteral(":/folderopen")), QStringLiteral("Browse")))
{
  hooks = HuxDialogHooks::modal(this);
  // The widgets are created without a parent; adding them to the layout installed here makes this
  // widget their parent and owner.
  auto* grid = new QGridLayout(this);
  grid->addWidget(m_seismicLabel, 0, 0);
  grid->addWidget(m_seismicEdit, 0, 1);
  grid->addWidget(m_seismicBrowse, 0, 2);
  grid->addWidget(m_typeLabel, 1, 0);
  grid->addWidget(m_typeCombo, 1, 1);
  grid->addWidget(m_datasetLabel, 2, 0);
  grid->addWidget(m_datasetEdit, 2, 1);
  grid->addWidget(m_datasetBrowse, 2, 2);

  connect(m_seismicEdit, SIGNAL(textChanged(QString)), this, SLOT(seismicDatasetChanged(QString)));
  connect(m_seismicBrowse, SIGNAL(clicked()), this, SLOT(seismicDatasetBrowserClicked()));
  connect(m_typeCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(trackingTypeChanged(int)));
  connect(m_datasetBrowse, SIGNAL(clicked()), this, SLOT(trackingDatasetBrowserClicked()));
}

HuxDataBrowser::~HuxDataBrowser() = default;

void HuxDataBrowser::clearDataset()
{
  m_datasetEdit->clear();
  // The dataset field's own textChanged is not connected, so listeners learn of the empty name
  // through this signal.
  emit trackingDataChanged(m_datasetEdit->text());
}

void HuxDataBrowser::setTrackingType(int code)
{
  trackingType = code;
  // findData() gives -1 for a code the list does not hold, which leaves no entry selected.
  m_typeCombo->setCurrentIndex(m_typeCombo->findData(code));
  // Called here as well because trackingTypeChanged() does not run when the index stays the same
  // and returns early while the combo is hidden.
  clearDataset();
}

void HuxDataBrowser::setTrackingDataVisible(bool visible)
{
  m_datasetLabel->setVisible(visible);
  m_datasetEdit->setVisible(visible);
  m_datasetBrowse->setVisible(visible);
}

void HuxDataBrowser::setTrackingTypeVisible(bool visible)
{
  m_typeLabel->setVisible(visible);
  m_typeCombo->setVisible(visible);
}

QString HuxDataBrowser::trackingDataset() const { return m_datasetEdit->text(); }

bool HuxDataBrowser::acceptsObject(const DBaseRef<DBaseObject>& ref) const
{
  switch (objectKind) {
  case 0:
    return isCube(ref);
  case 1:
    return isLine(ref);
  case 2:
    return isCube(ref) || isLine(ref);
  default:
    return false;
  }
}

void HuxDataBrowser::seismicDatasetBrowserClicked()
{
  huxGuarded(hooks, QStringLiteral("HUX Data Generation"), [this] {
    if (Projects::empty()) {
      HuxMessage m;
      m.title = QStringLiteral("HUX Data Generation");
      m.text = QStringLiteral("No projects loaded");
      m.buttons = QStringList{QStringLiteral("Ok")};
      hooks.message(m);
      return;
    }
    const HuxHostChoice choice = hooks.browseHost(HuxDialogHooks::Seismics, QStringLiteral("Select seismic dataset"));
    if (!choice.valid || choice.project.isEmpty())
      return;
    if (!acceptsObject(choice.ref)) {
      HuxMessage m;
      m.kind = HuxMessage::Warning;
      m.title = QStringLiteral("Seismic Dataset Browser");
      m.text = QStringLiteral("You did not select a proper seismic dataset\n") + QStringLiteral("Selection cancelled");
      m.buttons = QStringList{QStringLiteral("Ok")};
      hooks.message(m);
      return;
    }
    // The object must be stored before the text is set: setText() runs seismicDatasetChanged() at
    // once, and that slot reads m_object to fill the type list. The signal comes last, so its
    // receivers find the list already refilled.
    m_object = choice.ref;
    m_seismicEdit->setText(choice.project + QStringLiteral(" : ") + choice.ref.path_as_string());
    emit seismicDataChanged(m_object);
  });
}

void HuxDataBrowser::seismicDatasetChanged(QString)
{
  if (m_object.null())
    return;
  m_typeCombo->clear();
  if (isLine(m_object)) {
    m_typeCombo->addItem(tr("2D LINE TRACKING"), 6);
  } else if (isCube(m_object)) {
    m_typeCombo->addItem(tr("INLINE TRACKING"), 0);
    m_typeCombo->addItem(tr("CROSSLINE TRACKING"), 1);
    m_typeCombo->addItem(tr("INLINE DIAGONAL TRACKING"), 2);
    m_typeCombo->addItem(tr("CROSSLINE DIAGONAL TRACKING"), 3);
    m_typeCombo->addItem(tr("SURFACE"), 5);
  }
  m_typeCombo->setCurrentIndex(m_typeCombo->findData(trackingType));
  clearDataset();
}

void HuxDataBrowser::trackingDatasetBrowserClicked()
{
  huxGuarded(hooks, QStringLiteral("HUX Data Generation"), [this] {
    if (m_object.null())
      return;
    QString name;
    if (!hooks.chooseDataset(m_object, trackingType, name))
      return;
    m_datasetEdit->setText(name);
    emit trackingDataChanged(m_datasetEdit->text());
  });
}

void HuxDataBrowser::trackingTypeChanged(int index)
{
  // Filling or clearing the combo also changes its index. While it is hidden, those changes must
  // not overwrite the type code the embedding dialog has set.
  if (!m_typeCombo->isVisible())
    return;
  // The code comes from the item's data, not its row: for a cube, SURFACE is row 4 but carries 5.
  // It is stored before the signal, which passes on the row, so receivers can read the new code
  // from trackingType.
  trackingType = m_typeCombo->currentIndex() < 0 ? 0 : m_typeCombo->currentData().toInt();
  emit trackingDataTypeChanged(index);
  clearDataset();
}

} // namespace Kalvor
