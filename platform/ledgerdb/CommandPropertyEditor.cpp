/*
 * Builds a form of line edits from the writable properties of a command and moves values between
 * the two. The constructor records each edit with its property index in m_fields, and both copy
 * directions walk that list. Reading fills the edits from the command; writing first parses every
 * edit and only then touches the command. The form is registered as the default editor during
 * static initialization.
 */
#include "CommandPropertyEditor.h"

#include "AbstractCommand.h"
#include "CommandProperties.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>

namespace Kalvor {

namespace {

// Property names end in "_" as members do; the form shows them without it.
QString labelOf(const QMetaProperty& p)
{
  QString name = QString::fromLatin1(p.name());
  if (name.endsWith(QLatin1Char('_')))
    name.chop(1);
  return name + QLatin1Char(':');
}

// The form is the editor unless a command brings its own.
[[maybe_unused]] const bool installed = (AbstractCommand::setDefaultEditorFactory(
                                             [](AbstractCommand* command, DBaseRef<DBaseObject> object,
                                                QWidget* parent) -> CommandEditor* {
                                               return new CommandPropertyEditor(command, std::move(object), parent);
                                             }),
                                         true);

} // namespace

CommandPropertyEditor::CommandPropertyEditor(AbstractCommand* command, DBaseRef<DBaseObject> object,
                                             QWidget* parent, Qt::WindowFlags flags)
    : CommandEditor(command, std::move(object), parent, flags)
{
  auto* form = new QFormLayout(this);
  const QMetaObject* meta = command->metaObject();
  // Starting at AbstractCommand's count skips its own properties and those of QObject, the same
  // limit commandPropertyIndex applies.
  for (int i = AbstractCommand::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
    const QMetaProperty p = meta->property(i);
    if (!p.isWritable())
      continue;
    auto* edit = new QLineEdit(this);
    // The object name keeps the trailing "_", so field() must be asked for "width_", not for the
    // label's "width".
    edit->setObjectName(QString::fromLatin1(p.name()));
    // A command may say what a setting means in a class info named after it.
    const int info = meta->indexOfClassInfo(p.name());
    if (info >= 0) {
      edit->setToolTip(QString::fromUtf8(meta->classInfo(info).value()));
      edit->setPlaceholderText(edit->toolTip());
    }
    form->addRow(new QLabel(labelOf(p), this), edit);
    // The index stays valid for the editor's life because it refers to the command's class, not to
    // a value.
    m_fields.push_back({i, edit});
  }
  // Must follow the loop, since it fills the edits listed in m_fields. Called from a constructor,
  // it runs this class's version even if a subclass overrides it.
  update_gui_from_object();
}

QLineEdit* CommandPropertyEditor::field(const QString& property) const
{
  for (const Field& f : m_fields)
    if (f.edit->objectName() == property)
      return f.edit;
  return nullptr;
}

bool CommandPropertyEditor::updateCommand()
{
  m_error.clear();
  const QMetaObject* meta = command()->metaObject();
  // Check every field first so that a bad one changes nothing.
  std::vector<QVariant> values;
  for (const Field& f : m_fields) {
    const QMetaProperty p = meta->property(f.property);
    QVariant value;
    if (!commandPropertyValue(p, f.edit->text(), value)) {
      // The label "width:" loses its colon here, giving a message such as: width is not a number:
      // "abc".
      m_error = QStringLiteral("%1 is not a number: \"%2\"").arg(labelOf(p).chopped(1), f.edit->text());
      return false;
    }
    values.push_back(value);
  }
  // values has exactly one entry per field in the same order, because the loop above returns at
  // the first failure.
  for (std::size_t k = 0; k < m_fields.size(); ++k)
    meta->property(m_fields[k].property).write(command(), values[k]);
  return true;
}

void CommandPropertyEditor::update_gui_from_object()
{
  const QMetaObject* meta = command()->metaObject();
  for (const Field& f : m_fields)
    f.edit->setText(meta->property(f.property).read(command()).toString());
}

} // namespace Kalvor
