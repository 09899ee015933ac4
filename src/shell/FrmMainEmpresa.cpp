// Opening and closing companies and the recent-companies list of the main window.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "CCostosAdvCfg.h"
#include "ConfigEmpresa.h"
#include "Controls.h"
#include "CursorEspera.h"
#include "Db.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "FrmMain.h"
#include "Ini.h"
#include "KovEnv.h"
#include "ListasForm.h"
#include "MainRoutes.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "ParamEmpr.h"
#include "Privilegios.h"
#include "Impuestos.h"
#include "OpcionesVer.h"
#include "PrtObjects.h"
#include "Rut.h"

namespace {
// Numeric value of a text as the classic Val reads it: leading blanks, then digits.
long ValLong(const QString& text) {
  const QString t = text.trimmed();
  int i = 0;
  while (i < t.size() && t.at(i).isDigit()) ++i;
  // An empty run of digits gives 0, so " 123-4" reads 123, while "-5" or an empty text reads 0.
  return t.left(i).toLong();
}

// Same yyyymm form as the AnoMes values (year times 100 plus month), so the working month can be
// compared with today directly.
long YyyyMm(const QDate& d) { return d.year() * 100L + d.month(); }

// Shared warning for every path that refuses to open a company because LoadPrivEmpresa fails.
const QString kSinAcceso = QStringLiteral("Este usuario no tiene acceso a esta empresa.");
}  // namespace

