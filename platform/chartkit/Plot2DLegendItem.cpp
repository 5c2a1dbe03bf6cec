/*
 * Lays out and paints a symbol with text to its right, and turns left presses into signals as the
 * mode allows. sizeHint and paintEvent both build on Margin and Spacing, so a layout change must
 * reach both. Setters that affect the size call updateGeometry, which makes a parent layout ask
 * sizeHint again, and update to repaint.
 */
#include "Plot2DLegendItem.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace Kalvor {

namespace {
constexpr int Margin = 2;
constexpr int Spacing = 6;
} // namespace

Plot2DLegendItem::Plot2DLegendItem(QWidget* parent) : QWidget(parent)
{
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void Plot2DLegendItem::setSymbol(const Plot2DSymbol& symbol)
{
  m_symbol = symbol;
  updateGeometry();
  update();
}

void Plot2DLegendItem::setText(const Plot2DPlainText& text)
{
  m_text = text;
  updateGeometry();
  update();
}

void Plot2DLegendItem::setChecked(bool on)
{
  m_checked = on;
  update();
}

QSize Plot2DLegendItem::sizeHint() const
{
  const QSize s = m_symbol.size();
  const QFontMetrics metrics(m_text.font());
  return QSize(2 * Margin + s.width() + Spacing + metrics.horizontalAdvance(m_text.text()),
               2 * Margin + qMax(s.height(), metrics.height()));
}

void Plot2DLegendItem::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  const QSize s = m_symbol.size();
  const QRect symbolRect(Margin, (height() - s.height()) / 2, s.width(), s.height());
  m_symbol.draw(&painter, symbolRect);
  painter.setFont(m_text.font());
  painter.setPen(m_mode == Checkable && !m_checked ? QColor(Qt::gray) : m_text.color());
  // QRect::right() is left + width - 1, hence the + 1: a symbol 10 wide ends at 11, and the text
  // starts at 18.
  const QRect textRect(symbolRect.right() + 1 + Spacing, 0, width() - symbolRect.right() - Spacing, height());
  painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, m_text.text());
}

void Plot2DLegendItem::mousePressEvent(QMouseEvent* event)
{
  if (event->button() != Qt::LeftButton || m_mode == ReadOnly) {
    QWidget::mousePressEvent(event);
    return;
  }
  // clicked() goes out before the toggle, so its slots still read the old state; checked() carries
  // the new one.
  emit clicked();
  if (m_mode == Checkable) {
    setChecked(!m_checked);
    emit checked(m_checked, true);
  }
}

} // namespace Kalvor
