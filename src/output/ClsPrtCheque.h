#pragma once
// The cheque printer's settings that the shared print objects keep: the
// sheet's name lines and fonts, the tab stop of the name lines and the
// position offsets of the cheque face (letter sheet and continuous paper),
// read from the user INI file at start-up, and the data of the cheque to
// print. Printing the cheque belongs to the bank payments (src/payments).

#include <QString>
#include <QStringList>
#include <vector>

#include "ClsPrtFlxGrid.h"

class ClsPrtCheque {
 public:
  ClsPrtCheque();

  int TipoPapel = 1;  // 1 letter sheet
  int UseCourier = 0;
  int TabNombres = 0;
  // Letter sheet, twips.
  long AlturaCheque = 0, BordeIzqCheque = 0;
  long BajarValDig = 0, MoverValDig = 0, BajarFecha = 0, MoverFecha = 0, BajarOrdenDe = 0, MoverOrdenDe = 0;
  long MoverAno = 0, BajarLaSuma = 0, MoverLaSuma = 0;
  bool Omitir2DigAno = false;
  bool BorrarALaOrden = false, BorrarAlPortador = false;
  // Continuous paper, twips.
  long BordeSuperiorPCont = 0, BordeIzqChequePCont = 0;
  long BajarValDigPCont = 0, MoverValDigPCont = 0, BajarFechaPCont = 0, MoverFechaPCont = 0;
  long BajarOrdenDePCont = 0, MoverOrdenDePCont = 0;
  long MoverAnoPCont = 0, BajarLaSumaPCont = 0, MoverLaSumaPCont = 0;
  bool Omitir2DigAnoPCont = false;
  bool BorrarALaOrdenPCont = false, BorrarAlPortadorPCont = false;
  // The cheque: date (day number), payee, reference, number or series,
  // amount in pesos, place written before the date, disbursement number.
  long Fecha = 0;
  QString NominativoA, Ref, NumCheque;
  double Valor = 0;
  QString Lugar, NumEgreso;
  // A grid printed as a voucher table under the cheque (none by default).
  ClsPrtFlxGrid* PrtGrid = nullptr;

  // TabNombres to 0; the cheque's height and left edges to their defaults
  // (4400, 2930, 3119) where they are 0.
  void Clear();

  void Nombres(const QStringList& lines) { mNombres = lines; }
  void FntTitulos(const std::vector<PrtFontSpec>& f) { mFntTitulos = f; }
  void FntNombres(const std::vector<PrtFontSpec>& f) { mFntNombres = f; }
  void FntEncabezados(const std::vector<PrtFontSpec>& f) { mFntEncabezados = f; }

  const QStringList& NombresLines() const { return mNombres; }
  const std::vector<PrtFontSpec>& FontsTitulos() const { return mFntTitulos; }
  const std::vector<PrtFontSpec>& FontsNombres() const { return mFntNombres; }
  const std::vector<PrtFontSpec>& FontsEncabezados() const { return mFntEncabezados; }

 private:
  QStringList mNombres{QString()};
  std::vector<PrtFontSpec> mFntTitulos, mFntNombres, mFntEncabezados;
};
