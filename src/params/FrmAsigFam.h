#pragma once
// "Monto Tramos Asignación Familiar": the four family-allowance brackets of a
// month (table TramosAsigFam, shared by every company). Typed brackets are
// written at "Aceptar" in one transaction with the deletion of the month's
// payslips that carry an allowance (open months only); privilege 512.
#include <QDialog>
#include <memory>

#include "AsigFam.h"
#include "Controls.h"
#include "FEd3Grid.h"

class MesGrid;

class FrmAsigFam : public QDialog {
 public:
  explicit FrmAsigFam(QWidget* parent = nullptr);
  ~FrmAsigFam() override;

  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  CommandButton* bt_Buscar = nullptr;
  FEd3Grid* Grid = nullptr;
  CommandButton* bt_Update = nullptr;
  CommandButton* bt_Aceptar = nullptr;
  CommandButton* bt_Cancelar = nullptr;

  long AnoMes() const;
  bool Aceptar();
  void ObtenerDatos();

 private:
  void SetupGrid();
  void LoadGridTramos();
  void SetEstadoMes(bool cargado);
  void BeforeEdit(int row, int col, int& kind);
  void ValidateEdit(int row, int col, QString& text, int& cancel);
  bool bloqueado_ = false;
  bool cargado_ = false;
  bool avisado_ = false;
  std::unique_ptr<MesGrid> mg_;
};

class GrabaTx;
// Replaces the month's four brackets inside the caller's transaction; true
// when they differ from the stored ones (or the month had not four).
bool GrabaTramosAsigFam(GrabaTx& tx, long anoMes, const TramosAsigFamArr& t, int fuente);

// The menu entry "Tramos Asignación Familiar...".
int ShowFrmAsigFam(QWidget* parent);
