#pragma once
// "Display From List": choose a seismic object and one of its datasets, see
// its rows in a table and show the selected rows in the host's 3D view, or
// copy them into a project folder. The work is HuxTrackingListDisplay's.

#include "DBaseRef.h"
#include "HuxScopedDatabase.h"
#include "HuxDialogHooks.h"

#include <QDialog>
#include <QModelIndex>

class QComboBox;
class QMenu;
class QPushButton;
class QStackedWidget;

namespace Kalvor {

class ColorPaletteWidget;
class HuxDataBrowser;
class HuxTableModel;
class HuxTableView;

class HuxTrackingDisplayDlg : public QDialog {
  Q_OBJECT
public:
  explicit HuxTrackingDisplayDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~HuxTrackingDisplayDlg() override;

  HuxDataBrowser* browser() const { return m_browser; }
  HuxTableView* view() const { return m_view; }
  HuxTableModel* model() const { return m_model; }
  bool databaseOpen() const { return m_database.isOpen(); }
  // The modal windows of the dialog and of its browser; tests answer them.
  void setHooks(const HuxDialogHooks& hooks);

public slots:
  void accept() override;

private slots:
  void seismicDatasetChanged(DBaseRef<DBaseObject> object);
  void trackingDatasetChanged(QString dataset);
  void trackingDisplay();
  void positiveTroughDisplay();
  void negativePeakDisplay();
  void trackingTypeChanged(int index);
  void updateAttributesList(QModelIndex index);
  void showContextMenu(QPoint position);
  void sendSelectedTrackingsToPM();

private:
  void displaySelectedSlices();
  void displaySelectedSurfaces();
  void displayLineTracking();
  void displayExtrema(bool positive);
  QStringList selectedKeys() const;
  QColor colour() const;
  void guarded(const std::function<void()>& work);

  HuxDataBrowser* m_browser;
  QPushButton* m_display;
  QPushButton* m_close;
  QComboBox* m_displayType;
  QComboBox* m_attributes;
  ColorPaletteWidget* m_colour;
  QStackedWidget* m_stack;
  HuxTableModel* m_model;
  HuxTableView* m_view;
  QMenu* m_displayMenu;
  HuxScopedDatabase m_database;
  HuxDialogHooks m_hooks;
  int m_releaser = 0;
};

} // namespace Kalvor
