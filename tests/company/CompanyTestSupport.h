#pragma once
// A database at the program's schema with its seed rows, a logged-in user
// holding every right, and no company open; helpers to add companies, read
// single values and make a statement fail with a refusing trigger.
#include <QString>

#include "AppState.h"
#include "Controls.h"
#include "DbTestSupport.h"
#include "EmprActual.h"
#include "Privilegios.h"
#include "Rut.h"

class CompanyDbTest : public DbEngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  long AddEmpresa(const QString& razonSoc, const QString& rut, int estado = 0);
  long Scalar(const QString& sql) const;
  QString Text(const QString& sql) const;
  bool IsNull(const QString& sql) const;
  // A trigger that refuses every INSERT, UPDATE or DELETE ("what") on table.
  void Refuse(const QString& table, const QString& what);

  template <class T>
  static T* C(QWidget* form, const QString& name) {
    T* c = form->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
  }
};
