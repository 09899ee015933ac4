-- Base tables as they stand before upgrade step 1000.
-- Made by scripts/schema-catalogue.py; @TEXT(n), @IDENTITY and @PK(..) are
-- replaced per engine by Schema.cpp. Keep hand edits in the script.

CREATE TABLE AfiliadoVoluntario (
  idAfVol @IDENTITY,
  idEmpresa INTEGER,
  AnoMes INTEGER,
  idEmpl INTEGER,
  idAFP INTEGER,
  ValorCapVol FLOAT,
  ValorAhorroVol FLOAT,
  TipoAfVol INTEGER,
  UltimaCotizacion INTEGER
);

CREATE TABLE AFP (
  idAFP @IDENTITY,
  AFP @TEXT,
  ArchPago @TEXT,
  ArchNoPago @TEXT,
  CodPrevired @TEXT
);

CREATE TABLE Alertas (
  idAlerta @IDENTITY,
  idEmpresa INTEGER,
  AnoMes INTEGER,
  idEmpl INTEGER,
  Mensaje @TEXT
);

CREATE TABLE AnoMesEmpr (
  idAnoMesEmp @IDENTITY,
  idEmpresa INTEGER,
  AnoMes INTEGER,
  Cierre INTEGER,
  Seguro INTEGER,
  PorcSeguro FLOAT,
  idCaja INTEGER,
  PorcCaja FLOAT,
  Mutual INTEGER,
  TxBono @TEXT,
  DescZona @TEXT(50),
  FactorZona FLOAT,
  TopeZona FLOAT,
  AsigFamPorTramo INTEGER,
  RangoSIS INTEGER,
  idZona INTEGER
);
CREATE UNIQUE INDEX ux_AnoMesEmpr ON AnoMesEmpr (idEmpresa, AnoMes);

CREATE TABLE Anticipos (
  idAnticip @IDENTITY,
  idEmpresa INTEGER,
  AnoMes INTEGER,
  idEmpl INTEGER,
  Descrip @TEXT(50),
  Dia INTEGER,
  Monto FLOAT
);

CREATE TABLE APVCEmp (
  idAPVCEmp @IDENTITY,
  AnoMes INTEGER,
  idEmpresa INTEGER,
  idEmpl INTEGER,
  idAPV INTEGER,
  idRegimen INTEGER,
  TipoAPV INTEGER,
  ValorEmpleado FLOAT,
  ValorEmpresa FLOAT,
  NumContrato @TEXT(20),
  FormaPago INTEGER,
  ValorPsEmpleado INTEGER,
  ValorPsEmpresa INTEGER
);

CREATE TABLE APVEmp (
  idAPVEmp @IDENTITY,
  AnoMes INTEGER,
  idEmpresa INTEGER,
  idEmpl INTEGER,
  idAPV INTEGER,
  idRegimen INTEGER,
  TipoAPV INTEGER,
  ValorAPV FLOAT,
  NumContrato @TEXT(20),
  FormaPago INTEGER,
  TipoDepConv INTEGER,
  ValorDepConv FLOAT,
  ValorAPVPs INTEGER,
  ValorDepConvPs INTEGER
);

CREATE TABLE AreaNegocio (
  idAreaNegocio @IDENTITY,
  idEmpresa INTEGER
);

CREATE TABLE AsistDiario (
  idAsist @IDENTITY,
  AnoMes INTEGER,
  idEmpl INTEGER,
  idEmpresa INTEGER,
  DiasTrab FLOAT,
  DiasFest FLOAT,
  Diario INTEGER
);

CREATE TABLE Bancos (
  idBanco @IDENTITY,
  Banco @TEXT,
  CodSBIF @TEXT(10)
);

CREATE TABLE Bonos (
  idBono @IDENTITY,
  idEmpresa INTEGER,
  AnoMes INTEGER,
  idEmpl INTEGER,
  Descrip @TEXT(50),
  TipoValor INTEGER,
  Monto FLOAT,
  Valor INTEGER,
  Imponible INTEGER,
  SemCorrida INTEGER,
  Gratif INTEGER,
  HExtra INTEGER,
  Proporc INTEGER,
  bInverso INTEGER
);

