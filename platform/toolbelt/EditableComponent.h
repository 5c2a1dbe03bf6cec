#pragma once
// A node of a tree of named components (its name is the object name) that
// the user edits: it can fill itself with defaults and describe itself.
// Pictures of components are the widget side's business.

#include <QObject>
#include <QString>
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
  virtual void set_default_values() {}
  virtual QString documentation() const { return QString(); }
};

} // namespace Kalvor
