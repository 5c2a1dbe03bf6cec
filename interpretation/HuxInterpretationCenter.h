#pragma once
// The window in which the surfaces of one interpretation session are edited:
// a map of grids, the surface dataset dock that picks candidates from the 3D
// view, and the selection pool of kept surfaces. Every change of the map's
// grids is an edit record, so it can be undone; sessions, polygons and
// surfaces are stored in the seismic object's module database.

#include "DBaseObject.h"
#include "DBaseRef.h"
#include "HuxDialogHooks.h"
#include "HuxEditRecord.h"
#include "HuxScopedDatabase.h"
#include "HuxSurface.h"

#include <QHash>
#include <QItemSelection>
#include <QMainWindow>
#include <QRectF>
#include <QPolygonF>
#include <QSet>
#include <QVector>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QSpinBox;

namespace Kalvor {

class HuxSurfaceElement;
class HuxSurfaceModel;
class HuxSurfaceView;
class HuxTableModel;
class HuxTableView;
class Plot2D;
class Plot2DItemGrid;

class HuxInterpretationCenter : public QMainWindow {
  Q_OBJECT
public:
  // The window's own questions, replaceable by tests; an empty answer is a cancel.
  struct WindowHooks {
    std::function<QString(QWidget*)> chooseFolder;
    std::function<QString(QWidget*)> choosePdfFile;
    // The data type of a grid sent to the project tree: 1 structured
    // points, 2 poly data, 3 skip; applyToAll keeps the answer for the rest.
    std::function<int(const QString& gridName, bool& applyToAll)> askDataType;
  };

