#pragma once
// The cheque printer's settings that the shared print objects keep: the
// sheet's name lines and fonts, the tab stop of the name lines and the
// position offsets of the cheque face (letter sheet and continuous paper),
// read from the user INI file at start-up. Printing the cheque belongs to the
// bank payments.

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
  bool BorrarALaOrden = false, BorrarAlPortador = false;
  // Continuous paper, twips.
  long BordeSuperiorPCont = 0, BordeIzqChequePCont = 0;
  long BajarValDigPCont = 0, MoverValDigPCont = 0, BajarFechaPCont = 0, MoverFechaPCont = 0;
  long BajarOrdenDePCont = 0, MoverOrdenDePCont = 0;
  bool BorrarALaOrdenPCont = false, BorrarAlPortadorPCont = false;
  // A grid printed as a voucher table under the cheque (none by default).
  ClsPrtFlxGrid* PrtGrid = nullptr;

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
