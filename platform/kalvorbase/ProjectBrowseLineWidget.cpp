/*
 * Shows the chosen project object in a read-only field. The button opens a DataBrowser filtered by
 * the mode, and a valid choice goes through select, the same path that callers use.
 */
#include "ProjectBrowseLineWidget.h"

#include "DataBrowser.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace Kalvor {

ProjectBrowseLineWidget::ProjectBrowseLineWidget(int browseMode, QWidget* parent) : QWidget(parent), m_mode(browseMode)
{
  m_edit = new QLineEdit(this);
  m_edit->setReadOnly(true);
  m_button = new QToolButton(this);
  m_button->setIcon(QIcon(QStringLiteral(":/folderopen")));
  m_button->setToolTip(browseMode == 0 ? tr("Select folder from project") : tr("Select object from project"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_edit, 1);
  layout->addWidget(m_button);
  connect(m_button, &QToolButton::clicked, this, &ProjectBrowseLineWidget::browse);
}

QString ProjectBrowseLineWidget::text() const { return m_edit->text(); }

// An empty project is ignored and the earlier choice stays. A null reference means the root, so
// project "Demo" gives "Demo : /". Members and text are updated before the signal, so slots read
// the new choice; choosing the same object again emits again.
void ProjectBrowseLineWidget::select(const QString& project, const DBaseRef<DBaseObject>& ref)
{
  if (project.isEmpty())
    return;
  m_project = project;
  m_path = ref.isNull() ? QStringLiteral("/") : ref.path_as_string();
  m_edit->setText(m_project + QStringLiteral(" : ") + m_path);
  emit selectionChanged();
}

void ProjectBrowseLineWidget::browse()
{
  DataBrowser browser(window());
  if (m_mode == 0)
    browser.setFolderFilter();
  else
    browser.setSeismicsDataFilter();
  browser.browseProjects();
  if (browser.validSelection())
    select(browser.getProject(), browser.getRef());
}

} // namespace Kalvor