void FrmMain::OpenEmpresa(long id) {
  // Both globals are cleared first, so any early return leaves no company open; callers test
  // gIdEmpresa afterwards to decide whether to record the company as recent.
  gIdEmpresa = 0;
  gAnoMesActual = 0;

  RsPtr rs = OpenRs(gDbConn,
                    QStringLiteral("SELECT Max(AnoMes) as Mes, Count(*) as nMes FROM AnoMesEmpr WHERE idEmpresa=%1").arg(id),
                    true, QStringLiteral("OpenEmpresa"));
  long last = 0;
  // last stays 0 when the company has no month rows, and then the whole closing step below is
  // skipped.
  if (rs && !rs->Eof()) last = static_cast<long>(FldVal(rs, QStringLiteral("Mes")).toLongLong());
  CloseRs(rs);

  if (last > 0) {
    // The search for the working month only looks at the twelve months that end at the newest
    // month row, from eleven months before last up to last itself.
    const long windowStart = AnoMesAddMeses(last, -11);
    rs = OpenRs(gDbConn,
                QStringLiteral("SELECT Min(AnoMes) as Mes FROM AnoMesEmpr WHERE idEmpresa=%1 And (Cierre Is NULL OR "
                               "Cierre=0) And AnoMes >=%2")
                    .arg(id)
                    .arg(windowStart),
                true, QStringLiteral("OpenEmpresa"));
    // The working month becomes the oldest month in that window whose Cierre is NULL or 0; it
    // stays 0 when every month there is closed.
    if (rs && !rs->Eof()) gAnoMesActual = static_cast<long>(FldVal(rs, QStringLiteral("Mes")).toLongLong());
    CloseRs(rs);
    if (gAnoMesActual > 0) {
      // Every open month older than the working month is marked closed, so afterwards only the
      // working month and later ones can remain open.
      ExecSql(gDbConn,
              QStringLiteral("UPDATE AnoMesEmpr SET Cierre=1 WHERE idEmpresa=%1 And AnoMes <%2 And (Cierre Is NULL OR "
                             "Cierre=0)")
                  .arg(id)
                  .arg(gAnoMesActual),
              true);
    }
  }

  // MaxAnoMes and MinAnoMes come from QryMaxAnoMes; the LEFT JOIN keeps the company row even when
  // that query has no row for it.
  rs = OpenRs(gDbConn,
              QStringLiteral("SELECT RazonSoc, e.idEmpresa, e.Direccion,Rut,MaxAnoMes,MinAnoMes,CodComuna,CodCiudad,"
                             "CodRegion,NomRep,RutRep, Giro, Telefono, idBanco, CtaBanco, e.AnoMes, xdtConvenio , "
                             "e.DirecNro, e.DirecOfi FROM Empresas as e LEFT JOIN QryMaxAnoMes ON "
                             "e.idEmpresa=QryMaxAnoMes.idEmpresa WHERE e.idEmpresa=%1")
                  .arg(id),
              true, QStringLiteral("OpenEmpresa"));
  // No company row: the month found above is dropped again, and gIdEmpresa is still 0 from the
  // start, so nothing counts as open.
  if (!rs || rs->Eof()) {
    CloseRs(rs);
    gAnoMesActual = 0;
    MsgAviso(QStringLiteral("No se encontró información para la empresa seleccionada."), MsgStyle::Exclamation);
    return;
  }

  // The company is marked as open only past this point; the header record h is then filled field
  // by field from the row.
  gIdEmpresa = id;
  EmprDatosEncabRec& h = gEmprDatosEncab;
  gEmprRut = ValLong(FldVal(rs, QStringLiteral("Rut")).toString());
  gEmprRazonSoc = FldVal(rs, QStringLiteral("RazonSoc")).toString();
  h.Giro = FldVal(rs, QStringLiteral("Giro")).toString();
  // The three address parts are joined with single blanks and trimmed only at the ends, so an
  // empty middle part leaves two blanks inside the text.
  h.Direccion = (FldVal(rs, QStringLiteral("Direccion")).toString() + ' ' +
                 FldVal(rs, QStringLiteral("DirecNro")).toString() + ' ' + FldVal(rs, QStringLiteral("DirecOfi")).toString())
                    .trimmed();
  h.CodComuna = static_cast<long>(FldVal(rs, QStringLiteral("CodComuna")).toLongLong());
  h.Comuna = NomComuna(h.CodComuna);
  h.Ciudad = NomCiudad(static_cast<long>(FldVal(rs, QStringLiteral("CodCiudad")).toLongLong()));
  // CodRegion is narrowed to uint8_t (and idBanco below to int16_t); NomRegion gets the narrowed
  // code.
  h.CodRegion = static_cast<uint8_t>(FldVal(rs, QStringLiteral("CodRegion")).toLongLong());
  h.Region = NomRegion(h.CodRegion);
  h.Telefono = FldVal(rs, QStringLiteral("Telefono")).toString();
  h.NomRep = FldVal(rs, QStringLiteral("NomRep")).toString();
  h.RutRep = ValLong(FldVal(rs, QStringLiteral("RutRep")).toString());
  h.xdtConvenio = FldVal(rs, QStringLiteral("xdtConvenio")).toString();
  h.idBanco = static_cast<int16_t>(FldVal(rs, QStringLiteral("idBanco")).toLongLong());
  h.CtaBanco = FldVal(rs, QStringLiteral("CtaBanco")).toString();
  const long maxAnoMes = static_cast<long>(FldVal(rs, QStringLiteral("MaxAnoMes")).toLongLong());
  const long minAnoMes = static_cast<long>(FldVal(rs, QStringLiteral("MinAnoMes")).toLongLong());
  // Used when the window search found no open month: the working month is then the larger of the
  // company's own AnoMes field and MaxAnoMes.
  if (gAnoMesActual == 0)
    gAnoMesActual = std::max(static_cast<long>(FldVal(rs, QStringLiteral("AnoMes")).toLongLong()), maxAnoMes);
  // The stored range starts at the company's own bounds and can only widen below.
  gEmprRangoAnoMes.MinAnoMes = minAnoMes;
  gEmprRangoAnoMes.MaxAnoMes = maxAnoMes;
  CloseRs(rs);

  // Months in Resumen that lie outside the range widen it, so a summary month older than MinAnoMes
  // becomes the new MinAnoMes; a result of 0, as from an empty Min or Max, changes nothing.
  if (minAnoMes > 0 && maxAnoMes > 0) {
    rs = OpenRs(gDbConn,
                QStringLiteral("SELECT Min(AnoMes) as Mn, Max(AnoMes) as Mx FROM Resumen WHERE idEmpresa=%1 And ( "
                               "AnoMes <%2 OR AnoMes >%3 )")
                    .arg(id)
                    .arg(minAnoMes)
                    .arg(maxAnoMes),
                true, QStringLiteral("OpenEmpresa"));
    if (rs && !rs->Eof()) {
      const long mn = static_cast<long>(FldVal(rs, QStringLiteral("Mn")).toLongLong());
      const long mx = static_cast<long>(FldVal(rs, QStringLiteral("Mx")).toLongLong());
      if (mn > 0 && mn < gEmprRangoAnoMes.MinAnoMes) gEmprRangoAnoMes.MinAnoMes = mn;
      if (mx > 0 && mx > gEmprRangoAnoMes.MaxAnoMes) gEmprRangoAnoMes.MaxAnoMes = mx;
    }
    CloseRs(rs);
  }

  gRegAnoMesEmpr.idEmpresa = -1;
  // Loads the working month's record into gRegAnoMesEmpr; it needs gAnoMesActual to be final.
  LoadAnoMesEmpr(gAnoMesActual, gRegAnoMesEmpr);

  // These run after all the globals above are set, because the caption and the header read
  // gEmprRazonSoc, gEmprRut, the header record and gAnoMesActual.
  SetPrtEmprNames();
  SetMainCaption();
  ShowEmprHeader();
  LoadConfigEmpresa();
  LoadParamConvBco();
  LoadOpcionesVer(gEmprRut);
  LoadCCostosAdvCfg();

  // Age of the working month.
  const QDate today = gShellToday();
  const long hoy = YyyyMm(today);
  // A working month later than today's month only gives a warning; the company stays open either
  // way.
  if (gAnoMesActual > hoy) {
    MsgAviso(QStringLiteral("El año-mes de esta empresa, ") + FmtAnoMes(gAnoMesActual, 0) +
                 QStringLiteral(", es posterior al mes actual."),
             MsgStyle::Exclamation);
  } else if ((gAnoMesActual / 100) * 12 + gAnoMesActual % 100 < today.year() * 12 + today.month() - 1) {
    // Months are counted as year*12+month, and the warning appears when the working month is two
    // or more months before today's: with today in month 3, month 1 of the same year warns and
    // month 2 does not.
    MsgAviso(QStringLiteral("ATENCIÓN") + kCrLf + kCrLf + QStringLiteral("El año-mes de esta empresa, ") +
                 FmtAnoMes(gAnoMesActual, 0) + QStringLiteral(", es muy antiguo,") + kCrLf +
                 QStringLiteral("recuerde realizar el proceso 'Cierre de Mes' al finalizar cada mes."),
             MsgStyle::Exclamation);
  }

  // The January 2013 tax brackets are generated again once per installation.
  if (gAnoMesActual == 201301 &&
      ReadIniKey(gCfgFile, QStringLiteral("Impto"), QStringLiteral("Upd201301"), QString()).toLong() == 0) {
    // The empty default makes a missing key read as 0; the flag written next stops any later run.
    GenImpuestosMes(201301, -2);
    WriteIniKey(gCfgFile, QStringLiteral("Impto"), QStringLiteral("Upd201301"), QStringLiteral("1"));
  }

  // From here on a failing step is skipped.
  if (auto* b = findChild<QWidget*>(QStringLiteral("bt_Empresa")); b && b->isEnabled()) b->setFocus();
  // mkpath also succeeds when the folder already exists; the per-company folder in DirLiq, named
  // by the Rut, is only named here and not created.
  QDir().mkpath(gAppPath + QStringLiteral("/Liquidaciones"));
  h.DirLiq = gAppPath + QStringLiteral("/Liquidaciones/") + QString::number(gEmprRut);

  // Only a company with a blank convenio asks the optional gXdtGetConv hook; the notice goes out
  // only when the hook returns 0 with a non-blank convenio and gAvisoXData is set.
  if (h.xdtConvenio.trimmed().isEmpty() && gXdtGetConv) {
    QString conv;
    if (gXdtGetConv(conv, 0) == 0 && !conv.trimmed().isEmpty() && gAvisoXData) gAvisoXData(QStringLiteral("Open"), conv);
  }
  // Each of these hooks is optional and runs only when it is set; gXdtCheck gets the final working
  // month.
  if (gChkPkSueldos) gChkPkSueldos();
  if (gXdtCheck) gXdtCheck(gAnoMesActual);

  // This notice depends only on the shell's today being before a fixed day, not on the company.
  if (today < QDate(2020, 5, 13)) {
    MsgAviso(QStringLiteral("ATENCIÓN") + kCrLf +
                 QStringLiteral("Para aplicar la nueva Ley 21.227, Protección al Empleo, debe usar el menú Empleados "
                                ">> Movimientos de Personal.") +
                 kCrLf +
                 QStringLiteral("Ahí debe seleccionar el Tipo de Movimiento que corresponda. Verifique que el "
                                "trabajador cumpla con los requisitos antes de incluirlo."),
             MsgStyle::Information);
  }
}