CREATE TABLE Cajas (
  idCaja @IDENTITY,
  Caja @TEXT,
  CodPrevired @TEXT
);

CREATE TABLE CargasRetroactivas (
  idCargaRetroactiva @IDENTITY,
  idEmpresa INTEGER,
  AnoMes INTEGER,
  idEmpl INTEGER,
  Descrip @TEXT(50),
  NumCargas FLOAT,
  Monto FLOAT
);

CREATE TABLE CausaFiniq (
  idCausa @IDENTITY,
  idEmpresa INTEGER,
  idEmpl INTEGER,
  idMovPersonal INTEGER,
  FAvisoEscr INTEGER,
  CodArtic INTEGER
);

CREATE TABLE CCostos (
  idCCosto @IDENTITY,
  idEmpresa INTEGER,
  CCosto @TEXT,
  Descrip @TEXT,
  Vigente INTEGER
);

CREATE TABLE CCostosAdv (
  IdCCostoAdv @IDENTITY,
  IdEmpresa INTEGER,
  idPadre INTEGER,
  Codigo @TEXT,
  Nivel INTEGER,
  Nombre @TEXT(15),
  Descripcion @TEXT(100),
  Estado INTEGER
);

CREATE TABLE CertifEmpl (
  IdCertifEmpl @IDENTITY,
  IdEmpresa INTEGER,
  IdEmpl INTEGER,
  Ano INTEGER,
  NumCertif INTEGER
);
CREATE UNIQUE INDEX ux_CertifEmpl ON CertifEmpl (IdEmpresa, IdEmpl, Ano);
CREATE UNIQUE INDEX ux_CertifNum ON CertifEmpl (IdEmpresa, Ano, NumCertif);

CREATE TABLE Ciudades (
  idCiudad @IDENTITY,
  CodCiudad INTEGER,
  Ciudad @TEXT(30),
  CodRegion INTEGER
);

CREATE TABLE ComisAFP (
  idComisAFP @IDENTITY,
  AnoMes INTEGER,
  idAfp INTEGER,
  Comision FLOAT,
  ComPens FLOAT,
  ComSIS FLOAT
);

CREATE TABLE Comunas (
  idComuna @IDENTITY,
  CodComuna INTEGER,
  Comuna @TEXT(30),
  CodCiudad INTEGER
);

CREATE TABLE CredCaja (
  idCredCaja @IDENTITY,
  AnoMes INTEGER,
  idEmpresa INTEGER,
  idEmpl INTEGER,
  idCaja INTEGER,
  TipoDesc INTEGER,
  TipoValor INTEGER,
  ValorCuota FLOAT,
  NCuotas INTEGER,
  CuotaActual INTEGER,
  Obs @TEXT(20),
  ValorCuotaPs FLOAT
);

CREATE TABLE Cuenta2Emp (
  idCuenta2Emp @IDENTITY,
  idEmpresa INTEGER,
  AnoMes INTEGER,
  idEmpl INTEGER,
  idAFP INTEGER,
  TipoCuenta2 INTEGER,
  ValorCuenta2 FLOAT,
  NumContrato @TEXT(20),
  ValorCuenta2Ps FLOAT
);

CREATE TABLE Descuentos (
  idDescuento @IDENTITY,
  idEmpresa INTEGER,
  AnoMes INTEGER,
  idEmpl INTEGER,
  Descrip @TEXT(50),
  TipoValor INTEGER,
  Monto FLOAT
);

CREATE TABLE DetReliq (
  idDetRel @IDENTITY,
  idReliq INTEGER,
  idEmpl INTEGER,
  AnoMes INTEGER,
  idEmpresa INTEGER,
  TotTrib INTEGER,
  ImponPrev INTEGER,
  Afp INTEGER,
  Salud INTEGER,
  ImptoCert INTEGER,
  Impto INTEGER,
  SisEmpr INTEGER,
  SisEmpl INTEGER,
  SegCesEmpr INTEGER,
  SegCesEmpl INTEGER,
  BaseImpto INTEGER,
  RebZona INTEGER
);

