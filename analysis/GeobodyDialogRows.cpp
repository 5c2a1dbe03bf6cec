/*
 * Builds the button row and passes on the messages that the geobody dialogs have in common.
 */
#include "GeobodyDialogRows.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace Kalvor {

QHBoxLayout* geobodyRunCloseRow(QWidget* dialog, QPushButton* run)
{
  // Has no parent yet: the caller must add it to the dialog's layout, which also gives the dialog
  // both buttons.
  auto* row = new QHBoxLayout;
  row->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
  row->addWidget(run);
  auto* close = new QPushButton(QObject::tr("Close"));
  row->addWidget(close);
  QObject::connect(close, &QPushButton::pressed, dialog, &QWidget::close);
  return row;
}

void geobodyTell(const HuxDialogHooks& hooks, HuxMessage::Kind kind, const QString& title, const QString& text)
{
  HuxMessage m;
  m.kind = kind;
  m.title = title;
  m.text = text;
  hooks.message(m);
}

} // namespace Kalvor
