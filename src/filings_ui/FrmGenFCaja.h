#pragma once
// "Generar Archivos para Caja Los Andes" (FrmGenFCajaAndes) and "Generar
// Archivos para Caja La Araucana" (FrmGenFCajaAraucana): the user picks the
// month and the name option, "Generar" records the month's fixed-term
// movements (GenMovPlazoFijoMes) and writes the fund's files (GenCaja.h),
// and the grid lists the employees left out, for "Imprimir lista".
//
//   ShowFrmGenFCaja(parent, FondoCaja::LosAndes);
#include <QDialog>

#include "GenCaja.h"

class CheckBox;
class ComboBox;
class CommandButton;
class FlexGrid;
class Label;
class OptionButton;

enum class FondoCaja { LosAndes, LaAraucana };

class FrmGenFCaja : public QDialog {
  Q_OBJECT
 public:
  explicit FrmGenFCaja(FondoCaja fondo, QWidget* parent = nullptr);

  // The controls' defaults and the user's right (the window's load).
  void Prepara();
  // "Generar": privilege 128, the checks and questions, the movements and
  // the files; the left-out employees in the grid.
  void Generar();
  // "Abrir carpeta": Los Andes opens its fund folder, La Araucana the chosen
  // month's folder.
  void AbrirCarpeta();
  // "Imprimir lista": the grid on the printer; nothing when it is empty.
  void ImprimirLista();

  CajaSeleccion Seleccion() const;
  QString CarpetaFondo() const;
  // The folder "Abrir carpeta" opens for the chosen month.
  QString CarpetaAbrir() const;
  FlexGrid* Grid() const { return grid_; }

 protected:
  void reject() override;

 private:
  void Resultado(const CajaResultado& r);
  void Corriendo(bool on);

  FondoCaja fondo_;
  bool corriendo_ = false;
  ComboBox* cbAno_ = nullptr;
  ComboBox* cbMes_ = nullptr;
  CheckBox* chCCosto_ = nullptr;
  OptionButton* opRut_ = nullptr;
  OptionButton* opRSocial_ = nullptr;
  CommandButton* btOk_ = nullptr;
  CommandButton* btCancel_ = nullptr;
  CommandButton* btFolder_ = nullptr;
  CommandButton* btPrt_ = nullptr;
  FlexGrid* grid_ = nullptr;
  Label* laNota_ = nullptr;
  Label* laAvance_ = nullptr;
};

// The main window's "Caja Los Andes..." and "Caja La Araucana...".
int ShowFrmGenFCaja(QWidget* parent, FondoCaja fondo);
