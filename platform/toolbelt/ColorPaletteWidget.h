#pragma once
// A colour chooser: a button filled with the current colour; clicking it opens
// the colour dialog. The colour is invalid until one is set or chosen.

#include <QColor>
#include <QWidget>

class QToolButton;

namespace Kalvor {

class ColorPaletteWidget : public QWidget {
  Q_OBJECT
public:
  explicit ColorPaletteWidget(QWidget* parent = nullptr);
  ~ColorPaletteWidget() override;

  QColor get_color() const { return m_color; }
  // Emits colorUpdated when the colour changes.
  void set_color(const QColor& color);

signals:
  void colorUpdated(const QColor& color);

private slots:
  void chooseColor();

private:
  void paintButton();

  QToolButton* m_button = nullptr;
  QColor m_color;
};

} // namespace Kalvor