CREATE TABLE DiasLibres (
  idDia @IDENTITY,
  idEmpresa INTEGER,
  AnoMes INTEGER,
  idEmpl INTEGER,
  DiaInicio INTEGER,
  nDias FLOAT,
  nHabiles FLOAT,
  nHoras FLOAT,
  Tipo INTEGER,
  Ano INTEGER,
  IdMovPersonal INTEGER,
  IdInicio INTEGER
);

CREATE TABLE EmplCCostosAdv (
  IdEmplCCostoAdv @IDENTITY,
  idEmpl INTEGER,
  IdEmpresa INTEGER,
  AnoMes INTEGER,
  IdCCostoAdv INTEGER,
  Porcentaje FLOAT
);

CREATE TABLE Empleados (
  idEmpl @IDENTITY,
  idEmpresa INTEGER,
  Rut @TEXT(15),
  Codigo @TEXT(10),
  Sr @TEXT,
  Nombres @TEXT(25),
  ApPaterno @TEXT(25),
  ApMaterno @TEXT(25),
  Nombre @TEXT(50),
  Sexo INTEGER,
  Nacional INTEGER,
  EstCivil INTEGER,
  FNacim INTEGER,
  Direc @TEXT(60),
  CodRegion INTEGER,
  CodCiudad INTEGER,
  CodComuna INTEGER,
  Ciudad @TEXT,
  Comuna @TEXT,
  Tel @TEXT(20),
  Cel @TEXT(20),
  email @TEXT(80),
  Obs @TEXT,
  Cargo @TEXT(50),
  FIngreso INTEGER,
  Indefinido INTEGER,
  FTermino INTEGER,
  Activo INTEGER,
  RolPrivado INTEGER,
  FDesdeSindic INTEGER,
  ColMovFija INTEGER,
  TipoTrab INTEGER,
  TipoTrabajo INTEGER,
  SubTrabJoven INTEGER,
  NoLibroRemu INTEGER,
  Patronal INTEGER,
  SegAccPat INTEGER,
  Regimen INTEGER,
  idAFP INTEGER,
  PorcRegAnt FLOAT,
  IdExCajaReg INTEGER,
  FIngAFP INTEGER,
  Pensionado INTEGER,
  ConSegCes INTEGER,
  idAFPRecSegCes INTEGER,
  idIsapre INTEGER,
  AnosPrevios INTEGER,
  VacaUsadas INTEGER,
  FRecVacac INTEGER,
  RutAfVol @TEXT,
  NombresAfVol @TEXT,
  ApPaternoAfVol @TEXT,
  ApMaternoAfVol @TEXT,
  AfVolActivo INTEGER,
  idBanco INTEGER,
  Banco @TEXT,
  TipoCta INTEGER,
  NroCta @TEXT,
  FFiniquito INTEGER,
  CCosto @TEXT
);

CREATE TABLE EmplHist (
  idEmpresa INTEGER,
  idEmpl INTEGER,
  AnoMes INTEGER,
  idAFP INTEGER,
  Regimen INTEGER,
  IdExCajaReg INTEGER,
  PorcRegAnt FLOAT,
  OptSegCes INTEGER,
  Pensionado INTEGER,
  Patronal INTEGER,
  SegAccPat INTEGER,
  idAFPSegCes INTEGER,
  TipoPlazo INTEGER,
  ColMovFija INTEGER,
  Finiquit INTEGER,
  FVersion INTEGER,
  SubTrabJoven INTEGER
);
CREATE UNIQUE INDEX ux_EmplHist ON EmplHist (idEmpresa, idEmpl, AnoMes);

CREATE TABLE EmpresaAno (
  idEmpresaAno @IDENTITY,
  IdEmpresa INTEGER,
  Ano INTEGER,
  NumCertif INTEGER
);
CREATE UNIQUE INDEX ux_EmpresaAno ON EmpresaAno (IdEmpresa, Ano);