// Writes the open company's globals into the header labels and enables the main buttons;
// OpenEmpresa and the month close call it once the globals are final.
void FrmMain::ShowEmprHeader() {
  lbRut_[1]->SetCaption(FmtRut(gEmprRut));
  // The business name is cut to 40 characters before the case formatting.
  lbEmpresa_->SetCaption(FmtNombrePropio(gEmprRazonSoc.left(40)));
  const EmprDatosEncabRec& h = gEmprDatosEncab;
  QString dir = FmtNombrePropio(h.Direccion) + QStringLiteral("   ") + h.Comuna;
  // The comma goes in only when both Comuna and Ciudad are non-blank; otherwise Ciudad follows the
  // three blanks directly, and with both empty the line ends in those blanks.
  if (!h.Comuna.trimmed().isEmpty() && !h.Ciudad.trimmed().isEmpty())
    dir += QStringLiteral(", ") + h.Ciudad;
  else
    dir += h.Ciudad;
  lbDir_[1]->SetCaption(dir);
  lbTel_[1]->SetCaption(h.Telefono);
  const int mes = static_cast<int>(gAnoMesActual % 100);
  // A month outside 1..12 shows no name, so a working month of 0 reads as a blank followed by 0.
  lbAnoMes_->SetCaption((mes >= 1 && mes <= 12 ? KovEnv.NomMeses[mes] : QString()) + ' ' +
                        QString::number(gAnoMesActual / 100));
  EnableMainButtons(true);
}

