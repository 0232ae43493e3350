SELECT Stamm_Terminal.Terminal, Stamm_Terminal.Zug, Tagesdaten.datum
FROM Tagesdaten,stamm_terminal
where stamm_terminal.id = tagesdaten.zugid
