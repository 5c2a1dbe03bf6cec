#pragma once
// One text for a running page: a line, or several lines each ending in "\n".

#include <QEvent>
#include <QString>

namespace Kalvor {

class JobInfoEvent : public QEvent {
public:
  static constexpr QEvent::Type InfoEventType = static_cast<QEvent::Type>(2234);

  explicit JobInfoEvent(const QString& text);
  ~JobInfoEvent() override;

  const QString& text() const { return m_text; }

private:
  QString m_text;
};

} // namespace Kalvor