void FrmMain::SetMainCaption() {
  if (gEmprRazonSoc.isEmpty())
    setWindowTitle(kProgramTitle);
  else
    setWindowTitle(FmtNombrePropio(gEmprRazonSoc) + QStringLiteral(" - ") + kProgramTitle);
}

// Undoes OpenEmpresa on screen and in the globals; of the header record only the address parts are
// cleared, and its other fields keep their values until the next opening.
void FrmMain::CloseEmpresa() {
  lbRut_[1]->SetCaption(QString());
  lbEmpresa_->SetCaption(QString());
  lbDir_[1]->SetCaption(QString());
  lbTel_[1]->SetCaption(QString());
  lbAnoMes_->SetCaption(QStringLiteral("0"));
  gEmprRut = 0;
  gEmprRazonSoc.clear();
  gEmprDatosEncab.Direccion.clear();
  gEmprDatosEncab.Comuna.clear();
  gEmprDatosEncab.Ciudad.clear();
  gAnoMesActual = 0;
  gIdEmpresa = 0;
  OptValidRut = 1;
  EnableMainButtons(false);
  SetMainCaption();
  SetPrtEmprNames();
  // processEvents lets the cleared labels and title repaint before the caller goes on.
  QCoreApplication::processEvents();
}

void FrmMain::OpenUnicaEmpresa() {
  // Opens a company automatically only when the database holds exactly one.
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT idEmpresa FROM Empresas "), true, QStringLiteral("OpenUnicaEmpresa"));
  if (!rs) return;
  long id = 0;
  int n = 0;
  // Counting stops at two rows, which is enough to tell one company from several without reading
  // them all; id keeps the last row read.
  for (; !rs->Eof() && n < 2; rs->MoveNext(), ++n) id = static_cast<long>(FldVal(rs, QStringLiteral("idEmpresa")).toLongLong());
  CloseRs(rs);
  // No rows, several rows or a non-positive id all leave the window without a company.
  if (n != 1 || id <= 0) return;
  CursorEspera wait(CursorEspera::Pinta::Eventos);
  // The user's rights for the company apply here as for every other opening.
  if (!LoadPrivEmpresa(id)) {
    MsgAviso(kSinAcceso, MsgStyle::Exclamation);
    return;
  }
  OpenEmpresa(id);
  // The company is recorded as recent only when OpenEmpresa really opened it; mode 2 rewrites the
  // list even when it is already first.
  if (gIdEmpresa != 0) AddLastOpenEmpr(2);
}

