-- Template company database: the institution tables with the Labour
-- Directorate code (CodDT) of each Previred code. Built as an SQLite file
-- Datos/Tess2ComVacia.mdb under the data root; its rows come from
-- template.manifest.
CREATE TABLE AFP (CodPrevired TEXT, CodDT INTEGER);
CREATE TABLE Cajas (CodPrevired TEXT, CodDT INTEGER);
CREATE TABLE ExCajasReg (CodPrevired TEXT, CodDT INTEGER);
CREATE TABLE Isapres (CodPrevired TEXT, CodDT INTEGER);
CREATE TABLE Mutual (CodPrevired TEXT, CodDT INTEGER);
