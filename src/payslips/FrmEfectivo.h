#pragma once
// "Detalle Efectivo para pago de ...": the notes and coins that make up net
// pays paid in cash. Each amount is split by itself, greedily, over the
// fixed Chilean denominations (DenomEfectivo, largest first) and the counts
// are added up; the window shows the counts, the value per denomination and
// the total, and prints or copies them. The advances window uses the same
// window with its own counts.
#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class CommandButton;
class FlexGrid;

// Pieces of each denomination, in the order of DenomEfectivo. The counts are
// 64-bit: a payroll paid in cash may need more than 32767 pieces of one kind.
using CantEfectivo = std::array<int64_t, 11>;

// Adds the breakdown of one amount to cant; an amount of 0 or less adds nothing.
void SumaDesgloseEfectivo(CantEfectivo& cant, int64_t monto);

class FrmEfectivo : public QDialog {
  Q_OBJECT
 public:
  explicit FrmEfectivo(QWidget* parent = nullptr);
  // Shows the window modally with these counts; motivo completes the caption
  // ("Detalle Efectivo para pago de " + motivo; empty keeps the designed one).
  void View(const CantEfectivo& cant, const QString& motivo);
  // Fills the grid without showing the window (View does it before showing).
  void Carga(const CantEfectivo& cant, const QString& motivo);
  FlexGrid* Grid() const { return grid_; }
  void Imprimir();
  void Copiar();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void FillGrEfect();
  FlexGrid* grid_ = nullptr;
  CommandButton* btPrt_ = nullptr;
  CommandButton* btCopy_ = nullptr;
  CommandButton* btClose_ = nullptr;
  CantEfectivo cant_{};
  QString motivo_;
};