void FrmMain::ME_Open_Click() {
  // The selection, new and edit dialogs are optional hooks; without one the menu item only reports
  // NotAvailable.
  if (!gFrmListaEmprSelect) {
    NotAvailable();
    return;
  }
  long id = 0;
  // Only a return of 1 means a company was chosen into id.
  if (gFrmListaEmprSelect(id) != 1) return;
  if (!LoadPrivEmpresa(id)) {
    MsgAviso(kSinAcceso, MsgStyle::Exclamation);
    return;
  }
  OpenEmpresa(id);
  if (gIdEmpresa != 0) AddLastOpenEmpr(2);
}

void FrmMain::ME_New_Click() {
  if (!gFrmEmpresaNew) {
    NotAvailable();
    return;
  }
  if (gFrmEmpresaNew() != 1) return;
  // Reopens through gIdEmpresa, so it relies on the dialog having left the new company's id there;
  // mode 1 skips the list update when that company is already first.
  OpenEmpresa(gIdEmpresa);
  if (gIdEmpresa != 0) AddLastOpenEmpr(1);
}

void FrmMain::ME_Mod_Click() {
  if (!gFrmEmpresaEdit) {
    NotAvailable();
    return;
  }
  if (gFrmEmpresaEdit() != 1) return;
  // After an edit the company is reopened so that the header and globals show the saved data; mode
  // 2 refreshes its name in the recent list.
  OpenEmpresa(gIdEmpresa);
  if (gIdEmpresa != 0) AddLastOpenEmpr(2);
}

void FrmMain::ME_Del_Click() {
  // Deleting is refused while any company is open.
  if (gIdEmpresa != 0) {
    MsgAviso(QStringLiteral("Para usar la opción eliminar no deben haber empresas abiertas."), MsgStyle::Exclamation);
    return;
  }
  if (!gFrmListaEmprDel) {
    NotAvailable();
    return;
  }
  gFrmListaEmprDel();
}

// ---------------------------------------------------------------- recent companies

