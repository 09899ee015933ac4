// The checks of Aceptar on a new employee: each refusal shows its message,
// turns to its page, puts the focus on its field and stores nothing; the
// edge values that pass store the row.
#include "EmplTestSupport.h"
#include "Fechas.h"

namespace {

class ValidaEmpleadoTest : public EmplDbTest {};

// Each case starts from a form that LlenaValido has filled so it would pass, and prepara then
// changes only the fields under test.
struct Caso {
  const char* nombre;
  std::function<void(FrmEmpleado&, long hoy)> prepara;
  const char* mensaje;   // shown (start of the text); nullptr: none expected
  bool rechaza;          // nothing stored, window open
  int pagina;            // page after the check; -1: the page is left as it was
  const char* foco;      // control with the focus after a refusal; nullptr: not looked at
  const char* noMensaje = nullptr;  // a text that must not be shown
};

// Returns the serial day of the first of the month meses months back. The month argument is passed
// without normalising; for example, month 3 with meses 131 gives −128.
long MesesAtras(int meses) {
  const QDate h = QDate::currentDate();
  return DiaSerial(h.year(), h.month() - meses, 1);
}

TEST_P(ValidaEmpleadoTest, CadaRechazoDiceSuMensajePaginaYFoco) {
  if (IsSkipped()) return;
  const long afp = UnaAfp();
  const std::vector<Caso> casos = {
      {"plazo fijo de 365 días", [](FrmEmpleado& f, long h) {
         LstSelItemData(f.Cb_TPlazo, 0);
         SetDateTxt(f.tx_FIngreso, h - 100);
         SetDateTxt(f.tx_FTermino, h - 100 + 365);
       }, nullptr, false, -1, nullptr, "El contrato fijo no debería"},
      {"plazo fijo de 366 días", [](FrmEmpleado& f, long h) {
         LstSelItemData(f.Cb_TPlazo, 0);
         SetDateTxt(f.tx_FIngreso, h - 100);
         SetDateTxt(f.tx_FTermino, h - 100 + 366);
       }, "El contrato fijo no debería tener una duración de más de un año (Art 159 número 4). En el caso de gerentes, "
          "profesionales o técnicos de instituciones del estado el plazo puede ser hasta dos años. ", false, -1, nullptr},
      {"plazo fijo sin término", [](FrmEmpleado& f, long) { LstSelItemData(f.Cb_TPlazo, 0); },
       "Si no tiene término indefinido y no es Por Proyecto, usted debe ingresar la fecha de término.", true, -1,
       "tx_FTermino"},
      {"por proyecto sin término", [](FrmEmpleado& f, long) { LstSelItemData(f.Cb_TPlazo, 2); },
       "El Contrato por Proyecto o Faena no requiere fecha de término, sin embargo Previved no soporta", false, -1, nullptr},
      {"indefinido que termina antes de empezar", [](FrmEmpleado& f, long h) {
         SetDateTxt(f.tx_FIngreso, h - 10);
         SetDateTxt(f.tx_FTermino, h - 20);
       }, "La fecha de inicio del contrato no puede ser posterior a la fecha de término.", true, -1, "tx_FTermino"},
      {"nacido hace 3650 días", [](FrmEmpleado& f, long h) { SetDateTxt(f.Tx_FNacim, h - 3650); }, nullptr, false, -1,
       nullptr, "Fecha de nacimiento inválida."},
      {"nacido hace 3649 días", [](FrmEmpleado& f, long h) { SetDateTxt(f.Tx_FNacim, h - 3649); },
       "Fecha de nacimiento inválida.", true, -1, "Tx_FNacim"},
      {"nacido hace 36501 días", [](FrmEmpleado& f, long h) { SetDateTxt(f.Tx_FNacim, h - 36501); },
       "Fecha de nacimiento inválida.", true, -1, "Tx_FNacim"},
      {"sin fecha de nacimiento", [](FrmEmpleado& f, long) { SetDateTxt(f.Tx_FNacim, 0); },
       "Debe ingresar la fecha de nacimiento.", true, -1, "Tx_FNacim"},
      {"primera cotización antes de nacer", [](FrmEmpleado& f, long h) { SetDateTxt(f.Tx_FIngAFP, h - 40 * 365); },
       "Fecha de primera cotización inválida.", true, -1, "Tx_FIngAFP"},
      {"primera cotización hoy", [](FrmEmpleado& f, long h) { SetDateTxt(f.Tx_FIngAFP, h); }, nullptr, false, -1,
       nullptr, "Fecha de primera cotización inválida."},
      {"sin cargo", [](FrmEmpleado& f, long) { f.Tx_Cargo->SetText(QStringLiteral("  ")); }, "Debe ingresar el cargo",
       true, -1, "Tx_Cargo"},
      {"sin sexo", [](FrmEmpleado& f, long) { f.Cb_Sexo->SetListIndex(-1); }, "Debe seleccionar el sexo.", true, -1,
       "Cb_Sexo"},
      {"sin salud", [](FrmEmpleado& f, long) { LstSelItemData(f.cb_Isapre, -1); },
       "Debe seleccionar una Isapre o FONASA.", true, 0, "cb_Isapre"},
      {"hombre sin AFP", [](FrmEmpleado& f, long) { LstSelItemData(f.cb_AFP, -2); },
       "Debe seleccionar una AFP o puede seleccionar '(sin AFP)' si está pensionado o si tiene más de 65 años.", true, 0,
       "cb_AFP"},
      {"mujer sin AFP", [](FrmEmpleado& f, long) {
         LstSelItemData(f.Cb_Sexo, 1);
         LstSelItemData(f.cb_AFP, -2);
       }, "Debe seleccionar una AFP o puede seleccionar '(sin AFP)' si está pensionado o si tiene más de 60 años.", true,
       0, "cb_AFP"},
      {"sin seguro de cesantía", [](FrmEmpleado& f, long) { f.Cb_SegCes->SetListIndex(-1); },
       "Seleccione una opción para el Seguro de Cesantía.", true, 1, "Cb_SegCes"},
      {"más de 11 años con 132 meses", [](FrmEmpleado& f, long) {
         SetDateTxt(f.tx_FIngreso, MesesAtras(131));
         LstSelItemData(f.Cb_SegCes, 7);
       }, "El empleado no tiene más de 11 años cotizando en esta empresa, por lo tanto no corresponde la opción "
          "seleccionada para el Seguro de Cesantía, sólo lleva 11,0 años.", true, -1, nullptr},
      {"más de 11 años con 133 meses", [](FrmEmpleado& f, long) {
         SetDateTxt(f.tx_FIngreso, MesesAtras(132));
         LstSelItemData(f.Cb_SegCes, 7);
       }, nullptr, false, -1, nullptr, "El empleado no tiene más de 11 años"},
      {"afiliado voluntario incompleto", [](FrmEmpleado& f, long) {
         f.Tx_NombresAfVol->SetText(QStringLiteral("Rosa"));
         f.Ch_AfVolActivo->SetValue(1);
       }, "Falta completar los datos del Afiliado Voluntario", true, 3, "Tx_ApMaternoAfVol"},
      {"profesor y agrícola", [](FrmEmpleado& f, long) {
         f.ck_Profe->SetValue(1);
         // Checking one box unchecks the other, so agrícola is set again with mCargando true to
         // get past that rule. This leaves both checked for Aceptar's own check.
         f.Ck_TrAgricola->SetValue(1);  // the rule unchecks the other: check it again
         f.ck_Profe->SetValue(1);
         f.mCargando = true;
         f.Ck_TrAgricola->SetValue(1);
         f.mCargando = false;
       }, "No puede marcar Agrícola y Profesor simultaneamente.", true, -1, nullptr},
      {"correo inválido", [](FrmEmpleado& f, long) { f.Tx_email->SetText(QStringLiteral("juan@")); },
       "El mail del trabajador es inválido.", true, -1, nullptr},
      {"tasa 1,11 con seguro", [](FrmEmpleado& f, long) { f.tx_TasaIndemTE->SetText(QStringLiteral("1,11")); },
       "Desde la remuneración de octubre 2020, la tasa de indemnización para Trabajadoras de Casa Particular", false,
       -1, nullptr, "La tasa indemnización a todo evento debería"},
      {"tasa 1,11 casa particular sin seguro", [](FrmEmpleado& f, long) {
         f.ck_TrCasaPart->SetValue(1);
         LstSelItemData(f.Cb_SegCes, 6);
         f.tx_TasaIndemTE->SetText(QStringLiteral("1,11"));
       }, "La tasa indemnización a todo evento debería estar en el rango\r\n[4,11% ; 8,33%].", false, -1, nullptr,
       "Si seleccionó Trabajador de Casa Particular"},
      {"tasa 4,11 casa particular sin seguro", [](FrmEmpleado& f, long) {
         f.ck_TrCasaPart->SetValue(1);
         LstSelItemData(f.Cb_SegCes, 6);
         f.tx_TasaIndemTE->SetText(QStringLiteral("4,11"));
       }, "Si seleccionó Trabajador de Casa Particular debería seleccionar 'Otros Sin Seguro de Cesantía' y 1,11% en la "
          "Tasa de indemnización a todo evento.", false, -1, nullptr, "La tasa indemnización a todo evento debería"},
      {"tasa 6 con seguro", [](FrmEmpleado& f, long) { f.tx_TasaIndemTE->SetText(QStringLiteral("6")); },
       "La tasa indemnización a todo evento debería estar en el siguiente rango:\r\n[1,11% ; 5,33%]\r\nadicional a la "
       "cotización del Seguro de Cesantía.", false, -1, nullptr},
      {"base de vacaciones 14", [](FrmEmpleado& f, long) { f.tx_BaseVaca->SetText(QStringLiteral("14")); },
       "La base de vacaciones no puede ser menos de 15 días al año.", true, -1, "tx_BaseVaca"},
      {"base de vacaciones que no empieza con cifra", [](FrmEmpleado& f, long) { f.tx_BaseVaca->SetText(QStringLiteral("a5")); },
       "La base de vacaciones no puede ser menos de 15 días al año.", true, -1, "tx_BaseVaca"},
      {"base de vacaciones vacía", [](FrmEmpleado& f, long) { f.tx_BaseVaca->SetText(QString()); }, nullptr, false, -1,
       nullptr, "La base de vacaciones"},
      {"sindicato sin fecha", [](FrmEmpleado& f, long) {
         // The guard only selects item 1 when the row inserted before the loop gave the list a
         // union to pick.
         if (f.cb_Sindic->ListCount() > 1) f.cb_Sindic->SetListIndex(1);
         SetDateTxt(f.Tx_FDesdeSindic, 0);
       }, "Debe ingresar la fecha de ingreso al sindicato.", true, -1, "Tx_FDesdeSindic"},
  };
  // The union is inserted once, before the loop, because each case deletes only Empleados rows.
  ExecSql(conn(), "INSERT INTO Sindicatos (idEmpresa, RutSind, CodSind, Sindicato) VALUES (1, 70123456, 3, 'Uno')");
  for (const Caso& c : casos) {
    // Emptying Empleados makes COUNT(*) 0 for a refusal and 1 for a stored row.
    ExecSql(conn(), "DELETE FROM Empleados");
    Dlg().Limpia();
    // Regla answers No to that question automatically, so a stored employee does not wait on the
    // dialog.
    Dlg().Regla(QStringLiteral("¿ Desea registrar el contrato"), MsgResult::No);
    FrmEmpleado f;
    bool abierta = false;
    QString foco;
    // −2 is never a page index, so a capture that did not run cannot pass as page 0 or the −1
    // default.
    int pagina = -2;
    Mientras(f, [&] {
      LlenaValido(f, afp);
      c.prepara(f, Hoy());
      // The test starts on page 5, so −1 in a case means a refusal must leave page 5 showing.
      f.Tab_Empl->SetTab(5);
      // Only the texts are cleared, not the rule set above, so messages produced while filling the
      // form do not count.
      Dlg().textos.clear();
      f.bt_Aceptar->click();
      // The window state, page and focus are read here, before FNew closes the form.
      abierta = f.isVisible();
      pagina = f.Tab_Empl->Tab();
      foco = f.focusWidget() ? f.focusWidget()->objectName() : QString();
    });
    const int r = f.FNew();
    SCOPED_TRACE(c.nombre);
    if (c.mensaje) EXPECT_TRUE(Dlg().Vio(QString::fromUtf8(c.mensaje))) << Dlg().textos.join(" | ").toStdString();
    if (c.noMensaje) EXPECT_FALSE(Dlg().Vio(QString::fromUtf8(c.noMensaje)));
    EXPECT_EQ(abierta, c.rechaza);
    // FNew returns 2 when Aceptar refused and the form stayed open, and 1 when the row was stored.
    EXPECT_EQ(r, c.rechaza ? 2 : 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Empleados"), c.rechaza ? 0 : 1);
    if (c.rechaza) EXPECT_EQ(pagina, c.pagina < 0 ? 5 : c.pagina);
    if (c.rechaza && c.foco) EXPECT_EQ(foco, QString::fromLatin1(c.foco));
  }
}

TEST_P(ValidaEmpleadoTest, MismoRutYCodigoSeRechazaConElNombreDelOtro) {
  if (IsSkipped()) return;
  Empleado();  // RUT 11111111, code " ", "Rojas Vera, Ana"
  const long afp = UnaAfp();
  struct C {
    const char* codigo;
    bool rechaza;
  } casos[] = {{"", true}, {"B2", false}};
  for (const auto& c : casos) {
    // Deletes the row stored by the previous case and keeps the employee created by Empleado().
    ExecSql(conn(), "DELETE FROM Empleados WHERE Rut <> '11111111'");
    Dlg().Limpia();
    Dlg().Regla(QStringLiteral("¿ Desea registrar el contrato"), MsgResult::No);
    FrmEmpleado f;
    Mientras(f, [&] {
      LlenaValido(f, afp);
      f.tx_Rut->SetText(QStringLiteral("11.111.111-1"));
      // An empty code collides with the stored code " ", while "B2" tells the two rows apart.
      f.Tx_Codigo->SetText(QString::fromLatin1(c.codigo));
      f.bt_Aceptar->click();
    });
    EXPECT_EQ(f.FNew(), c.rechaza ? 2 : 1) << c.codigo;
    EXPECT_EQ(Dlg().Vio(QStringLiteral("Ya existe otro empleado con el mismo RUT y código (Rojas Vera, Ana).\r\nSi es la "
                                       "misma persona, puede utilizar el código para diferenciarlos.")),
              c.rechaza)
        << c.codigo;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Empleados"), c.rechaza ? 1 : 2);
  }
  // Editing an employee never finds the employee itself.
  const long idSel = Scalar("SELECT MIN(idEmpl) FROM Empleados");
  Dlg().Limpia();
  FrmEmpleado e;
  // Accepting an unchanged existing employee returns 1 without the duplicate message, because the
  // lookup leaves out the row being edited.
  Mientras(e, [&] { e.bt_Aceptar->click(); });
  EXPECT_EQ(e.FEdit(idSel), 1);
  EXPECT_FALSE(Dlg().Vio(QStringLiteral("Ya existe otro empleado")));
}

TEST_P(ValidaEmpleadoTest, NoVigenteConTerminoBorraLosMesesSiguientesSoloAlGrabar) {
  if (IsSkipped()) return;
  const long id = Empleado();
  // Removing the indefinite term and setting a term date makes the following months candidates for
  // deletion.
  ExecSql(conn(), "UPDATE Empleados SET Indefinido=0, FTermino=" + QString::number(Dia(2024, 3, 31)));
  for (long m : {202402L, 202403L, 202404L, 202405L}) {
    ExecSql(conn(), QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl) VALUES (1, %1, %2)").arg(m).arg(id));
    ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl) VALUES (1, %1, %2)").arg(m).arg(id));
  }
  struct C {
    const char* nombre;
    int respuestaBorrar;
    int respuestaRecalculo;
    long sueldos, resumen;
  } casos[] = {
      {"No a la recalculación: nada se borra", MsgResult::Yes, MsgResult::No, 4, 4},
      {"No a borrar", MsgResult::No, MsgResult::Yes, 4, 4},
      {"Sí a borrar", MsgResult::Yes, MsgResult::Yes, 2, 2},
  };
  for (const auto& c : casos) {
    Dlg().Limpia();
    // "¡ATENCIÓN!" asks whether to delete the following months. The second rule answers the
    // recalculation question raised by the tax change.
    Dlg().Regla(QStringLiteral("¡ATENCIÓN!"), c.respuestaBorrar);
    Dlg().Regla(QStringLiteral("Los cambios realizados requieren"), c.respuestaRecalculo);
    Dlg().Regla(QStringLiteral("¿ Desea registrar el cambio"), MsgResult::No);
    FrmEmpleado f;
    Mientras(f, [&] {
      // Making the employee no longer current, with a term date already set, is what raises the
      // deletion question.
      f.Ch_Activo->SetValue(0);
      f.ck_SinImpto->SetValue(1);  // asks for the recalculation
      f.bt_Aceptar->click();
    });
    f.FEdit(id);
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Sueldos"), c.sueldos);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Resumen"), c.resumen);
    // After deletion only the two months up to the term remain, so MAX(AnoMes) drops from 202405
    // to 202403.
    EXPECT_EQ(Scalar("SELECT MAX(AnoMes) FROM Sueldos"), c.sueldos == 2 ? 202403 : 202405);
  }
}

}  // namespace

ZDR_INSTANTIATE_DB_ENGINES(ValidaEmpleadoTest);
