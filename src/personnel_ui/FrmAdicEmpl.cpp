/*
 * Sets up the shared personnel grid for RH_AdicEmpl, one record per employee, and adds a panel of
 * seven buttons that open the other record forms. In this layout the employee columns come first
 * and the record's Id comes near the end. The visa types and countries are not fixed lists:
 * LlenaListasRh fills them from the parameters and from the open company, and FilaCargadaRh turns
 * each loaded visa code into its text. FEdit checks the personnel right before the window is
 * built.
 */
#include "FrmAdicEmpl.h"

#include <QGridLayout>
#include <cmath>
#include <functional>

#include "AppState.h"
#include "Controls.h"
#include "FEd3Grid.h"
#include "FrmAccidenteTrab.h"
#include "FrmAntecedConducir.h"
#include "FrmCapacitacion.h"
#include "FrmExamenMutual.h"
#include "FrmGrupoFamiliar.h"
#include "FrmHistorialEmpresa.h"
#include "FrmNivelEstudios.h"
#include "GrabaTx.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "ParamLists.h"
#include "Privilegios.h"
#include "RrHhListas.h"

namespace {
const QString kTipoVisa = QStringLiteral("'TIPOVISA'");

RrHhGridCfg CfgAdicEmpl() {
  RrHhGridCfg k;
  k.nombre = QStringLiteral("FrmAdicEmpl");
  k.titulo = QString::fromUtf8("Información Complementaria Empleados");
  k.tabla = QStringLiteral("RH_AdicEmpl");
  // A shoe number of 0 or less shows as an empty cell. Typed text is rounded to a whole number
  // before it is stored.
  MesGridCol calzado = RhColTexto(QString(), 900, 2, QStringLiteral("NroCalzado"));
  calzado.alinea = 4;
  calzado.aTexto = [](const QVariant& v) { return v.toLongLong() > 0 ? QString::number(v.toLongLong()) : QString(); };
  calzado.aDb = [](const QString& t) { return QVariant(static_cast<qlonglong>(std::llround(TxtToDbl(t)))); };
  MesGridCol pasaporte = RhColTexto(QString(), 1000, 15, QStringLiteral("Pasaporte"));
  // The entries follow the CAE_ enum, 18 in all. The visa's shown column (CAE_VISA) is not next to
  // its code, which sits in CAE_VISACOD near the end. The last two entries are the record's Id and
  // the mark.
  k.cols = {RhColOculta(QStringLiteral("idEmpl")),
            RhColEmpleado(),
            RhColTexto(QString::fromUtf8("País"), 1000, 0, QStringLiteral("Pais")),
            pasaporte,
            RhColVista(QStringLiteral("Estado"), 900, 1, MesGridCol::Lista),
            RhColOculta(QStringLiteral("EstadoCivil")),
            RhColVista(QString(), 1500, 1, MesGridCol::Lista),
            calzado,
            RhColVista(QStringLiteral("Talla"), 900, 4, MesGridCol::Lista),
            RhColOculta(QStringLiteral("TallaRopa")),
            RhColVista(QStringLiteral("Grupo"), 1200, 4, MesGridCol::Lista),
            RhColOculta(QStringLiteral("GrupoSangre")),
            RhColSiNo(QString(), 900, QStringLiteral("Alergico")),
            RhColSiNo(QStringLiteral("Personal"), 900, QStringLiteral("PersonalDestacado")),
            RhColTexto(QString(), 8000, 100, QStringLiteral("Obs")),
            RhColOculta(QStringLiteral("TipoVisa")),
            RhColOculta(),
            RhColOculta()};
  k.titulos2 = {QString(),
                QStringLiteral("Empleado"),
                QStringLiteral("Origen"),
                QStringLiteral("Pasaporte"),
                QStringLiteral("Civil"),
                QString(),
                QStringLiteral("Tipo Visa"),
                QString::fromUtf8("Nº Calzado"),
                QStringLiteral("Ropa"),
                QString(),
                QString::fromUtf8("Sanguíneo"),
                QString(),
                QString::fromUtf8("Alérgico"),
                QStringLiteral("Destacado"),
                QStringLiteral("Observaciones"),
                QString(),
                QString(),
                QString()};
  // These are set explicitly because this layout puts the employee first and the Id at CAE_ID,
  // while the other forms here start with a hidden Id and use kRhColNom for the name.
  k.colId = CAE_ID;
  k.colEmpl = CAE_EMPL;
  k.colNom = CAE_NOMBRE;
  k.camposSel = QStringLiteral(
      ", RH_AdicEmpl.EstadoCivil, RH_AdicEmpl.NroCalzado, RH_AdicEmpl.TallaRopa, RH_AdicEmpl.GrupoSangre, "
      "RH_AdicEmpl.Alergico, RH_AdicEmpl.PersonalDestacado, RH_AdicEmpl.Obs, RH_AdicEmpl.TipoVisa, RH_AdicEmpl.Pais, "
      "RH_AdicEmpl.Pasaporte");
  k.unoPorEmpleado = true;
  k.unicoEnTabla = true;
  k.colLargo = CAE_OBS;
  k.lbLargo = QString();
  // Each shown column is mapped to its hidden code column and its fixed list, and the stored code
  // is the index of the text in that list.
  k.listas = {{CAE_ECIVIL, {CAE_ECIVILCOD, RrHhListas.ListaEstadoCivil}},
              {CAE_TALLA, {CAE_TALLACOD, RrHhListas.ListaTallaRopa}},
              {CAE_GRUPO, {CAE_GRUPOCOD, RrHhListas.ListaGrupoSangre}}};
  // The visa types are listed by LlenaListasRh (the global parameters).
  k.listasSql = {{CAE_VISA, {CAE_VISACOD, QString()}}};
  // The countries are listed by LlenaListasRh (those of the open company).
  k.listasLibres = {{CAE_PAIS, QStringLiteral("Pais")}};
  // These columns are shown as yes/no values.
  k.colsSiNo = {CAE_ALERGICO, CAE_DESTACADO};
  k.colsPrevia = {CAE_NOMBRE, CAE_ECIVIL, CAE_CALZADO, CAE_TALLA, CAE_GRUPO, CAE_ALERGICO, CAE_DESTACADO, CAE_OBS};
  k.msgIncompleto = false;
  k.prtPregunta =
      QString::fromUtf8("Si incluye las observaciones en el listado impreso, deberá imprimir el listado con la hoja "
                        "horizontal.") +
      kCrLf + kCrLf + QString::fromUtf8("¿Desea incluir las observaciones en la impresión del listado?");
  return k;
}
}  // namespace

