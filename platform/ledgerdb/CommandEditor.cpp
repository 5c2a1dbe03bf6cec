/*
 * Stores the command and the object it is edited on, and adds no controls of its own.
 */
#include "CommandEditor.h"

namespace Kalvor {

CommandEditor::CommandEditor(AbstractCommand* command, DBaseRef<DBaseObject> object, QWidget* parent,
                             Qt::WindowFlags flags)
    : QWidget(parent, flags), m_command(command), m_object(std::move(object))
{
}

CommandEditor::~CommandEditor() = default;

} // namespace Kalvor
