#pragma once
// Reads an Irap binary grid file from its public layout, independently of
// the writer: big-endian records framed by their byte counts; a header of
// (-996, ny, xinc, yinc, xmin, xmax, ymin, ymax), one of (nx, rotation,
// xori, yori), one of seven words, then the values, x fastest.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cstring>
#include <vector>

struct IrapGrid {
  bool ok = false;
  QString error;
  int id = 0, nx = 0, ny = 0;
  float xinc = 0, yinc = 0, xmin = 0, xmax = 0, ymin = 0, ymax = 0, rotation = 0, xori = 0, yori = 0;
  std::vector<float> values;
};

inline IrapGrid readIrapBinary(const QString& path)
{
  IrapGrid g;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    g.error = "cannot open";
    return g;
  }
  const QByteArray bytes = file.readAll();
  int at = 0;
  auto word = [&](bool& fine) -> quint32 {
    if (at + 4 > bytes.size()) {
      fine = false;
      return 0;
    }
    const quint32 v = qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData() + at));
    at += 4;
    return v;
  };
  auto asFloat = [](quint32 v) {
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  };
  // One record's words, checking both byte counts.
  auto record = [&](std::vector<quint32>& words) {
    bool fine = true;
    const quint32 head = word(fine);
    if (!fine || head % 4)
      return false;
    words.clear();
    for (quint32 i = 0; i < head / 4 && fine; ++i)
      words.push_back(word(fine));
    return fine && word(fine) == head && fine;
  };
  std::vector<quint32> r;
  if (!record(r) || r.size() != 8) {
    g.error = "bad first header";
    return g;
  }
  g.id = int(qint32(r[0]));
  g.ny = int(qint32(r[1]));
  g.xinc = asFloat(r[2]);
  g.yinc = asFloat(r[3]);
  g.xmin = asFloat(r[4]);
  g.xmax = asFloat(r[5]);
  g.ymin = asFloat(r[6]);
  g.ymax = asFloat(r[7]);
  if (!record(r) || r.size() != 4) {
    g.error = "bad second header";
    return g;
  }
  g.nx = int(qint32(r[0]));
  g.rotation = asFloat(r[1]);
  g.xori = asFloat(r[2]);
  g.yori = asFloat(r[3]);
  if (!record(r) || r.size() != 7) {
    g.error = "bad third header";
    return g;
  }
  // Value records may be of any length; together they hold nx * ny values.
  while (at < bytes.size()) {
    if (!record(r)) {
      g.error = "bad value record";
      return g;
    }
    for (quint32 v : r)
      g.values.push_back(asFloat(v));
  }
  g.ok = int(g.values.size()) == g.nx * g.ny;
  if (!g.ok)
    g.error = "value count";
  return g;
}
