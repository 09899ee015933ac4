#include "RsCampo.h"

#include <array>
#include <string>
#include <unordered_map>

namespace {
// The positions of the names asked of one statement's columns. The column map
// is held, so its address is never that of another statement's.
struct Posiciones {
  Recordset::ColumnsPtr cols;
  std::unordered_map<std::string, int> pos;
};
}  // namespace

Field RsCampo(const RsPtr& rs, const char* name) {
  // A few statements read in turn in one loop (a row and its details).
  thread_local std::array<Posiciones, 4> cache;
  thread_local std::size_t siguiente = 0;
  const Recordset::ColumnsPtr& cols = rs->ColumnMap();
  if (!cols) return rs->Fields(QString::fromLatin1(name));
  Posiciones* p = nullptr;
  for (Posiciones& c : cache)
    if (c.cols == cols) {
      p = &c;
      break;
    }
  if (!p) {
    p = &cache[siguiente];
    siguiente = (siguiente + 1) % cache.size();
    p->cols = cols;
    p->pos.clear();
  }
  auto it = p->pos.find(name);
  if (it == p->pos.end()) it = p->pos.emplace(name, cols->IndexOf(QString::fromLatin1(name))).first;
  return it->second >= 0 ? rs->Fields(it->second) : rs->Fields(QString::fromLatin1(name));
}
