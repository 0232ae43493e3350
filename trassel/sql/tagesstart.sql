INSERT INTO Tagesdaten ( Zugid, Sollzeit )
SELECT Stamm_Terminal.ID, Stamm_Terminal.Zeit
FROM Stamm_Terminal
