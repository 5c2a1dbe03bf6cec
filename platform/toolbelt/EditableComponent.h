#pragma once
// A node of a tree of named components (its name is the object name) that
// lists and dialogs show with a picture.

#include <QObject>
#include <QPixmap>
#include <vector>

namespace Kalvor {

class EditableComponent : public QObject {
public:
  explicit EditableComponent(QObject* parent = nullptr) : QObject(parent) {}
  ~EditableComponent() override = default;

  virtual bool is_composite() const { return false; }
  // Composites that keep QObject children take them here.
  virtual void add_component(EditableComponent* component)
  {
    if (component)
      component->setParent(this);
  }
  virtual void get_components(std::vector<EditableComponent*>&) const {}
  virtual int number_of_components() const { return 0; }
  virtual QPixmap pixmap() const { return QPixmap(); }
};

// An icon of the resources at the screen's pixel ratio.
QPixmap dpiPixmap(const QString& resource);

} // namespace Kalvor
