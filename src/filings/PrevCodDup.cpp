/*
 * Checks six institution tables for Previred codes held by more than one row. It builds one
 * warning line for each table that has any and shows all the lines in a single message.
 */
#include "PrevCodDup.h"

#include "Db.h"
#include "DialogService.h"
#include "Msg.h"

QString SqlCodPrevDup(const QString& tabla) {
  // Comparing the text with '00' leaves out NULL codes, '00' itself and any code that sorts below
  // it.
  return QStringLiteral("SELECT CodPrevired, Count(*) as N FROM ") + tabla +
         QStringLiteral(" WHERE Not CodPrevired IS NULL And CodPrevired > '00'") +
         QStringLiteral(" GROUP BY CodPrevired HAVING Count(*) > 1 ORDER BY CodPrevired");
}

QString MsgCodPreviredDup() {
  static const struct {
    const char* tabla;
    const char* etiqueta;
  } kTablas[] = {{"Isapres", "Isapres: "}, {"AFP", "APFs: "},          {"Cajas", "CCAF: "},
                 {"ExCajasReg", "Ex Cajas: "}, {"Mutual", "Mutuales: "}, {"NombresAPV", "Inst. APV: "}};
  QString msg;
  for (const auto& t : kTablas) {
    RsPtr rs = OpenRs(gDbConn, SqlCodPrevDup(QString::fromLatin1(t.tabla)));
    if (!rs) continue;  // OpenRs has shown the error; the other tables are still checked
    if (!rs->Eof()) {
      QString items;
      for (; !rs->Eof(); rs->MoveNext())
        items += QStringLiteral("; código ") + FldVal(rs, QStringLiteral("CodPrevired")).toString() +
                 QStringLiteral(",  ") + QString::number(FldVal(rs, QStringLiteral("N")).toLongLong()) +
                 QStringLiteral(" veces");
      // Each entry starts with "; ", so mid(1) drops the ';' before the first one. A table with no
      // shared codes adds nothing, which is why an empty result means there is nothing to warn
      // about.
      msg += QString::fromUtf8(t.etiqueta) + items.mid(1) + QStringLiteral(".\r\n");
    }
    CloseRs(rs);
  }
  return msg;
}

void ChkCodPreviredDup() {
  const QString msg = MsgCodPreviredDup();
  if (msg.isEmpty()) return;
  MsgAviso(QStringLiteral("Hay códigos de Previred duplicados.\r\n") + msg +
               QStringLiteral("\r\nEsto puede provocar un problema al generar el archivo para Previred. Puede "
                              "corregirlo en el menú Mantención."),
           MsgStyle::Exclamation);
}