CREATE TABLE Empresas (
  idEmpresa @IDENTITY,
  Rut @TEXT(15),
  AnoMes INTEGER,
  RazonSoc @TEXT(75),
  Giro @TEXT(50),
  Direccion @TEXT(50),
  Telefono @TEXT(50),
  Fax @TEXT(12),
  Email @TEXT(150),
  Web @TEXT(50),
  RutRep @TEXT,
  NomRep @TEXT(50),
  Region @TEXT,
  CodRegion INTEGER,
  CodCiudad INTEGER,
  CodComuna INTEGER,
  Ciudad @TEXT,
  Comuna @TEXT,
  xdtConvenio @TEXT(14),
  xdtFecConv INTEGER,
  idBanco INTEGER,
  CtaBanco @TEXT(15),
  NivMaxCCostosAdv INTEGER,
  VerNCCostosPorEmpl INTEGER
);

CREATE TABLE ExCajasReg (
  idExCajaReg @IDENTITY,
  ExCajaReg @TEXT,
  CodPrevired @TEXT
);

CREATE TABLE Festivos (
  Fecha INTEGER
);
CREATE UNIQUE INDEX ux_Festivos ON Festivos (Fecha);

CREATE TABLE HorasDomingo (
  idHrsDomingo @IDENTITY,
  idEmpresa INTEGER,
  AnoMes INTEGER,
  idEmpl INTEGER,
  Dia INTEGER,
  Horas FLOAT,
  HrsExtra FLOAT,
  PorcAdic FLOAT,
  PorcExtra FLOAT
);

CREATE TABLE Impuestos (
  idImp @IDENTITY,
  AnoMes INTEGER,
  Desde FLOAT,
  Hasta FLOAT,
  Factor FLOAT,
  Rebajar FLOAT
);

CREATE TABLE IsapreEmp (
  idIsapreEmp @IDENTITY,
  idEmpresa INTEGER,
  AnoMes INTEGER,
  idEmpl INTEGER,
  idIsapre INTEGER,
  ValorUf FLOAT,
  Valor FLOAT,
  TipoValor INTEGER,
  NumContrato @TEXT(16),
  AdicSalud FLOAT,
  monAdicSalud INTEGER
);

CREATE TABLE Isapres (
  idIsapre @IDENTITY,
  Isapre @TEXT,
  Archivo @TEXT,
  CodPrevired @TEXT
);

CREATE TABLE Licencias (
  idLicencia @IDENTITY,
  idEmpresa INTEGER,
  AnoMes INTEGER,
  idEmpl INTEGER,
  DiaInicio INTEGER,
  nDias FLOAT,
  Parcial INTEGER,
  AccidenteTrabajo INTEGER,
  NumLicencia @TEXT(15),
  IdMovPersonal INTEGER
);

CREATE TABLE MovPersonal (
  idMovPersonal @IDENTITY,
  idEmpresa INTEGER,
  idEmpl INTEGER,
  AnoMes INTEGER,
  TipoMov INTEGER,
  Desde INTEGER,
  Hasta INTEGER
);

CREATE TABLE Mutual (
  idMutual @IDENTITY,
  Mutual @TEXT,
  CodPrevired @TEXT
);

CREATE TABLE NombresAPV (
  idAPV @IDENTITY,
  APV @TEXT,
  CodPrevired @TEXT
);

CREATE TABLE NominasBco (
  idNomina @IDENTITY,
  Fecha INTEGER
);

CREATE TABLE Param (
  idEmpresa INTEGER,
  Tipo @TEXT(20),
  Codigo INTEGER,
  Valor @TEXT(200)
);
CREATE UNIQUE INDEX ux_Param ON Param (idEmpresa, Tipo, Codigo);

CREATE TABLE ParamZonas (
  idParamZona @IDENTITY,
  AnoMes INTEGER,
  idZona INTEGER,
  Porc FLOAT,
  Tope FLOAT
);

