#pragma once
// A dialog with a contents area above an OK and a Cancel button. OK calls the
// (virtual) accept(), so a derived dialog can check its choice there; Cancel
// rejects.

#include <QDialog>

namespace Kalvor {

class OKCancelDialog : public QDialog {
  Q_OBJECT
public:
  explicit OKCancelDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~OKCancelDialog() override;

  // The widget a derived dialog lays its controls out on.
  QWidget* contentsArea() const { return m_contents; }

private:
  QWidget* m_contents = nullptr;
};

} // namespace Kalvor
