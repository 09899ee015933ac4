-- Views of the base schema (the upgrade reads or replaces the others).

-- Per company, employee and month: the last reliquidation with a detail row.
CREATE VIEW QLastIdReliq AS
  SELECT idEmpresa, idEmpl, AnoMes, Max(idReliq) AS idReliq
  FROM DetReliq GROUP BY idEmpresa, idEmpl, AnoMes;

-- Per company and employee: the latest month with a salary detail.
CREATE VIEW QryLastSueldo AS
  SELECT idEmpresa, idEmpl, Max(AnoMes) AS AnoMes
  FROM Sueldos GROUP BY idEmpresa, idEmpl;

-- Per company: its first and last month.
CREATE VIEW QryMaxAnoMes AS
  SELECT idEmpresa, Min(AnoMes) AS MinAnoMes, Max(AnoMes) AS MaxAnoMes
  FROM AnoMesEmpr GROUP BY idEmpresa;
