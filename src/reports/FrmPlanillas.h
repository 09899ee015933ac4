#pragma once
// "Planillas A.F.P." (FrmPlanillaAFP) and "Planillas Isapres"
// (FrmPlanillaIsapres): for a month and an institution of the list, "Ver"
// fills the institution's payment spreadsheet (GenPlanillaXls) and opens it.
//
// The main window's items "&Reportes" > "Planillas AFP..." (MR_PlanAFP) and
// "Planillas Isapre..." (MR_PlanIsapre) call ShowFrmPlanillaAFP and
// ShowFrmPlanillaIsapres once the user has confirmed their warning.

#include <QDialog>

#include "ClsCombo.h"
#include "PlanillaXls.h"

class CheckBox;
class ComboBox;
class CommandButton;
class ListBox;
class TextBox;

// The frame both forms share: month, year, institution list, "Ver",
// "Cerrar" and the output path.
class FrmPlanillaBase : public QDialog {
  Q_OBJECT
 public:
  void FormLoad();
  // Result of the last "Ver".
  PlanillaRes UltimoResultado() const { return ultimo_; }

 protected:
  FrmPlanillaBase(QWidget* parent, const QString& name, const QString& caption, const QString& listName,
                  const QStringList& notas, bool conNoPago);
  long AnoMesSel() const;
  virtual void FillLista() = 0;
  virtual PlanillaMiembro Miembro() const = 0;

  ComboBox* cbMes_ = nullptr;
  ComboBox* cbAno_ = nullptr;
  ListBox* lista_ = nullptr;
  ClsCombo combo_;
  CheckBox* chNoPago_ = nullptr;
  CommandButton* btOk_ = nullptr;
  TextBox* txFn_ = nullptr;

 private:
  void BtOkClick();
  PlanillaRes ultimo_ = PlanillaRes::Fallo;
};

class FrmPlanillaAFP : public FrmPlanillaBase {
  Q_OBJECT
 public:
  explicit FrmPlanillaAFP(QWidget* parent = nullptr);

 protected:
  void FillLista() override;
  PlanillaMiembro Miembro() const override;
};

class FrmPlanillaIsapres : public FrmPlanillaBase {
  Q_OBJECT
 public:
  explicit FrmPlanillaIsapres(QWidget* parent = nullptr);

 protected:
  void FillLista() override;
  PlanillaMiembro Miembro() const override;
};

// Check the reports privilege, then show the form modally; 0 when refused.
int ShowFrmPlanillaAFP(QWidget* parent = nullptr);
int ShowFrmPlanillaIsapres(QWidget* parent = nullptr);