void FrmMain::SetLastOpenEntry(int i) {
  // Entries are found and created by the object name ME_LastOpen(i), the same key that Click
  // receives when one of them is triggered.
  const QString name = QStringLiteral("ME_LastOpen(%1)").arg(i);
  QAction* a = actions_.value(name);
  if (!a) {
    a = new QAction(empresasMenu_);
    a->setObjectName(name);
    // Entries stay in order before the separator that ends them.
    QAction* before = nullptr;
    const QList<QAction*> list = empresasMenu_->actions();
    const int sep = list.indexOf(lastOpenSep_);
    // The default anchor is the action that follows lastOpenSep_; when the separator is missing or
    // is the last action, before stays null and insertAction appends at the end of the menu.
    if (sep >= 0 && sep + 1 < list.size()) before = list.at(sep + 1);
    // A higher-numbered entry that already exists overrides that anchor, so the new entry goes
    // right before the nearest one above it.
    for (int k = i + 1; k <= 4; ++k)
      if (QAction* next = actions_.value(QStringLiteral("ME_LastOpen(%1)").arg(k))) {
        before = next;
        break;
      }
    empresasMenu_->insertAction(before, a);
    actions_.insert(name, a);
    // The lambda captures the name by value, so each action reports its own slot.
    connect(a, &QAction::triggered, this, [this, name] { Click(name); });
  }
  // Every call resets the entry to a disabled placeholder, and only slot 0 stays visible, so an
  // empty list still shows one greyed item until a caller fills the slot.
  a->setText(QStringLiteral("&0"));
  a->setEnabled(false);
  a->setVisible(i == 0);
}

void FrmMain::FillLastOpenMenu() {
  int j = 0;
  // All slots are cleared first, including the extra slot past 4 that AddLastOpenEmpr also clears.
  for (auto& s : lastOpen_) s = LastOpenSlot{};
  for (int i = 0; i <= 4; ++i) {
    // Each INI value has the form id|name; p<=0 skips values with no bar or with nothing before
    // it, and only the id is used, since the name is read again from Empresas.
    const QString v = ReadIniKey(gIniFile, QStringLiteral("LastOpen"), QString::number(i), QString());
    const int p = v.indexOf('|');
    if (p <= 0) continue;
    const long id = ValLong(v.left(p));
    if (id <= 0) continue;
    // j moves on only for companies still in Empresas, so the next entry found overwrites a
    // missing one and the list stays packed from slot 0: INI ids 5, 9, 2 with 9 deleted end up as
    // slots 5, 2.
    lastOpen_[j].id = id;
    RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT RazonSoc FROM Empresas WHERE idEmpresa=%1").arg(id), true,
                      QStringLiteral("FillLastOpenMenu"));
    if (rs && !rs->Eof()) {
      lastOpen_[j].name = FmtNombrePropio(FldVal(rs, QStringLiteral("RazonSoc")).toString());
      ++j;
    } else {
      lastOpen_[j] = LastOpenSlot{};
    }
    CloseRs(rs);
  }
  // Every slot is reset first; only the named ones then become enabled items with the accelerators
  // &1 to &5 and the id, as text, in their data.
  for (int i = 0; i <= 4; ++i) {
    SetLastOpenEntry(i);
    if (!lastOpen_[i].name.trimmed().isEmpty()) {
      QAction* a = actions_.value(QStringLiteral("ME_LastOpen(%1)").arg(i));
      a->setText(QStringLiteral("&%1  %2").arg(i + 1).arg(FmtNombrePropio(lastOpen_[i].name)));
      a->setData(QString::number(lastOpen_[i].id));
      a->setEnabled(true);
      a->setVisible(true);
    }
  }
}

