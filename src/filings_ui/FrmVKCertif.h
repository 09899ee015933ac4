#pragma once
// "Exportación al Asistente de Importación en RA Vavudivurare": writes one
// commercial year of the open company into the tax product's import folder
// (the DJ 1887 file; the branch file through the same run) and starts the
// product's import assistant on it (VkCert.h). Menu "&Procesos" >
// "Exportar a RA Vavudivurare..." (MP_Export2VKCert).
//
// The files declare the whole company, so only a user who sees the whole
// roll (private roll and every cost centre) exports; "Exportar" checks it.
#include <QDialog>
#include <QString>

#include "VkCert.h"

class CheckBox;
class ComboBox;
class CommandButton;
class ListBox;
class ProgressBar;
class TextBoxML;

class FrmVKCertif : public QDialog {
  Q_OBJECT
 public:
  explicit FrmVKCertif(QWidget* parent = nullptr);

  // "Exportar": the checks and questions, then the file and the assistant.
  void Exportar();

  const QString& VKPath() const { return x_.VKPath; }
  const QString& PathCsv() const { return x_.PathCsv; }
  const QString& CsvFile() const { return x_.CsvFile; }

  ComboBox* Cb_Ano = nullptr;
  ComboBox* cb_DJ = nullptr;
  CheckBox* Ck_Nombres = nullptr;
  CommandButton* Bt_Export = nullptr;
  CommandButton* Bt_Close = nullptr;
  ProgressBar* Bar1 = nullptr;
  ListBox* Ls_Mes = nullptr;
  TextBoxML* tx_Ruts = nullptr;
  CommandButton* bt_Abrir = nullptr;

 private:
  void Ocupado(bool on);
  VkExport x_;
  QString lDbName_;
};

// MP_Export2VKCert: the window on the open company. 0 when shown, -1 refused.
int ShowFrmVKCertif(QWidget* parent);
