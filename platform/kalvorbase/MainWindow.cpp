#include "MainWindow.h"

#include "Kv3DView.h"
#include "TclBridge.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

namespace Kalvor {

MainWindow* MainWindow::s_instance = nullptr;

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
  setWindowTitle(tr("Kalvor"));
  resize(1200, 800);

  m_fileMenu = menuBar()->addMenu(tr("&File"));
  QAction* quit = m_fileMenu->addAction(tr("&Quit"));
  quit->setShortcut(QKeySequence::Quit);
  connect(quit, &QAction::triggered, qApp, &QApplication::closeAllWindows);

  m_helpMenu = menuBar()->addMenu(tr("&Help"));
  QAction* about = m_helpMenu->addAction(tr("&About"));
  connect(about, &QAction::triggered, this, &MainWindow::showAbout);

  setCentralWidget(new Kv3DView(this));
  statusBar()->showMessage(tr("Ready"));

  s_instance = this;
}

MainWindow::~MainWindow()
{
  if (s_instance == this)
    s_instance = nullptr;
}

MainWindow* MainWindow::instance() { return s_instance; }

QString MainWindow::aboutText() const
{
  const QStringList modules = loaded_modules();
  QString text = tr("Kalvor geoscience workbench");
  text += QLatin1String("\n\n");
  text += modules.isEmpty() ? tr("No modules loaded.")
                            : tr("Loaded modules: %1").arg(modules.join(QLatin1String(", ")));
  return text;
}

void MainWindow::showAbout()
{
  QMessageBox::about(this, tr("About Kalvor"), aboutText());
}

} // namespace Kalvor
