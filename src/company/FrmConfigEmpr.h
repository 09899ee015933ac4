#pragma once
// "Configuración Empresa": the open company's options. They live as keyed
// rows of Param (one per option key) and in gEmprOpciones, which the payslip
// and calculation code read while the company stays open; the
// family-allowance warning lives in the user INI file. "Aceptar" stores the
// rows in one transaction and only then changes gEmprOpciones and the INI
// key; "Logo..." and "Firma...." copy the chosen image into the Logos folder
// as Logo_<RUT><ext> / Firma_<RUT><ext>. Saving and copying need privilege 2.

#include <QDialog>
#include <QHash>
#include <QString>

#include "EmprActual.h"

class CheckBox;
class CommandButton;
class Label;
class OptionButton;
class TabStrip;
class TextBox;
class TextBoxML;

class FrmConfigEmpr : public QDialog {
  Q_OBJECT
 public:
  explicit FrmConfigEmpr(QWidget* parent = nullptr);

  // Control events (public so that a test can run them as the user would).
  void BtOkClick();
  void BtLogoClick() { ElegirImagen(false); }
  void BtFirmaClick() { ElegirImagen(true); }
  // What the window does when it becomes active: the pending notice.
  void FormActivate();

  QString ArchLogo() const { return archLogo_; }
  QString ArchFirma() const { return archFirma_; }
  QString AvisoPendiente() const { return aviso_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  CheckBox* Ck(const char* name) const;
  void Fill();
  void OpPrtLiqClick(int i);
  void OpEncabClick(int i);
  void CkClick(const QString& name);
  void ElegirImagen(bool firma);
  bool Grabar(const EmprOpcionesRec& o);

  QHash<QString, CheckBox*> ck_;
  bool llenando_ = false;
  int encab_ = 0;
  int prtLiq_ = 1;
  QString archLogo_;
  QString archFirma_;
  QString aviso_;

  TabStrip* SSTab1 = nullptr;
  OptionButton* Op_PrtLiq[2] = {};
  OptionButton* Op_Encab[4] = {};
  CommandButton* bt_Logo = nullptr;
  Label* La_Logo = nullptr;
  TextBoxML* Tx_Info = nullptr;
  TextBoxML* Tx_PieLiq = nullptr;
  TextBox* tx_SueldoBase = nullptr;
  CommandButton* bt_Firma = nullptr;
  TextBox* tx_FirmPos[3] = {};  // 1 X, 2 Y
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;
};

// "Confi&gurar...": shows the window modally.
int ShowFrmConfigEmpr(QWidget* parent = nullptr);
