#include "OKCancelDialog.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace Kalvor {

OKCancelDialog::OKCancelDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
  m_contents = new QWidget(this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // The slots are virtual, so a derived accept() or reject() is the one called.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_contents, 1);
  layout->addWidget(buttons);
}

OKCancelDialog::~OKCancelDialog() = default;

} // namespace Kalvor
