/*
 * Collects the reference text of a seismic object and the names of its tracking datasets, each row
 * with its own Browse button. The seismic row goes through the host browser, while the tracking
 * rows share browseTracking, which resolves the current seismic text before it offers datasets.
 * All dialogs are reached through the public hooks member, so replacing its functions changes how
 * the page asks and reports.
 */
#include "HuxSurface3DDiaInputPage.h"

#include "HuxSurfaceReference.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "Projects.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Kalvor {

namespace {

// In row order: row 0 is the seismic object and row n holds tracking kind n - 1. The browseSlots
// table in the constructor must keep the same order.
const char* const Labels[] = {"Seismic Dataset:", "Inline Tracking:", "Crossline Tracking:",
                              "Inline Diagonal Tracking:", "Crossline Diagonal Tracking:"};

const QString Title = QStringLiteral("HUX Data Generation");

HuxMessage message(HuxMessage::Kind kind, const QString& text)
{
  HuxMessage m;
  m.kind = kind;
  m.title = Title;
  m.text = text;
  return m;
}

} // namespace

HuxSurface3DDiaInputPage::HuxSurface3DDiaInputPage(QWidget* parent, bool alignTop) : JobWizardInputPage(parent)
{
  hooks = HuxDialogHooks::modal(this);
  auto* grid = new QGridLayout;
  void (HuxSurface3DDiaInputPage::*const browseSlots[])() = {
      &HuxSurface3DDiaInputPage::seismicBrowserClicked, &HuxSurface3DDiaInputPage::inlTrackingBrowserClicked,
      &HuxSurface3DDiaInputPage::crlTrackingBrowserClicked, &HuxSurface3DDiaInputPage::inlDiaTrackingBrowserClicked,
      &HuxSurface3DDiaInputPage::crlDiaTrackingBrowserClicked};
  for (int row = 0; row < 5; ++row) {
    auto* field = new QLineEdit(this);
    // Tracking names are not typed but come from the dataset chooser; only the seismic row accepts
    // typing.
    field->setReadOnly(row > 0);
    (row == 0 ? m_seismic : m_tracking[row - 1]) = field;
    auto* browse = new QPushButton(QIcon(QStringLiteral(":/folderopen")), QStringLiteral("Browse"), this);
    connect(browse, &QPushButton::clicked, this, browseSlots[row]);
    grid->addWidget(new QLabel(tr(Labels[row]), this), row, 0);
    grid->addWidget(field, row, 1);
    grid->addWidget(browse, row, 2);
  }
  if (alignTop)
    grid->setAlignment(Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  // Tracking names belong to one seismic object, so a single typed character already drops them.
  // Setting the identical text again emits no change and keeps them.
  for (QLineEdit* field : m_tracking)
    connect(m_seismic, &QLineEdit::textChanged, field, &QLineEdit::clear);
}

HuxSurface3DDiaInputPage::~HuxSurface3DDiaInputPage() = default;

// Tests for filled fields only, not whether the reference resolves. Seismic, inline and inline
// diagonal together are enough; crossline and both diagonals without inline are not.
bool HuxSurface3DDiaInputPage::pageIsFinished() const
{
  return !m_seismic->text().isEmpty() && !m_tracking[0]->text().isEmpty() &&
         (!m_tracking[1]->text().isEmpty() || !m_tracking[2]->text().isEmpty() || !m_tracking[3]->text().isEmpty());
}

void HuxSurface3DDiaInputPage::seismicBrowserClicked()
{
  huxGuarded(hooks, Title, [this] {
    if (Projects::empty()) {
      hooks.message(message(HuxMessage::Information, QStringLiteral("No projects loaded")));
      return;
    }
    const HuxHostChoice choice = hooks.browseHost(HuxDialogHooks::Seismics, QStringLiteral("Select seismic dataset"));
    if (!choice.valid || choice.project.isEmpty())
      return;
    // Checked before the field is touched, so a wrong choice leaves the earlier seismic text and
    // its tracking names in place.
    if (choice.ref.is_a(DBaseSeismicCube::staticTypeName()) || choice.ref.is_a(DBaseSeismicBrickCube::staticTypeName())) {
      m_seismic->setText(choice.project + QStringLiteral(" : ") + choice.ref.path_as_string());
      return;
    }
    hooks.message(message(HuxMessage::Warning, QStringLiteral("You did not select a seismic dataset\n") +
                                                   QStringLiteral("Selection cancelled")));
  });
}

// The kind, 0 to 3, is both the index into m_tracking and the dataset type handed to the chooser.
// An empty or unresolvable seismic text ends the call without a message, and a declined choice
// keeps the old name.
void HuxSurface3DDiaInputPage::browseTracking(int kind)
{
  huxGuarded(hooks, Title, [this, kind] {
    if (m_seismic->text().isEmpty())
      return;
    const DBaseRef<DBaseObject> object = resolveSeismicReference(m_seismic->text());
    if (object.isNull())
      return;
    QString name;
    if (hooks.chooseDataset(object, kind, name))
      m_tracking[kind]->setText(name);
  });
}

void HuxSurface3DDiaInputPage::inlTrackingBrowserClicked() { browseTracking(0); }
void HuxSurface3DDiaInputPage::crlTrackingBrowserClicked() { browseTracking(1); }
void HuxSurface3DDiaInputPage::inlDiaTrackingBrowserClicked() { browseTracking(2); }
void HuxSurface3DDiaInputPage::crlDiaTrackingBrowserClicked() { browseTracking(3); }

} // namespace Kalvor