FrmAdicEmpl::FrmAdicEmpl(QWidget* parent, long idEmpl) : FrmRrHhGrid(CfgAdicEmpl(), idEmpl, parent) {
  Mg().FiltroTecla(CAE_CALZADO, KeyFiltEntero);
  // The launchers: each opens its record form on this window's employee
  // filter; this grid's pending edits stay as they are.
  Fr_Botones = new Frame(QStringLiteral("Fr_Botones"), QString(), this);
  // The buttons are laid out four per row, from i / 4 and i % 4. With seven buttons, the first row
  // holds four and the second holds three.
  auto* rejilla = new QGridLayout(Fr_Botones);
  const struct {
    CommandButton** boton;
    const char* nombre;
    const char* texto;
    std::function<int(long, QWidget*)> abre;
  } botones[] = {
      {&bt_GrupoFam, "bt_GrupoFam", "Integrantes Grupo Familiar", &FrmGrupoFamiliar::FEdit},
      {&Bt_Capacitacion, "Bt_Capacitacion", "Cursos de Capacitación", &FrmCapacitacion::FEdit},
      {&Bt_HistorialEmpresa, "Bt_HistorialEmpresa", "Historial  en Empresa", &FrmHistorialEmpresa::FEdit},
      {&Bt_NivelEstudios, "Bt_NivelEstudios", "Nivel de Estudios", &FrmNivelEstudios::FEdit},
      {&Bt_ExamenMutual, "Bt_ExamenMutual", "Exámenes Mutual ", &FrmExamenMutual::FEdit},
      {&Bt_AccidenteTrab, "Bt_AccidenteTrab", "Accidentes Trabajo", &FrmAccidenteTrab::FEdit},
      {&Bt_AntecedConducir, "Bt_AntecedConducir", "Antecedentes Conducir", &FrmAntecedConducir::FEdit},
  };
  int i = 0;
  for (const auto& b : botones) {
    *b.boton = new CommandButton(QString::fromLatin1(b.nombre), QString::fromUtf8(b.texto), Fr_Botones);
    rejilla->addWidget(*b.boton, i / 4, i % 4);
    ++i;
    // The opener is captured by value for each button. Every click checks kPrivEditaRrHh first and
    // then opens the form on the employee filter in effect at that moment. The opened form's
    // result is ignored, and this grid is not reloaded here.
    connect(*b.boton, &QPushButton::clicked, this, [this, abre = b.abre] {
      if (!ChkPrivUsuario(kPrivEditaRrHh)) {
        MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
        return;
      }
      abre(IdEmplFiltro(), this);
    });
  }
  // The panel is placed only when the window's layout is a QBoxLayout; with any other layout it is
  // not added to one.
  if (auto* col = qobject_cast<QBoxLayout*>(layout())) col->addWidget(Fr_Botones);
  // Abre runs only after the buttons and the key filter are in place.
  Abre();
}

