#pragma once
// "Liquidación": the extended (grid) payslip of one employee and one month,
// as rows of a grid under the company's header or logo. The employee and the
// month come from the shared calculation record gRegLiqEmpl (idEmpl, AnoMes).
// Kinds: "Normal" (with the month's reliquidations), "Sin Reliquid." and
// "Reliquidación" (the reliquidation payslip, from the stored payslip only).
// It prints in copies, writes the PDF into the company's payslip folder,
// copies the grid and opens the folder. FPrtAll runs the same window hidden
// over a selection of employees and months: print, PDF and mail.

#include <QDialog>
#include <QString>
#include <cstdint>

#include "LiqGridRows.h"
#include "MailLiq.h"
#include "ReEmision.h"
#include "RegLiqEmpl.h"

class ComboBox;
class CommandButton;
class FlexGrid;
class Label;
class Line;
class PictureBox;
class TextBox;
class TextBoxML;

class FrmLiqGrid : public QDialog {
  Q_OBJECT
 public:
  explicit FrmLiqGrid(QWidget* parent = nullptr);
  ~FrmLiqGrid() override;

  // Shows the payslip of gRegLiqEmpl modally; bReliq opens it on the
  // reliquidation payslip. Closing writes the payslip shown back into gRegLiqEmpl.
  int FEdit(bool bReliq);
  // The same without the print button.
  int FView();
  // The batch: for every employee id of StidEmpl (comma-separated) and NMeses
  // months back from gRegLiqEmpl.AnoMes, builds the payslip (the reliquidation
  // payslip when bReliq is not 0), prints nCopias copies (bPrint), writes its
  // PDF (bGenPdf) and mails it to the employee (bSendMail, needs bGenPdf);
  // then reports the counts, with every payslip not mailed and why (see
  // MailLiqLote). Nothing happens without bPrint and bGenPdf.
  // Before the first payslip, the closed-month question of the payslips it
  // will compute (LiqMesesCerrados); a failure every later payslip would
  // meet too (a month closed during the batch, the lost connection, a full
  // disk at a payslip's save or PDF: LoteLiqCorte) stops it, the payslips
  // after it neither stored nor output, and its one summary says why, how
  // many were not tried, and what was printed, made and mailed.
  static void FPrtAll(const QString& StidEmpl, int NMeses, bool bPrint, bool bGenPdf, bool bSendMail,
                      uint8_t nCopias, uint8_t bReliq, QWidget* parent = nullptr);

  // What FEdit and FView do before the window is shown: mode, kind and the
  // first build (the activation).
  void Preparar(bool bReliq, int modo);
  // Builds the normal payslip ("Normal"/"Sin Reliquid." by the kind list) or
  // the reliquidation payslip; false when no payslip was obtained (the grid
  // keeps what it showed).
  bool FillLiqGrid();
  bool FillLiqReliq();
  void SetupGrid();
  void EnabPrt(bool bEnab);
  // Writes the PDF of the payslip shown and, in a batch, mails it: 0 not
  // written; 1 written; 2 written and mailed; 3 written, mail failed; 4
  // written, the employee's address is not valid.
  int SendLiq(bool bShowMsg);
  // The PDF file of the payslip shown (folder and name).
  QString ArchivoPdf() const;
  // The payslip folder of the open company.
  static QString DirLiqEmpr();

  // Clicks of the buttons, as the user makes them.
  void Imprimir();
  void GenerarPdf();
  void CopiarGrid();
  void AbrirCarpeta();

  const RegLiqEmpl& Liq() const { return reg_; }
  bool EsReliq() const { return esReliq_; }
  QString TextoPie() const { return textoPie_; }
  FlexGrid* Grid() const { return grid_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void done(int r) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void CargaEncabezado();
  void CargaLogo();
  void Activar();
  void OnTipo();
  void PonLineas(const std::vector<LiqGridLinea>& lineas);
  void PonInfo();
  void AsegurarMes(int32_t anoMes);
  void PrtAllLiqGrid();
  void Descargar();

  RegLiqEmpl reg_;
  // The closed months this window's payslips may be stored in (asked once)
  // and the stop of a batch at a close.
  LiqMesesCerrados cierres_;
  bool lleno_ = false;  // reg_ holds a payslip built by this window
  int modoVentana_ = 2;
  bool esReliq_ = false;
  bool modoLote_ = false;
  QString loteEmpl_;
  int loteMeses_ = 1;
  bool loteImprime_ = false;
  bool loteGenPdf_ = false;
  bool loteEnviaMail_ = false;
  MailLiqLote correo_;  // the batch's mail: counts, failures, stop
  QString causaPdf_;    // why the last PDF could not be written ("" none)
  bool impresoraElegida_ = false;
  bool paginaPendiente_ = false;  // a batch page was printed: the next one starts on a new page
  bool activada_ = false;
  QString textoPie_;
  int ultFilaGrid_ = 0;
  int anchoLogoD_ = 0;

  ComboBox* cbTipo_ = nullptr;
  FlexGrid* grid_ = nullptr;
  TextBoxML* txInfo_ = nullptr;
  Label* lbEmpresa_[4] = {};
  Label* laAnoMes_ = nullptr;
  Label* laHoy_ = nullptr;
  Line* line0_ = nullptr;
  PictureBox* imLogo_ = nullptr;
  PictureBox* imLogoD_ = nullptr;
  PictureBox* imFirma_ = nullptr;
  Line* line9_ = nullptr;
  Label* laEFirma0_ = nullptr;
  Label* laEFirma1_ = nullptr;
  Label* lbRecibi_ = nullptr;
  Label* laVaca_ = nullptr;
  Label* lbNCopia_ = nullptr;
  TextBox* txNCopia_ = nullptr;
  CommandButton* btPrint_ = nullptr;
  CommandButton* btGenPdf_ = nullptr;
  CommandButton* btCopy_ = nullptr;
  CommandButton* btFolder_ = nullptr;
  CommandButton* btClose_ = nullptr;
};
