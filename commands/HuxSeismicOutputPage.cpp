/*
 * Collects where the results of a HUX run go and how they are painted. The constructor builds all
 * the widgets with their start values, and the accessors in the header hand out those widgets, so
 * a caller reads the current choices straight from them. The target folder can come from a browse
 * dialog or from a project chooser button; both ways accept only a seismic folder and end in the
 * same line edit.
 */
#include "HuxSeismicOutputPage.h"

#include "HuxSeismicBrowse.h"

#include "DBase.h"
#include "EmptyDBaseCategorySeismicData.h"
#include "GenericDBaseCategoryGroup.h"
#include "ProjectInputConnector.h"
#include "Projects.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Kalvor {

namespace {

using SeismicFolder = GenericDBaseCategoryGroup<EmptyDBaseCategorySeismicData>;
const QString Title = QStringLiteral("HUX Data Generation");

QString refusedText() { return QStringLiteral("You did not select a seismic dataset\n") + QStringLiteral("Selection cancelled"); }
bool isSeismicFolder(const DBaseRefIFace& r) { return r.is_a(SeismicFolder::staticTypeName()); }

// Shared by both number fields, which thus take whole numbers from 1 to 100 and can't yield zero.
// The parent owns the returned box.
QSpinBox* spinBox(int value, const QString& tip, QWidget* parent)
{
  auto* box = new QSpinBox(parent);
  // The range has to come before the value: QSpinBox clamps to its current range, by default 0 to
  // 99, so a start value of 100 would be cut to 99.
  box->setRange(1, 100);
  box->setSingleStep(1);
  box->setValue(value);
  box->setToolTip(tip);
  return box;
}

} // namespace

HuxSeismicOutputPage::HuxSeismicOutputPage(QWidget* parent, Qt::WindowFlags flags)
    : JobWizardOutputPage(parent, flags), hooks(HuxDialogHooks::modal(this))
{
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("Seismic Data Folder:"), this));
  m_folder = new QLineEdit(this);
  auto* browse = new QPushButton(QIcon(QStringLiteral(":/folderopen")), tr("Browse"), this);
  browse->setToolTip(tr("Select a seismic data folder where result will be stored."));
  auto* chooser = new QPushButton(this);
  row->addWidget(m_folder);
  row->addWidget(browse);
  row->addWidget(chooser);
  layout->addLayout(row);

  auto* parameters = new QGroupBox(tr("Output Parameters"), this);
  auto* pl = new QVBoxLayout(parameters);
  auto* spins = new QHBoxLayout;
  spins->addWidget(new QLabel(tr("Z multiplication:"), parameters));
  // The page starts at 4, while HuxSeismicGenSettings::zMultiplication defaults to 1, so a run set
  // up without the page doesn't get the same value.
  m_zMultiplication =
      spinBox(4,
              tr("Z multiplication is equivalent to increased resolution in the Z direction (time).\n") +
                  tr("In other words: a value of 4 will reduce sample interval by a fourth."),
              parameters);
  spins->addWidget(m_zMultiplication);
  spins->addWidget(new QLabel(tr("Reflector width:"), parameters));
  m_reflectorWidth =
      spinBox(5, tr("Reflector width is the number of sample intervals that make up a HUX horizon."), parameters);
  spins->addWidget(m_reflectorWidth);
  pl->addLayout(spins);
  // Starts unchecked, as a QCheckBox does, which agrees with the default of generateAmplitudes.
  m_amplitudes = new QCheckBox(tr("Amplitudes"), parameters);
  m_amplitudes->setToolTip(tr("Generate 8-bit amplitudes in HUX seismic.\n") +
                           tr("If unchecked: troughs at amplitude -100; positive troughs at amplitude -126;\n") +
                           tr("              peaks at amplitude 100; negative peaks at amplitude 126; everything "
                              "else at amplitude 0."));
  pl->addWidget(m_amplitudes);
  pl->addStretch();
  layout->addWidget(parameters);

  auto* actions = new QGroupBox(tr("Action for existing HUX cubes"), this);
  auto* al = new QHBoxLayout(actions);
  // The group only maps buttons to ids and keeps them exclusive; the buttons themselves belong to
  // the group box.
  m_action = new QButtonGroup(this);
  // The order of the rows is tied to HuxExistingCubeAction: row 0 is HuxOverwrite, row 1 HuxResume
  // and row 2 HuxSkip. Moving a row without changing the enum would make a button report another
  // action than its label says.
  const struct {
    const char* text;
    const char* tip;
  } buttons[] = {{"Overwrite", "Overwrite if a cube with the same name exists in the same project."},
                 {"Resume", "Resume if an unfinished cube with the same name exists in the same project."},
                 {"Skip", "Skip process if a cube with the same name exists in the same project."}};
  for (int id = 0; id < 3; ++id) {
    auto* b = new QRadioButton(tr(buttons[id].text), actions);
    b->setToolTip(tr(buttons[id].tip));
    // True for id 0 alone, so exactly one action is chosen from the start.
    b->setChecked(id == HuxOverwrite);
    m_action->addButton(b, id);
    al->addWidget(b);
  }
  al->addStretch();
  layout->addWidget(actions);
  layout->addStretch();

  connect(browse, &QPushButton::clicked, this, &HuxSeismicOutputPage::seismicBrowserClicked);
  ProjectInputConnector* connector = connect_project_input_button(chooser, m_folder, {SeismicFolder::staticTypeName()});
  connect(connector, &ProjectInputConnector::valueChanged, this, &HuxSeismicOutputPage::seismicStorageInputChanged);
}

HuxSeismicOutputPage::~HuxSeismicOutputPage() = default;

bool HuxSeismicOutputPage::pageIsFinished() const
{
  // The texts of the spin boxes are tested because a user can empty one while editing, when
  // value() would still return a number.
  return !m_folder->text().isEmpty() && !m_zMultiplication->text().isEmpty() && !m_reflectorWidth->text().isEmpty();
}

void HuxSeismicOutputPage::seismicBrowserClicked()
{
  huxGuarded(hooks, Title, [this] {
    QString text;
    DBaseRef<DBaseObject> ref;
    // A false result leaves the folder chosen before in place.
    if (browseHostObject(hooks, Title, isSeismicFolder, refusedText(), text, ref))
      m_folder->setText(text);
  });
}

void HuxSeismicOutputPage::seismicStorageInputChanged(DBaseRef<DBaseObject> r)
{
  // The signal's object is checked again here, and a refusal returns before the field is touched.
  if (!isSeismicFolder(r)) {
    tellUser(hooks, HuxMessage::Warning, Title, refusedText());
    return;
  }
  m_folder->setText(r.dbase()->name() + QStringLiteral(" : ") + r.path_as_string());
}

} // namespace Kalvor
