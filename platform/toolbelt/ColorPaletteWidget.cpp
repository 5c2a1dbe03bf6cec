/*
 * The caller's changes and the dialog's both pass through set_color, which stores the colour,
 * repaints the button and then emits the signal.
 */
#include "ColorPaletteWidget.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QPixmap>
#include <QToolButton>

namespace Kalvor {

ColorPaletteWidget::ColorPaletteWidget(QWidget* parent) : QWidget(parent)
{
  m_button = new QToolButton(this);
  m_button->setIconSize(QSize(32, 14));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_button);
  layout->addStretch(1);
  connect(m_button, &QToolButton::clicked, this, &ColorPaletteWidget::chooseColor);
  // Shows the empty state, as m_color is still invalid here.
  paintButton();
}

ColorPaletteWidget::~ColorPaletteWidget() = default;

void ColorPaletteWidget::set_color(const QColor& color)
{
  // Stopping here on an equal colour also keeps two widgets connected to each other from
  // signalling back and forth without end.
  if (color == m_color)
    return;
  // Stored before the signal, so a slot that calls get_color sees the new colour.
  m_color = color;
  paintButton();
  emit colorUpdated(m_color);
}

void ColorPaletteWidget::chooseColor()
{
  const QColor initial = m_color.isValid() ? m_color : QColor(Qt::white);
  const QColor chosen = QColorDialog::getColor(initial, this, tr("Select Color"),
                                               QColorDialog::ShowAlphaChannel);
  // An invalid answer means the user cancelled: keep the colour.
  if (chosen.isValid())
    set_color(chosen);
}

void ColorPaletteWidget::paintButton()
{
  QPixmap swatch(m_button->iconSize());
  // No colour gives an empty swatch, told from a fully transparent colour by the tool tip.
  swatch.fill(m_color.isValid() ? m_color : QColor(Qt::transparent));
  m_button->setIcon(QIcon(swatch));
  m_button->setToolTip(m_color.isValid() ? m_color.name(QColor::HexArgb) : tr("No colour"));
}

} // namespace Kalvor
