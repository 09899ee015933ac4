/*
 * Edits one advanced cost centre in a modal dialog: mode 1 proposes the next code under the parent
 * in reg and creates the row, while any other mode loads the row reg names and changes it. FNew
 * and FEdit build the dialog, run it, and copy the form's record back into the caller's only when
 * the result is 1 (saved); 2 means cancelled or closed. Aceptar checks the privilege, then
 * ChkCCostoAdv validates the description and the short name's uniqueness, and SaveCCostoAdv writes
 * the code, name and description in one transaction. Without a usable code the form is locked and
 * cannot be accepted.
 */
#include "FrmCCostoAdv.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "AppState.h"
#include "CCostosAdvCfg.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "GrabaTx.h"
#include "KeyFilters.h"
#include "ListasForm.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Privilegios.h"

namespace {
const QString kCaptionCCostoAdv = QStringLiteral("Centro de Costo Avanzado");
}  // namespace

// reg is copied, so the caller's record changes only through FNew or FEdit.
FrmCCostoAdv::FrmCCostoAdv(int modo, const RegCCostoAdv& reg, QWidget* parent)
    : QDialog(parent), modo_(modo), reg_(reg) {
  setObjectName(QStringLiteral("FrmCCostoAdv"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* col = new QVBoxLayout(this);
  Lb_TitCCostoPadre = new Label(QStringLiteral("Lb_TitCCostoPadre"), QString(), this);
  col->addWidget(Lb_TitCCostoPadre);
  Tx_CCostoPadre = new TextBox(QStringLiteral("Tx_CCostoPadre"), this);
  Tx_CCostoPadre->setMinimumWidth(TwipsToPx(6500));
  TxtSetLocked(Tx_CCostoPadre, true);
  col->addWidget(Tx_CCostoPadre);
  Fr_CCosto = new Frame(QStringLiteral("Fr_CCosto"), QStringLiteral("Nuevo Centro de Costo Avanzado"), this);
  auto* g = new QGridLayout(Fr_CCosto);
  Tx_Codigo = new TextBox(QStringLiteral("Tx_Codigo"), Fr_CCosto);
  TxtSetLocked(Tx_Codigo, true);
  Tx_Codigo->setMaximumWidth(TwipsToPx(2000));
  Tx_Descripcion = new TextBox(QStringLiteral("Tx_Descripcion"), Fr_CCosto);
  Tx_Descripcion->SetMaxLength(100);
  Tx_NombreCorto = new TextBox(QStringLiteral("Tx_NombreCorto"), Fr_CCosto);
  Tx_NombreCorto->setMaximumWidth(TwipsToPx(2000));
  g->addWidget(new Label(QStringLiteral("Label1"), QString::fromUtf8("Código:"), Fr_CCosto), 0, 0);
  g->addWidget(Tx_Codigo, 0, 1, Qt::AlignLeft);
  g->addWidget(new Label(QStringLiteral("Label2"), QString::fromUtf8("Descripción:"), Fr_CCosto), 1, 0);
  g->addWidget(Tx_Descripcion, 1, 1);
  g->addWidget(new Label(QStringLiteral("Label3"), QStringLiteral("Nombre Corto:"), Fr_CCosto), 2, 0);
  g->addWidget(Tx_NombreCorto, 2, 1, Qt::AlignLeft);
  col->addWidget(Fr_CCosto);
  auto* fila = new QHBoxLayout;
  fila->addStretch();
  Bt_OK = new CommandButton(QStringLiteral("Bt_OK"), QStringLiteral("Aceptar"), this);
  Bt_Cancel = new CommandButton(QStringLiteral("Bt_Cancel"), QStringLiteral("Cancelar"), this);
  Bt_Cancel->SetCancel(true);
  fila->addWidget(Bt_OK);
  fila->addWidget(Bt_Cancel);
  col->addLayout(fila);
  setTabOrder(Tx_Descripcion, Tx_NombreCorto);

  // Short names: letters, digits, "_" and "-", in upper case.
  Tx_NombreCorto->keys.onKeyPress = [](int& k) {
    KeyFilterCodigo(k);
    KeyMayuscula(k);
  };
  // Upper-cases the whole text on leaving the box, whatever the key filter let through.
  connect(Tx_NombreCorto, &TextBox::LostFocus, this,
          [this] { Tx_NombreCorto->SetText(Tx_NombreCorto->Text().toUpper()); });
  connect(Bt_OK, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(Bt_Cancel, &QPushButton::clicked, this, [this] {
    resultado_ = 2;
    reject();
  });

  // The form's load.
  resultado_ = 2;
  if (modo_ == 1) {
    // Id 0 makes ChkCCostoAdv count every existing row with the same short name as another centre.
    reg_.IdCCostoAdv = 0;
    Tx_Codigo->SetText(NextCodCCostoAdv(reg_));
    setWindowTitle(QStringLiteral("Nuevo ") + kCaptionCCostoAdv);
    Lb_TitCCostoPadre->setText(QStringLiteral("Crear C. Costo bajo: "));
    Tx_CCostoPadre->SetText(PathCCostoAdv(reg_.idPadre));
  } else {
    setWindowTitle(QStringLiteral("Modifica ") + kCaptionCCostoAdv);
    Lb_TitCCostoPadre->setText(QStringLiteral("Modificar C. Costo: "));
    Tx_CCostoPadre->SetText(PathCCostoAdv(reg_.IdCCostoAdv));
    // The row is looked up within the open company; if it is not found the fields stay empty, and
    // the empty code then locks the form below.
    RsPtr rs = OpenRsParams(gDbConn,
                            QStringLiteral("SELECT Codigo, idPadre, Nombre, Descripcion, Nivel, Estado FROM CCostosAdv "
                                           "WHERE idCCostoAdv=? AND IdEmpresa=?"),
                            {V(reg_.IdCCostoAdv), V(gIdEmpresa)});
    if (rs && !rs->Eof()) {
      Tx_Codigo->SetText(FmtCodCCostoAdv(FldVal(rs, QStringLiteral("Codigo")).toString()));
      Tx_Descripcion->SetText(FldVal(rs, QStringLiteral("Descripcion")).toString().trimmed());
      Tx_NombreCorto->SetText(FldVal(rs, QStringLiteral("Nombre")).toString().trimmed());
    }
    CloseRs(rs);
  }
  // An empty code, whether NextCodCCostoAdv had none to give or the row was missing, disables
  // Aceptar and locks the text boxes.
  if (Tx_Codigo->Text().isEmpty())
    SinCodigo();
  else
    Tx_NombreCorto->SetMaxLength(15);
  // Without the privilege every control is disabled; Aceptar checks the privilege again before
  // saving.
  if (!ChkPrivUsuario(PrivCCostosAdv)) EnableFormCtrls(this, false);
  Tx_Descripcion->setFocus();
}

void FrmCCostoAdv::SinCodigo() {
  Bt_OK->setEnabled(false);
  TxtSetLocked(Tx_Descripcion, true);
  TxtSetLocked(Tx_NombreCorto, true);
}

int FrmCCostoAdv::FNew(RegCCostoAdv& reg, QWidget* parent) {
  FrmCCostoAdv f(1, reg, parent);
  f.exec();
  // reg keeps its old values unless the dialog saved.
  if (f.Resultado() == 1) reg = f.Reg();
  return f.Resultado();
}

int FrmCCostoAdv::FEdit(RegCCostoAdv& reg, QWidget* parent) {
  FrmCCostoAdv f(2, reg, parent);
  f.exec();
  if (f.Resultado() == 1) reg = f.Reg();
  return f.Resultado();
}

bool FrmCCostoAdv::Aceptar() {
  if (!ChkPrivUsuario(PrivCCostosAdv)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  // A blank code returns false without a message.
  if (Tx_Codigo->Text().trimmed().isEmpty()) return false;
  // Validation runs before any write, and resultado_ becomes 1 only after the save commits.
  if (!ChkCCostoAdv() || !SaveCCostoAdv()) return false;
  resultado_ = 1;
  accept();
  return true;
}

bool FrmCCostoAdv::ChkCCostoAdv() {
  if (Tx_Descripcion->Text().trimmed().isEmpty()) {
    MsgAviso(QString::fromUtf8("Falta ingresar la descripción de la cuenta."), MsgStyle::Exclamation);
    Tx_Descripcion->setFocus();
    return false;
  }
  // The short name is trimmed and upper-cased before the check, so the compared value and the
  // saved value are the same; an empty name skips the uniqueness check.
  Tx_NombreCorto->SetText(Tx_NombreCorto->Text().trimmed().toUpper());
  const QString nombre = Tx_NombreCorto->Text();
  if (nombre.isEmpty()) return true;
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT IdCCostoAdv FROM CCostosAdv WHERE Nombre = ? AND idEmpresa=?"),
                          {nombre, V(gIdEmpresa)});
  bool otro = false;
  for (; rs && !rs->Eof(); rs->MoveNext())
    if (FldVal(rs, 0).toLongLong() != reg_.IdCCostoAdv) otro = true;
  CloseRs(rs);
  if (otro) {
    MsgAviso(QStringLiteral("Este nombre corto ya existe para otro centro de costo avanzado."), MsgStyle::Exclamation);
    Tx_NombreCorto->setFocus();
    return false;
  }
  return true;
}

bool FrmCCostoAdv::SaveCCostoAdv() {
  // The code is stored stripped of its display format, but reg_.Codigo later receives the
  // displayed text.
  const QString codigo = StripCodCCostoAdv(Tx_Codigo->Text());
  const QString descrip = Tx_Descripcion->Text().trimmed();
  const QString nombre = Tx_NombreCorto->Text().trimmed();
  long id = reg_.IdCCostoAdv;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  GrabaTx tx;
  if (modo_ == 1) {
    // A code belongs to one centre of the whole database.
    RsPtr rs = tx.Open(QStringLiteral("SELECT IdCCostoAdv FROM CCostosAdv WHERE Codigo=?"), {codigo});
    const bool tomado = rs && !rs->Eof();
    CloseRs(rs);
    // When the proposed code was taken in the meantime, the transaction is rolled back and the
    // next code is proposed, and the user must press Aceptar again; with no code left, the form is
    // locked.
    if (tomado) {
      tx.Rollback();
      QApplication::restoreOverrideCursor();
      const QString antes = Tx_Codigo->Text();
      Tx_Codigo->SetText(NextCodCCostoAdv(reg_));
      if (Tx_Codigo->Text().isEmpty()) {
        SinCodigo();
        return false;
      }
      MsgAviso(QString::fromUtf8("Otro usuario creó el centro de costo ") + antes +
                   QString::fromUtf8(" mientras tanto. Se propone el código ") + Tx_Codigo->Text() +
                   QStringLiteral("; presione Aceptar para grabar."),
               MsgStyle::Exclamation);
      return false;
    }
    // The insert creates the row with Estado 1 but no name or description; the UPDATE below fills
    // those in for both modes within the same transaction.
    id = tx.InsertId(QStringLiteral("INSERT INTO CCostosAdv (idPadre, Codigo, Nivel, IdEmpresa, Estado) VALUES (%1,'%2',%3,%4,1)")
                         .arg(reg_.idPadre)
                         .arg(SqlEncStr(codigo))
                         .arg(reg_.Nivel)
                         .arg(gIdEmpresa),
                     QStringLiteral("IdCCostoAdv"));
    // A non-positive id with no error already recorded is marked as a failure of the transaction.
    if (id <= 0 && !tx.Failed()) tx.MarcaFalla(QStringLiteral("Error al crear Centro de Costo"));
  }
  const long n = tx.Exec(QStringLiteral("UPDATE CCostosAdv SET Nombre=?, Descripcion=?, Estado=1 WHERE IdCCostoAdv=? AND "
                                        "IdEmpresa=?"),
                         {nombre, descrip, V(id), V(gIdEmpresa)});
  // Zero rows updated means the centre no longer exists in this company, and that is recorded as a
  // failure.
  if (!tx.Failed() && n == 0) tx.MarcaFalla(QString::fromUtf8("Otro usuario eliminó este centro de costo."));
  // reg_ is updated only after a successful commit.
  if (!tx.CommitVentana()) return false;
  reg_.IdCCostoAdv = static_cast<int32_t>(id);
  reg_.Codigo = Tx_Codigo->Text();
  reg_.Descripcion = descrip;
  reg_.Nombre = nombre;
  return true;
}
