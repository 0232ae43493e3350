SELECT Tagesdaten.Lage,Tagesdaten.Datum, Stamm_Terminal.Zug, Stamm_Terminal.Statistik, Stamm_Terminal.Terminal, Tagesdaten.Sollzeit, Tagesdaten.Istzeit, Tagesdaten.Bemerkung, Stamm_Gruppen.Gruppe
FROM Stamm_Gruppen INNER JOIN (Tagesdaten INNER JOIN Stamm_Terminal ON Tagesdaten.Zugid = Stamm_Terminal.ID) ON Stamm_Gruppen.id = Stamm_Terminal.Gruppe
