/*
 * Lays out a one-field name prompt and ties its buttons to the dialog's result. The typed text
 * stays in the public field, where the opener reads it; an empty text is accepted too.
 */
#include "NameDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Kalvor {

NameDialog::NameDialog(QWidget* parent, const QString& title, const QString& text)
    : QDialog(parent), name(new QLineEdit(text))
{
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("Name:")));
  row->addWidget(name);
  // Adding the row gives the label and the field their parent, the dialog, which then deletes them
  // with itself.
  layout->addLayout(row);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(tr("OK"));
  auto* cancel = new QPushButton(tr("Cancel"));
  buttons->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::pressed, this, &QDialog::accept);
  connect(cancel, &QPushButton::pressed, this, &QDialog::reject);
}

} // namespace Kalvor
