#pragma once
// A node of a tree of named components (its name is the object name).
// Pictures of components are the widget side's business.

#include <QObject>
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
};

} // namespace Kalvor
