-- Rows the program relies on in every installation.
-- The built-in administrator: privileges of every bit, no password yet
-- (Clave is empty until the administrator sets one).
INSERT INTO Usuarios (Nombre, Clave, Privilegios, FiltroEmpresa) VALUES ('administ', NULL, 268435455, 0);
