#pragma once
// "Generar Archivo para Previred" / "Generar Archivo para la Dirección del
// Trabajo": the user picks year, month, cost centre and the name option,
// writes the month's contribution file (GenArchPrevired) and reads the
// observations in the grid.
//
//   FrmPrevired(parent).FGenFile(QStringLiteral("PREVIRED"));   // or "DT"
#include <QDialog>

#include "GenPrevired.h"

class CheckBox;
class ComboBox;
class CommandButton;
class FlexGrid;
class Label;
class OptionButton;
class TextBox;
class TextBoxML;

class FrmPrevired : public QDialog {
  Q_OBJECT
 public:
  explicit FrmPrevired(QWidget* parent = nullptr);
  // Sets the mode and shows the window modally.
  int FGenFile(const QString& receptor);
  // The window set up for a mode without showing it (tests and FGenFile).
  void Prepara(const QString& receptor);

  // "Generar": checks privilege 128, asks, runs and shows the observations.
  void Generar();
  // The selection of the controls as the writer takes it.
  PrevSeleccion Seleccion() const;
  const QString& CarpetaTrabajo() const { return carpeta_; }
  FlexGrid* Grid() const { return grid_; }
  TextBox* Info() const { return txInfo_; }
  // The observations with their title, as Ctrl+C puts them on the clipboard.
  QString TituloCopia() const;

 protected:
  bool event(QEvent* e) override;

 private:
  void onVerArchivo();
  void onCarpeta();
  void onNoDisponible();
  void onCelda();
  void AplicaPriv();
  void onTipo(int index);
  void CopiarLista();
  void ImprimirLista();

  QString modo_ = QStringLiteral("PREVIRED");
  QString carpeta_;
  QString plantilla_;  // the notes as loaded, "$Tipo$" not yet replaced
  bool avisando_ = false;
  ComboBox* cbAno_ = nullptr;
  ComboBox* cbMes_ = nullptr;
  ComboBox* cbCCosto_ = nullptr;
  CheckBox* chCCosto_ = nullptr;
  Label* laTipo_ = nullptr;
  OptionButton* opSueldos_ = nullptr;
  OptionButton* opGratif_ = nullptr;
  OptionButton* opRut_ = nullptr;
  OptionButton* opRSocial_ = nullptr;
  CommandButton* btOk_ = nullptr;
  CommandButton* btView_ = nullptr;
  CommandButton* btFolder_ = nullptr;
  CommandButton* btPrt_ = nullptr;
  CommandButton* btCancel_ = nullptr;
  FlexGrid* grid_ = nullptr;
  TextBox* txInfo_ = nullptr;
  TextBoxML* txNotasPrevired_ = nullptr;
  TextBoxML* txNotasDT_ = nullptr;
};

// The main window's "Previred..." ("PREVIRED") and "Dirección del Trabajo..." ("DT").
int ShowFrmPrevired(QWidget* parent, const QString& receptor);
