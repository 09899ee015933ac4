/*
 * Builds the template in three passes over one libxlsxwriter workbook. First it creates the shared
 * formats and every sheet in order, Resumen first. Next it writes Resumen's labelled input cells,
 * each reachable by a workbook-level name. Then, sheet by sheet, it writes headings, blank
 * formatted cells, one named range per column and page, and a sum row for the amount columns. Last
 * comes the grand total on Resumen, which refers to each sheet's sum row. Nothing reaches disk
 * until `workbook_close`, whose error code is returned.
 */
#pragma once
// Makes a payment-spreadsheet template with libxlsxwriter: sheet "Resumen"
// (title, the company block, the institution caption cell, 5 rows) and
// nDetalle detail sheets "Detalle", "Detalle1"... of 20 rows; every row
// column is a defined name (column name and page number) over its rows;
// each sheet sums its amount columns and "Resumen" adds up every sheet.
// Used by GenPlanillasBase (the templates shipped in data/planillas) and by
// the tests, which make templates of their own sizes.

#include <xlsxwriter.h>

#include <string>
#include <vector>

namespace planilla_plantilla {

// `monto` picks the "#,##0" format for the column's cells and gets it a SUM in every total row.
// Other columns are formatted as text ("@").
struct Columna {
  const char* nombre;   // defined-name stem ("RutEmpl")
  const char* titulo;   // heading
  bool monto;           // summed
};

// Function-local static, built on first call and shared after.
inline const std::vector<Columna>& ColumnasAFP() {
  static const std::vector<Columna> c = {
      {"RutEmpl", "RUT", false},        {"NomEmpl", "Nombre", false},       {"ImpRemu", "Rem. Imponible", true},
      {"CotObli", "Cot. Obligatoria", true}, {"Sis", "SIS", true},          {"Ahorr", "Cuenta 2", true},
      {"RemuImpCS", "Imp. Seg. Ces.", true}, {"SegCes", "Seg. Ces. Trab.", true}, {"CotiEmpl", "Seg. Ces. Empl.", true},
      {"CodMovPers", "Cód. Mov.", false}, {"FIngreso", "Desde", false},      {"FTermino", "Hasta", false}};
  return c;
}

inline const std::vector<Columna>& ColumnasIsapre() {
  static const std::vector<Columna> c = {{"RutEmpl", "RUT", false},
                                         {"NomEmpl", "Nombre", false},
                                         {"ImpRemu", "Rem. Imponible", true},
                                         {"Coti", "Cotización", true},
                                         {"CotAdic", "Cot. Adicional", true}};
  return c;
}

// Bijective base 26 over 1-based `n`. For col 27, n=28 gives (27 % 26)=1, so 'B'. Then n=(27/26)=1
// gives 'A'. The result is "AB".
inline std::string ColLetra(int col) {  // 0 -> "A"
  std::string s;
  for (int n = col + 1; n > 0; n = (n - 1) / 26) s.insert(s.begin(), char('A' + (n - 1) % 26));
  return s;
}

// celdaTitulo: "NombreAFP" or "NombreIsapre". Returns libxlsxwriter's result.
inline lxw_error MakePlantilla(const std::string& path, const std::string& titulo, const std::string& celdaTitulo,
                              const std::vector<Columna>& cols, int nDetalle) {
  // A failed `workbook_new` returns before any format or sheet is made.
  lxw_workbook* wb = workbook_new(path.c_str());
  if (!wb) return LXW_ERROR_CREATING_XLSX_FILE;
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);
  lxw_format* head = workbook_add_format(wb);
  format_set_bold(head);
  format_set_bg_color(head, 0xD9E1F2);
  format_set_border(head, LXW_BORDER_THIN);
  lxw_format* texto = workbook_add_format(wb);
  format_set_num_format(texto, "@");
  format_set_border(texto, LXW_BORDER_THIN);
  lxw_format* monto = workbook_add_format(wb);
  format_set_num_format(monto, "#,##0");
  format_set_border(monto, LXW_BORDER_THIN);
  lxw_format* total = workbook_add_format(wb);
  format_set_num_format(total, "#,##0");
  format_set_bold(total);
  format_set_top(total, LXW_BORDER_DOUBLE);

  // Rows of each page, first data row (0-based) of each sheet.
  const int primeraResumen = 16, primeraDetalle = 3;
  std::vector<std::string> totales;  // "Hoja!$C$n" row of each sheet's totals, by column later
  std::vector<lxw_worksheet*> hojas;
  std::vector<std::string> nombres;
  nombres.push_back("Resumen");
  nombres.push_back("Detalle");
  for (int i = 1; i < nDetalle; ++i) nombres.push_back("Detalle" + std::to_string(i));
  // A no-op when nDetalle >= 1. With nDetalle 0 it drops "Detalle", leaving only Resumen.
  nombres.resize(size_t(1 + nDetalle));
  for (const std::string& n : nombres) hojas.push_back(workbook_add_worksheet(wb, n.c_str()));

