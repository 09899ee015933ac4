#pragma once
// What the compensation funds' generators share: the month's employee query
// (one row per employee with a salary row and a stored payslip, not left out
// of the salary book), the per-employee tables read once, and the frame of a
// run (folder, file, closing message, the rule that a run writing nothing
// leaves no file).
#include <QString>
#include <array>

#include "GenCaja.h"
#include "PrevArchivo.h"
#include "PrevFila.h"
#include "PrevHelpers.h"

namespace caja {

// The month's employees, surnames first.
QString SqlBase(long anoMes);

// The month's rows of the per-employee tables, employee first (company and
// month bound): movements by start, fund credits summed by fund and kind,
// voluntary and collective savings in their order.
QString SqlMovMes();
QString SqlCredMes();
QString SqlApvMes();
QString SqlApvcMes();

// Sex letter: 0 "M", 1 "F", other empty.
QString Sexo(double codigo);
// "dd/mm/yyyy" of a day number; empty when not above 0.
QString FechaMov(double serial);
// A text's first n characters.
inline QString Corta(const QString& s, int n) { return s.left(n); }
// Whole days worked: the stored ones (halves to the even day), else those
// computed for the month.
int DiasTrab(const PrevFila& f, long anoMes);
// The employee's movements of the month as type, start and end texts, at
// most 21 (the first for the employee's line, 20 for lines of their own).
std::vector<std::array<QString, 3>> Movimientos(const PrevPorEmpleado& mov, long idEmpl);
// The amounts of the month's family-allowance brackets 0 to 4.
std::array<double, 5> MontosAsigFam(long anoMes);

class CorridaCaja {
 public:
  // tipoArch: the file name's kind ("_Remu_", "-Remu-"), ext its extension,
  // sep the month folder's separator, desc the file in messages ("de
  // Remuneraciones para Caja Los Andes").
  CorridaCaja(const CajaSeleccion& sel, CajaResultado& res, const QString& tipoArch, const QString& ext, QChar sep,
          const QString& desc);
  virtual ~CorridaCaja() = default;
  // The whole run; messages through the dialog service.
  void Corre();

 protected:
  // Before the employee pass (reads the month's tables); throws PrevFallo.
  virtual void Prepara() {}
  // One employee of the base query; throws PrevFallo to stop the run.
  virtual void Empleado(const PrevFila& f) = 0;

  // Reads a per-employee table of the month (company and month bound).
  void LeeMes(PrevPorEmpleado& tabla, const QString& sql);
  RsPtr AbreBase(const QString& sql);
  void Lista(const QString& nombre, const QString& texto) { res_.obs.push_back({nombre, texto}); }
  // Writes one record of ";"-separated fields (1 to the last).
  void EscribeCampos(const std::vector<QString>& campos);
  void EscribeLinea(const QString& linea);

  const CajaSeleccion& sel_;
  CajaResultado& res_;
  long anoMes_ = 0;
  bool escribio_ = false;  // this employee has a line in the file

 private:
  QString tipoArch_, ext_, desc_;
  QChar sep_;
  PrevArchivo* out_ = nullptr;
};

}  // namespace caja