CREATE TABLE Prestamos (
  idPrestamo @IDENTITY,
  idEmpresa INTEGER,
  AnoMes INTEGER,
  idEmpl INTEGER,
  Descrip @TEXT(50),
  TipoValor INTEGER,
  Monto FLOAT,
  NCuotas INTEGER DEFAULT 1,
  CuotaActual INTEGER DEFAULT 1
);

CREATE TABLE PrivEmpresa (
  IdUsuario INTEGER,
  IdEmpresa INTEGER,
  TieneAccesoEmpresa INTEGER,
  Privilegios INTEGER,
  CCostos @TEXT(150)
);
CREATE UNIQUE INDEX ux_PrivEmpresa ON PrivEmpresa (IdUsuario, IdEmpresa);

CREATE TABLE Regiones (
  idRegion @IDENTITY,
  CodRegion INTEGER,
  Region @TEXT(50)
);

CREATE TABLE Reliquidacion (
  idReliq @IDENTITY,
  idEmpresa INTEGER,
  idEmpl INTEGER,
  AnoMes INTEGER,
  Descrip @TEXT(50),
  Monto INTEGER,
  AnoMesInicio INTEGER,
  AnoMesTermino INTEGER,
  UTMsMes FLOAT,
  FijoMes INTEGER,
  DifImpuesto INTEGER,
  DifAFP INTEGER,
  DifIsapre INTEGER,
  DifSegCesEmpl INTEGER,
  DifSegCesEmpr INTEGER,
  Saldo INTEGER
);

CREATE TABLE Resumen (
  idEmpresa INTEGER,
  idEmpl INTEGER,
  AnoMes INTEGER,
  SueldoBase FLOAT,
  Fecha INTEGER,
  Gratif FLOAT,
  TotTribut FLOAT,
  Moviliz FLOAT,
  Colac FLOAT,
  TotNoTribut FLOAT,
  ImponPrev FLOAT,
  ImponSegCes FLOAT,
  AFP FLOAT,
  Isapre FLOAT,
  AdicIsapre FLOAT,
  BImponImpUnic FLOAT,
  Liquido INTEGER,
  DiasTrab FLOAT,
  DiasTrabLib FLOAT,
  DiasNoTrab FLOAT,
  DiasLic FLOAT,
  Bono FLOAT,
  Comision FLOAT,
  Impto FLOAT,
  HorasExt FLOAT,
  HorasExt100 FLOAT,
  OtrasHrsExt FLOAT,
  Anticipo FLOAT,
  Prestamo FLOAT,
  OtrosDesc FLOAT,
  AsigFamiliar FLOAT,
  APV INTEGER,
  DepConv INTEGER,
  SegCes FLOAT,
  SegCesEmpl FLOAT,
  SegAcc FLOAT,
  SegAccSanna FLOAT,
  ImponSanna FLOAT,
  BononoImp FLOAT,
  ValNoTrab INTEGER,
  DescAtraso INTEGER,
  idCCosto INTEGER,
  RebZona FLOAT,
  CotSISEmpl FLOAT,
  CotSISEmpr FLOAT,
  APVCEmpr FLOAT,
  APVCEmpl FLOAT,
  AFPCuenta2 FLOAT,
  AfVolCodAFP @TEXT,
  AfVolCap FLOAT,
  AfVolAhorro FLOAT,
  AfVolUltCoti INTEGER,
  CredCCAFValor FLOAT,
  CargasRetro FLOAT,
  CCAF FLOAT,
  idAFP INTEGER,
  Regimen INTEGER,
  ContrIndef INTEGER,
  PorcRegAnt FLOAT,
  OptSegCes INTEGER,
  Pensionado INTEGER,
  RelAfp FLOAT,
  RelSalud FLOAT,
  RelImpto FLOAT,
  TotalHaberes FLOAT,
  TotDescuentos FLOAT,
  DiasTrabReal FLOAT,
  ValSemCorr FLOAT,
  ImponSegCesEmpl INTEGER,
  CotTPesado INTEGER,
  SegAccEmpl INTEGER,
  BonoDomingo INTEGER,
  BonoDomingoEx INTEGER,
  FVersion INTEGER
);
CREATE UNIQUE INDEX ux_Resumen ON Resumen (idEmpresa, idEmpl, AnoMes);

