/*
 * Sets the maximum depth of the open company's advanced cost-centre tree. The constructor shows
 * the current gCCostosAdvCfg.NivMax in a one-character integer field. Aceptar checks the privilege
 * and the range, reads the deepest level in use and whether any participation exists. It then
 * refuses, saves directly, or saves while deleting every participation after two confirmations.
 * SetNivMax writes in one GrabaTx and, only after the commit, updates the in-memory setting and
 * rebuilds the code mask.
 */
#include "FrmNivMaxCCostosAdv.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "AppState.h"
#include "CCostosAdvCfg.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "GrabaTx.h"
#include "KeyFilters.h"
#include "Msg.h"
#include "Numeros.h"
#include "Privilegios.h"

namespace {
const QString kCrLf2 = QStringLiteral("\r\n\r\n");
}  // namespace

FrmNivMaxCCostosAdv::FrmNivMaxCCostosAdv(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmNivMaxCCostosAdv"));
  setWindowTitle(QString::fromUtf8("Nivel Máximo Centros de Costo Avanzados"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* col = new QVBoxLayout(this);
  auto* fila = new QHBoxLayout;
  fila->addWidget(new Label(QStringLiteral("Label1"),
                            QString::fromUtf8("Nivel máximo en Diagrama de Centros de Costo Avanzado (1-5) : "), this));
  Tx_NivMax = new TextBox(QStringLiteral("Tx_NivMax"), this);
  Tx_NivMax->SetMaxLength(1);
  Tx_NivMax->setAlignment(Qt::AlignCenter);
  Tx_NivMax->setMaximumWidth(TwipsToPx(450));
  Tx_NivMax->SetKeyFilter(KeyFiltEntero);
  fila->addWidget(Tx_NivMax);
  col->addLayout(fila);
  auto* bot = new QHBoxLayout;
  bot->addStretch();
  Bt_OK = new CommandButton(QStringLiteral("Bt_OK"), QStringLiteral("Aceptar"), this);
  Bt_Cancel = new CommandButton(QStringLiteral("Bt_Cancel"), QStringLiteral("Cancelar"), this);
  Bt_Cancel->SetCancel(true);
  bot->addWidget(Bt_OK);
  bot->addWidget(Bt_Cancel);
  col->addLayout(bot);
  connect(Bt_OK, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(Bt_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  Tx_NivMax->SetText(QString::number(gCCostosAdvCfg.NivMax));
}

bool FrmNivMaxCCostosAdv::Aceptar() {
  if (!ChkPrivUsuario(PrivCCostosAdv)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  // The typed text is parsed as a number and rounded to the nearest integer before the range
  // checks.
  const long n = std::lround(TxtToDbl(Tx_NivMax->Text().trimmed()));
  // Accepted values run from 1 to 5: 6 and above get the maximum message, 0 and below the invalid
  // one.
  if (n >= 6) {
    MsgAviso(QString::fromUtf8("El nivel máximo permitido es ") + QStringLiteral("5") + QLatin1Char('.'),
             MsgStyle::Exclamation);
    return false;
  }
  if (n <= 0) {
    MsgAviso(QString::fromUtf8("Nivel máximo inválido. "), MsgStyle::Exclamation);
    return false;
  }
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Max(Nivel) FROM CCostosAdv WHERE IdEmpresa = ?"), {V(gIdEmpresa)});
  // d is the deepest level already holding a centre. It is 0 when the company has none or the
  // query yields no row.
  const long d = rs && !rs->Eof() ? static_cast<long>(FldVal(rs, 0).toLongLong()) : 0;
  CloseRs(rs);
  rs = OpenRsParams(gDbConn,
                    QStringLiteral("SELECT Nivel FROM EmplCCostosAdv INNER JOIN CCostosAdv ON EmplCCostosAdv.IdEmpresa = "
                                   "CCostosAdv.IdEmpresa And EmplCCostosAdv.IdCCostoAdv = CCostosAdv.IdCCostoAdv WHERE "
                                   "EmplCCostosAdv.IdEmpresa = ?"),
                    {V(gIdEmpresa)});
  // Only whether at least one participation row exists matters; the rows themselves are not read.
  const bool conPart = rs && !rs->Eof();
  CloseRs(rs);
  if (!conPart) {
    // Without participations the depth may rise freely or drop to d, but not below it. With
    // centres down to level 4, 3 is refused and 4 or 5 is saved.
    if (n < d) {
      MsgAviso(QStringLiteral("Debe eliminar los centros de costo de los niveles inferiores antes de disminuir el nivel."),
               MsgStyle::Exclamation);
      return false;
    }
    // The value is saved even when it equals the current setting.
    if (!SetNivMax(static_cast<int16_t>(n))) return false;
    accept();
    return true;
  }
  // Here n is compared with the deepest level in use, not with the stored setting. When they
  // match, nothing is written and the dialog still closes as accepted.
  if (n != d) {
    // DefaultButton2 makes No the default answer to both questions, so pressing Enter cancels.
    const int q = MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2;
    if (MsgAviso(QString::fromUtf8("ATENCIÓN:") + kCrLf2 +
                     QString::fromUtf8("Si cambia el nivel máximo de los Centos de Costo, perderá TODOS los registros de "
                                       "porcentaje de Centros de Costo ingresados para los empleados, incluso los "
                                       "históricos de meses y años anteriores.") +
                     kCrLf2 + QString::fromUtf8("¿Está seguro que desea cambiarlo?"),
                 q) != MsgResult::Yes)
      return false;
    if (MsgAviso(QString::fromUtf8("ATENCIÓN:") + kCrLf2 +
                     QString::fromUtf8("Se eliminarán TODOS los registros históricos de porcentaje asociado a Centros de "
                                       "Costo de todos los empleados.") +
                     kCrLf2 + QString::fromUtf8("¿Desea continuar?"),
                 q) != MsgResult::Yes)
      return false;
    // Both confirmations are needed before the participations are deleted together with the depth
    // change.
    if (!SetNivMax(static_cast<int16_t>(n), true)) return false;
  }
  accept();
  return true;
}

bool FrmNivMaxCCostosAdv::SetNivMax(int16_t n, bool borraPart) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  GrabaTx tx;
  // The deletion and the update run in the same transaction, so a failed commit leaves both the
  // participations and the old depth.
  if (borraPart) tx.Exec(QStringLiteral("DELETE FROM EmplCCostosAdv WHERE IdEmpresa = ?"), {V(gIdEmpresa)});
  tx.Exec(QStringLiteral("UPDATE Empresas SET NivMaxCCostosAdv = ? WHERE IdEmpresa = ?"), {V(n), V(gIdEmpresa)});
  // A failed commit returns before gCCostosAdvCfg is touched, so memory keeps the old depth.
  if (!tx.CommitVentana()) return false;
  gCCostosAdvCfg.NivMax = n;
  // The code mask is rebuilt from the new NivMax just stored.
  MkMaskCCostoAdv();
  return true;
}
