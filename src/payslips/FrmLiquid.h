#pragma once
// "Liquidación": the fixed-layout payslip. One employee's payslip for one
// month on a sheet of labels and value boxes placed in twips (company header,
// employee data, earnings, deductions, social security, days, totals,
// receipt and signature), printed one or two to a page or written as a PDF
// into the company's payslip folder. Loaded without being shown it runs the
// batch of a selection: fill, print, PDF and mail for each employee and
// months back, then the counts.
//
// The employee and month come from the shared record gRegLiqEmpl; the window
// works on a copy and writes it back when it unloads.
#include <QDialog>
#include <QHash>
#include <QString>

#include "MailLiq.h"
#include "ReEmision.h"
#include "RegLiqEmpl.h"

class CheckBox;
class CommandButton;
class Frame;
class Label;
class Line;
class PictureBox;
class TextBox;

class FrmLiquid : public QDialog {
  Q_OBJECT
 public:
  explicit FrmLiquid(QWidget* parent = nullptr);
  ~FrmLiquid() override;

  // Shows the shared record's payslip modally, with "Imprimir" (mode 2).
  int FEdit();
  // The same without "Imprimir" (mode 3).
  int FView();
  // The batch: for each id of StidEmpl (comma-separated) NMeses months back
  // from the shared record's month; with neither bPrint nor bGenPdf nothing.
  // Before the first payslip, the closed-month question of the payslips it
  // will compute (LiqMesesCerrados); a failure every later payslip would
  // meet too (a month closed during the batch, the lost connection, a full
  // disk at a payslip's save or PDF: LoteLiqCorte) stops it, and its one
  // summary says why and how many were not tried. The summary names every
  // payslip not mailed and why (see MailLiqLote).
  void FPrtAll(const QString& StidEmpl, int NMeses, bool bDoble, bool bPrint, bool bGenPdf, bool bSendMail);

  // Loading: header, "2 x página", logo.
  void FormLoad();
  // Obtains and shows the payslip of the shared record's employee and month.
  bool FillLiquidacion();
  // Shows the payslip r as it stands (no storage).
  void Muestra(const RegLiqEmpl& r);
  // The month's deductions of table Descuentos in pesos (kinds 2 and 3).
  double SumDescPorTipo() const;
  // Writes the PDF of the payslip shown (and mails it in a batch): 0 not
  // written, 1 written, 2 written and mailed.
  int GenPdfLiq(bool bShowMsg);
  // The print button (also used by the batch).
  void BtPrintClick();
  // The PDF button.
  void BtGenPdfClick();
  // Writes the window's copy back into the shared record.
  void Unload();

  const RegLiqEmpl& Liq() const { return liq_; }
  // The PDF file name of the payslip shown.
  QString ArchivoPdf() const;
  // The batch summary last shown ("Total: n, Generadas: n, Enviadas: n").
  QString ResumenLote() const { return resumenLote_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void done(int r) override;

 private:
  void Construye();
  Label* L(const QString& name, QWidget* parent, int l, int t, int w, int h, const QString& caption = QString(),
           int align = 1, double size = 8.25, bool bold = false);
  TextBox* V(const QString& name, QWidget* parent, int l, int t, int w, int h, bool bold = false, double size = 8.25);
  Label* lb(const char* name) const;
  TextBox* tx(const char* name) const;
  void SetLb(const char* name, const QString& text);
  void SetTx(const char* name, const QString& text);
  void Llena();
  void LlenaHorasYPrestamos();
  void LlenaPrevision();
  void PrtAllLiq();
  void ListaParaSalida();

  RegLiqEmpl liq_;
  // The closed months this window's payslips may be stored in (asked once)
  // and the stop of a batch at a close.
  LiqMesesCerrados cierres_;
  int ModoVentana = 0;
  bool ModoLote = false;
  QString LoteEmpl;
  int LoteMeses = 0;
  bool LoteDoble = false;
  bool LoteImprime = false;
  bool LoteGenPdf = false;
  bool LoteEnviaMail = false;
  MailLiqLote correo_;  // the batch's mail: counts, failures, stop
  QString causaPdf_;    // why the last PDF could not be written ("" none)
  bool ImpresoraElegida = false;
  bool llenado_ = false;
  bool descargado_ = false;
  QString resumenLote_;

  QHash<QString, QWidget*> ctl_;
  PictureBox* imLogo_ = nullptr;
  PictureBox* imLogoD_ = nullptr;
  Line* line0_ = nullptr;
  CheckBox* ckCopia_ = nullptr;
  CommandButton* btPrint_ = nullptr;
  CommandButton* btGenPdf_ = nullptr;
  CommandButton* btClose_ = nullptr;
};