CREATE TABLE RH_AccidenteTrabajo (
  Id @IDENTITY,
  IdEmpresa INTEGER,
  idEmpl INTEGER,
  TipoAccidente INTEGER,
  ClasifAccidente INTEGER,
  FechaInicio INTEGER,
  FechaTermino INTEGER,
  FechaAlta INTEGER,
  DiasReposo INTEGER,
  Patologia @TEXT
);

CREATE TABLE RH_AdicEmpl (
  Id @IDENTITY,
  IdEmpresa INTEGER,
  idEmpl INTEGER,
  EstadoCivil INTEGER,
  NroCalzado INTEGER,
  TallaRopa INTEGER,
  GrupoSangre INTEGER,
  Alergico INTEGER,
  PersonalDestacado INTEGER,
  Obs @TEXT,
  TipoVisa INTEGER
);
CREATE UNIQUE INDEX @IDX(RH_AdicEmpl,EmpEmpl) ON RH_AdicEmpl (idEmpresa, IdEmpl);

CREATE TABLE RH_AntecedConducir (
  Id @IDENTITY,
  idEmpl INTEGER,
  IdEmpresa INTEGER,
  TipoLicencia INTEGER,
  Municipalidad @TEXT,
  FechaUltControl INTEGER,
  FechaVencim INTEGER,
  HojaVidaConducir INTEGER,
  Restricciones @TEXT
);
CREATE UNIQUE INDEX @IDX(RH_AntecedConducir,EmpEmpl) ON RH_AntecedConducir (idEmpresa, IdEmpl);

CREATE TABLE RH_Capacitacion (
  Id @IDENTITY,
  IdEmpresa INTEGER,
  idEmpl INTEGER,
  DescCurso @TEXT(50),
  Horas FLOAT,
  Institucion @TEXT(30),
  FechaInicio INTEGER,
  FechaTermino INTEGER,
  Sence INTEGER
);

CREATE TABLE RH_ExamenMutual (
  Id @IDENTITY,
  IdEmpresa INTEGER,
  idEmpl INTEGER,
  TipoExamen @TEXT,
  FechaExamen INTEGER,
  MedProteccion @TEXT
);
CREATE INDEX @IDX(RH_ExamenMutual,EmpEmpl) ON RH_ExamenMutual (idEmpresa, IdEmpl);

CREATE TABLE RH_GrupoFamiliar (
  Id @IDENTITY,
  IdEmpresa INTEGER,
  idEmpl INTEGER,
  RUTCarga INTEGER,
  NombreCarga @TEXT(50),
  FechaNacimiento INTEGER,
  Sexo INTEGER,
  Parentesco @TEXT,
  TipoCarga INTEGER,
  FechaInicio INTEGER,
  FechaTermino INTEGER,
  RegistroCaja INTEGER
);
CREATE INDEX @IDX(RH_GrupoFamiliar,EmpEmpl) ON RH_GrupoFamiliar (idEmpresa, IdEmpl);

CREATE TABLE RH_HistorialEmpresa (
  Id @IDENTITY,
  IdEmpresa INTEGER,
  idEmpl INTEGER,
  NombreObra @TEXT,
  IdCCosto INTEGER,
  FechaInicio INTEGER,
  FechaTermino INTEGER,
  Cargo @TEXT,
  CausalFiniquito @TEXT,
  CumpleNormas INTEGER
);
CREATE INDEX @IDX(RH_HistorialEmpresa,EmpEmpl) ON RH_HistorialEmpresa (idEmpresa, IdEmpl);

