#pragma once
// The volume attributes by name, each with its category. One factory per
// process; used from the thread that runs commands and shows editors.

#include "ISeismicVolumeAttribute.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>

namespace Kalvor {

class SeismicVolumeAttributeFactory {
public:
  using Creator = ISeismicVolumeAttribute* (*)(SeismicVolumeAttributeArgs&);

  // Holds "Dip Variance" (Structural).
  SeismicVolumeAttributeFactory();
  SeismicVolumeAttributeFactory(const SeismicVolumeAttributeFactory&) = default;
  SeismicVolumeAttributeFactory(SeismicVolumeAttributeFactory&& other) noexcept;
  SeismicVolumeAttributeFactory& operator=(const SeismicVolumeAttributeFactory&) = default;
  SeismicVolumeAttributeFactory& operator=(SeismicVolumeAttributeFactory&& other) noexcept;
  ~SeismicVolumeAttributeFactory() = default;

  static SeismicVolumeAttributeFactory* instance();

  // The names of that category, in text order.
  QList<QString> attributeNames(ISeismicVolumeAttribute::Category category) const;
  bool contains(const QString& name) const { return creators_.contains(name); }
  // Throws std::invalid_argument naming an attribute that is not installed.
  std::unique_ptr<ISeismicVolumeAttribute> createAttribute(const QString& name,
                                                           SeismicVolumeAttributeArgs& arguments) const;
  // Replaces an earlier entry of that name.
  void install(Creator creator, const QString& name, ISeismicVolumeAttribute::Category category);

  static SeismicVolumeAttributeFactory* instance_;

private:
  QMap<QString, Creator> creators_;
  QMap<QString, ISeismicVolumeAttribute::Category> categories_;
};

} // namespace Kalvor
