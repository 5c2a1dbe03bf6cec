/*
 * Keeps creator functions and categories in two maps under the same names, so an editor can list a
 * category and a command can create by name. The constructor installs the built-in entry; others
 * join through install on the shared instance, which is made on first use.
 */
#include "SeismicVolumeAttributeFactory.h"

#include "DipVariance.h"

#include <stdexcept>

namespace Kalvor {

// Constant initialisation sets this null before dynamic initialisers run, so another source file
// can install through instance() while the module loads.
SeismicVolumeAttributeFactory* SeismicVolumeAttributeFactory::instance_ = nullptr;

SeismicVolumeAttributeFactory::SeismicVolumeAttributeFactory()
{
  install(&createDipVariance, QStringLiteral("Dip Variance"), ISeismicVolumeAttribute::Structural);
}

SeismicVolumeAttributeFactory::SeismicVolumeAttributeFactory(SeismicVolumeAttributeFactory&& other) noexcept
    : creators_(std::move(other.creators_)), categories_(std::move(other.categories_))
{
  other.creators_.clear();
  other.categories_.clear();
}

SeismicVolumeAttributeFactory& SeismicVolumeAttributeFactory::operator=(SeismicVolumeAttributeFactory&& other) noexcept
{
  // Without this test, self-assignment would clear the factory's own maps.
  if (this != &other) {
    creators_ = std::move(other.creators_);
    categories_ = std::move(other.categories_);
    other.creators_.clear();
    other.categories_.clear();
  }
  return *this;
}

SeismicVolumeAttributeFactory* SeismicVolumeAttributeFactory::instance()
{
  if (!instance_)
    instance_ = new SeismicVolumeAttributeFactory();
  return instance_;
}

QList<QString> SeismicVolumeAttributeFactory::attributeNames(ISeismicVolumeAttribute::Category category) const
{
  QList<QString> names;
  // QMap iterates in key order, which gives the sorted names.
  for (auto it = categories_.cbegin(); it != categories_.cend(); ++it)
    if (it.value() == category)
      names.append(it.key());
  return names;
}

std::unique_ptr<ISeismicVolumeAttribute>
SeismicVolumeAttributeFactory::createAttribute(const QString& name, SeismicVolumeAttributeArgs& arguments) const
{
  // An unknown name yields null here, so it throws instead of calling a null function pointer.
  const Creator creator = creators_.value(name, nullptr);
  if (!creator)
    throw std::invalid_argument(QStringLiteral("There is no volume attribute named \"%1\".")
                                    .arg(name)
                                    .toStdString());
  return std::unique_ptr<ISeismicVolumeAttribute>(creator(arguments));
}

void SeismicVolumeAttributeFactory::install(Creator creator, const QString& name,
                                            ISeismicVolumeAttribute::Category category)
{
  // Both maps change together; reusing a name replaces its creator and can move it to another
  // category.
  creators_.insert(name, creator);
  categories_.insert(name, category);
}

} // namespace Kalvor
