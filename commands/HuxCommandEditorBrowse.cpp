/*
 * Builds a labelled row of editor fields and lets the user pick a host object through the hooks.
 * One function asks and returns the choice, the other runs it inside huxGuarded and copies a valid
 * choice into the editor; an invalid one leaves text and object as they were.
 */
#include "HuxCommandEditorBrowse.h"

#include "Projects.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace Kalvor {

QWidget* huxEditorRow(QWidget* parent, const QString& label, std::initializer_list<QWidget*> fields)
{
  auto* w = new QWidget(parent);
  auto* layout = new QHBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(label, w));
  // The first field takes the spare width, the others keep their own.
  for (QWidget* field : fields)
    layout->addWidget(field, field == *fields.begin() ? 1 : 0);
  return w;
}

HuxHostChoice huxBrowseHostObject(const HuxDialogHooks& hooks, const QString& title,
                                  HuxDialogHooks::BrowseFilter filter, const QString& prompt)
{
  if (Projects::empty()) {
    if (hooks.message)
      hooks.message(HuxMessage{HuxMessage::Information, title, QStringLiteral("No projects loaded")});
    return {};
  }
  // No hook means no choice, without a message.
  if (!hooks.browseHost)
    return {};
  HuxHostChoice choice = hooks.browseHost(filter, prompt);
  if (!choice.valid || choice.project.isEmpty())
    return {};
  return choice;
}

void huxChooseHostObject(const HuxDialogHooks& hooks, const QString& title, HuxDialogHooks::BrowseFilter filter,
                         const QString& prompt, QLineEdit* target, DBaseRef<DBaseObject>& ref)
{
  huxGuarded(hooks, title, [&] {
    const HuxHostChoice choice = huxBrowseHostObject(hooks, title, filter, prompt);
    if (!choice.valid)
      return;
    target->setText(choice.project + choice.ref.path_as_string());
    ref = choice.ref;
  });
}

} // namespace Kalvor
