#pragma once
// A horizontal slider that belongs to one attribute and reports its value
// with that attribute's name: when the handle is let go, and before each step
// of the left or right arrow key (then with the value before the step). One
// slot can so serve the sliders of many attributes.

#include <QSlider>
#include <QString>

class QKeyEvent;

namespace Kalvor {

class HuxAttributeSlider : public QSlider {
  Q_OBJECT
public:
  HuxAttributeSlider(const QString& name, QWidget* parent = nullptr);
  ~HuxAttributeSlider() override;

  QString attributeName() const { return m_name; }

signals:
  void valueChanged(int value, QString attribute);

public slots:
  void valueChangedSlot();

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  QString m_name;
};

} // namespace Kalvor
