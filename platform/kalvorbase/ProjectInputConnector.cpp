/*
 * Connects a button to the project browser and writes the chosen object into a line edit. Each
 * choice passes through choose, which checks its type and then emits either valueChanged or
 * refused.
 */
#include "ProjectInputConnector.h"

#include "DBase.h"
#include "DataBrowser.h"
#include "Projects.h"

#include <QIcon>
#include <QLineEdit>
#include <QPushButton>

namespace Kalvor {

// The button is the parent and so deletes the connector; it must not be null, while the field may
// be.
ProjectInputConnector::ProjectInputConnector(QPushButton* button, QLineEdit* field, const QStringList& typeNames)
    : QObject(button), m_field(field), m_typeNames(typeNames)
{
  // The chooser's button is set up here: a button made blank by its dialog
  // gets the browse icon and says what it does.
  if (button->icon().isNull() && button->text().isEmpty())
    button->setIcon(QIcon(QStringLiteral(":/folderopen")));
  if (button->toolTip().isEmpty())
    button->setToolTip(tr("Choose a project object"));
  connect(button, &QPushButton::clicked, this, &ProjectInputConnector::browse);
}

void ProjectInputConnector::choose(const DBaseRef<DBaseObject>& ref)
{
  if (ref.null())
    return;
  // An empty type list accepts every object; otherwise one matching type is enough.
  bool allowed = m_typeNames.isEmpty();
  for (const QString& type : m_typeNames)
    allowed = allowed || ref.is_a(type);
  // A refused object leaves the field's text as it was, and valueChanged is not emitted.
  if (!allowed) {
    emit refused(tr("%1 is a %2; this field takes a %3.")
                     .arg(ref.name(), ref.type_name(), m_typeNames.join(tr(" or "))));
    return;
  }
  if (m_field)
    m_field->setText(projectName(ref.dbase()) + QStringLiteral(" : ") + ref.path_as_string());
  emit valueChanged(ref);
}

void ProjectInputConnector::browse()
{
  DataBrowser browser(m_field ? m_field->window() : nullptr);
  browser.setSeismicsDataFilter();
  browser.browseProjects();
  if (browser.validSelection())
    choose(browser.getRef());
}

// The result may be ignored, as the button owns it. A second call for the same button adds a
// second connector, and each click then opens the browser twice.
ProjectInputConnector* connect_project_input_button(QPushButton* button, QLineEdit* field,
                                                    const QStringList& typeNames)
{
  return new ProjectInputConnector(button, field, typeNames);
}

} // namespace Kalvor
