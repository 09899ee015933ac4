// The buttons of the personal file, offscreen on both engines: the photo
// (picked, stored under the RUT as the loader finds it, replacing the other
// photo file, removed, a failure to store it told), the date pickers, "V.P.",
// printing the window, the document prints and the contract change with
// their save-first rule, the linked windows and the rights in the actions.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include "EmplTestSupport.h"
#include "FrmCalendar.h"
#include "MainLink.h"
#include "PrintSurface.h"
#include "TestSupport.h"

namespace {

class BotonesEmpleadoTest : public EmplDbTest {
 protected:
  void SetUp() override {
    EmplDbTest::SetUp();
    if (IsSkipped()) return;
    auto p = std::make_unique<RecordingSurface>();
    printer = p.get();
    oldPrinter = SetPrinter(std::move(p));
    gPrtDlg = &prtDlg;
    fotos = root() + "/Fotos";
    QDir().mkpath(fotos);
  }
  void TearDown() override {
    gPrtDlg = nullptr;
    if (oldPrinter) SetPrinter(std::move(oldPrinter));
    gFrmPrtDocEdit = nullptr;
    gFrmVacaPropView = nullptr;
    gFrmAdicEmplEdit = nullptr;
    gFrmMovPersonalEdit = nullptr;
    EmplDbTest::TearDown();
  }
  // A picture file of the given format under the data root.
  QString Imagen(const QString& nombre, const char* formato, Qt::GlobalColor color = Qt::red) {
    QImage img(27, 32, QImage::Format_RGB32);
    img.fill(color);
    const QString path = root() + "/" + nombre;
    // Qt writes no GIF: a PNG under that name stands in (pictures are read by content).
    EXPECT_TRUE(img.save(path, QByteArray(formato) == "GIF" ? "PNG" : formato)) << nombre.toStdString();
    return path;
  }
  QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Opens the stored employee id, runs act while the file is shown; the test
  // fails, at the caller's line, when the file did not open.
  void Ficha(long id, std::function<void(FrmEmpleado&)> act,
             std::source_location donde = std::source_location::current()) {
    FrmEmpleado f;
    Mientras(f, [&] { act(f); }, donde);
    f.FEdit(id);
    CompruebaMientras();
  }

