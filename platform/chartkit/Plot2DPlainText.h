#pragma once
// A text with its font and colour, as legends show it.

#include <QColor>
#include <QFont>
#include <QString>

namespace Kalvor {

class Plot2DPlainText {
public:
  Plot2DPlainText() = default;
  explicit Plot2DPlainText(const QString& text, const QFont& font = QFont(), const QColor& color = QColor(Qt::black))
      : m_text(text), m_font(font), m_color(color)
  {
  }

  QString text() const { return m_text; }
  QFont font() const { return m_font; }
  QColor color() const { return m_color; }

private:
  QString m_text;
  QFont m_font;
  QColor m_color{Qt::black};
};

} // namespace Kalvor
