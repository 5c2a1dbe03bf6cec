#pragma once
// The host's main window: its menu bar (File first, Help last) and the central
// area that later holds the 3D view. One instance per process.

#include <QMainWindow>

class QMenu;

namespace Kalvor {

class MainWindow : public QMainWindow {
  Q_OBJECT
public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The host's main window, or null before the host has made it.
  static MainWindow* instance();

  QMenu* fileMenu() const { return m_fileMenu; }
  QMenu* helpMenu() const { return m_helpMenu; }

  // The text of the About box: the host's name and the loaded modules.
  QString aboutText() const;

public slots:
  void showAbout();

private:
  static MainWindow* s_instance;
  QMenu* m_fileMenu = nullptr;
  QMenu* m_helpMenu = nullptr;
};

} // namespace Kalvor
