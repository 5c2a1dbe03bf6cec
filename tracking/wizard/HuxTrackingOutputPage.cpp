/*
 * Builds the wizard page that names the tracking datasets a run writes, and checks those names
 * before the run. Name fields and browse buttons are indexed by Dataset, with the 2D line at 0 and
 * the cube directions at 1 to 4, while the switches are indexed one lower. A switch enables or
 * disables its name field, and pageIsFinished takes the enabled fields as the outputs to check.
 * The seismic reference has to be set before browsing can open an explorer or the clash check can
 * look into a database.
 */
#include "HuxTrackingOutputPage.h"

#include "HuxTrackingJob.h"
#include "HuxTrackingNames.h"

#include "ColorPaletteWidget.h"
#include "HuxAttributeNames.h"
#include "HuxDatabaseExplorer.h"
#include "HuxDatasetType.h"
#include "HuxScopedDatabase.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <exception>

namespace Kalvor {

namespace {

// Entry i labels dataset i + 1, the same shift the switches use, so the order must follow the
// Dataset enum: entry 2 belongs to InlineDiagonal, which is 3.
const char* const DirectionLabels[4] = {"Inline Tracking Dataset:", "Crossline Tracking Dataset:",
                                        "Inline Diagonal Tracking Dataset:", "Crossline Diagonal Tracking Dataset:"};

} // namespace

HuxTrackingOutputPage::HuxTrackingOutputPage(QWidget* parent, Qt::WindowFlags flags) : JobWizardOutputPage(parent, flags)
{
  for (int i = 0; i < 5; ++i) {
    m_browse[i] = new QPushButton(QIcon(QStringLiteral(":/folderopen")), QStringLiteral("Browse"), this);
    m_names[i] = new QLineEdit(this);
  }
  for (int i = 0; i < 4; ++i) {
    m_switches[i] = new QCheckBox(this);
    // Checked before the connection is made, so no slot runs here; the name field starts out
    // enabled too, and the two agree from the beginning.
    m_switches[i]->setChecked(true);
    connect(m_switches[i], &QCheckBox::toggled, m_names[i + 1], &QLineEdit::setEnabled);
  }
  m_cubeGroup = new QGroupBox(tr("3D Seismic Cube"), this);
  m_lineGroup = new QGroupBox(tr("2D Seismic Line"), this);
  m_userOptions = new QGroupBox(tr("User Options"), this);
  m_color = new ColorPaletteWidget(m_userOptions);
  m_color->set_color(QColor(255, 255, 0, 255));
  m_thickness = new QSpinBox(m_userOptions);
  m_thickness->setRange(1, 10);
  m_thickness->setValue(2);
  m_refusal = new QLabel(this);
  m_refusal->setWordWrap(true);
  m_refusal->setStyleSheet(QStringLiteral("color: #b00000"));
  buildLayout();

  connect(m_browse[Line2D], &QPushButton::clicked, this, &HuxTrackingOutputPage::seismicLineTrackingDatasetBrowseClicked);
  connect(m_browse[Inline], &QPushButton::clicked, this, &HuxTrackingOutputPage::inlineTrackingDatasetBrowseClicked);
  connect(m_browse[Crossline], &QPushButton::clicked, this, &HuxTrackingOutputPage::crosslineTrackingDatasetBrowseClicked);
  connect(m_browse[InlineDiagonal], &QPushButton::clicked, this,
          &HuxTrackingOutputPage::inlineDiagonalTrackingDatasetBrowseClicked);
  connect(m_browse[CrosslineDiagonal], &QPushButton::clicked, this,
          &HuxTrackingOutputPage::crosslineDiagonalTrackingDatasetBrowseClicked);
}

HuxTrackingOutputPage::~HuxTrackingOutputPage() = default;

// Adding the fields and buttons to a group's layout also makes the group box their parent in place
// of the page. Disabling a group therefore disables its name fields, and pageIsFinished then
// leaves them out.
void HuxTrackingOutputPage::buildLayout()
{
  auto* lineRow = new QHBoxLayout(m_lineGroup);
  lineRow->addWidget(new QLabel(tr("Tracking Dataset:"), m_lineGroup));
  lineRow->addWidget(m_names[Line2D]);
  lineRow->addWidget(m_browse[Line2D]);

  auto* cubeGrid = new QGridLayout(m_cubeGroup);
  for (int i = 0; i < 4; ++i) {
    cubeGrid->addWidget(m_switches[i], i, 0);
    cubeGrid->addWidget(new QLabel(QString::fromLatin1(DirectionLabels[i]), m_cubeGroup), i, 1);
    cubeGrid->addWidget(m_names[i + 1], i, 2);
    cubeGrid->addWidget(m_browse[i + 1], i, 3);
  }

  auto* options = new QGridLayout(m_userOptions);
  options->addWidget(new QLabel(tr("Tracking Display Color:"), m_userOptions), 0, 0);
  options->addWidget(m_color, 0, 1);
  options->addWidget(new QLabel(tr("Tracking Display Thickness:"), m_userOptions), 1, 0);
  options->addWidget(m_thickness, 1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_lineGroup);
  layout->addWidget(m_cubeGroup);
  layout->addWidget(m_userOptions);
  layout->addWidget(m_refusal);
  layout->addStretch(1);
}

bool HuxTrackingOutputPage::pageIsFinished() const
{
  QString refused;
  QList<QPair<int, QString>> outputs;
  for (int d = Line2D; d <= CrosslineDiagonal; ++d)
    if (m_names[d]->isEnabled()) {
      // Keeps the first refusal in Dataset order, while the loop goes on gathering the outputs for
      // the clash check.
      if (refused.isEmpty())
        refused = huxDatasetNameRefusal(m_names[d]->text());
      outputs.append({wantedType(Dataset(d)), m_names[d]->text()});
    }
  // The clashes the job would refuse on its running page, before Run. A page
  // looks without making a file: with none yet, no name clashes.
  const HuxSeismicObject seismic(m_seismic);
  if (refused.isEmpty() && !outputs.isEmpty() && !seismic.isNull() &&
      QFileInfo::exists(HuxDatabase::fileName(seismic))) {
    // An exception in here leaves the refusal empty, so the page counts as finished.
    try {
      HuxScopedDatabase db(seismic);
      db.open(false);
      refused = huxTrackingOutputClash(db, outputs);
    } catch (const std::exception&) {
      // The run reports what keeps it from the file.
    }
  }
  // Set on each call, so that an empty text clears an earlier refusal once the names pass.
  m_refusal->setText(refused);
  return refused.isEmpty();
}

// Serves both the explorer in browse and the clash check in pageIsFinished, so the kind offered
// for a field is also the kind checked for it.
int HuxTrackingOutputPage::wantedType(Dataset dataset)
{
  switch (dataset) {
  case Line2D: return Tracking2D;
  case Inline: return InlineTracking;
  case Crossline: return CrosslineTracking;
  case InlineDiagonal: return InlineDiagonalTracking;
  case CrosslineDiagonal: return CrosslineDiagonalTracking;
  }
  return NoDataset;
}

void HuxTrackingOutputPage::seismicLineTrackingDatasetBrowseClicked() { browse(Line2D); }
void HuxTrackingOutputPage::inlineTrackingDatasetBrowseClicked() { browse(Inline); }
void HuxTrackingOutputPage::crosslineTrackingDatasetBrowseClicked() { browse(Crossline); }
void HuxTrackingOutputPage::inlineDiagonalTrackingDatasetBrowseClicked() { browse(InlineDiagonal); }
void HuxTrackingOutputPage::crosslineDiagonalTrackingDatasetBrowseClicked() { browse(CrosslineDiagonal); }

// Does nothing without a seismic object. The object and the wanted type are set before populate,
// and when that throws, a message box appears instead of the explorer. Cancelling, or accepting
// with no dataset chosen, leaves the field's text as it was.
void HuxTrackingOutputPage::browse(Dataset dataset)
{
  if (m_seismic.null())
    return;
  HuxDatabaseExplorer explorer;
  explorer.object = m_seismic;
  explorer.wantedType = wantedType(dataset);
  try {
    explorer.populate();
  } catch (const std::exception& e) {
    QMessageBox::warning(this, QStringLiteral("HUX Seismic Tracking Generation"), QString::fromLocal8Bit(e.what()));
    return;
  }
  if (explorer.exec() == QDialog::Accepted && !explorer.datasetName.isEmpty())
    m_names[dataset]->setText(explorer.datasetName);
}

// Changes the texts alone. A direction that is switched off receives its name too, and has it
// ready when it is switched on again.
void HuxTrackingOutputPage::setNames(const HuxTrackingOutputNames& names)
{
  m_names[Inline]->setText(names.inlineName);
  m_names[Crossline]->setText(names.crosslineName);
  m_names[InlineDiagonal]->setText(names.inlineDiagonalName);
  m_names[CrosslineDiagonal]->setText(names.crosslineDiagonalName);
  m_names[Line2D]->setText(names.line2DName);
}

} // namespace Kalvor
