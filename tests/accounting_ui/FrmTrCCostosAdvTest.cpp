// The advanced cost-centre tree on both engines, driven by control name: its
// lazy levels and display texts, the searches, the buttons of each mode and
// privilege, the picker's refusals, the editor's checks and save, moving and
// deleting centres, the maximum depth and the list of centres.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include "CCostosAdvTestSupport.h"
#include "DbRefuse.h"
#include "Controls.h"
#include "FlexGrid.h"
#include "FrmCCostoAdv.h"
#include "FrmLstCCostosAdv.h"
#include "FrmNivMaxCCostosAdv.h"
#include "FrmTrCCostosAdv.h"
#include "GridLook.h"
#include "LstUtil.h"
#include "ModCCostosAdv.h"
#include "PrintSurface.h"
#include "Privilegios.h"

namespace {

class TreeTest : public CCostosAdvTest {
 protected:
  void SetUp() override {
    CCostosAdvTest::SetUp();
    if (IsSkipped()) return;
    // Each test gets its own settings file inside tmp_, so whatever the forms write there stays
    // with this test and goes when tmp_ is destroyed; skipped runs return before it is set.
    gIniFile = QDir(tmp_.path()).filePath(QStringLiteral("user.ini"));
  }
  // 01 Ventas (01-01 Norte with 01-01-01 "Caja Uno" [CAJA1], 01-02 Sur),
  // 02 Administracion, 03 Bodega; another company's 04.
  void Arbol(int niv = 5) {
    Niveles(niv);
    const int d = std::max(4, 2 * niv);
    auto c = [d](const char* x) { return QString::fromLatin1(x).left(d); };
    v = Centro(c("0100000000"), 1, 0, "Ventas");
    norte = Centro(c("0101000000"), 2, v, "Zona Norte");
    // Caja Uno exists only from depth 3 on; below that, caja stays 0.
    if (niv >= 3) caja = Centro(c("0101010000"), 3, norte, "Caja Uno", "CAJA1");
    sur = Centro(c("0102000000"), 2, v, "Zona Sur");
    adm = Centro(c("0200000000"), 1, 0, "Administracion");
    bod = Centro(c("0300000000"), 1, 0, "Bodega");
    // The trailing 2 puts this centre under company 2. Every tree, search and list below must
    // leave it out, and its id is not kept.
    Centro(c("0400000000"), 1, 0, "Ajena", {}, 2);
  }
  // Keys are the dashed codes shown in the tree, such as "01-00-00", or "*" for the root. They
  // return null while a lazy level is still closed.
  static QTreeWidgetItem* Nodo(FrmTrCCostosAdv& f, const QString& key) { return f.Tr_CCostos->Node(key); }
  static CommandButton* Bt(QWidget& f, const char* n) { return f.findChild<CommandButton*>(QString::fromLatin1(n)); }
  // Only direct children are read, so an unopened level reports its single "*" placeholder.
  static QStringList Hijos(QTreeWidgetItem* n) {
    QStringList r;
    for (int i = 0; i < n->childCount(); ++i) r << n->child(i)->text(0);
    return r;
  }
  // Filled by Arbol with the new rows' ids.
  long v = 0, norte = 0, caja = 0, sur = 0, adm = 0, bod = 0;
  QTemporaryDir tmp_;
};

TEST_P(TreeTest, LazyLevelsShortNamesAndButtonsByModeAndPrivilege) {
  if (IsSkipped()) return;
  // Depth 3, so keys have three pairs and codes six digits.
  Arbol(3);
  FrmTrCCostosAdv f(FrmTrCCostosAdv::ModoEdit, true, false);
  QTreeWidgetItem* raiz = Nodo(f, "*");
  ASSERT_NE(raiz, nullptr);
  EXPECT_EQ(Hijos(raiz), QStringList({"Ventas", "Administracion", "Bodega"}));  // not the other company's 04
  // Deeper levels wait behind a placeholder until opened.
  EXPECT_EQ(Hijos(Nodo(f, "01-00-00")), QStringList({"*"}));
  EXPECT_EQ(f.Cb_Buscar->currentText(), QString::fromUtf8("Descripción"));
  EXPECT_EQ(f.Tx_NivMax->Text(), "3");
  Nodo(f, "01-00-00")->setExpanded(true);
  EXPECT_EQ(Hijos(Nodo(f, "01-00-00")), QStringList({"Zona Norte", "Zona Sur"}));
  Nodo(f, "01-01-00")->setExpanded(true);
  // With the short-name switch on, a last-level centre shows its short name in brackets before the
  // description.
  EXPECT_EQ(Hijos(Nodo(f, "01-01-00")), QStringList({"[CAJA1] Caja Uno"}));
  EXPECT_EQ(Nodo(f, "01-01-01")->childCount(), 0);  // the last level opens nothing
  // The switch rebuilds the tree; the last level then shows the description only.
  f.Ch_VerNombCorto->click();
  EXPECT_EQ(Hijos(Nodo(f, "01-00-00")), QStringList({"*"}));
  // Clicking again returns the switch to where it started before the windows below are built.
  f.Ch_VerNombCorto->click();

  // One row per mode and privilege gives the frames expected visible, the caption of the edit
  // button and which action buttons are enabled.
  struct Caso {
    int modo;
    long priv;
    bool edit, sel, selEdit;
    const char* editar;
    bool agregar, eliminar, cambiar;
  } casos[] = {
      {FrmTrCCostosAdv::ModoEdit, kPrivAdministrador, true, false, false, "Edi&tar", true, true, true},
      {FrmTrCCostosAdv::ModoEdit, 16, true, false, false, "Ver", false, false, false},
      {FrmTrCCostosAdv::ModoView, kPrivAdministrador, false, false, false, "Edi&tar", true, true, false},
      {FrmTrCCostosAdv::ModoSelect, kPrivAdministrador, false, true, false, "Edi&tar", true, true, false},
      {FrmTrCCostosAdv::ModoSelEdit, PrivCCostosAdv, false, false, true, "Edi&tar", true, true, false},
  };
  for (const Caso& k : casos) {
    // Set before each window is built, because the expected buttons depend on it.
    gPrivilegios = k.priv;
    FrmTrCCostosAdv w(k.modo, true, false);
    // Labels each failure with its mode and privilege.
    const std::string c = std::to_string(k.modo) + "/" + std::to_string(k.priv);
    EXPECT_EQ(w.Fr_Edit->isVisibleTo(&w), k.edit) << c;
    EXPECT_EQ(w.Fr_Sel->isVisibleTo(&w), k.sel) << c;
    EXPECT_EQ(w.Fr_SelEdit->isVisibleTo(&w), k.selEdit) << c;
    EXPECT_EQ(Bt(w, "Bt_Edit(0)")->text(), k.editar) << c;
    EXPECT_TRUE(Bt(w, "Bt_Edit(0)")->isEnabled()) << c;
    EXPECT_EQ(Bt(w, "Bt_New(1)")->isEnabled(), k.agregar) << c;
    EXPECT_EQ(Bt(w, "Bt_Del(0)")->isEnabled(), k.eliminar) << c;
    EXPECT_EQ(w.Bt_NivMax->isEnabled(), k.cambiar) << c;
    // Moving down follows the same rule as adding in every row of the table.
    EXPECT_EQ(w.Bt_BajarCCosto->isEnabled(), k.agregar) << c;
    // In every mode the depth box is read-only; the depth is changed only through its own dialog.
    EXPECT_TRUE(w.Tx_NivMax->Locked()) << c;
  }
  // Without 2048 the actions refuse even when called.
  gPrivilegios = 16;
  FrmTrCCostosAdv w(FrmTrCCostosAdv::ModoEdit, true, false);
  // Administracion is first level, so its key has three pairs at depth 3.
  w.Tr_CCostos->setCurrentItem(Nodo(w, "02-00-00"));
  Dlg().Limpia();
  w.Eliminar();
  w.Mover(true);
  // Both the delete and the move refuse with the same message, hence the count of 2.
  EXPECT_EQ(Dlg().textos.count(QStringLiteral("Este usuario no tiene privilegio para modificar estos datos.")), 2);
  // Company 1 still has its six centres at depth 3: Ventas, the two zones, Caja Uno,
  // Administracion and Bodega. Administracion kept its code, so nothing was moved.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM CCostosAdv WHERE IdEmpresa=1"), 6);
  EXPECT_EQ(Texto(QStringLiteral("SELECT Codigo FROM CCostosAdv WHERE IdCCostoAdv=%1").arg(adm)), "020000");
}

TEST_P(TreeTest, SearchesByCodeNameAndWords) {
  if (IsSkipped()) return;
  // Depth 2: four-digit codes and keys such as "01-02", with no Caja Uno.
  Arbol(2);
  Centro("0103", 2, v, "Zona Sur Oriente");
  FrmTrCCostosAdv f(FrmTrCCostosAdv::ModoEdit, true, false);
  // kind is the item data of the search combo: 0 searches codes, 2 searches descriptions, and 1 is
  // tried with a short name.
  struct Caso {
    int kind;
    const char* texto;
    const char* mensaje;
    const char* elegido;
  } casos[] = {
      {0, "01", "Se encontró un centro de costo que calza con la búsqueda realizada.", "01-00"},
      {0, "01-02", "Se encontró un centro de costo que calza con la búsqueda realizada.", "01-02"},
      {2, "sur zona", "Se encontraron 2 centros de costo que calzan con la búsqueda realizada.", "01-02"},
      {2, "zona", "Se encontraron 3 centros de costo que calzan con la búsqueda realizada.", "01-01"},
      {2, "ajena", "No se encontraron centros de costo que calzan con la búsqueda realizada.", ""},
      {1, "CAJA1", "No se encontraron centros de costo que calzan con la búsqueda realizada.", ""},
      {2, "", "Debe ingresar Descripción.", ""},
  };
  for (const Caso& k : casos) {
    // Picks the combo entry whose item data equals kind.
    LstSelItemData(f.Cb_Buscar, k.kind);
    f.Tx_Item->SetText(QString::fromUtf8(k.texto));
    Dlg().Limpia();
    f.Buscar();
    // Each search shows exactly one message, including when nothing is found.
    EXPECT_EQ(Dlg().textos, QStringList({QString::fromUtf8(k.mensaje)})) << k.texto;
    // Only cases that expect a hit check the selection. With several hits, the first in tree order
    // is selected: "zona" finds 01-01, 01-02 and 01-03 and selects 01-01.
    if (*k.elegido) {
      EXPECT_EQ(f.Tr_CCostos->SelectedKey(), k.elegido) << k.texto;
    }
    // The tree stays visible whatever the search found.
    EXPECT_TRUE(f.Tr_CCostos->isVisibleTo(&f)) << k.texto;
  }
  // The three last-level centres found are painted blue; their parent is not.
  LstSelItemData(f.Cb_Buscar, 2);
  f.Tx_Item->SetText(QStringLiteral("zona"));
  f.Buscar();
  for (const char* k : {"01-01", "01-02", "01-03"})
    EXPECT_EQ(Nodo(f, k)->foreground(0).color(), QColor(0, 0, 255)) << k;
  EXPECT_NE(Nodo(f, "01-00")->foreground(0).color(), QColor(0, 0, 255));
}

// The picker: root and nothing do nothing, a centre above the last level is
// refused unless any level may be chosen, an inactive one always; "Cerrar"
// answers 2.
TEST_P(TreeTest, PickerRefusalsAndResults) {
  if (IsSkipped()) return;
  // Depth 2, so Zona Norte and Zona Sur are last level and Ventas is not.
  Arbol(2);
  // Marks Zona Sur inactive.
  ExecSql(conn(), QStringLiteral("UPDATE CCostosAdv SET Estado=0 WHERE IdCCostoAdv=%1").arg(sur));
  struct Caso {
    const char* nodo;
    bool anyLevel;
    const char* mensaje;
    int resultado;
  } casos[] = {
      {"", false, "", 0},
      {"*", false, "", 0},
      {"01-00", false, "Debe seleccionar un centro de costo de último nivel.", 0},
      {"01-00", true, "", 1},
      {"01-02", false, "Este centro de costo no está activo.", 0},
      {"01-01", false, "", 1},
  };
  for (const Caso& k : casos) {
    // The third argument lets a centre of any level be chosen.
    FrmTrCCostosAdv f(FrmTrCCostosAdv::ModoSelect, false, k.anyLevel);
    if (*k.nodo) {
      // Zona Norte and Zona Sur only exist as nodes once Ventas is opened.
      if (QString(k.nodo) != "*") Nodo(f, "01-00")->setExpanded(true);
      f.Tr_CCostos->setCurrentItem(Nodo(f, k.nodo));
    } else {
      f.Tr_CCostos->setCurrentItem(nullptr);
    }
    Dlg().Limpia();
    f.Seleccionar();
    // Joined messages compare against an empty string when no message is expected.
    EXPECT_EQ(Dlg().textos.join('|'), QString::fromUtf8(k.mensaje)) << k.nodo;
    // 0 means the picker is still open and 1 means a centre was chosen.
    EXPECT_EQ(f.Resultado(), k.resultado) << k.nodo;
    if (k.resultado == 1 && QString(k.nodo) == "01-01") {
      EXPECT_EQ(f.Reg().IdCCostoAdv, norte);
      // The chosen record carries the stored code without dashes.
      EXPECT_EQ(f.Reg().Codigo, "0101");
      EXPECT_EQ(f.Reg().Descripcion, "Zona Norte");
    }
  }
  FrmTrCCostosAdv f(FrmTrCCostosAdv::ModoSelect, false, false);
  f.Bt_Cancel->click();
  EXPECT_EQ(f.Resultado(), 2);
}

// The editor: the proposed code and path, the checks, the one-transaction
// save, a code taken meanwhile, and the read-only dialog without 2048.
TEST_P(TreeTest, EditorChecksAndSaves) {
  if (IsSkipped()) return;
  // Depth 5, ten-digit codes.
  Arbol();
  // A new centre at level 3 under Zona Norte; Codigo holds the parent's code.
  RegCCostoAdv r;
  r.Codigo = QStringLiteral("0101000000");
  r.Nivel = 3;
  r.NivelPadre = 2;
  r.idPadre = static_cast<int32_t>(norte);
  {
    FrmCCostoAdv f(1, r);
    EXPECT_EQ(f.windowTitle(), "Nuevo Centro de Costo Avanzado");
    // Caja Uno already holds 01-01-01, so the next free child code is proposed, shown with dashes.
    EXPECT_EQ(f.Tx_Codigo->Text(), "01-01-02-00-00");
    // The parent's path joins the descriptions from the first level down.
    EXPECT_EQ(f.Tx_CCostoPadre->Text(), "Ventas / Zona Norte");
    struct Chk {
      const char* descrip;
      const char* nombre;
      const char* mensaje;
    } chks[] = {{"   ", "", "Falta ingresar la descripción de la cuenta."},
                {"Caja Dos", "caja1", "Este nombre corto ya existe para otro centro de costo avanzado."}};
    for (const Chk& k : chks) {
      f.Tx_Descripcion->SetText(QString::fromUtf8(k.descrip));
      f.Tx_NombreCorto->SetText(QString::fromUtf8(k.nombre));
      Dlg().Limpia();
      EXPECT_FALSE(f.Aceptar());
      EXPECT_EQ(Dlg().textos, QStringList({QString::fromUtf8(k.mensaje)}));
      // After a refusal Resultado stays at 2.
      EXPECT_EQ(f.Resultado(), 2);
    }
    f.Tx_NombreCorto->SetText(QStringLiteral("caja2"));
    EXPECT_TRUE(f.Aceptar());
    EXPECT_EQ(f.Resultado(), 1);
    EXPECT_GT(f.Reg().IdCCostoAdv, 0);
    // Here the code comes back dashed, unlike the picker's record.
    EXPECT_EQ(f.Reg().Codigo, "01-01-02-00-00");
    // The code is stored without dashes and the short name in upper case.
    EXPECT_EQ(Texto(QStringLiteral("SELECT Nombre FROM CCostosAdv WHERE Codigo='0101020000' AND IdEmpresa=1")), "CAJA2");
  }
  {
    // Another user takes the proposed code meanwhile: never overwritten, the next one is proposed.
    FrmCCostoAdv f(1, r);
    // 01-01-02 was just saved, so 03 is proposed.
    EXPECT_EQ(f.Tx_Codigo->Text(), "01-01-03-00-00");
    // Inserted after the dialog proposed its code, so the save finds the code taken.
    const long otro = Centro("0101030000", 3, norte, "De otro usuario", "OTRO");
    f.Tx_Descripcion->SetText(QStringLiteral("Caja Tres"));
    Dlg().Limpia();
    // The save refuses, proposes the next free code and keeps what was typed.
    EXPECT_FALSE(f.Aceptar());
    EXPECT_EQ(f.Tx_Codigo->Text(), "01-01-04-00-00");
    EXPECT_EQ(f.Tx_Descripcion->Text(), "Caja Tres");
    EXPECT_EQ(Texto(QStringLiteral("SELECT Descripcion FROM CCostosAdv WHERE IdCCostoAdv=%1").arg(otro)),
              "De otro usuario");
    EXPECT_TRUE(f.Aceptar());
  }
  {
    // Editing an inactive centre with its own short name makes it active again.
    ExecSql(conn(), QStringLiteral("UPDATE CCostosAdv SET Estado=0 WHERE IdCCostoAdv=%1").arg(caja));
    RegCCostoAdv e;
    e.IdCCostoAdv = static_cast<int32_t>(caja);
    e.Nivel = 3;
    // Mode 2 modifies an existing centre and loads its fields from the row.
    FrmCCostoAdv f(2, e);
    EXPECT_EQ(f.windowTitle(), "Modifica Centro de Costo Avanzado");
    EXPECT_EQ(f.Tx_NombreCorto->Text(), "CAJA1");
    f.Tx_Descripcion->SetText(QStringLiteral("Caja Principal"));
    EXPECT_TRUE(f.Aceptar());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Estado FROM CCostosAdv WHERE IdCCostoAdv=%1").arg(caja)), 1);
    // Modifying does not change the code.
    EXPECT_EQ(Texto(QStringLiteral("SELECT Codigo FROM CCostosAdv WHERE IdCCostoAdv=%1").arg(caja)), "0101010000");
  }
  {
    // A failed save rolls back, says so and keeps the dialog.
    ASSERT_EQ(RefuseStatements("CCostosAdv", "UPDATE", isPg(), "no_upd", "t_no_upd"), QString());
    FrmCCostoAdv f(1, r);
    f.Tx_Descripcion->SetText(QStringLiteral("Caja Cinco"));
    const long antes = Scalar("SELECT Count(*) FROM CCostosAdv");
    Dlg().Limpia();
    EXPECT_FALSE(f.Aceptar());
    EXPECT_EQ(f.Resultado(), 2);
    EXPECT_TRUE(Dlg().Vio(QStringLiteral("No se pudieron grabar los cambios; no se guardó ninguno.")));
    // Only UPDATEs are refused, yet the row count does not grow, so whatever the new-centre save
    // inserted went back with the failed statement.
    EXPECT_EQ(Scalar("SELECT Count(*) FROM CCostosAdv"), antes);
    EXPECT_EQ(f.Tx_Descripcion->Text(), "Caja Cinco");
  }
  gPrivilegios = 16;
  RegCCostoAdv e;
  e.IdCCostoAdv = static_cast<int32_t>(caja);
  FrmCCostoAdv f(2, e);
  EXPECT_FALSE(f.Bt_OK->isEnabled());
  // The description must be disabled or locked, either one.
  EXPECT_FALSE(f.Tx_Descripcion->isEnabled() && !f.Tx_Descripcion->Locked());
  EXPECT_TRUE(f.Bt_Cancel->isEnabled());
}

// Moving 02 down among 01, 02, 03 exchanges the branches' prefixes while
// identities and participations stay; a failure of the second statement
// leaves every code as it was.
TEST_P(TreeTest, MoveKeepsIdentitiesAndIsAllOrNothing) {
  if (IsSkipped()) return;
  // Depth 2, four-digit codes.
  Arbol(2);
  const long admHijo = Centro("0201", 2, adm, "Contabilidad", "CONT");
  const long bodHijo = Centro("0301", 2, bod, "Despacho");
  // The participation points at Contabilidad by id and must still point at it after the move.
  const long e = Empleado("Rojas");
  Part(e, admHijo, 100, kMes);
  // Codes read in a fixed order by id, so any change of code shows up as a different list.
  auto codigos = [&] {
    QStringList r;
    for (long id : {adm, admHijo, bod, bodHijo})
      r << Texto(QStringLiteral("SELECT Codigo FROM CCostosAdv WHERE IdCCostoAdv=%1").arg(id));
    return r;
  };
  const QStringList antes = codigos();
  {
    // The second statement fails: nothing changes.
    const QString cond = QStringLiteral("substr(OLD.Codigo,1,1) <> '$' AND substr(NEW.Codigo,1,1) <> '$'");
    if (isPg()) {
      // PostgreSQL needs a trigger function; SQLite takes the condition in the trigger's WHEN
      // clause.
      ASSERT_GE(ExecSql(conn(), QStringLiteral("CREATE FUNCTION no_mov() RETURNS trigger AS $$ BEGIN IF ") + cond +
                                    QStringLiteral(" THEN RAISE EXCEPTION 'movida rechazada'; END IF; RETURN NEW; END "
                                                   "$$ LANGUAGE plpgsql")),
                0);
      ASSERT_GE(ExecSql(conn(), QStringLiteral("CREATE TRIGGER t_no_mov BEFORE UPDATE ON CCostosAdv FOR EACH ROW "
                                               "EXECUTE FUNCTION no_mov()")),
                0);
    } else {
      ASSERT_GE(ExecSql(conn(), QStringLiteral("CREATE TRIGGER t_no_mov BEFORE UPDATE ON CCostosAdv WHEN ") + cond +
                                    QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'movida rechazada'); END")),
                0);
    }
    FrmTrCCostosAdv f(FrmTrCCostosAdv::ModoEdit, true, false);
    f.Tr_CCostos->setCurrentItem(Nodo(f, "02-00"));
    Dlg().Limpia();
    f.Mover(true);
    EXPECT_TRUE(Dlg().Vio(QStringLiteral("No se pudieron grabar los cambios; no se guardó ninguno.")));
    EXPECT_EQ(codigos(), antes);
    // After the failure the tree still shows the branch where it was.
    EXPECT_EQ(Nodo(f, "02-00")->text(0), "Administracion");
    // PostgreSQL names the table when dropping a trigger; SQLite does not.
    ExecSql(conn(), QStringLiteral("DROP TRIGGER t_no_mov") + (isPg() ? QStringLiteral(" ON CCostosAdv") : QString()));
  }
  FrmTrCCostosAdv f(FrmTrCCostosAdv::ModoEdit, true, false);
  f.Tr_CCostos->setCurrentItem(Nodo(f, "01-00"));
  // Ventas is first among its siblings, so moving it up does nothing.
  f.Mover(false);  // the first child does not move up
  f.Tr_CCostos->setCurrentItem(Nodo(f, "03-00"));
  f.Mover(true);  // nor the last one down
  EXPECT_EQ(codigos(), antes);
  f.Tr_CCostos->setCurrentItem(Nodo(f, "02-00"));
  f.Mover(true);
  // Administracion's branch takes prefix 03 and Bodega's takes 02: 0200 becomes 0300, 0201 becomes
  // 0301, and the reverse for Bodega and Despacho.
  EXPECT_EQ(codigos(), QStringList({"0300", "0301", "0200", "0201"}));
  EXPECT_EQ(Hijos(Nodo(f, "*")), QStringList({"Ventas", "Bodega", "Administracion"}));
  // Its key is now 03-00.
  EXPECT_EQ(f.Tr_CCostos->SelectedKey(), "03-00");  // the moved centre stays selected
  // The participation still names Contabilidad's id, so it followed the branch.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT IdCCostoAdv FROM EmplCCostosAdv WHERE idEmpl=%1").arg(e)), admHijo);
  EXPECT_EQ(Texto(QStringLiteral("SELECT Nombre FROM CCostosAdv WHERE IdCCostoAdv=%1").arg(admHijo)), "CONT");
  // No row is left with a code starting with '$'.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM CCostosAdv WHERE Codigo LIKE '$%'"), 0);
}

TEST_P(TreeTest, DeleteRefusalsQuestionsAndBranches) {
  if (IsSkipped()) return;
  // partAjena adds a participation on Administracion, partPropia one on Zona Sur. quedan is how
  // many company 1 centres are expected after the delete.
  struct Caso {
    const char* nodo;
    bool partAjena, partPropia;
    const char* mensaje;
    long quedan;
  } casos[] = {
      {"01-02-00-00-00", false, false, "¿ Está seguro de eliminar el centro de costo 'Zona Sur' ?", 5},
      {"01-00-00-00-00", false, false, "¡ ATENCION !, recuerde que al eliminar el centro de costo 'Ventas'", 2},
      {"01-00-00-00-00", true, false,
       "Para eliminar un centro de costo que no es de último nivel, debe antes eliminar los centros de costo que están "
       "bajo ella.",
       6},
      {"01-02-00-00-00", false, true, "No se puede eliminar este centro de costo. Existen empleados asociados a éste.", 6},
  };
  for (const Caso& k : casos) {
    // Every case starts from the same six centres; this also removes company 2's row, which Arbol
    // creates again.
    ExecSql(conn(), QStringLiteral("DELETE FROM CCostosAdv"));
    ExecSql(conn(), QStringLiteral("DELETE FROM EmplCCostosAdv"));
    Arbol();
    const long e = Empleado("Soto");
    if (k.partAjena) Part(e, adm, 100, kMes);
    if (k.partPropia) Part(e, sur, 100, kMes);
    FrmTrCCostosAdv f(FrmTrCCostosAdv::ModoEdit, true, false);
    // Searches by the code built from the key and selects the match, opening the lazy levels on
    // the way, as the ASSERT confirms.
    f.FindNodeCod(StripCodCCostoAdv(k.nodo), Nodo(f, "*"), true, false);
    ASSERT_EQ(f.Tr_CCostos->SelectedKey(), k.nodo);
    Dlg().Limpia();
    // Both confirmations are answered Yes, so only a refusal can stop the delete.
    Dlg().Regla(QString::fromUtf8("¿ Está seguro"), MsgResult::Yes);
    Dlg().Regla(QString::fromUtf8("¡ ATENCION !"), MsgResult::Yes);
    f.Eliminar();
    // Each case shows exactly one message: either the question asked or the refusal.
    ASSERT_EQ(Dlg().textos.size(), 1) << k.nodo;
    EXPECT_TRUE(Dlg().textos[0].startsWith(QString::fromUtf8(k.mensaje))) << Dlg().textos[0].toStdString();
    EXPECT_EQ(Scalar("SELECT Count(*) FROM CCostosAdv WHERE IdEmpresa=1"), k.quedan) << k.nodo;
    // The node leaves the tree exactly when rows were deleted.
    EXPECT_EQ(f.Tr_CCostos->Node(k.nodo) == nullptr, k.quedan < 6) << k.nodo;
    // Company 2's centre is never touched.
    EXPECT_EQ(Scalar("SELECT Count(*) FROM CCostosAdv WHERE IdEmpresa=2"), 1);
  }
  // A centre whose row another user deleted: refused, nothing else goes.
  FrmTrCCostosAdv f(FrmTrCCostosAdv::ModoEdit, true, false);
  f.Tr_CCostos->setCurrentItem(Nodo(f, "03-00-00-00-00"));
  // Removes Bodega's row behind the open form.
  ExecSql(conn(), QStringLiteral("DELETE FROM CCostosAdv WHERE IdCCostoAdv=%1").arg(bod));
  Dlg().Limpia();
  Dlg().Regla(QString::fromUtf8("¿ Está seguro"), MsgResult::Yes);
  f.Eliminar();
  EXPECT_TRUE(Dlg().Vio(QStringLiteral("Este centro de costo ya no existe.")));
  // Only the row removed directly is gone: 6 minus Bodega.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM CCostosAdv WHERE IdEmpresa=1"), 5);
  // The root is neither deleted nor moved.
  f.Tr_CCostos->setCurrentItem(Nodo(f, "*"));
  Dlg().Limpia();
  f.Eliminar();
  f.Mover(true);
  // Neither action on the root shows any message.
  EXPECT_TRUE(Dlg().textos.isEmpty());
}

TEST_P(TreeTest, MaximumDepthWithAndWithoutParticipations) {
  if (IsSkipped()) return;
  // Builds a fresh depth dialog and answers its two warnings in order: the first answer to the "Si
  // cambia" warning, the second to the "Se eliminarán" one.
  auto pide = [&](const QString& n, std::initializer_list<int> respuestas = {}) {
    FrmNivMaxCCostosAdv f;
    f.Tx_NivMax->SetText(n);
    Dlg().Limpia();
    auto it = respuestas.begin();
    if (it != respuestas.end()) Dlg().Regla(QString::fromUtf8("ATENCIÓN:\r\n\r\nSi cambia"), *it++);
    if (it != respuestas.end()) Dlg().Regla(QString::fromUtf8("ATENCIÓN:\r\n\r\nSe eliminarán"), *it++);
    return f.Aceptar();
  };
  // No centres: any depth from 1 to 5.
  for (const char* n : {"1", "5"}) {
    EXPECT_TRUE(pide(n)) << n;
    // Accepting also updates the global configuration.
    EXPECT_EQ(gCCostosAdvCfg.NivMax, QString(n).toInt());
  }
  struct Rechazo {
    const char* n;
    const char* mensaje;
  } rechazos[] = {{"7", "El nivel máximo permitido es 5."}, {"", "Nivel máximo inválido. "}, {"0", "Nivel máximo inválido. "}};
  for (const Rechazo& k : rechazos) {
    EXPECT_FALSE(pide(k.n)) << k.n;
    EXPECT_EQ(Dlg().textos, QStringList({QString::fromUtf8(k.mensaje)})) << k.n;
  }
  // Depth 5 with centres down to level 3.
  Arbol();  // deepest level 3, no participations
  // 2 is below the deepest level in use, so it is refused.
  EXPECT_FALSE(pide("2"));
  EXPECT_EQ(Dlg().textos,
            QStringList({"Debe eliminar los centros de costo de los niveles inferiores antes de disminuir el nivel."}));
  EXPECT_TRUE(pide("3"));
  EXPECT_EQ(Scalar("SELECT NivMaxCCostosAdv FROM Empresas WHERE idEmpresa=1"), 3);
  // The mask has one "00" pair per level.
  EXPECT_EQ(gCCostosAdvCfg.Mascara, "00-00-00");
  // With participations: the same depth changes nothing; another one asks twice.
  const long e = Empleado("Vera");
  Part(e, caja, 100, kMes);
  Part(e, caja, 100, kMes - 1);
  // The last argument puts this participation under company 2.
  Part(e, caja, 100, kMes, 2);
  // Keeping the current depth asks nothing and deletes nothing.
  EXPECT_TRUE(pide("3"));
  EXPECT_TRUE(Dlg().textos.isEmpty());
  // Yes to the first warning and No to the second cancels: the participations stay and the depth
  // stays 3.
  EXPECT_FALSE(pide("4", {MsgResult::Yes, MsgResult::No}));
  EXPECT_EQ(Scalar("SELECT Count(*) FROM EmplCCostosAdv"), 3);
  EXPECT_EQ(gCCostosAdvCfg.NivMax, 3);
  EXPECT_TRUE(pide("4", {MsgResult::Yes, MsgResult::Yes}));
  // Company 1's participations are deleted; company 2's is kept.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM EmplCCostosAdv WHERE IdEmpresa=1"), 0);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM EmplCCostosAdv WHERE IdEmpresa=2"), 1);
  EXPECT_EQ(Scalar("SELECT NivMaxCCostosAdv FROM Empresas WHERE idEmpresa=1"), 4);
  EXPECT_EQ(gCCostosAdvCfg.Mascara, "00-00-00-00");
  // A failure stores neither the deletion nor the depth.
  Part(e, caja, 100, kMes);
  ASSERT_EQ(RefuseStatements("Empresas", "UPDATE", isPg(), "no_emp", "t_no_emp"), QString());
  EXPECT_FALSE(pide("5", {MsgResult::Yes, MsgResult::Yes}));
  // The deletion went back with the failed depth update.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM EmplCCostosAdv WHERE IdEmpresa=1"), 1);
  EXPECT_EQ(gCCostosAdvCfg.NivMax, 4);
}

TEST_P(TreeTest, ListBoldFirstLevelSeparatorsAndPrint) {
  if (IsSkipped()) return;
  Arbol(3);
  FrmLstCCostosAdv f;
  FlexGrid* g = f.Grid;
  QStringList filas;
  // Reads rows until column 3 is empty. Separator rows carry "*******" there, so they are read too
  // and show as "|||".
  for (int r = 1; r < g->Rows() && (!g->TextMatrix(r, 3).isEmpty()); ++r)
    filas << g->TextMatrix(r, 0) + "|" + g->TextMatrix(r, 1) + "|" + g->TextMatrix(r, 2) + "|" + g->TextMatrix(r, 5);
  // Descriptions are indented three spaces per level below the first. Column 5 marks first-level
  // rows with "B", and a separator row sits between first-level branches.
  EXPECT_EQ(filas, QStringList({"01-00-00||Ventas|B", "01-01-00||   Zona Norte|", "01-01-01|CAJA1|      Caja Uno|",
                                "01-02-00||   Zona Sur|", "|||", "02-00-00||Administracion|B", "|||",
                                "03-00-00||Bodega|B"}));
  // Row 5 is the separator between Ventas's branch and Administracion.
  EXPECT_EQ(g->TextMatrix(5, 3), "*******");
  EXPECT_TRUE(GridGetBold(g, 1, 2));   // Ventas
  EXPECT_FALSE(GridGetBold(g, 2, 2));  // Zona Norte
  // Level 1 keeps only first-level centres, still separated.
  LstSelItemData(f.Cb_Nivel, 1);
  emit f.Cb_Nivel->Click();
  EXPECT_EQ(g->TextMatrix(1, 2), "Ventas");
  EXPECT_EQ(g->TextMatrix(2, 3), "*******");
  EXPECT_EQ(g->TextMatrix(3, 2), "Administracion");
  // Level 5 shows every level again before printing.
  LstSelItemData(f.Cb_Nivel, 5);
  emit f.Cb_Nivel->Click();
  RecordingSurface rec;
  f.Imprime(rec);
  QStringList t;
  for (const PrtItem* i : RecordingSurface::Texts(rec.LastDoc())) t << i->text.trimmed();
  EXPECT_TRUE(t.contains("Listado de Centros de Costo Avanzados")) << t.join('|').toStdString();
  EXPECT_TRUE(t.contains("Caja Uno"));
  // Separators are not printed, and neither is the other company's centre.
  EXPECT_FALSE(t.contains("*******"));
  EXPECT_FALSE(t.contains("Ajena"));
}

// When ZDR_SCREENSHOT_DIR names a folder: the tree, the editor, the depth
// dialog and the list as PNG files to look at.
TEST_P(TreeTest, Screenshot) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  // PostgreSQL runs skip first, so the images come from one engine.
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (IsSkipped() || dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  Arbol(3);
  FrmTrCCostosAdv f(FrmTrCCostosAdv::ModoEdit, true, false);
  Nodo(f, "01-00-00")->setExpanded(true);
  Nodo(f, "01-01-00")->setExpanded(true);
  f.Tr_CCostos->setCurrentItem(Nodo(f, "01-01-01"));
  f.show();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/frm-tr-ccostos-adv.png"));
  RegCCostoAdv r;
  // At depth 3 the parent's code has six digits.
  r.Codigo = QStringLiteral("010100");
  r.Nivel = 3;
  r.idPadre = static_cast<int32_t>(norte);
  FrmCCostoAdv e(1, r);
  e.show();
  QApplication::processEvents();
  EXPECT_TRUE(e.grab().save(dir + "/frm-ccosto-adv.png"));
  FrmNivMaxCCostosAdv n;
  n.show();
  QApplication::processEvents();
  EXPECT_TRUE(n.grab().save(dir + "/frm-nivmax-ccostos-adv.png"));
  FrmLstCCostosAdv l;
  l.show();
  QApplication::processEvents();
  EXPECT_TRUE(l.grab().save(dir + "/frm-lst-ccostos-adv.png"));
}

// Runs every TreeTest case once per database engine.
ZDR_INSTANTIATE_DB_ENGINES(TreeTest);

}  // namespace
