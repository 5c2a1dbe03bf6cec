#pragma once
// The SQLite file of one project: one table "objects" holding the object tree
// (id, parent, type, name, position among siblings, attributes as JSON, data blob).

#include <QByteArray>
#include <QString>
#include <vector>

struct sqlite3;

namespace Kalvor {

class ProjectFile {
public:
  struct Row {
    qint64 id = 0;
    qint64 parent = 0; // 0: the root
    QString type;
    QString name;
    int position = 0;
    QByteArray attributes;
    QByteArray data;
  };

  ProjectFile() = default;
  ~ProjectFile();
  ProjectFile(const ProjectFile&) = delete;
  ProjectFile& operator=(const ProjectFile&) = delete;

  // Opens (or, with create, makes) the file. Throws std::runtime_error naming the file.
  void open(const QString& path, bool create);
  void close();
  bool isOpen() const { return m_db != nullptr; }

  std::vector<Row> readAll() const;
  // Inserts the row and returns its new id.
  qint64 insert(const Row& row);
  void update(const Row& row);
  void remove(const std::vector<qint64>& ids);
  // Changes between begin and commit reach the file together or not at all;
  // they nest, and only the outermost commit writes.
  void begin();
  void commit();
  void rollback();

private:
  void exec(const char* sql) const;
  [[noreturn]] void fail(const QString& what) const;
  sqlite3* m_db = nullptr;
  QString m_path;
};

} // namespace Kalvor
