#pragma once
// What the two contribution-file generators share to read their queries:
// the failure that stops a run (its text names why), the current row read
// strictly, and a number as plain text.
#include <QString>
#include <optional>
#include <utility>

#include "Db.h"

struct PrevFallo {
  QString texto;
};

// The current row of a query, read strictly: a missing column or a value that
// is not a number where one is needed stops the run (PrevFallo). Null reads 0
// or "".
class PrevFila {
 public:
  explicit PrevFila(RsPtr rs) : rs_(std::move(rs)) {}
  double N(const char* col) const;
  // Null stays empty.
  std::optional<double> NN(const char* col) const;
  QString T(const char* col) const;
  bool Nulo(const char* col) const { return Campo(col).IsNull(); }

 private:
  Field Campo(const char* col) const;
  RsPtr rs_;
};

// Whole numbers without decimals; others with up to six, trailing zeros cut.
QString PrevNumTxt(double v);