// Moves the open company to the top of the five-slot recent list and writes the list back to the
// INI file; mode 2 always rewrites, so a renamed company gets its new name, while the other modes
// return when the company is already first.
void FrmMain::AddLastOpenEmpr(int16_t mode) {
  if (mode != 2 && lastOpen_[0].id == gIdEmpresa) return;
  // An earlier occurrence is removed first by shifting the slots below it up, so the company never
  // appears twice.
  for (int k = 0; k <= 4; ++k) {
    if (lastOpen_[k].id == gIdEmpresa) {
      for (int m = k; m < 4; ++m) lastOpen_[m] = lastOpen_[m + 1];
      lastOpen_[4] = LastOpenSlot{};
      break;
    }
  }
  // Then every slot shifts down by one and the company goes into slot 0, which drops what was in
  // slot 4: ids 7, 3, 9 with 9 reopened give 9, 7, 3.
  for (int m = 4; m > 0; --m) lastOpen_[m] = lastOpen_[m - 1];
  lastOpen_[0] = LastOpenSlot{gEmprRazonSoc, gIdEmpresa};
  lastOpen_[5] = LastOpenSlot{};

  int n = 0;
  for (int i = 0; i <= 4; ++i) {
    // Only occupied slots are reset; n counts only the occupied ones, so they are written under
    // keys 0, 1, ... with no gap even when a slot with id -1 lies between them, and an empty slot
    // i just has its key i blanked.
    if (lastOpen_[i].id > 0) SetLastOpenEntry(i);
    if (lastOpen_[i].id <= 0) {
      WriteIniKey(gIniFile, QStringLiteral("LastOpen"), QString::number(i), QString());
      continue;
    }
    QAction* a = actions_.value(QStringLiteral("ME_LastOpen(%1)").arg(i));
    a->setText(QStringLiteral("&%1  %2").arg(i + 1).arg(FmtNombrePropio(lastOpen_[i].name)));
    a->setData(QString::number(lastOpen_[i].id));
    a->setEnabled(true);
    a->setVisible(true);
    WriteIniKey(gIniFile, QStringLiteral("LastOpen"), QString::number(n),
                QString::number(lastOpen_[i].id) + '|' + lastOpen_[i].name);
    ++n;
  }
}

void FrmMain::RemoveLastOpen(int x) {
  // Ends the wait cursor that ME_LastOpen_Click set, since each failing path there finishes here.
  QApplication::restoreOverrideCursor();
  // An id of -1 marks the slot as dead; AddLastOpenEmpr treats it as empty and leaves it out of
  // the file on its next write.
  lastOpen_[x].id = -1;
  if (QAction* a = actions_.value(QStringLiteral("ME_LastOpen(%1)").arg(x))) a->setVisible(false);
  // The INI key with the same index is blanked, so FillLastOpenMenu skips it on its next fill.
  WriteIniKey(gIniFile, QStringLiteral("LastOpen"), QString::number(x), QString());
}

void FrmMain::ME_LastOpen_Click(int x) {
  // Indexes out of range leave before the override cursor is set, so nothing needs restoring.
  if (x < 0 || x > 4) return;
  // From here every exit restores this cursor once: directly on success, or through RemoveLastOpen
  // otherwise.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  const long id = lastOpen_[x].id;
  // An id of 0 means the slot holds no company, so the entry is removed.
  if (id == 0) {
    MsgAviso(QStringLiteral("No se encontró la empresa '") + lastOpen_[x].name +
                 QStringLiteral("', pudo haber sido eliminada"),
             MsgStyle::Exclamation);
    RemoveLastOpen(x);
    return;
  }
  // A company the user may not open is also dropped from the list.
  if (!LoadPrivEmpresa(id)) {
    MsgAviso(kSinAcceso, MsgStyle::Exclamation);
    RemoveLastOpen(x);
    return;
  }
  QCoreApplication::processEvents();
  OpenEmpresa(id);
  // With separate company files, the first Sueldos row is compared with the chosen id; a mismatch
  // only warns, and the company stays open.
  if (gEmprSeparadas) {
    RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT idEmpresa FROM Sueldos"), true, QStringLiteral("ME_LastOpen"));
    if (rs && !rs->Eof() && FldVal(rs, QStringLiteral("idEmpresa")).toLongLong() != id) {
      MsgAviso(QStringLiteral("ATENCIÓN") + kCrLf + QStringLiteral("El archivo ") + DbServerName(gDbConn).toString() +
                   QStringLiteral(" no corresponde a la empresa seleccionada.") + kCrLf +
                   QStringLiteral("Hay datos que no podrán ser encontrados."),
               MsgStyle::Exclamation);
    }
    CloseRs(rs);
  }
  // Mode 3 leaves the list as it is when the company is already first.
  if (gIdEmpresa != 0) {
    AddLastOpenEmpr(3);
    QApplication::restoreOverrideCursor();
    return;
  }
  // OpenEmpresa did not open the company, so the entry is removed.
  RemoveLastOpen(x);
}
