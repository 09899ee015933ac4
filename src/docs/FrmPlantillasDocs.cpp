/*
 * Edits the list of RTF document templates, in either the general table TipoDoc or the open
 * company's TipoDocEmp, chosen by empresa_. Each grid row shows a description, a document kind
 * picked from a list and a template file name. Three hidden columns hold the kind code, the row id
 * and a change flag. Edits only mark rows through GridRowFlag; Aceptar validates the marked rows
 * and turns each into one DELETE, INSERT or UPDATE through GrabaFilasMarcadas. Chosen files are
 * copied into the template folder, and the remaining buttons open a template as it is, or merged
 * with every field shown as its tag.
 */
#include "FrmPlantillasDocs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

#include "AppState.h"
#include "Archivos.h"
#include "CamposDoc.h"
#include "CursorEspera.h"
#include "Db.h"
#include "DlgFile.h"
#include "DocRtf.h"
#include "EnvUtil.h"
#include "GrabaTx.h"
#include "MesGrid.h"
#include "GridLook.h"
#include "GridRows.h"
#include "Msg.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "PrtWrap.h"
#include "SisListas.h"
#include "TipoDocs.h"

namespace {
// Shown when a column is filled in before the one to its left in the same row.
const QString kOrden = QStringLiteral("Debe ingresar ordenadamente por columna los datos.");

// Maps a code to its kind name through TxtTipoDocRtf; a code outside the table gives an empty
// name.
QString NomTipo(int code) {
  return code >= 0 && code < static_cast<int>(TxtTipoDocRtf.size()) ? TxtTipoDocRtf[static_cast<size_t>(code)]
                                                                     : QString();
}
}  // namespace