  CommonDialog prtDlg;
  RecordingSurface* printer = nullptr;
  std::unique_ptr<PrintSurface> oldPrinter;
  QString fotos;
};

TEST_P(BotonesEmpleadoTest, FotoElegidaSeGuardaComoLaBuscaLaFicha) {
  if (IsSkipped()) return;
  const long id = Empleado();
  struct Caso {
    const char* elegida;
    const char* formato;
    const char* previa;  // stored photo before, "" none
    const char* guardada;
    bool mismosBytes;  // stored as chosen, not converted
  } casos[] = {
      {"nueva.bmp", "BMP", "11111111.gif", "11111111.jpg", false},
      {"nueva.dib", "BMP", "", "11111111.jpg", false},
      {"nueva.gif", "GIF", "11111111.jpg", "11111111.gif", true},
      {"nueva.jpg", "JPG", "11111111.gif", "11111111.jpg", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.elegida);
    for (const char* n : {"11111111.jpg", "11111111.gif"}) QFile::remove(fotos + "/" + n);
    if (*c.previa) {
      ASSERT_TRUE(QFile::copy(Imagen(QStringLiteral("previa.") + QFileInfo(c.previa).suffix(),
                                     QFileInfo(c.previa).suffix() == "gif" ? "GIF" : "JPG", Qt::blue),
                              fotos + "/" + c.previa));
    }
    const QString elegida = Imagen(c.elegida, c.formato);
    Ficha(id, [&](FrmEmpleado& f) {
      EXPECT_FALSE(f.mModificado);
      Dlg().archivo = elegida;
      f.Bt_Add->click();
      EXPECT_TRUE(f.Pc_Foto->isVisible());
      EXPECT_TRUE(f.mModificado);
      f.bt_Aceptar->click();
      EXPECT_EQ(f.mResultado, 1);
    });
    const QString guardada = fotos + "/" + c.guardada;
    ASSERT_TRUE(QFile::exists(guardada));
    if (c.mismosBytes) {
      EXPECT_EQ(Bytes(guardada), Bytes(elegida));
    } else {
      EXPECT_EQ(QImageReader(guardada).format(), "jpeg");
    }
    EXPECT_EQ(QImage(guardada).pixelColor(5, 5).red() > 200, true);
    if (*c.previa && QString(c.previa) != c.guardada) {
      EXPECT_FALSE(QFile::exists(fotos + "/" + c.previa));
    }
    // The file finds it when opened again.
    Ficha(id, [&](FrmEmpleado& f) {
      EXPECT_EQ(f.mFotoArch, QString(c.guardada));
      EXPECT_TRUE(f.Pc_Foto->isVisible());
    });
  }
}

TEST_P(BotonesEmpleadoTest, FotoCanceladaQuitadaYSinGuardar) {
  if (IsSkipped()) return;
  const long id = Empleado();
  const QString jpg = fotos + "/11111111.jpg";
  QFile::copy(Imagen("previa.jpg", "JPG"), jpg);
  // Cancelled dialog: nothing changes.
  Ficha(id, [&](FrmEmpleado& f) {
    EXPECT_TRUE(f.Pc_Foto->isVisible());
    f.Bt_Add->click();
    EXPECT_FALSE(f.mModificado);
    EXPECT_TRUE(f.Pc_Foto->isVisible());
    // A file that is no picture is told and not taken.
    QFile txt(root() + "/nota.jpg");
    ASSERT_TRUE(txt.open(QIODevice::WriteOnly));
    txt.write("no es una imagen");
    txt.close();
    Dlg().archivo = root() + "/nota.jpg";
    const int vistos = Dlg().textos.size();
    f.Bt_Add->click();
    EXPECT_GT(Dlg().textos.size(), vistos);
    EXPECT_FALSE(f.mModificado);
  });
  EXPECT_TRUE(QFile::exists(jpg));
  // Removed: hidden at once, the file goes with the save only.
  Ficha(id, [&](FrmEmpleado& f) {
    f.bt_Del->click();
    EXPECT_FALSE(f.Pc_Foto->isVisible());
    EXPECT_TRUE(f.mModificado);
    EXPECT_TRUE(QFile::exists(jpg));
    f.bt_Aceptar->click();
  });
  EXPECT_FALSE(QFile::exists(jpg));
  // A photo that cannot be stored is told.
  ASSERT_TRUE(QDir().mkpath(jpg));  // a folder where the photo should go
  const QString elegida = Imagen("nueva.bmp", "BMP");
  Dlg().textos.clear();
  Ficha(id, [&](FrmEmpleado& f) {
    Dlg().archivo = elegida;
    f.Bt_Add->click();
    f.bt_Aceptar->click();
  });
  EXPECT_TRUE(Dlg().Vio("No se pudo guardar la foto del empleado")) << Dlg().textos.join("|").toStdString();
}

// Clicks the button and answers the date picker it opens: today, or
// cancelled. The test fails, at the line that called this, when no date
// picker opened.
void Calendario(QAbstractButton* boton, bool hoy,
                std::source_location donde = std::source_location::current()) {
  AlAbrirse<FrmCalendar>(
      [hoy](FrmCalendar& cal) {
        if (hoy) {
          cal.findChild<QPushButton*>("Bt_Today")->click();
          if (cal.isVisible()) cal.findChild<QPushButton*>("Bt_OK")->click();
        } else {
          cal.findChild<QPushButton*>("Bt_Cancel")->click();
        }
      },
      [boton] { boton->click(); }, donde);
}

TEST_P(BotonesEmpleadoTest, CalendariosEscribenLaFechaYMarcanCambios) {
  if (IsSkipped()) return;
  FrmEmpleado f;
  struct Caso {
    int indice;
    bool hoy;
    std::function<TextBox*()> caja;
    QString texto;  // expected afterwards
  };
  const QString hoy = FmtDatePattern(Hoy(), "dd mmm yyyy");
  const std::vector<Caso> casos = {
      {1, true, [&] { return f.tx_FTermino; }, hoy},
      {2, true, [&] { return f.Tx_FIngAFP; }, hoy},
      {4, false, [&] { return f.Tx_FRecVacac; }, ""},
      {0, false, [&] { return f.tx_FIngreso; }, hoy},
  };
  Mientras(f, [&] {
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.indice);
      f.mModificado = false;
      f.mCambioContrato = false;
      Calendario(f.bt_Calendario[c.indice], c.hoy);
      EXPECT_EQ(c.caja()->Text(), c.texto);
      EXPECT_TRUE(f.mModificado);
      EXPECT_TRUE(f.mCambioContrato);
    }
    // The end date picked shows the length of service.
    EXPECT_FALSE(f.la_Antig->Caption().isEmpty());
    // The birth date cancelled on an empty box: its age rule complains.
    Calendario(f.bt_Calendario[3], false);
    EXPECT_TRUE(Dlg().Vio("Fecha de nacimiento inválida."));
    f.bt_FDesdeSindic->setEnabled(true);
    Calendario(f.bt_FDesdeSindic, true);
    EXPECT_EQ(f.Tx_FDesdeSindic->Text(), hoy);
  });
  f.FNew();
}