  explicit HuxInterpretationCenter(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~HuxInterpretationCenter() override;

  void setSeismicDataset(DBaseRef<DBaseObject> object);
  void openSession(const QString& name);

  void setDialogHooks(const HuxDialogHooks& hooks) { m_hooks = hooks; }
  void setWindowHooks(const WindowHooks& hooks) { m_windowHooks = hooks; }

  // Edits (each pushed as a record and applied).
  void pushEdit(HuxEditRecord* record);
  void applyEdit(HuxEditRecord* record, bool forward);
  void addGridEdit(Plot2DItemGrid* grid);
  void removeGrid(Plot2DItemGrid* grid, bool& yesToAll);
  void removeElementGrids(const boost::shared_ptr<HuxSurfaceElement>& element, bool& yesToAll);
  void addItemToPool(Plot2DItemGrid* grid);
  void cutDigitizedArea(bool inside);
  void updatePolygonList();
  void sendElementToPM(const boost::shared_ptr<HuxSurfaceElement>& element, const QString& storage, int& choice);
  void sendGridToPM(Plot2DItemGrid* grid, const QString& storage, int& choice);

  Plot2D* map() const { return m_map; }
  HuxSurfaceModel* poolModel() const { return m_poolModel; }
  HuxSurfaceView* poolView() const { return m_poolView; }
  HuxTableView* attributeTable() const { return m_table; }
  QString sessionName() const { return m_session; }
  QString surfaceDataset() const;
  QString surfaceStorage() const;
  QComboBox* polygonCombo() const { return m_polygons; }
  QLineEdit* datasetEdit() const { return m_datasetEdit; }
  QLineEdit* storageEdit() const { return m_storageEdit; }
  QComboBox* displayTypeCombo() const { return m_displayType; }
  QComboBox* mapAttributeCombo() const { return m_mapAttribute; }
  QLineEdit* externalCubeEdit() const { return m_cubeEdit; }
  QPushButton* startButton() const { return m_start; }
  Plot2DItemGrid* candidate() const { return m_candidate; }
  int undoPosition() const { return m_undoPosition; }
  int editCount() const { return m_records.size(); }
  QAction* action(const QString& text) const;
  QList<Plot2DItemGrid*> mapGrids() const;
  QList<Plot2DItemGrid*> selectedGrids() const;

protected slots:
  void saveCurrentSession();
  void closeCurrentSession();
  void surfaceStorageBrowserClicked();
  void externalCubeBrowse();
  void surfaceDatasetChanged(const QString& dataset);
  void updateAttributeList(const QModelIndex& index);
  void startInterpretationToggled(bool on);
  void surfaceInteractiveDisplay(double x, double y, double z);
  void sendCandidateIntoSelectionPool();
  void deleteSelectedSurfacesFromDB();
  void saveCurrentPolygon();
  void updatePolygon(const QString& name);
  void toggleDigitizerState(bool on);
  void cutInsideDigitizedArea();
  void cutOutsideDigitizedArea();
  void fillDigitizedArea();
  void mergeSelectedSurfaces();
  void expandSelectedSurfaces();
  void backsnapSelectedSurfaces();
  void digitizationReady();
  void toggleLinkTo3D(bool on);
  void sendSelectedGridsIntoSelectionPool();
  void gridExport();
  void asciiExport();
  void undo();
  void redo();
  void clearSelectionPool();
  void locator(const QPointF& point);
  void print();
  void pdfExport();
  void addNewGroup();
  void renameElement();
  void removeElements(bool yesToAll);
  void removeElements();
  void sendElementsToPM();
  void storeElementsInDb();
  void editElements();
  void surfacePoolViewSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

  // The map shows the survey's outline and the grids on it, filling the view.
  void fitMapToData();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void buildSurfaceDock();
  void buildPoolDock();
  void buildActions();
  QAction* addAction(const QString& text, const QString& icon, void (HuxInterpretationCenter::*slot)());
  void attachItemsToElement(const boost::shared_ptr<HuxSurfaceElement>& element, const QList<Plot2DItemGrid*>& loaded);
  // Under the first selected pool entry when it is a group, else at the top.
  void addUnderSelectedGroup(const boost::shared_ptr<HuxSurfaceElement>& element);
  // The grid, its surface record and its pool entry take the name.
  void renameGrid(Plot2DItemGrid* grid, const QString& name);
  // The window's grid whose data the host's view shows as the data set last
  // handed to it (by an export, an expansion or contouring); null when none.
  Plot2DItemGrid* handedOverGrid() const;
  // Takes that display off the view once its grid left the map, or when closing.
  void withdrawHandOver(bool closing);
  // The grid's pool entry leaves the pool; its place is kept for putEntryBack.
  void takeEntryOff(Plot2DItemGrid* grid);
  // A new entry for the grid where its last entry stood, else as addItemToPool.
  void putEntryBack(Plot2DItemGrid* grid);
  void takeOffMap(Plot2DItemGrid* grid);
  void putOnMap(Plot2DItemGrid* grid);
  void dropCandidate();
  void replaceGrids(const QList<Plot2DItemGrid*>& sources, Plot2DItemGrid* result);
  // The grid of a new surface record, styled like the source and named after it.
  Plot2DItemGrid* gridFromSurface(const Plot2DItemGrid& source, HuxSurface surface, const QString& name);
  void updateUndoActions();
  int info(const QString& text, const QStringList& buttons = {QStringLiteral("OK")}, int defaultButton = 0,
           const QString& title = QStringLiteral("HUX Interpretation Center"));
  void guarded(const std::function<void()>& work);
  Plot2DItemGrid* gridItemFor(vtkSmartPointer<vtkStructuredPoints> grid, bool nextColour);
  void refreshTable();

  DBaseRef<DBaseObject> m_object;
  QRectF m_surveyOutline;
  bool m_fittedOnShow = false;
  QString m_session;
  HuxScopedDatabase m_db;
  Plot2D* m_map = nullptr;
  Plot2DItemGrid* m_candidate = nullptr;
  QPrinter* m_printer = nullptr;
  QVector<HuxEditRecord*> m_records;
  int m_undoPosition = 0;
  // Grids off the map that records may still put back; deleted with the window.
  QSet<Plot2DItemGrid*> m_offMap;
  // Where the entry of a grid taken off stood: its group (none at the top) and row.
  struct PoolPlace {
    bool inGroup = false;
    boost::weak_ptr<HuxSurfaceElement> group;
    int row = 0;
  };
  QHash<Plot2DItemGrid*, PoolPlace> m_poolPlaces;
  HuxSurfaceModel* m_poolModel = nullptr;
  HuxSurfaceView* m_poolView = nullptr;
  HuxTableModel* m_tableModel = nullptr;
  HuxTableView* m_table = nullptr;
  QLineEdit* m_storageEdit = nullptr;
  QLineEdit* m_datasetEdit = nullptr;
  QLineEdit* m_cubeEdit = nullptr;
  QComboBox* m_displayType = nullptr;
  QComboBox* m_mapAttribute = nullptr;
  QComboBox* m_colourTable = nullptr;
  QPushButton* m_start = nullptr;
  QSpinBox* m_tolerance = nullptr;
  QComboBox* m_polygons = nullptr;
  QAction* m_undo = nullptr;
  QAction* m_redo = nullptr;
  QAction* m_link = nullptr;
  QAction* m_digitizer = nullptr;
  QList<QAction*> m_actions;
  HuxDialogHooks m_hooks;
  WindowHooks m_windowHooks;
};

} // namespace Kalvor
