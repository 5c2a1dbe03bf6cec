#pragma once
// The host's workspace: data sets handed over by name, each shown in the 3D
// view with a prop collection of its own, and the data set last handed over
// with TreatData, which the view shows until the next one. Objects of the
// project database are reached through two lookups that the project layer
// sets; without them only workspace names are known.

#include <QMap>
#include <QString>
#include <vtkSmartPointer.h>

#include <functional>

class vtkDataSet;

namespace Kalvor {

class KvPropCollection;

class KvWorkspace {
public:
  // Shows the project object of that name in the view; false when there is none.
  using ProjectShow = std::function<bool(const QString& name)>;
  // The data set of the project object of that name, or null.
  using ProjectLoad = std::function<vtkSmartPointer<vtkDataSet>(const QString& name)>;

  static KvWorkspace& instance();

  // Where a grid of times lies: in the frame of the shown cube (the module's
  // surfaces: x along inlines, turned by the cube's angle when drawn) or on
  // the map axes as they are (interpreted grids kept in the project).
  enum class GridFrame { Cube, Map };

  void store(const QString& name, vtkDataSet* data, GridFrame frame = GridFrame::Cube);
  bool contains(const QString& name) const { return m_objects.contains(name); }
  vtkDataSet* data(const QString& name) const;
  // True when the data set is one of the workspace's objects.
  bool holds(vtkDataSet* data) const;
  QStringList names() const { return m_objects.keys(); }

  // Shows the named object, replacing its earlier display; its collection
  // becomes the last one of the actor handling. Null when there is no such
  // object or no view.
  KvPropCollection* show(const QString& name);
  KvPropCollection* collection(const QString& name) const;

  // The handed-over data set: shown at once, replacing the previous one.
  void treat(vtkDataSet* data, const QString& text);
  // Takes the treated data set's display off the view; the data set stays treated.
  void removeTreatedDisplay() { removeDisplay(m_treatedDisplay); }
  vtkDataSet* treatedData() const { return m_treated; }
  const QString& treatedText() const { return m_treatedText; }

  void setProjectShow(ProjectShow show) { m_projectShow = std::move(show); }
  void setProjectLoad(ProjectLoad load) { m_projectLoad = std::move(load); }
  bool showProjectObject(const QString& name) const;
  vtkSmartPointer<vtkDataSet> loadProjectObject(const QString& name) const;

  // Forgets every object and takes their displays out of the view.
  void clear();

private:
  struct Object {
    vtkSmartPointer<vtkDataSet> data;
    vtkSmartPointer<KvPropCollection> display;
    GridFrame frame = GridFrame::Cube;
  };
  KvWorkspace() = default;
  static vtkSmartPointer<KvPropCollection> showData(vtkDataSet* data, const QString& name, GridFrame frame);
  static void removeDisplay(vtkSmartPointer<KvPropCollection>& display);

  QMap<QString, Object> m_objects;
  vtkSmartPointer<vtkDataSet> m_treated;
  vtkSmartPointer<KvPropCollection> m_treatedDisplay;
  QString m_treatedText;
  ProjectShow m_projectShow;
  ProjectLoad m_projectLoad;
};

} // namespace Kalvor
