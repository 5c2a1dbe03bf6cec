/*
 * Shows one text field for an external cube, filled by typing or through the browse button, and
 * passes its text changes on as the page's own signal.
 */
#include "HuxAttributePageExternalCube.h"

#include "HuxCubeBrowse.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Kalvor {

HuxAttributePageExternalCube::HuxAttributePageExternalCube(QWidget* parent)
    : QWidget(parent), hooks(HuxDialogHooks::modal(this)), m_external(new QLineEdit),
      m_browse(new QPushButton(QIcon(QStringLiteral(":/folderopen")), QStringLiteral("Browse")))
{
  m_external->setToolTip(QStringLiteral("External seismic (attribute) cube.\n") +
                         QStringLiteral("If a surface point is not found in the external cube, the attribute of "
                                        "the closest point is used."));
  m_browse->setToolTip(QStringLiteral("Browse for seismic (attribute) cube"));
  // Built on the page, the layout makes the widgets added to it children of the page, which
  // deletes them.
  auto* row = new QHBoxLayout(this);
  row->addWidget(new QLabel(tr("External cube:")));
  row->addWidget(m_external);
  row->addWidget(m_browse);
  row->addStretch();
  connect(m_browse, &QPushButton::clicked, this, &HuxAttributePageExternalCube::externalCubeBrowserClicked);
  // textChanged, unlike textEdited, also fires when code sets the text, so listeners do not depend
  // on typing.
  connect(m_external, &QLineEdit::textChanged, this, &HuxAttributePageExternalCube::externalCubeChanged);
}

HuxAttributePageExternalCube::~HuxAttributePageExternalCube() = default;

void HuxAttributePageExternalCube::externalCubeBrowserClicked() { browseCubeInto(hooks, m_external); }

} // namespace Kalvor