// The length of service the file shows, up to the end date or, without one,
// today, that day included: a start on the 29th to the 31st ends its month
// of service on the last day of a month that lacks that day (31 January to
// 16 December is 10 months and 16 days, not 11 months), and a month of
// service from the 13th ends on the 12th.
TEST_P(BotonesEmpleadoTest, AntiguedadDeUnIngresoAFinDeMes) {
  if (IsSkipped()) return;
  struct Caso {
    long ingreso, termino;
    const char* antiguedad;
  } casos[] = {
      {Dia(2026, 1, 31), 0, "0,878"},
      {Dia(2025, 12, 17), 0, "1,000"},                 // 12 months to today
      {Dia(2020, 1, 31), Dia(2025, 7, 20), "5,472"},  // 65 months and 20 days
      {Dia(2020, 1, 15), Dia(2024, 3, 14), "4,167"},  // 50 months
      {Dia(2024, 3, 13), Dia(2025, 3, 12), "1,000"},  // 12 months
      {Dia(2017, 8, 31), Dia(2025, 3, 1), "7,503"},   // 90 months and 1 day
      {Dia(2015, 9, 10), Dia(2025, 3, 10), "9,503"},  // 114 months and 1 day
      {Dia(2015, 9, 10), Dia(2025, 3, 9), "9,500"},   // 114 months
      {Dia(2024, 4, 14), Dia(2025, 3, 14), "0,919"},  // 11 months and 1 day
  };
  SetHoyDayNumPrueba(Dia(2026, 12, 16));
  const long id = Empleado();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.antiguedad);
    EXPECT_EQ(ExecSql(conn(), QStringLiteral("UPDATE Empleados SET FIngreso=%1, FTermino=%2 WHERE idEmpl=%3")
                                    .arg(c.ingreso)
                                    .arg(c.termino)
                                    .arg(id)),
              1);
    Ficha(id, [&](FrmEmpleado& f) { EXPECT_EQ(f.la_Antig->Caption(), QLatin1String(c.antiguedad)); });
  }
  SetHoyDayNumPrueba(0);
}

TEST_P(BotonesEmpleadoTest, VacacionesProporcionales) {
  if (IsSkipped()) return;
  std::vector<std::pair<long, long>> abiertas;
  gFrmVacaPropView = [&](long id, long e) { abiertas.push_back({id, e}); };
  // A new employee not stored: nothing at all.
  {
    FrmEmpleado f;
    Mientras(f, [&] {
      SetDateTxt(f.tx_FTermino, Dia(2026, 6, 30));
      f.bt_VacProp->click();
    });
    f.FNew();
    EXPECT_TRUE(abiertas.empty());
    EXPECT_TRUE(Dlg().textos.isEmpty());
  }
  const long id = Empleado();
  Ficha(id, [&](FrmEmpleado& f) {
    f.bt_VacProp->click();
    EXPECT_EQ(Dlg().textos.value(0), "Para realizar el cálculo se debe ingresar la fecha de término.");
    SetDateTxt(f.tx_FTermino, Dia(2026, 6, 30));
    f.bt_VacProp->click();
  });
  EXPECT_EQ(abiertas, (std::vector<std::pair<long, long>>{{id, Dia(2026, 6, 30)}}));
}

