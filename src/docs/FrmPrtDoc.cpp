/*
 * Prints one employee's document from an RTF template, or hands back the chosen template in the
 * all-files mode. Prepara stores the employee, month and document kind and fills both lists, then
 * FEdit runs the dialog. LoadTemplates refills the template list whenever the "Empresa:" box is
 * clicked, and resets the one-time warning that event() shows when the list is empty. Ok either
 * merges the employee's fields and opens the document, or packs the chosen template into
 * resultado_. In both cases it closes the dialog.
 */
#include "FrmPrtDoc.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "AppState.h"
#include "Archivos.h"
#include "CamposDoc.h"
#include "Db.h"
#include "DocCampos.h"
#include "DocRtf.h"
#include "LstUtil.h"
#include "Msg.h"
#include "SisListas.h"
#include "TipoDocs.h"

FrmPrtDoc::FrmPrtDoc(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmPrtDoc"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* v = new QVBoxLayout(this);
  lb_Empleado = new Label(QStringLiteral("lb_Empleado"), QString(), this);
  QFont f = lb_Empleado->font();
  f.setBold(true);
  lb_Empleado->setFont(f);
  v->addWidget(lb_Empleado);
  auto* g = new QGridLayout;
  ck_bEmpr = new CheckBox(QStringLiteral("ck_bEmpr"), QStringLiteral("Empresa:"), this);
  g->addWidget(ck_bEmpr, 0, 0);
  g->addWidget(new Label(QStringLiteral("Label2"), QStringLiteral("(exclusivas de la empresa)"), this), 0, 1);
  g->addWidget(new Label(QStringLiteral("Label1"), QStringLiteral("Plantilla:"), this), 1, 0);
  Cb_RTFDoc = new ComboBox(QStringLiteral("Cb_RTFDoc"), this);
  Cb_RTFDoc->setMinimumWidth(TwipsToPx(3800));
  g->addWidget(Cb_RTFDoc, 1, 1);
  v->addLayout(g);
  Fr_All = new Frame(QStringLiteral("Fr_All"), QString(), this);
  auto* ga = new QGridLayout(Fr_All);
  Ck_GenAll = new CheckBox(QStringLiteral("Ck_GenAll"), QStringLiteral("Generar todos los archivos:"), Fr_All);
  ga->addWidget(Ck_GenAll, 0, 0, 1, 2);
  La_Descrip = new Label(QStringLiteral("La_Descrip"), QStringLiteral("Descripción:"), Fr_All);
  cb_Descrip = new ComboBox(QStringLiteral("cb_Descrip"), Fr_All);
  ga->addWidget(La_Descrip, 1, 0);
  ga->addWidget(cb_Descrip, 1, 1);
  v->addWidget(Fr_All);
  auto* b = new QHBoxLayout;
  bt_Ok = new CommandButton(QStringLiteral("bt_Ok"), QStringLiteral("Ver documento"), this);
  bt_Cerrar = new CommandButton(QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar"), this);
  bt_Cerrar->SetCancel(true);
  b->addStretch();
  b->addWidget(bt_Ok);
  b->addWidget(bt_Cerrar);
  v->addLayout(b);

  // plantillas_ drives Cb_RTFDoc from here on, so its index, file column (List2) and key
  // (ItemData) all refer to this combo.
  plantillas_.SetControl(Cb_RTFDoc);
  connect(ck_bEmpr, &CheckBox::Click, this, [this] { LoadTemplates(); });
  connect(Ck_GenAll, &CheckBox::Click, this, [this] {
    const bool todos = Ck_GenAll->Value() == 1;
    bt_Ok->SetCaption(todos ? QStringLiteral("Generar Archivos") : QStringLiteral("Ver documento"));
    cb_Descrip->setEnabled(todos);
  });
  connect(bt_Ok, &QPushButton::clicked, this, [this] { Ok(); });
  connect(bt_Cerrar, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmPrtDoc::Prepara(const QString& nombre, long idEmpl, long anoMes, int tipoDoc, bool limpiaCampos,
                        const QString& qryDescr) {
  nombre_ = nombre;
  idEmpl_ = idEmpl;
  anoMes_ = anoMes;
  tipoDoc_ = tipoDoc;
  limpia_ = limpiaCampos;
  resultado_ = 0;
  lb_Empleado->SetCaption(nombre);
  // The kind is checked against TxtTipoDocRtf's size before indexing; a kind outside that range
  // gives the bare title "Imprimir ".
  setWindowTitle(QStringLiteral("Imprimir ") +
                 (tipoDoc >= 0 && tipoDoc < static_cast<int>(TxtTipoDocRtf.size()) ? TxtTipoDocRtf[size_t(tipoDoc)]
                                                                                    : QString()));
  LoadTemplates();
  // Only the advance-certificate kind shows the all-files frame; Ok also requires the frame to be
  // visible before it takes that path.
  Fr_All->setVisible(tipoDoc == kTipoDocAnticipo);
  conDescrip_ = !qryDescr.trimmed().isEmpty();
  La_Descrip->setVisible(conDescrip_);
  cb_Descrip->setVisible(conDescrip_);
  cb_Descrip->setEnabled(Ck_GenAll->Value() == 1);
  if (conDescrip_) {
    cb_Descrip->Clear();
    // "(todas)" is added first with key 0. Ok treats any key of 0 or less as "no filter", so real
    // rows from the query must carry positive keys.
    LstAddItem(cb_Descrip, QStringLiteral("(todas)"), 0, true);
    FillListRs(cb_Descrip, gDbConn, qryDescr, 0, false);
    cb_Descrip->SetListIndex(0);
  }
  adjustSize();
}

int64_t FrmPrtDoc::FEdit(const QString& nombre, long idEmpl, long anoMes, int tipoDoc, bool limpiaCampos,
                         QString& qryDescr) {
  Prepara(nombre, idEmpl, anoMes, tipoDoc, limpiaCampos, qryDescr);
  // descripcion_ starts as the caller's text and is written back only when resultado_ is non-zero,
  // that is, only after the all-files path.
  descripcion_ = qryDescr;
  exec();
  if (resultado_ != 0) qryDescr = descripcion_;
  return resultado_;
}

void FrmPrtDoc::LoadTemplates() {
  const bool empr = ck_bEmpr->Value() == 1;
  QString sql = QStringLiteral("SELECT Nombre, idTipoDoc, FileRTF FROM ") +
                (empr ? QStringLiteral("TipoDocEmp") : QStringLiteral("TipoDoc")) +
                QStringLiteral(" WHERE Not FileRTF IS NULL And LENGTH(FileRTF) > 1");
  // A kind of 0 or less lists templates of every kind; a positive kind keeps only its own.
  if (tipoDoc_ > 0) sql += QStringLiteral(" And TipoDocRTF=") + QString::number(tipoDoc_);
  if (empr) sql += QStringLiteral(" And idEmpresa=") + QString::number(gIdEmpresa);
  sql += QStringLiteral(" ORDER BY Nombre");
  plantillas_.Clear();
  plantillas_.FillCombo(gDbConn, sql, QStringLiteral("\x01"), false, 0);
  // Nothing is preselected, so Ok does nothing until the user picks a template.
  plantillas_.SetListIndex(-1);
  // With an empty list the button stays disabled and event() shows the warning instead.
  bt_Ok->setEnabled(plantillas_.ListCount() > 0);
  avisado_ = false;
}

bool FrmPrtDoc::event(QEvent* e) {
  // The base class handles the event first, so the window is already active when the check runs.
  const bool r = QDialog::event(e);
  if (e->type() == QEvent::WindowActivate && plantillas_.ListCount() == 0 && !avisado_) {
    // Once per loading of the list: the box's own closing activates the window again.
    avisado_ = true;
    QTimer::singleShot(0, this, [] {
      MsgAviso(QStringLiteral("Falta definir al menos una plantilla.\r\nUtilice el menú Configuración >> Documentos."),
               MsgStyle::Exclamation);
    });
  }
  return r;
}

void FrmPrtDoc::FillDocFields(int fmtFecha) {
  // When limpia_ is set, earlier field values are cleared so that nothing from another employee is
  // left in the merge.
  if (limpia_) ClearDocFieldValues();
  FillDocFieldsEmpl(idEmpl_, anoMes_, fmtFecha, tipoDoc_);
}

void FrmPrtDoc::Ok() {
  const int i = plantillas_.ListIndex();
  if (i < 0) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Lets the wait cursor appear before the file check and the slower work that follows.
  QCoreApplication::processEvents();
  const bool empr = ck_bEmpr->Value() == 1;
  const QString carpeta = PlantillasDir(empr);
  const QString archivo = plantillas_.List2(i);
  const QString path = carpeta + archivo;
  if (!ExisteArchivo(path)) {
    QApplication::restoreOverrideCursor();
    MsgAviso(QStringLiteral("Documento ") + path + QStringLiteral(" no encontrado."), MsgStyle::Exclamation);
    return;
  }
  if (Ck_GenAll->Value() == 1 && Fr_All->isVisibleTo(this)) {
    if (conDescrip_) {
      const int d = cb_Descrip->ListIndex();
      // With no row chosen, or with "(todas)" chosen, the result is CR + "*"; otherwise it is the
      // visible text of the chosen row.
      descripcion_ = d < 0 || cb_Descrip->ItemData(d) <= 0 ? QStringLiteral("\r*") : cb_Descrip->List(d);
    }
    // The template's key and the general/company flag are packed into the return value, and no
    // document is opened on this path.
    resultado_ = CodTodosArchivos(plantillas_.ItemData(i).toInt(), empr);
    QApplication::restoreOverrideCursor();
  } else {
    FillDocFields(1);
    // The dialog stays disabled while PrtRTFDoc runs, so it cannot be clicked twice. raise() then
    // brings it back in front of the opened document.
    setEnabled(false);
    QApplication::restoreOverrideCursor();
    PrtRTFDoc(this, carpeta, archivo, QStringLiteral("~CN"), QString());
    raise();
    setEnabled(true);
  }
  // Runs after either path; resultado_ stays 0 after a single document.
  accept();
}

int FrmPrtDocEdit(QWidget* parent, const QString& nombre, long idEmpl, long anoMes, int tipoDoc, bool limpiaCampos,
                  const QString& descripcion) {
  FrmPrtDoc f(parent);
  // FEdit takes the description by non-const reference, so a local copy is passed, and whatever it
  // returns there is dropped.
  QString d = descripcion;
  return f.FEdit(nombre, idEmpl, anoMes, tipoDoc, limpiaCampos, d) != 0 ? 1 : 0;
}