FrmPlantillasDocs::FrmPlantillasDocs(bool empresa, QWidget* parent) : QDialog(parent), empresa_(empresa) {
  setObjectName(QStringLiteral("FrmPlantillasDocs"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* v = new QVBoxLayout(this);
  Label1 = new Label(QStringLiteral("Label1"),
                     QStringLiteral("Las plantillas deben estar en formato RTF (Rich Text Format). Estos archivos pueden "
                                    "ser generados usando Word u otro procesador de texto."),
                     this);
  Label1->setWordWrap(true);
  v->addWidget(Label1);
  // F1: the program's help, or word that it is not installed.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  f1->setObjectName(QStringLiteral("F1"));
  connect(f1, &QShortcut::activated, this, [this] { ShowHelpTopic(this, QString()); });
  Grid = new FEd3Grid(QStringLiteral("Grid"), this);
  Grid->setMinimumSize(TwipsToPx(2700 + 2100 + 3700 + 400), TwipsToPx(3600));
  v->addWidget(Grid, 1);
  tx_Info = new TextBox(QStringLiteral("tx_Info"), this);
  tx_Info->SetLocked(true);
  v->addWidget(tx_Info);
  auto* b = new QHBoxLayout;
  bt_Del = new CommandButton(QStringLiteral("bt_Del"), QStringLiteral("Eliminar..."), this);
  Bt_EditDoc = new CommandButton(QStringLiteral("Bt_EditDoc"), QStringLiteral("Editar Original..."), this);
  Bt_ViewDoc = new CommandButton(QStringLiteral("Bt_ViewDoc"), QStringLiteral("Ver Documento..."), this);
  bt_Aceptar = new CommandButton(QStringLiteral("bt_Aceptar"), QStringLiteral("Aceptar"), this);
  bt_Cancelar = new CommandButton(QStringLiteral("bt_Cancelar"), QStringLiteral("Cancelar"), this);
  bt_Cancelar->SetCancel(true);
  b->addWidget(bt_Del);
  b->addWidget(Bt_EditDoc);
  b->addWidget(Bt_ViewDoc);
  b->addStretch();
  b->addWidget(bt_Aceptar);
  b->addWidget(bt_Cancelar);
  v->addLayout(b);

  QString caption = QStringLiteral("Plantillas de documentos (RTF)");
  if (empresa_) caption += QStringLiteral(" - Empresa");
  setWindowTitle(caption);
  SetupGrid();
  LoadGrid();
  EnableByPriv();

  Grid->onBeforeEdit = [this](int r, int c, int& k) { BeforeEdit(r, c, k); };
  connect(Grid, &FEd3Grid::AfterEdit, this, [this](int r, int c) { AfterEdit(r, c); });
  connect(Grid, &FEd3Grid::RowColChange, this, [this] {
    if (Grid->Row() >= 0 && Grid->Col() >= 0) tx_Info->SetText(Grid->TextMatrix(Grid->Row(), Grid->Col()));
  });
  connect(bt_Aceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(bt_Cancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(bt_Del, &QPushButton::clicked, this, [this] { Eliminar(); });
  connect(Bt_EditDoc, &QPushButton::clicked, this, [this] { EditarOriginal(); });
  connect(Bt_ViewDoc, &QPushButton::clicked, this, [this] { VerDocumento(); });
  adjustSize();
}

int FrmPlantillasDocs::FEdit() {
  exec();
  return resultado_;
}

void FrmPlantillasDocs::SetupGrid() {
  Grid->SetCols(6);
  Grid->SetFixedCols(0);
  Grid->SetFixedRows(1);
  // The last three columns are hidden with width 0 and empty headings. BeforeEdit refuses any
  // column past kColArchivo.
  const int widths[] = {2700, 2100, 3700, 0, 0, 0};
  const char* heads[] = {"Descripción contrato", "Tipo de Documento", "Archivo RTF", "", "", ""};
  for (int c = 0; c < 6; ++c) {
    Grid->SetColWidth(c, widths[c]);
    Grid->SetTextMatrix(0, c, QString::fromUtf8(heads[c]));
  }
  GridStdAlign(Grid, false);
  for (int c = 0; c < 3; ++c) Grid->SetColAlignment(c, 1);
  ComboBox* l = Grid->ColList(kColTipo);
  l->Clear();
  // The kind list offers codes 1 to 7, each stored as its item's data; AfterEdit reads the code
  // back from there.
  for (int k = 1; k <= 7; ++k) {
    l->AddItem(NomTipo(k));
    l->SetItemData(l->NewIndex(), k);
  }
}

void FrmPlantillasDocs::LoadGrid() {
  // Table and folder are set here, before anything reads them. ElegirArchivo, ValidaGrid, Aceptar
  // and the open buttons all use tabla_ and carpeta_.
  tabla_ = empresa_ ? QStringLiteral("TipoDocEmp") : QStringLiteral("TipoDoc");
  carpeta_ = PlantillasDir(empresa_);
  QString sql = QStringLiteral("SELECT idTipoDoc, Nombre, FileRTF, TipoDocRTF FROM ") + tabla_;
  QVariantList vals;
  if (empresa_) {
    sql += QStringLiteral(" WHERE idEmpresa=?");
    vals << QVariant(static_cast<qlonglong>(gIdEmpresa));
  }
  sql += QStringLiteral(" ORDER BY TipoDocRTF, Nombre");
  Grid->SetRedraw(false);
  Grid->SetRows(1);
  RsPtr rs = OpenRsParams(gDbConn, sql, vals);
  if (rs) {
    // The length FldMaxLen reports for FileRTF. When this is 0, ElegirArchivo skips its length
    // check.
    maxArchivo_ = FldMaxLen(rs->Fields(QStringLiteral("FileRTF")), 0);
    for (; !rs->Eof(); rs->MoveNext()) {
      const int r = Grid->Rows();
      Grid->SetRows(r + 1);
      const int tipo = static_cast<int>(FldVal(rs, QStringLiteral("TipoDocRTF")).toLongLong());
      Grid->SetTextMatrix(r, kColNombre, FldVal(rs, QStringLiteral("Nombre")).toString());
      Grid->SetTextMatrix(r, kColTipo, NomTipo(tipo));
      Grid->SetTextMatrix(r, kColCodTipo, QString::number(tipo));
      Grid->SetTextMatrix(r, kColArchivo, FldVal(rs, QStringLiteral("FileRTF")).toString());
      Grid->SetTextMatrix(r, kColId, QString::number(FldVal(rs, QStringLiteral("idTipoDoc")).toLongLong()));
    }
    CloseRs(rs);
  }
  // One row more than the data or the padding needs, so there is always a blank row for a new
  // template.
  Grid->SetRows(std::max(GridFillRows(Grid, 0), Grid->Rows()) + 1);
  Grid->SetRedraw(true);
}

void FrmPlantillasDocs::EnableByPriv() {
  const bool priv = ChkPrivUsuario(PrivAdmSistema);
  bt_Aceptar->setEnabled(priv);
  bt_Del->setEnabled(priv);
}

void FrmPlantillasDocs::BeforeEdit(int row, int col, int& kind) {
  // Returns without setting kind for the heading row, for the hidden columns and for users without
  // PrivAdmSistema.
  if (row < 1 || col > kColArchivo) return;
  if (!ChkPrivUsuario(PrivAdmSistema)) return;
  // The description opens only when the row above has a file, which keeps rows filled in order.
  // Row 1 is compared with the heading "Archivo RTF", so the first row is always open.
  if (col == kColNombre && Grid->TextMatrix(row - 1, kColArchivo).isEmpty()) return;
  // The kind needs a description and the file needs a kind code; otherwise the order message is
  // shown.
  if ((col == kColTipo && Grid->TextMatrix(row, kColNombre).trimmed().isEmpty()) ||
      (col == kColArchivo && Grid->TextMatrix(row, kColCodTipo).isEmpty())) {
    MsgAviso(kOrden, MsgStyle::Exclamation);
    return;
  }
  // Editing the last row appends another, so a blank row always follows, and the edited row is
  // scrolled to the top.
  if (row == Grid->Rows() - 1) {
    Grid->SetRows(Grid->Rows() + 1);
    Grid->SetTopRow(row);
  }
  if (col == kColNombre) {
    Grid->SetEditMaxLength(30);
    kind = FEd3Grid::EditText;
  } else if (col == kColTipo) {
    kind = FEd3Grid::EditList;
  } else {
    // The file column is not edited in the cell. It opens the file dialog, and kind stays as it
    // was.
    ElegirArchivo(row);
  }
}

void FrmPlantillasDocs::AfterEdit(int row, int col) {
  if (col == kColTipo) {
    ComboBox* l = Grid->ColList(kColTipo);
    const int i = l->ListIndex();
    // The chosen item's code goes to the hidden column; with no selection, -1 is stored.
    Grid->SetTextMatrix(row, kColCodTipo, QString::number(i >= 0 ? l->ItemData(i) : -1));
  }
  // Every finished edit marks the row through GridRowFlag with "U".
  GridRowFlag(Grid, row, QStringLiteral("U"), kColId, kColFlag, true);
}

void FrmPlantillasDocs::ElegirArchivo(int row) {
  DlgFileRec rec;
  rec.Filter = QStringLiteral("Documentos Word (*.rtf)|*.rtf");
  rec.DialogTitle = QStringLiteral("Plantillas de Documentos");
  rec.InitDir = carpeta_;
  const QString elegido = DlgOpenFileRec(rec);
  if (elegido.isEmpty()) return;
  // Uses the dialog's FileTitle when it is set, otherwise the name taken from the chosen path.
  const QString nombre = rec.FileTitle.isEmpty() ? QFileInfo(elegido).fileName() : rec.FileTitle;
  // The name is checked against the column length before anything is copied.
  if (maxArchivo_ > 0 && nombre.size() > maxArchivo_) {
    MsgAviso(QStringLiteral("Nombre de archivo muy largo."), MsgStyle::Exclamation);
    return;
  }
  if (!QDir().mkpath(carpeta_)) {
    MsgAviso(QStringLiteral("No se pudo crear la carpeta ") + carpeta_ + QLatin1Char('.'), MsgStyle::Exclamation);
    return;
  }
  // carpeta_ and the name are joined as they stand, with no separator added.
  const QString destino = carpeta_ + nombre;
  // A file chosen from the template folder itself is not copied; the comparison ignores case.
  if (elegido.compare(destino, Qt::CaseInsensitive) != 0) {
    bool copiar = true;
    if (ExisteArchivo(destino))
      copiar = MsgAviso(QStringLiteral("El archivo ya existe en la carpeta de Planillas.\r\n¿ Desea reemplazarlo ?"),
                        MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) == MsgResult::Yes;
    if (copiar) {
      // Here CopyFile returns -1 on success. Any other value is an error number, shown with its
      // VbErrDescription text.
      const long rc = CopyFile(elegido, destino, true, false);
      if (rc != -1) {
        MsgAviso(QStringLiteral("Error ") + QString::number(rc) + QStringLiteral(", ") + zdrenv::VbErrDescription(rc) +
                     QLatin1Char('\n') + nombre + QStringLiteral("\n\n") + destino,
                 MsgStyle::Exclamation);
        return;
      }
      MsgAviso(QStringLiteral("El archivo fue copiado al directorio\r\n") + destino, MsgStyle::Information);
    }
  }
  // The name is stored even when the replacement was declined, so the file already in the folder
  // under that name is the one used.
  Grid->SetTextMatrix(row, kColArchivo, nombre);
  GridRowFlag(Grid, row, QStringLiteral("U"), kColId, kColFlag, true);
  if (Grid->Row() == row && Grid->Col() == kColArchivo) tx_Info->SetText(nombre);
}

bool FrmPlantillasDocs::ValidaGrid() {
  // Only rows flagged "I" or "U" that have a description are checked. Aceptar produces no
  // statement for rows without a description either.
  for (int r = 1; r < Grid->Rows(); ++r) {
    const QString flag = Grid->TextMatrix(r, kColFlag);
    if (flag != QLatin1String("I") && flag != QLatin1String("U")) continue;
    if (Grid->TextMatrix(r, kColNombre).trimmed().isEmpty()) continue;
    QString nombre = Grid->TextMatrix(r, kColArchivo).trimmed();
    QString msg;
    if (nombre.isEmpty()) {
      msg = QStringLiteral("Falta nombre archivo RTF");
    } else if (nombre.contains(QLatin1Char('.')) && nombre.right(4).toUpper() != QLatin1String(".RTF")) {
      msg = QStringLiteral("La extensión debe ser .RTF");
    } else {
      // A name without a dot gets ".RTF" appended: "contrato" is looked up as "contrato.RTF" and
      // written back to the grid when found.
      if (!nombre.contains(QLatin1Char('.'))) nombre += QStringLiteral(".RTF");
      if (ExisteArchivo(carpeta_ + nombre)) {
        Grid->SetTextMatrix(r, kColArchivo, nombre);
        continue;
      }
      // The message names the kind, taken from the hidden code column.
      msg = QStringLiteral("Archivo ") + nombre.toUpper() + QStringLiteral(" no existe en el directorio ") + carpeta_ +
            QStringLiteral(", asegúrese de que exista para identificarlo como ") +
            NomTipo(static_cast<int>(TxtToDbl(Grid->TextMatrix(r, kColCodTipo)))) + QLatin1Char('.');
    }
    MsgAviso(msg, MsgStyle::Exclamation);
    // The first failing row stops the check, with the cursor placed on its file cell.
    GridGoCell(Grid, r, kColArchivo);
    return false;
  }
  return true;
}

bool FrmPlantillasDocs::Aceptar() {
  if (!ChkPrivUsuario(PrivAdmSistema)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  // A cell still being edited is committed first, so its value is validated and saved.
  if (Grid->IsEditing() && !Grid->CommitEdit()) return false;
  if (!ValidaGrid()) return false;
  const QVariant emp(static_cast<qlonglong>(gIdEmpresa));
  // The callback builds one statement with its parameters for each marked row, and returns an
  // empty SqlFila for rows that need none.
  const bool ok = GrabaFilasMarcadas(Grid, kColFlag, false, [&](int r, const QString& flag) -> SqlFila {
    const qlonglong id = static_cast<qlonglong>(TxtToDbl(Grid->TextMatrix(r, kColId)));
    if (flag == QLatin1String("D")) {
      // A row marked for deletion that has no id was never saved, so no statement is produced.
      if (id == 0) return {};
      return {QStringLiteral("DELETE FROM ") + tabla_ + QStringLiteral(" WHERE idTipoDoc=?") +
                  (empresa_ ? QStringLiteral(" AND idEmpresa=?") : QString()),
              empresa_ ? QVariantList{id, emp} : QVariantList{id}};
    }
    const QString nombre = Grid->TextMatrix(r, kColNombre).trimmed();
    // Rows without a description produce no statement.
    if (nombre.isEmpty()) return {};
    const QString archivo = Grid->TextMatrix(r, kColArchivo).trimmed();
    const QVariant tipo(static_cast<qlonglong>(TxtToDbl(Grid->TextMatrix(r, kColCodTipo))));
    if (flag == QLatin1String("I")) {
      if (empresa_)
        return {QStringLiteral("INSERT INTO TipoDocEmp (Nombre, FileRTF, TipoDocRTF, idEmpresa) VALUES (?,?,?,?)"),
                {nombre, archivo, tipo, emp}};
      return {QStringLiteral("INSERT INTO TipoDoc (Nombre, FileRTF, TipoDocRTF) VALUES (?,?,?)"), {nombre, archivo, tipo}};
    }
    // Any other flag updates by id. The company table also matches idEmpresa, so only the open
    // company's rows can change.
    return {QStringLiteral("UPDATE ") + tabla_ + QStringLiteral(" SET Nombre=?, FileRTF=?, TipoDocRTF=? WHERE idTipoDoc=?") +
                (empresa_ ? QStringLiteral(" AND idEmpresa=?") : QString()),
            empresa_ ? QVariantList{nombre, archivo, tipo, id, emp} : QVariantList{nombre, archivo, tipo, id}};
  });
  if (!ok) return false;
  resultado_ = 1;
  accept();
  return true;
}

void FrmPlantillasDocs::Eliminar() {
  if (!ChkPrivUsuario(PrivAdmSistema)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return;
  }
  const int r = Grid->Row();
  if (r < 1 || r >= Grid->Rows()) return;
  // A fully blank row has nothing to delete.
  if (Grid->TextMatrix(r, kColNombre).isEmpty() && Grid->TextMatrix(r, kColArchivo).isEmpty() &&
      Grid->TextMatrix(r, kColId).isEmpty())
    return;
  if (MsgAviso(QStringLiteral("¿Está seguro que desea eliminar el archivo? ") + Grid->TextMatrix(r, kColArchivo).trimmed(),
               MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
    return;
  // Only marks the row "D". The DELETE runs in Aceptar, and Cancelar leaves the table as it was.
  GridRowFlag(Grid, r, QStringLiteral("D"), kColId, kColFlag, true);
}

void FrmPlantillasDocs::EditarOriginal() {
  const int r = Grid->Row();
  if (r < 1) return;
  CursorEspera espera;
  const QString path = carpeta_ + Grid->TextMatrix(r, kColArchivo).trimmed();
  // Opens the template file in the folder through the desktop's handler, so any changes go to that
  // file.
  if (!Grid->TextMatrix(r, kColArchivo).trimmed().isEmpty() && ExisteArchivo(path))
    ShellOpen(QUrl::fromLocalFile(path));
  else
    MsgAviso(QStringLiteral("El archivo ") + path + QStringLiteral(" no existe."), MsgStyle::Exclamation);
}

void FrmPlantillasDocs::VerDocumento() {
  const int r = Grid->Row();
  if (r < 1) return;
  CursorEspera espera;
  const QString archivo = Grid->TextMatrix(r, kColArchivo).trimmed();
  // Each field shows as its own tag.
  for (int i = 0; i < gCamposDocN; ++i) gCamposDoc[static_cast<size_t>(i)].Valor = gCamposDoc[static_cast<size_t>(i)].Tag;
  const QString path = carpeta_ + archivo;
  if (!archivo.isEmpty() && ExisteArchivo(path))
    PrtRTFDoc(this, carpeta_, archivo, QStringLiteral("~CN"), QString());
  else
    MsgAviso(QStringLiteral("El archivo ") + path + QStringLiteral(" no existe."), MsgStyle::Exclamation);
}

int ShowFrmPlantillasDocs(int index, QWidget* parent) {
  // Index 1 opens the company templates; any other index opens the general ones.
  FrmPlantillasDocs f(index == 1, parent);
  return f.FEdit();
}
