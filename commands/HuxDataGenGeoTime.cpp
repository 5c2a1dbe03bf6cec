/*
 * Three fields show host objects picked through the hooks' browser, and the matching references
 * are kept in members beside them. The slots do their work inside huxGuarded, with the dialog's
 * hooks and a title. A run works from the stored inline reference and not from the text of its
 * field, so a browse has to succeed first.
 */
#include "HuxDataGenGeoTime.h"

#include "HuxGeoTime.h"
#include "HuxSeismicBrowse.h"

#include "DBaseException.h"
#include "Projects.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace Kalvor {

namespace {

const QString Title = QStringLiteral("HUX Data Generation");

bool isCube(const DBaseRefIFace& r) { return r.is_a(DBaseSeismicCube::staticTypeName()); }

} // namespace

HuxDataGenGeoTime::HuxDataGenGeoTime(QWidget* parent) : QWidget(parent), hooks(HuxDialogHooks::modal(this))
{
  auto* layout = new QVBoxLayout(this);
  m_idtEdit = new QLineEdit(this);
  m_cdtEdit = new QLineEdit(this);
  m_resultEdit = new QLineEdit(this);
  layout->addWidget(m_idtEdit);
  layout->addWidget(m_cdtEdit);
  layout->addWidget(m_resultEdit);
}

HuxDataGenGeoTime::~HuxDataGenGeoTime() = default;

void HuxDataGenGeoTime::idtBrowserClicked() { browseCube(m_idtEdit, m_idt); }

void HuxDataGenGeoTime::cdtBrowserClicked() { browseCube(m_cdtEdit, m_cdt); }

// Text and reference change together, and only when browseHostObject returns true, so a failed
// browse keeps the earlier cube. The typed conversion relies on isCube as the filter.
void HuxDataGenGeoTime::browseCube(QLineEdit* edit, DBaseRef<DBaseSeismicCube>& cube)
{
  huxGuarded(hooks, Title, [&] {
    QString text;
    DBaseRef<DBaseObject> ref;
    if (browseHostObject(hooks, Title, isCube, QStringLiteral("You did not select a seismic cube"), text, ref)) {
      edit->setText(text);
      cube = DBaseRef<DBaseSeismicCube>(ref);
    }
  });
}

void HuxDataGenGeoTime::resultDirBrowserClicked()
{
  const QString title = QStringLiteral("HUX Seismic Extrema Generation");
  huxGuarded(hooks, title, [&] {
    if (Projects::empty()) {
      tellUser(hooks, HuxMessage::Information, title, QStringLiteral("No projects loaded"));
      return;
    }
    if (!hooks.browseHost)
      return;
    const HuxHostChoice choice = hooks.browseHost(HuxDialogHooks::Folders, QStringLiteral("Select Result Folder"));
    if (!choice.valid || choice.project.isEmpty())
      return;
    // Project and path are joined without a separator. An invalid choice or an empty project has
    // already ended the slot with the old folder kept.
    m_resultEdit->setText(choice.project + choice.ref.path_as_string());
    m_result = choice.ref;
  });
}

void HuxDataGenGeoTime::run()
{
  huxGuarded(hooks, QStringLiteral("GeoTime"), [this] {
    if (m_idt.null())
      throw std::runtime_error("No inline time-dip cube is chosen");
    const HuxGeoTimeResult result = makeGeoTimeCube(m_idt);
    if (!result.message.isEmpty())
      tellUser(hooks, HuxMessage::Information, QStringLiteral("GeoTime"), result.message);
  });
}

} // namespace Kalvor
