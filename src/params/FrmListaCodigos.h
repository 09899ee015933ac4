#pragma once
// The ten catalogue windows of the shared code tables (AFP, Isapres,
// compensation funds, APV institutions, mutuals, former pension funds, COVID
// insurers, banks, zones, countries): one window driven by the member's
// description (table, columns, checks, texts). Each is opened modally from
// "&Mantención"; rows are added and changed, never deleted; "Aceptar" checks
// every row and then writes the new and changed rows in one transaction.
#include <QDialog>
#include <memory>
#include <vector>

#include "Controls.h"
#include "FEd3Grid.h"

enum class CatLista { Afp, Isapre, Cajas, APV, Mutual, ExCajaReg, SegsCovid, Bancos, Zonas, Paises };

struct CatListaDef;
class MesGrid;

class FrmListaCodigos : public QDialog {
  Q_OBJECT
 public:
  FrmListaCodigos(CatLista member, QWidget* parent = nullptr);
  ~FrmListaCodigos() override;

  FEd3Grid* Grid = nullptr;
  CommandButton* bt_Aceptar = nullptr;
  CommandButton* bt_Cerrar = nullptr;

  // "Aceptar": checks, writes, closes; false when it stopped (window open).
  bool Aceptar();
  int KeyCol() const;
  int FlagCol() const;

 private:
  void BeforeEdit(int row, int col, int& kind);
  void ValidateEdit(int row, int col, QString& text, int& cancel);
  void KeyPress(int& key);
  bool ChkFilas();
  const CatListaDef& def_;
  std::vector<uint8_t> maxLens_;
  std::unique_ptr<MesGrid> mg_;
};

// The menu entries: opens the member's window modally; gResForm (1 saved,
// 2 otherwise) for the AFP and zone lists, which their callers read.
int ShowFrmLista(CatLista member, QWidget* parent);
// The form name of a member ("FrmListaAfp" ...).
QString CatListaNombre(CatLista member);
