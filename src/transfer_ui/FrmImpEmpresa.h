#pragma once
// "Importar Empresas desde archivo de texto" (menu "&Empresas" > "Importar
// desde archivo...", ME_ImportEmpr): new companies from a tab-separated text
// file chosen by the user, one company per line. A line's company row and its
// first company-month row are stored together or not at all; an existing
// company is never changed. Refused lines are reported as "línea n: ..." in
// the note and in the import log "<log folder>/Empresas.log". Importing needs
// the privilege to define companies, checked by the run itself.
#include <QDateTime>
#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

#include "ImpFormato.h"

class CommandButton;
class Label;
class ProgressBar;
class TextBoxML;

class FrmImpEmpresa : public QDialog {
  Q_OBJECT
 public:
  explicit FrmImpEmpresa(QWidget* parent = nullptr);

  // The clock of the file-age check, the year range and the log.
  void SetReloj(std::function<QDateTime()> reloj) { reloj_ = std::move(reloj); }

  // The import run on a file; the number of companies created (-1 when the
  // run did not start: no privilege, a file too old, too long or unreadable).
  int ImpEmpresas(const QString& path);
  // The layout of the file, as the layout window shows it.
  void FillFmtArray();

  // A code or name of a code table: a numeric text is a code (textCode: the
  // code column holds text), anything else a name; parentVal above 0 limits
  // the rows to parentCol = parentVal. 0 for an empty text; -1 (code) or -2
  // (name) when no row matches, after the line's message. The result is the
  // row's code, or its idCol when one is named (a table other rows point
  // into by id: the Mutual, the compensation fund).
  long LookupCodNombre(long linea, const QString& texto, const QString& label, const QString& tabla,
                       const QString& codCol, bool textCode, const QString& nomCol, long parentVal = 0,
                       const QString& parentCol = QString(), const QString& idCol = QString());

  TextBoxML* tx_Nota = nullptr;
  ProgressBar* ProgressBar1 = nullptr;
  Label* La_Import = nullptr;
  CommandButton* Bt_Examinar = nullptr;
  CommandButton* Bt_Close = nullptr;
  CommandButton* Bt_Help = nullptr;
  CommandButton* bt_Descrip = nullptr;

  QString m_FmtArchivo;
  std::vector<FmtImpCol> m_FmtCols;

 public slots:
  void reject() override;  // refused while a run is under way

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void Examinar();
  void Descripcion();
  void AddImpLogLine(const QString& texto);
  // One line of the file; true when its company was created.
  bool ImpLinea(long linea, const QStringList& campos);

  std::function<QDateTime()> reloj_;
  QString dirExaminar_;
  bool importando_ = false;
};

// ME_ImportEmpr: the window, modal. 0 when shown.
int ShowFrmImpEmpresa(QWidget* parent);