  lxw_worksheet* res = hojas[0];
  worksheet_write_string(res, 0, 0, titulo.c_str(), bold);
  const char* etiquetas[] = {"Razón Social", "RUT", "Dirección", "Comuna", "Ciudad", "Región",
                             "Teléfono", "Representante Legal", "RUT Rep. Legal", "Período"};
  const char* nombresCelda[] = {"RazonSoc", "Rut", "Direcc", "Comuna", "Ciudad", "Region",
                                "Telefono", "RepLegal", "RutRepLegal", "MesAno"};
  // Labels go in 0-based rows 2–11, so each name points at column B of Excel rows 3–12. For
  // example, RazonSoc is =Resumen!$B$3.
  for (int i = 0; i < 10; ++i) {
    worksheet_write_string(res, lxw_row_t(2 + i), 0, etiquetas[i], bold);
    worksheet_write_string(res, lxw_row_t(2 + i), 1, "", texto);
    const std::string ref = "=Resumen!$B$" + std::to_string(3 + i);
    workbook_define_name(wb, nombresCelda[i], ref.c_str());
  }
  worksheet_write_string(res, 13, 0, "Institución", bold);
  worksheet_write_string(res, 13, 1, "", texto);
  workbook_define_name(wb, celdaTitulo.c_str(), "=Resumen!$B$14");

  const int ncols = int(cols.size());
  for (size_t h = 0; h < hojas.size(); ++h) {
    lxw_worksheet* ws = hojas[h];
    // Pages count from 1 on Resumen: RutEmpl1 is Resumen's range, RutEmpl2 is Detalle's and
    // RutEmpl3 is Detalle1's.
    const int page = int(h) + 1;
    const int filas = h == 0 ? 5 : 20;
    // Headings sit one row above `primera`. Resumen's data rows are therefore Excel 17–21 and each
    // detail sheet's are Excel 4–23.
    const int primera = h == 0 ? primeraResumen : primeraDetalle;
    if (h > 0) {
      const std::string t = titulo + " - " + nombres[h];
      worksheet_write_string(ws, 0, 0, t.c_str(), bold);
    }
    worksheet_set_column(ws, 0, 0, 20, nullptr);
    worksheet_set_column(ws, 1, 1, 36, nullptr);
    worksheet_set_column(ws, 2, lxw_col_t(ncols - 1), 15, nullptr);
    for (int c = 0; c < ncols; ++c) {
      worksheet_write_string(ws, lxw_row_t(primera - 1), lxw_col_t(c), cols[size_t(c)].titulo, head);
      for (int r = 0; r < filas; ++r)
        worksheet_write_blank(ws, lxw_row_t(primera + r), lxw_col_t(c), cols[size_t(c)].monto ? monto : texto);
      const std::string col = ColLetra(c);
      // Example: column A on Detalle gives ='Detalle'!$A$4:$A$23.
      const std::string ref = "='" + nombres[h] + "'!$" + col + "$" + std::to_string(primera + 1) + ":$" + col + "$" +
                              std::to_string(primera + filas);
      const std::string nombre = std::string(cols[size_t(c)].nombre) + std::to_string(page);
      workbook_define_name(wb, nombre.c_str(), ref.c_str());
    }
    // The total row is the one just below the data: 0-based 21 (Excel 22) on Resumen and 23 (Excel
    // 24) on each detail sheet.
    const int filaTot = primera + filas;
    worksheet_write_string(ws, lxw_row_t(filaTot), 1, "Total hoja", bold);
    for (int c = 0; c < ncols; ++c) {
      if (!cols[size_t(c)].monto) continue;
      const std::string col = ColLetra(c);
      const std::string f = "=SUM(" + col + std::to_string(primera + 1) + ":" + col + std::to_string(primera + filas) + ")";
      worksheet_write_formula(ws, lxw_row_t(filaTot), lxw_col_t(c), f.c_str(), total);
    }
  }
  // Grand total on Resumen: every sheet's "Total hoja".
  const int filaGran = primeraResumen + 5 + 2;
  worksheet_write_string(res, lxw_row_t(filaGran), 1, "Total planilla", bold);
  for (int c = 0; c < ncols; ++c) {
    if (!cols[size_t(c)].monto) continue;
    const std::string col = ColLetra(c);
    std::string f = "=" + col + std::to_string(primeraResumen + 5 + 1);
    for (size_t h = 1; h < hojas.size(); ++h) f += "+'" + nombres[h] + "'!" + col + std::to_string(primeraDetalle + 20 + 1);
    worksheet_write_formula(res, lxw_row_t(filaGran), lxw_col_t(c), f.c_str(), total);
  }
  return workbook_close(wb);
}

}  // namespace planilla_plantilla
