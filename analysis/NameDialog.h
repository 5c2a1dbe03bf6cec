#pragma once
// Asks for a name: a "Name:" field with an initial text, OK and Cancel.

#include <QDialog>

class QLineEdit;

namespace Kalvor {

class NameDialog : public QDialog {
  Q_OBJECT
public:
  NameDialog(QWidget* parent, const QString& title, const QString& text);

  QLineEdit* name;
};

} // namespace Kalvor