CREATE TABLE RH_NivelEstudios (
  Id @IDENTITY,
  IdEmpresa INTEGER,
  idEmpl INTEGER,
  NivelEstudios INTEGER,
  Completo INTEGER,
  UltCurso @TEXT(15),
  Carrera @TEXT(80),
  AnosCursados FLOAT,
  AnoTermino FLOAT,
  CertifEstudios INTEGER
);
CREATE INDEX @IDX(RH_NivelEstudios,EmpEmpl) ON RH_NivelEstudios (idEmpresa, IdEmpl);

CREATE TABLE Sucursales (
  idSucursal @IDENTITY,
  idEmpresa INTEGER,
  Sucursal @TEXT(50),
  idComuna INTEGER,
  RolAvaluo @TEXT,
  RolPatente @TEXT(25),
  Tipo INTEGER,
  Vigente INTEGER
);
CREATE INDEX @IDX(Sucursales,idxCSuc) ON Sucursales (idEmpresa);

CREATE TABLE Sueldos (
  idSueldos @IDENTITY,
  idEmpresa INTEGER,
  AnoMes INTEGER,
  idEmpl INTEGER,
  TSueldo INTEGER,
  SueldoBase FLOAT,
  ImpSegCes INTEGER,
  ImpSIS INTEGER,
  AsigFamiliar INTEGER,
  TramoAsigFam INTEGER,
  NCargasFam INTEGER,
  NCargasMat INTEGER,
  NCargasInv INTEGER,
  Colac INTEGER,
  Moviliz INTEGER,
  Gratific INTEGER,
  Bono INTEGER,
  Comision INTEGER,
  MayorRet INTEGER,
  DiasMensuales INTEGER,
  HorasSem FLOAT,
  DiasSemana FLOAT,
  HorasExt FLOAT,
  HorasExt100 FLOAT,
  nOtrasHrsExt FLOAT,
  OtrasHrsExt INTEGER,
  DiasNoTrab FLOAT,
  MinAtrasos INTEGER,
  DiasLicenc INTEGER,
  idCCosto INTEGER,
  idSucursal INTEGER,
  idZona INTEGER,
  PTPesado FLOAT,
  LiquidoEsp INTEGER,
  LiquidoObt INTEGER,
  IdCajaEmpl INTEGER,
  SueldoUF FLOAT,
  idAFP INTEGER
);
CREATE UNIQUE INDEX @IDX(Sueldos,idx_Empl) ON Sueldos (idEmpresa, AnoMes, idEmpl);

CREATE TABLE Timbraje (
  idEmpresa INTEGER,
  UltImpreso INTEGER,
  FUltImpreso INTEGER,
  UltTimbrado INTEGER,
  FUltTimbrado INTEGER,
  UltUsado INTEGER,
  FUltUsado INTEGER
);
CREATE UNIQUE INDEX ux_Timbraje ON Timbraje (idEmpresa);

CREATE TABLE TipoDoc (
  idTipoDoc @IDENTITY,
  Nombre @TEXT(30),
  FileRTF @TEXT,
  TipoDocRTF INTEGER
);

CREATE TABLE TipoDocEmp (
  idTipoDoc @IDENTITY,
  Nombre @TEXT(30),
  FileRTF @TEXT,
  TipoDocRTF INTEGER,
  idEmpresa INTEGER
);

CREATE TABLE TramosAsigFam (
  idTramo @IDENTITY,
  AnoMes INTEGER,
  NumTramo INTEGER,
  Monto INTEGER,
  RentaDesde INTEGER,
  RentaHasta INTEGER,
  Estado INTEGER
);

CREATE TABLE UF (
  AnoMes INTEGER,
  LastDia INTEGER,
  ValorUF FLOAT,
  ValorUTM FLOAT,
  IMM FLOAT,
  IMM18 FLOAT,
  FactorAct FLOAT
);
CREATE UNIQUE INDEX ux_UF ON UF (AnoMes);

CREATE TABLE Usuarios (
  IdUsuario @IDENTITY,
  Nombre @TEXT(15),
  Clave @TEXT(20),
  idPerfil INTEGER,
  Privilegios INTEGER,
  FiltroEmpresa INTEGER
);

CREATE TABLE Zonas (
  idZona @IDENTITY,
  Zona @TEXT
);
