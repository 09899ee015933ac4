#pragma once
// "Alertas": the messages the payslip run shows when it computes an
// employee's pay in a month, one row per message of the open company (table
// Alertas): for one employee, or for every employee ("(todos)", idEmpl 0).
// Built on the month-grid frame (MesGrid, MesVentana), without copy, cost
// centre or FEdit; a closed month is edited as any other. Saving alerts
// leaves stored payslips as they are.
#include <QDialog>
#include <QString>
#include <memory>

class ComboBox;
class CommandButton;
class FEd3Grid;
class Label;
class MesGrid;
class MesVentana;

enum ColAlerta { AL_NOMBRE = 0, AL_MENSAJE, AL_IDEMPL, AL_ID, AL_FLAG, AL_NCOLS };

class FrmAlertas : public QDialog {
  Q_OBJECT
 public:
  explicit FrmAlertas(QWidget* parent = nullptr);
  ~FrmAlertas() override;

  void Buscar();
  void LoadAlertas();
  bool ValidaAlertas();
  bool SaveAlertas();
  // "&Eliminar": the current row, after the question.
  void EliminaAlerta();

  MesGrid& Frame() { return *mg_; }
  MesVentana& Ventana() { return *mv_; }

  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  CommandButton* bt_Buscar = nullptr;
  FEd3Grid* Grid = nullptr;
  Label* La_nRec = nullptr;
  CommandButton* bt_Prt = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;

 private:
  void SetupGrid();
  void LlenaEmpleados();
  bool PuedeEditarFila(int row, int col);
  int AntesEditar(int row, int col, int& maxLen);
  bool ValidaEdit(int row, int col, QString& text);

  std::unique_ptr<MesGrid> mg_;
  std::unique_ptr<MesVentana> mv_;
  int maxMensaje_ = 150;
};

// The menu entry "&Empresas > Alertas...".
int ShowFrmAlertas(QWidget* parent);