TEST_P(BotonesEmpleadoTest, ImprimeLaVentana) {
  if (IsSkipped()) return;
  const long id = Empleado();
  Ficha(id, [&](FrmEmpleado& f) {
    f.Bt_Print->click();  // printer dialog cancelled
    EXPECT_TRUE(printer->Documents().empty());
    Dlg().impresora = true;
    f.Bt_Print->click();
  });
  ASSERT_EQ(printer->Documents().size(), 1u);
  bool nombre = false;
  for (const PrtItem* i : RecordingSurface::Texts(printer->LastDoc()))
    if (i->text.trimmed() == "Rojas") nombre = true;
  EXPECT_TRUE(nombre);
}

TEST_P(BotonesEmpleadoTest, DocumentosGrabanPrimero) {
  if (IsSkipped()) return;
  struct Llamada {
    QString nombre;
    long id, anoMes;
    int tipo;
    bool limpia;
    QString desc;
  };
  std::vector<Llamada> llamadas;
  gFrmPrtDocEdit = [&](const QString& n, long id, long am, int t, bool l, const QString& d) {
    llamadas.push_back({n, id, am, t, l, d});
    return 1;
  };
  struct Caso {
    const char* boton;
    int tipo;
    const char* frase;
  } casos[] = {
      {"Bt_PrtContr", 1, "Antes de imprimir el contrato, es necesario grabar los datos de este empleado."},
      {"Bt_PrtFiniq", 2, "Antes de imprimir el finiquito, es necesario grabar los datos de este empleado."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.boton);
    ClearLastEmplSaved();
    ExecSql(conn(), "DELETE FROM Empleados");
    const long id = Empleado();
    const QString pregunta = QString(c.frase) + "\r\n\r\n¿Desea continuar?";
    llamadas.clear();
    Dlg().Limpia();
    Ficha(id, [&](FrmEmpleado& f) {
      auto* b = f.findChild<CommandButton*>(c.boton);
      // Nothing pending: at once.
      b->click();
      ASSERT_EQ(llamadas.size(), 1u);
      EXPECT_EQ(llamadas[0].nombre, "Rojas Vera, Ana");
      EXPECT_EQ(llamadas[0].id, id);
      EXPECT_EQ(llamadas[0].anoMes, gAnoMesActual);
      EXPECT_EQ(llamadas[0].tipo, c.tipo);
      EXPECT_TRUE(llamadas[0].limpia);
      EXPECT_TRUE(llamadas[0].desc.isEmpty());
      // Pending changes, No: nothing stored, no dialog.
      f.Tx_Cargo->SetText("Gerente");
      EXPECT_TRUE(f.mModificado);
      Dlg().Regla(pregunta, MsgResult::No);
      b->click();
      EXPECT_EQ(llamadas.size(), 1u);
      // Yes, but the check refuses: nothing stored, no dialog.
      Dlg().Limpia();
      Dlg().Regla(pregunta, MsgResult::Yes);
      Dlg().Regla(QStringLiteral("¡Atención!. El RUT de este empleado no ha sido ingresado."), MsgResult::No);
      const QString rut = f.tx_Rut->Text();
      f.tx_Rut->SetText("");
      b->click();
      EXPECT_EQ(llamadas.size(), 1u);
      EXPECT_EQ(Val("SELECT Cargo FROM Empleados").toString(), "Cajera");
      // Yes and valid: stored, then the dialog.
      f.tx_Rut->SetText(rut);
      b->click();
      EXPECT_EQ(llamadas.size(), 2u);
      EXPECT_EQ(Val("SELECT Cargo FROM Empleados").toString(), "Gerente");
      EXPECT_FALSE(f.mModificado);
      EXPECT_EQ(Dlg().textos.count(pregunta), 2);
    });
    // Closed with Cancelar: what was stored stays.
    EXPECT_EQ(Val("SELECT Cargo FROM Empleados").toString(), "Gerente");
  }
}

