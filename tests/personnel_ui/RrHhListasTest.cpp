// The fixed value lists of the personnel records as a record form's
// drop-down offers them, and the list of values typed before.
#include <gtest/gtest.h>

#include "Controls.h"
#include "ListasForm.h"
#include "LstUtil.h"
#include "RrHhListas.h"

namespace {
QStringList Items(ComboBox& cb) {
  QStringList l;
  for (int i = 0; i < cb.ListCount(); ++i) l << cb.List(i);
  return l;
}
}  // namespace

// Each list fills a drop-down with " " (code 0) and then its texts with their
// index as the code; a start-up fill writes the same texts again.
TEST(RrHhListasTest, CadaListaEnSuDesplegable) {
  RrHhListas.ListaGrupoSangre.clear();
  InitRrHhListas();
  const struct Caso {
    const char* nombre;
    const QStringList& lista;
    int ultimo;
    const char* texto;
  } casos[] = {
      {"ListaTallaRopa", RrHhListas.ListaTallaRopa, 6, "XXL"},
      {"ListaEstadoCivil", RrHhListas.ListaEstadoCivil, 5, "Conviviente Civil"},
      {"ListaTipoLicencia", RrHhListas.ListaTipoLicencia, 10, "Clase F"},
      {"ListaTipoAccidente", RrHhListas.ListaTipoAccidente, 4, "Trayecto"},
      {"ListaClasifAccidente", RrHhListas.ListaClasifAccidente, 2, "STP"},
      {"ListaNivelEstudios", RrHhListas.ListaNivelEstudios, 4, "Ed. Técnica"},
      {"ListaGrupoSangre", RrHhListas.ListaGrupoSangre, 8, "O (4) -"},
      {"ListaCumpleNormas", RrHhListas.ListaCumpleNormas, 5, "Siempre"},
      {"ListaTipoCarga", RrHhListas.ListaTipoCarga, 3, "Maternal"},
  };
  for (const Caso& k : casos) {
    ComboBox cb(QStringLiteral("cb"), nullptr);
    cb.AddItem(QStringLiteral("antes"));
    FillComboFromArray(&cb, k.lista, true, true);
    ASSERT_EQ(cb.ListCount(), k.ultimo + 1) << k.nombre;
    EXPECT_EQ(cb.List(0), " ") << k.nombre;
    EXPECT_EQ(cb.ItemData(0), 0) << k.nombre;
    EXPECT_EQ(cb.List(k.ultimo), QString::fromUtf8(k.texto)) << k.nombre;
    EXPECT_EQ(cb.ItemData(k.ultimo), k.ultimo) << k.nombre;
    EXPECT_EQ(RrHhTexto(k.lista, 0), QString()) << k.nombre;
    EXPECT_EQ(RrHhTexto(k.lista, k.ultimo + 1), QString()) << k.nombre;
  }
  EXPECT_EQ(RrHhListas.ListaGrupoSangre[1], "A (2) +");
  EXPECT_EQ(RrHhListas.ListaEstadoCivil,
            (QStringList{"", "Soltero", "Casado", "Viudo", "Divorciado", "Conviviente Civil"}));
}

// A typed value joins the list trimmed, unless an item already has it
// without regard to case; an empty text only when no item is empty.
TEST(RrHhListasTest, LstAddIfMissing) {
  const struct Caso {
    QStringList antes;
    const char* texto;
    QStringList despues;
  } casos[] = {
      {{"Providencia", "Ñuñoa"}, "  providencia ", {"Providencia", "Ñuñoa"}},
      {{"Providencia", "Ñuñoa"}, "ÑUÑOA", {"Providencia", "Ñuñoa"}},
      {{"Providencia"}, "  Las Condes  ", {"Providencia", "Las Condes"}},
      {{"Providencia"}, "", {"Providencia", ""}},
      {{"", "Providencia"}, "   ", {"", "Providencia"}},
  };
  for (const Caso& k : casos) {
    ComboBox cb(QStringLiteral("cb"), nullptr, ComboBox::DropdownCombo);
    for (const QString& t : k.antes) LstAddItem(&cb, t, 0);
    LstAddIfMissing(&cb, QString::fromUtf8(k.texto));
    EXPECT_EQ(Items(cb), k.despues) << k.texto;
  }
}
