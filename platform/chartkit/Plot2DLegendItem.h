#pragma once
// One entry of a plot legend: the item's symbol and text. In clickable mode a
// press emits clicked(); in checkable mode it also toggles the check state
// and emits checked(state, true).

#include "Plot2DPlainText.h"
#include "Plot2DSymbol.h"

#include <QWidget>

namespace Kalvor {

class Plot2DLegendItem : public QWidget {
  Q_OBJECT
public:
  enum Mode { ReadOnly = 0, Clickable = 1, Checkable = 2 };

  explicit Plot2DLegendItem(QWidget* parent = nullptr);

  int itemMode() const { return m_mode; }
  void setItemMode(int mode) { m_mode = mode; }
  // Keeps a copy: the item may change or go while the legend shows it.
  void setSymbol(const Plot2DSymbol& symbol);
  const Plot2DSymbol& symbol() const { return m_symbol; }
  void setText(const Plot2DPlainText& text);
  Plot2DPlainText text() const { return m_text; }
  bool isChecked() const { return m_checked; }
  void setChecked(bool on);

  QSize sizeHint() const override;

signals:
  void clicked();
  void checked(bool on, bool byUser);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  int m_mode = Clickable;
  Plot2DSymbol m_symbol;
  Plot2DPlainText m_text;
  bool m_checked = true;
};

} // namespace Kalvor