TEST_P(BotonesEmpleadoTest, VentanasEnlazadas) {
  if (IsSkipped()) return;
  const long id = Empleado();
  std::vector<std::tuple<long, long, bool>> movs;
  std::vector<long> adic;
  gFrmMovPersonalEdit = [&](long i, long fecha, bool aviso) { movs.push_back({i, fecha, aviso}); };
  gFrmAdicEmplEdit = [&](long i) {
    adic.push_back(i);
    return 1;
  };
  Ficha(id, [&](FrmEmpleado& f) {
    // The contract change: the notice, then the movement rule.
    f.Bt_MovPersonal->click();
    EXPECT_TRUE(Dlg().Vio("ATENCIÓN: Recuerde modificar la fecha de cambio de contrato en la ventana de movimiento de "
                          "personal,\r\ncon el fin de registrar adecuadamente este evento."));
    movs.clear();
    f.Bt_ViewMovPersonal->click();
    f.Bt_InfoComplementaria->click();
    QString regiones;
    QTimer::singleShot(0, [&regiones] {
      QWidget* w = QApplication::activeModalWidget();
      ASSERT_NE(w, nullptr);
      regiones = w->objectName();
      w->close();
    });
    f.bt_Regiones->click();
    EXPECT_EQ(regiones, "FrmRegiones");
  });
  ASSERT_EQ(movs.size(), 1u);
  EXPECT_EQ(movs[0], std::make_tuple(id, 0L, false));
  EXPECT_EQ(adic, std::vector<long>({id}));
  // Unregistered, they say they are not available yet.
  gFrmAdicEmplEdit = nullptr;
  Dlg().textos.clear();
  Ficha(id, [&](FrmEmpleado& f) { f.Bt_InfoComplementaria->click(); });
  EXPECT_EQ(Dlg().textos, QStringList({"Esta opción aún no está disponible."}));
}

TEST_P(BotonesEmpleadoTest, SinPrivilegioNoGraba) {
  if (IsSkipped()) return;
  const long id = Empleado();
  int docs = 0;
  gFrmPrtDocEdit = [&](const QString&, long, long, int, bool, const QString&) { return ++docs; };
  gPrivilegios = PrivVerRemun | PrivIngRemun;
  const QString elegida = Imagen("nueva.bmp", "BMP");
  Ficha(id, [&](FrmEmpleado& f) {
    for (CommandButton* b : {f.Bt_Add, f.bt_Del, f.Bt_PrtContr, f.Bt_PrtFiniq, f.Bt_MovPersonal, f.bt_VacProp,
                             f.bt_Calendario[0], f.bt_Regiones, f.Bt_ViewMovPersonal, f.Bt_InfoComplementaria})
      EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    for (CommandButton* b : {f.Bt_Cancelar, f.Bt_Print}) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // The actions refuse even when reached.
    for (CommandButton* b : {f.Bt_Add, f.bt_Del, f.Bt_PrtContr, f.Bt_PrtFiniq, f.Bt_MovPersonal}) {
      SCOPED_TRACE(b->objectName().toStdString());
      Dlg().textos.clear();
      Dlg().archivo = elegida;
      b->setEnabled(true);
      b->click();
      Dlg().archivo.clear();
      EXPECT_EQ(Dlg().textos, QStringList({"Usted no tiene autorización para crear o modificar empleados."}));
    }
    EXPECT_FALSE(f.mModificado);
  });
  EXPECT_EQ(docs, 0);
  EXPECT_FALSE(QFile::exists(fotos + "/11111111.jpg"));
}

ZDR_INSTANTIATE_DB_ENGINES(BotonesEmpleadoTest);

}  // namespace
