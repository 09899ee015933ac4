#pragma once
// "Parámetros mensuales para la Empresa": the open company's parameters of
// one month (table AnoMesEmpr): accident insurer and rate, compensation fund
// and rate, bonus caption, zone, family-allowance entry, SIS range, COVID-19
// insurer and premium. "Aceptar" checks everything first, asks before the
// month's computed payslips go, and then creates the row when missing,
// updates it and deletes the payslips in one transaction.
#include <QDialog>
#include <cstdint>

#include "Controls.h"

class FrmEmpresaMes : public QDialog {
  Q_OBJECT
 public:
  explicit FrmEmpresaMes(QWidget* parent = nullptr);

  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  CommandButton* bt_Buscar = nullptr;
  TextBox* Tx_Cierre = nullptr;
  OptionButton* Op_Seguro0 = nullptr;  // "Op_Seguro(0)" ISL
  OptionButton* Op_Seguro1 = nullptr;  // "Op_Seguro(1)" Mutual
  ComboBox* Cb_Mutual = nullptr;
  TextBox* Tx_PorcSeg = nullptr;
  ComboBox* Cb_Cajas = nullptr;
  TextBox* Tx_PorCaja = nullptr;
  Frame* Fr_NoGrilla = nullptr;
  ComboBox* Cb_TxBono = nullptr;
  Frame* Fr_Zona = nullptr;
  ComboBox* Cb_Zona = nullptr;
  OptionButton* Op_AsigFamTramo = nullptr;
  OptionButton* Op_AsigFamMonto = nullptr;
  Label* La_SIS1 = nullptr;
  ComboBox* Cb_RangoSIS = nullptr;
  Label* La_Sis2 = nullptr;
  Frame* Fr_Covid = nullptr;
  ComboBox* cb_CiaCovid = nullptr;
  TextBox* tx_PrimaCovid = nullptr;
  CommandButton* Bt_OK = nullptr;
  CommandButton* Bt_Cancel = nullptr;
  CommandButton* Bt_Copy = nullptr;

  void LoadAll();
  bool Aceptar();
  void Buscar();
  void Copiar();
  long AnoMesCargado() const { return anoMes_; }
  long RowId() const { return rowId_; }

 private:
  struct Guardado {
    bool existe = false;
    double porcSeg = 0, porcCaja = 0;
    long rango = 0, asigFam = 0;
  };
  long AnoMesElegido() const;
  Guardado LeeGuardado(long anoMes) const;
  void CambioCaja();
  void CambioSeguro();
  void ListasLibres(bool on);
  void Cambio();
  bool loading_ = false;
  bool copia_ = false;
  bool cerrado_ = false;
  bool asigFamCambio_ = false;
  long anoMes_ = 0;
  long rowId_ = -1;
  long idCajaCargada_ = 0;
  int lenTxBono_ = 0;
};

// Opens the window modally (menu "Parámetros mensuales...", the company
// window's "Inst. Benéficas y Otros..."): gResForm, 1 saved, 2 otherwise.
int ShowFrmEmpresaMes(QWidget* parent);
