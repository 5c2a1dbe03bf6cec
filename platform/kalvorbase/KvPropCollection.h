#pragma once
// The props of one display in the 3D view, with what they show: the data set,
// the host object's name and, for a section of a cube, which slice it is.

#include "DBaseRef.h"

#include <QString>
#include <vtkObject.h>
#include <vtkDataSet.h>
#include <vtkPropCollection.h>
#include <vtkScalarsToColors.h>
#include <vtkSmartPointer.h>

class vtkDataSet;
class vtkProp;
class vtkPropCollection;
class vtkRenderer;
class vtkScalarsToColors;

namespace Kalvor {

class KvPropCollection : public vtkObject {
public:
  static KvPropCollection* New();
  vtkTypeMacro(KvPropCollection, vtkObject)

  enum SliceType { NoSlice = 0, InlineSlice = 1, CrosslineSlice = 2, TimeSlice = 3 };

  void addProp(vtkProp* prop);
  vtkPropCollection* props() const { return m_props; }
  bool containsProp(vtkProp* prop) const;

  // The renderer the props are shown in; null while they are not shown.
  vtkRenderer* renderer() const { return m_renderer; }
  void setRenderer(vtkRenderer* renderer) { m_renderer = renderer; }

  // Shows (non-zero) or hides (0) every prop of the collection.
  virtual void setVisibility(int on);
  bool isVisible() const { return m_visible; }
  // The opacity (0 to 1) of every actor of the collection.
  void setOpacity(double opacity);

  vtkDataSet* dataSet() const { return m_data; }
  void setDataSet(vtkDataSet* data);

  // The project object shown; null for data that belongs to no object.
  const DBaseRef<DBaseObject>& ref() const { return m_ref; }
  void setRef(const DBaseRef<DBaseObject>& ref) { m_ref = ref; }

  const QString& objectName() const { return m_objectName; }
  void setObjectName(const QString& name) { m_objectName = name; }

  // The colours the display is drawn in, for the view's colour legend; null
  // for displays in one colour.
  void setLegend(vtkScalarsToColors* table, const QString& title);
  vtkScalarsToColors* legendTable() const;
  const QString& legendTitle() const { return m_legendTitle; }

  void setSlice(int type, int number);
  bool showsSlice() const { return m_sliceType != NoSlice; }
  int sliceType() const { return m_sliceType; }
  int sliceNumber() const { return m_sliceNumber; }

protected:
  KvPropCollection();
  ~KvPropCollection() override;

private:
  KvPropCollection(const KvPropCollection&) = delete;
  void operator=(const KvPropCollection&) = delete;

  vtkSmartPointer<vtkPropCollection> m_props;
  vtkSmartPointer<vtkDataSet> m_data;
  vtkRenderer* m_renderer = nullptr;
  DBaseRef<DBaseObject> m_ref;
  QString m_objectName;
  vtkSmartPointer<vtkScalarsToColors> m_legendTable;
  QString m_legendTitle;
  int m_sliceType = NoSlice;
  int m_sliceNumber = 0;
  bool m_visible = true;
};

} // namespace Kalvor
