#pragma once
// "Procesar FUNes": the health-insurer notices of a period for the open
// company. "Buscar" reads them from the notice service with their checks;
// the user accepts or rejects the pending ones in the grid ("Estado",
// "Causa"); "Procesar..." sends the decisions and writes the accepted plans
// into the employees' monthly health plans (IsapreEmp, and Empleados.idIsapre
// in the working month) in one transaction.
#include <QDialog>
#include <vector>

#include "Controls.h"
#include "FEd3Grid.h"
#include "XData.h"

class FrmFunes : public QDialog {
  Q_OBJECT
 public:
  explicit FrmFunes(QWidget* parent = nullptr);
  ~FrmFunes() override;

  // Grid columns.
  static constexpr int kColRut = 0, kColNombre = 1, kColFolio = 2, kColMotivo = 3, kColPor = 4, kColUF = 5,
                       kColPesos = 6, kColIsapre = 7, kColEstado = 8, kColCausa = 9, kColImagen = 10,
                       kColMotivoCod = 11, kColEstadoAct = 13, kColIndice = 14, kCols = 15;
  static constexpr int kFila0 = 1;  // first notice row

  // Cell colours.
  static constexpr long kAmarillo = 255 + 256L * 255 + 65536L * 128;   // differs / rejected by the user
  static constexpr long kRojo = 253 + 256L * 232 + 65536L * 230;       // rejection proposed
  static constexpr long kVerde = 192 + 256L * 255 + 65536L * 192;      // accepted

  void LoadFunes();
  // Sends the decisions and applies the accepted plans; false when nothing
  // was stored (refused, or rolled back after a failure).
  bool SaveFunes();
  void EnablePeriodo(bool open);
  // The notices loaded and the period they belong to.
  const std::vector<XdtNotifRec>& Avisos() const { return avisos_; }
  int32_t Periodo() const { return periodo_; }
  QString CarpetaDocs() const { return carpeta_; }

  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  ComboBox* Cb_CCosto = nullptr;
  CommandButton* bt_Buscar = nullptr;
  CommandButton* bt_Proc = nullptr;
  CommandButton* bt_AcepFunes = nullptr;
  CommandButton* bt_OpenDir = nullptr;
  CommandButton* bt_Close = nullptr;
  FEd3Grid* Grid = nullptr;
  ComboBox* cb_Motivo = nullptr;
  PictureBox* Im_Down = nullptr;

  void bt_Buscar_Click();
  void bt_Proc_Click();
  void bt_AcepFunes_Click();

 private:
  void SetGridFunes();
  void FiltroCambia();
  void BeforeEdit(int row, int col, int& kind);
  void ValidateEdit(int row, int col, QString& text, int& cancel);
  int Indice(int row) const;  // the notice of a grid row, -1 when none
  std::vector<XdtNotifRec> avisos_;
  int count_ = 0;
  int32_t periodo_ = 0;
  int trabajo_ = 0;  // notices that need processing
  QString carpeta_;
  bool avisoIsapres_ = false;
};
