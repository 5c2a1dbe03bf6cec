#pragma once
// Something the user edits in an editor of its own: it can fill itself with
// defaults and describe itself.

#include <QString>

namespace Kalvor {

class EditableComponent {
public:
  virtual ~EditableComponent();
  virtual void set_default_values();
  virtual QString documentation() const;
};

} // namespace Kalvor
