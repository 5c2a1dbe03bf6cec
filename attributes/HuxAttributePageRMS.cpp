/*
 * Collects the time window and the optional external cube. The window is kept as plain text and
 * turned into numbers only when windowTop() or windowBottom() is called, while changes to the cube
 * text are signalled at once.
 */
#include "HuxAttributePageRMS.h"

#include "HuxCubeBrowse.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Kalvor {

// The window starts at 10 to 30 ms; the edits carry no validator, so other text can be entered.
HuxAttributePageRMS::HuxAttributePageRMS(QWidget* parent)
    : QWidget(parent), hooks(HuxDialogHooks::modal(this)), m_top(new QLineEdit(QStringLiteral("10"))),
      m_bottom(new QLineEdit(QStringLiteral("30"))), m_external(new QLineEdit),
      m_browse(new QPushButton(QIcon(QStringLiteral(":/folderopen")), QStringLiteral("Browse")))
{
  m_external->setToolTip(QStringLiteral("Optional external seismic (attribute) cube for RMS calculation.\n") +
                         QStringLiteral("If a surface point is not found in the external cube, the attribute of "
                                        "the closest trace is used."));
  m_browse->setToolTip(QStringLiteral("Browse for seismic (attribute) cube"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(tr("Time Window Top(ms):")), 0, 0);
  grid->addWidget(m_top, 0, 1);
  grid->addWidget(new QLabel(tr("Time Window Bottom(ms):")), 1, 0);
  grid->addWidget(m_bottom, 1, 1);
  grid->addWidget(new QLabel(tr("Optional external cube:")), 2, 0);
  grid->addWidget(m_external, 2, 1);
  grid->addWidget(m_browse, 2, 2);
  connect(m_browse, &QPushButton::clicked, this, &HuxAttributePageRMS::externalCubeBrowserClicked);
  connect(m_external, &QLineEdit::textChanged, this, &HuxAttributePageRMS::externalCubeChanged);
}

HuxAttributePageRMS::~HuxAttributePageRMS() = default;

// No success flag is requested, so "12.5" or an empty text gives 0 just like a typed 0. The fixed
// base reads "010" as 10, not as octal.
int HuxAttributePageRMS::windowTop() const { return m_top->text().toInt(nullptr, 10); }

int HuxAttributePageRMS::windowBottom() const { return m_bottom->text().toInt(nullptr, 10); }

void HuxAttributePageRMS::externalCubeBrowserClicked() { browseCubeInto(hooks, m_external); }

} // namespace Kalvor
