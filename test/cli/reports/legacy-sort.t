# A legacy sort key is replaced, with a footnote, and the report sorts by the key it maps to.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf '%s\n' verbose=footnote defaultwidth=40 report.p.columns=id,priority,description report.p.labels=ID,P,D 'report.p.sort=priority.,id-' 'report.p.filter=status:pending' >> orvrc
$ orv add Low priority:L && orv add High priority:H && orv add None && orv add Medium priority:M && orv add Other
$ orv p
 5   Other
 3   None
 1 L Low
 4 M Medium
 2 H High
! Legacy attribute found.  Please change 'priority.' to 'priority'.