void FrmAdicEmpl::LlenaListasRh() {
  ComboBox* visa = Grid->ColList(CAE_VISA);
  // Both lists are cleared before they are filled, so filling them again does not duplicate items.
  visa->Clear();
  FillListaParam(visa, -1, kTipoVisa);
  ComboBox* pais = Grid->ColList(CAE_PAIS);
  pais->Clear();
  FillListaPaisRH(pais, gIdEmpresa);
}

void FrmAdicEmpl::FilaCargadaRh(int r) {
  // A visa code without its parameter shows nothing and keeps its code.
  const long code = std::lround(TxtToDbl(Celda(r, CAE_VISACOD)));
  ComboBox* visa = Grid->ColList(CAE_VISA);
  // A code of 0 or less is not searched, and a code with no matching item gives -1. Either way the
  // visa cell is left empty.
  const int i = code > 0 ? LstFindItemData(visa, code) : -1;
  Grid->SetTextMatrix(r, CAE_VISA, i >= 0 ? visa->List(i) : QString());
}

bool FrmAdicEmpl::DespuesEditarRh(int, int col, QString& text) {
  if (col == CAE_CALZADO) {
    const long n = std::lround(TxtToDbl(text));
    // The shoe number is rounded, so 41.6 becomes "42". A value of 0 or less leaves the cell
    // empty.
    text = n > 0 ? QString::number(n) : QString();
  }
  return true;
}

// No row rules apply here: every row passes the check.
bool FrmAdicEmpl::ChkFilaRh(int, int) { return true; }

// Returns 0 when the right is missing, 1 when the window is accepted and 2 otherwise.
int FrmAdicEmpl::FEdit(long idEmpl, QWidget* parent) {
  // The menu's right, checked here too: the personal file reaches this
  // window without the menu.
  if (!ChkPrivUsuario(PrivRecHumanos)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return 0;
  }
  FrmAdicEmpl f(parent, idEmpl);
  return f.exec() == QDialog::Accepted ? 1 : 2;
}

int ShowFrmAdicEmpl(QWidget* parent) { return FrmAdicEmpl::FEdit(0, parent); }
